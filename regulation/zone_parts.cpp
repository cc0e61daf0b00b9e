// regulation/zone_parts.cpp — zones of the plan by their outlines, and polylines cut by them.
#include "regulation/zone_parts.h"

#include <algorithm>
#include <cmath>

#include "geom/tolerance.h"

namespace umbra {

bool InsideOutline(const std::vector<TLineEnt>& outline, const TAcadPoint& p) {
  bool inside = false;
  for (const TLineEnt& side : outline) {
    const TAcadPoint& a = side.st;
    const TAcadPoint& b = side.ed;
    // Half-open in y: a corner on the ray is counted by one of its two sides only.
    if ((a.y > p.y) == (b.y > p.y)) continue;
    const long double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x > p.x) inside = !inside;
  }
  return inside;
}

int ZoneParts::PartOf(const TAcadPoint& p) const {
  for (size_t i = 0; i < outlines_.size(); ++i)
    if (InsideOutline(outlines_[i], p)) return static_cast<int>(i);
  return kOwnZone;
}

std::vector<ContourPiece> ZoneParts::Clip(const std::vector<TAcadPoint>& ring, int part) const {
  std::vector<ContourPiece> pieces;
  std::vector<TAcadPoint> piece;
  bool cut = false;
  const auto flush = [&] {
    if (piece.size() >= 2) pieces.push_back({piece, false});
    piece.clear();
    cut = true;
  };
  const size_t n = ring.size();
  for (size_t k = 0; k < n; ++k) {
    const TAcadPoint& p = ring[k];
    const TAcadPoint& q = ring[(k + 1) % n];
    // Where the side crosses any outline: only there may its part change.
    std::vector<long double> cuts = {0.0L, 1.0L};
    const long double dx = q.x - p.x, dy = q.y - p.y;
    for (const std::vector<TLineEnt>& outline : outlines_)
      for (const TLineEnt& side : outline) {
        const long double ex = side.ed.x - side.st.x, ey = side.ed.y - side.st.y;
        const long double d = dx * ey - dy * ex;
        if (std::fabs(d) <= kParallel) continue;
        const long double wx = side.st.x - p.x, wy = side.st.y - p.y;
        const long double t = (wx * ey - wy * ex) / d, u = (wx * dy - wy * dx) / d;
        if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
      }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      const long double t0 = cuts[i], t1 = cuts[i + 1];
      if (t1 - t0 <= 0) continue;
      const long double mid = (t0 + t1) / 2;
      if (PartOf(MakePoint(p.x + dx * mid, p.y + dy * mid, p.z)) != part) {
        flush();
        continue;
      }
      if (piece.empty()) piece.push_back(MakePoint(p.x + dx * t0, p.y + dy * t0, p.z));
      piece.push_back(MakePoint(p.x + dx * t1, p.y + dy * t1, p.z));
    }
  }
  if (!cut) return {{ring, true}};  // wholly in the part
  const bool openAtStart = !pieces.empty() && !piece.empty() && pieces.front().points.front() == ring.front();
  flush();
  // The stretch that runs through the ring's first point was found as two: joined again.
  if (openAtStart && pieces.size() >= 2) {
    std::vector<TAcadPoint>& last = pieces.back().points;
    last.insert(last.end(), pieces.front().points.begin() + 1, pieces.front().points.end());
    pieces.erase(pieces.begin());
  }
  return pieces;
}

}  // namespace umbra
