// shadow/casting.cpp — the part of a building edge above the measurement plane.
#include "shadow/casting.h"

namespace umbra {
namespace {

// The point of the segment lo-hi (lo at or under the plane, hi above it) at the plane's
// height; its z is the plane's height itself, so that the part's low end stays "not above".
TAcadPoint Crossing(const TAcadPoint& lo, const TAcadPoint& hi, double planeHeight) {
  const long double h = planeHeight;
  const long double t = (h - lo.z) / (hi.z - lo.z);  // hi.z > h >= lo.z: 0 <= t < 1
  TAcadPoint p = lo;
  if (lo.x != hi.x) p.x = lo.x + (hi.x - lo.x) * t;
  if (lo.y != hi.y) p.y = lo.y + (hi.y - lo.y) * t;
  p.z = h;
  return p;
}

}  // namespace

std::optional<TLineEnt> CastingPart(const TLineEnt& edge, double planeHeight) {
  const bool stAbove = edge.st.z > planeHeight;
  const bool edAbove = edge.ed.z > planeHeight;
  if (!stAbove && !edAbove) return std::nullopt;
  TLineEnt part = edge;
  if (!stAbove) part.st = Crossing(edge.st, edge.ed, planeHeight);
  if (!edAbove) part.ed = Crossing(edge.ed, edge.st, planeHeight);
  return part;
}

std::vector<TLineEnt> CastingEdges(const std::vector<TLineEnt>& edges, double planeHeight) {
  std::vector<TLineEnt> casting;
  casting.reserve(edges.size());
  for (const TLineEnt& e : edges)
    if (std::optional<TLineEnt> part = CastingPart(e, planeHeight)) casting.push_back(*part);
  return casting;
}

}  // namespace umbra
