// sky/exact_sky.cpp — the exact sky factor of straight edges and the triangle method's value.
#include "sky/exact_sky.h"

#include <algorithm>
#include <cmath>

#include "geom/outline.h"
#include "geom/tolerance.h"
#include "sky/projection.h"
#include "sky/sky_factor.h"
#include "support/run_hooks.h"

namespace umbra {
namespace {

// One edge seen from the eye over its azimuths [lo, hi] (radians, within [0, 2 pi]): the
// plane through the eye and the edge gives tan(elevation) = a cos phi + b sin phi there.
struct SkyArc {
  long double lo = 0.0L, hi = 0.0L;
  long double a = 0.0L, b = 0.0L;
};

// A stretch of the azimuth circle and the arc highest over it (-1: open to the horizon).
struct EnvelopePiece {
  long double lo = 0.0L, hi = 0.0L;
  int arc = -1;
};

// The upper envelope over the whole circle: pieces in order from 0, the last ending at 2 pi.
using Envelope = std::vector<EnvelopePiece>;

// The arcs of one edge: the part above the eye's height, split at the azimuth 0 when its
// span runs across it. Nothing when no part rises above the eye or the edge's plan runs
// through the eye's plan position (it spans no azimuth).
void AddArcs(const TLineEnt& edge, const TAcadPoint& eye, std::vector<SkyArc>& arcs) {
  TAcadPoint p = edge.st - eye, q = edge.ed - eye;
  // Strict: a part at the eye's height hides nothing.
  if (!(p.z > 0.0L) && !(q.z > 0.0L)) return;
  if (!(p.z > 0.0L)) {
    p = p + (q - p) * (p.z / (p.z - q.z));
    p.z = 0.0L;
  } else if (!(q.z > 0.0L)) {
    q = q + (p - q) * (q.z / (q.z - p.z));
    q.z = 0.0L;
  }
  const long double cross = p.x * q.y - p.y * q.x;
  const long double rp = std::hypot(p.x, p.y), rq = std::hypot(q.x, q.y);
  // The sine of the angle between the ends' directions: at or below kSameRay the ends lie on
  // one ray (or on opposite ones, the plan crossing the eye): the edge's plane is vertical.
  if (std::fabs(cross) <= kSameRay * rp * rq) return;
  // n = p x q is the plane's normal; on the plane z / r = -(nx cos phi + ny sin phi) / nz.
  const long double nx = p.y * q.z - p.z * q.y;
  const long double ny = p.z * q.x - p.x * q.z;
  SkyArc arc;
  arc.a = -nx / cross;
  arc.b = -ny / cross;
  const TAcadPoint& first = cross > 0.0L ? p : q;  // the span runs counterclockwise from it
  long double lo = std::atan2(first.y, first.x);
  if (lo < 0.0L) lo += kTwoPi;
  if (lo >= kTwoPi) lo = 0.0L;
  const long double span = std::atan2(std::fabs(cross), p.x * q.x + p.y * q.y);
  const long double hi = lo + span;
  if (hi <= kTwoPi) {
    arc.lo = lo;
    arc.hi = hi;
    arcs.push_back(arc);
    return;
  }
  arc.lo = lo;
  arc.hi = kTwoPi;
  arcs.push_back(arc);
  arc.lo = 0.0L;
  arc.hi = hi - kTwoPi;
  arcs.push_back(arc);
}

void Append(Envelope& out, long double lo, long double hi, int arc) {
  if (!(hi > lo)) return;
  if (!out.empty() && out.back().arc == arc) {
    out.back().hi = hi;
    return;
  }
  out.push_back({lo, hi, arc});
}

// The stretch [lo, hi] where f and g are both present, given to the higher of them: the two
// sinusoids differ by r cos(phi - theta), which changes sign only at theta +- pi/2. Where the
// cut falls between the two is decided in 64-bit reals: the two are equal there, so a cut
// moved by rounding changes the integral by the square of that.
void MergeStretch(const std::vector<SkyArc>& arcs, int f, int g, long double lo, long double hi,
                  Envelope& out) {
  const double da = static_cast<double>(arcs[f].a - arcs[g].a);
  const double db = static_cast<double>(arcs[f].b - arcs[g].b);
  if (da == 0.0 && db == 0.0) return Append(out, lo, hi, f);  // one edge given twice
  const double theta = std::atan2(db, da);
  constexpr double kTwoPiD = static_cast<double>(kTwoPi);
  constexpr double kHalfPiD = static_cast<double>(kHalfPi);
  long double cuts[4];
  int n = 0;
  cuts[n++] = lo;
  for (double root : {theta + kHalfPiD, theta - kHalfPiD}) {
    if (root < 0.0) root += kTwoPiD;
    if (root >= kTwoPiD) root -= kTwoPiD;
    const long double at = root;
    if (at > lo && at < hi) cuts[n++] = at;  // strict: a root at an end splits nothing
  }
  if (n == 3 && cuts[2] < cuts[1]) std::swap(cuts[1], cuts[2]);
  cuts[n++] = hi;
  for (int k = 0; k + 1 < n; ++k) {
    const double mid = static_cast<double>((cuts[k] + cuts[k + 1]) / 2.0L);
    Append(out, cuts[k], cuts[k + 1], std::cos(mid - theta) >= 0.0 ? f : g);
  }
}

// The upper envelope of two envelopes, in time linear in their pieces.
Envelope Merge(const std::vector<SkyArc>& arcs, const Envelope& x, const Envelope& y) {
  Envelope out;
  out.reserve(x.size() + y.size() + 2);
  size_t i = 0, j = 0;
  long double at = 0.0L;
  while (i < x.size() && j < y.size()) {
    const long double end = std::min(x[i].hi, y[j].hi);
    const int f = x[i].arc, g = y[j].arc;
    if (end > at) {
      if (f >= 0 && g >= 0) {
        MergeStretch(arcs, f, g, at, end, out);
      } else {
        Append(out, at, end, f >= 0 ? f : g);
      }
      at = end;
    }
    if (x[i].hi <= end) ++i;
    if (y[j].hi <= end) ++j;
  }
  return out;
}

Envelope EnvelopeOf(const std::vector<SkyArc>& arcs, size_t from, size_t to) {
  if (to - from == 1) {
    Envelope one;
    Append(one, 0.0L, arcs[from].lo, -1);
    Append(one, arcs[from].lo, arcs[from].hi, static_cast<int>(from));
    Append(one, arcs[from].hi, kTwoPi, -1);
    return one;
  }
  const size_t mid = from + (to - from) / 2;
  return Merge(arcs, EnvelopeOf(arcs, from, mid), EnvelopeOf(arcs, mid, to));
}

// The integral of sin^2(elevation) over [lo, hi] under one arc. With tan = C cos u and
// k = sqrt(1 + C^2), sin^2 = 1 - 1 / (1 + C^2 cos^2 u), whose second term integrates to
// atan2(sin u, k cos u) / k while cos u >= 0; C sin u and C cos u come from a and b.
long double HiddenIntegral(const SkyArc& arc, long double lo, long double hi) {
  const long double k = std::sqrt(1.0L + arc.a * arc.a + arc.b * arc.b);
  auto antiderivative = [&](long double phi) {
    const long double c = std::cos(phi), s = std::sin(phi);
    return std::atan2(arc.a * s - arc.b * c, k * (arc.a * c + arc.b * s)) / k;
  };
  return (hi - lo) - (antiderivative(hi) - antiderivative(lo));
}

}  // namespace

double ExactSkyFactor(const std::vector<TLineEnt>& edges, const TAcadPoint& eye) {
  std::vector<SkyArc> arcs;
  arcs.reserve(edges.size() + 4);
  for (const TLineEnt& edge : edges) AddArcs(edge, eye, arcs);
  if (arcs.empty()) return 100.0;
  // Neighbours in azimuth merged first: most merges then meet open sky on one side.
  std::sort(arcs.begin(), arcs.end(), [](const SkyArc& x, const SkyArc& y) { return x.lo < y.lo; });
  long double hidden = 0.0L;
  for (const EnvelopePiece& piece : EnvelopeOf(arcs, 0, arcs.size()))
    if (piece.arc >= 0)
      hidden += HiddenIntegral(arcs[static_cast<size_t>(piece.arc)], piece.lo, piece.hi);
  return static_cast<double>(100.0L * (1.0L - hidden / kTwoPi));
}

double SafeSideRound(double percent, SkyRole role) {
  return role == SkyRole::kPlan ? std::floor(percent * 1000.0) / 1000.0
                                : std::ceil(percent * 1000.0) / 1000.0;
}

namespace {

// The edges as the map is to see them: an edge that rises through the plane cut a hair above
// it, so that its part above hides what it hides (the map leaves out every edge with an end
// on or below the plane, and the plan's value would come out above the exact one). Vertical
// edges stay as they are: the map stands its own from the ends of every edge it keeps.
std::vector<TLineEnt> CutAbovePlane(const std::vector<TLineEnt>& edges, long double plane) {
  const long double cut = plane + kMapCutAbovePlane;
  std::vector<TLineEnt> out;
  out.reserve(edges.size());
  for (const TLineEnt& e : edges) {
    const bool stAbove = e.st.z > cut, edAbove = e.ed.z > cut;
    if (stAbove == edAbove || SamePoint(e.st, e.ed, kSamePoint)) {
      out.push_back(e);
      continue;
    }
    TLineEnt part = e;
    TAcadPoint& low = stAbove ? part.ed : part.st;
    const TAcadPoint& high = stAbove ? part.st : part.ed;
    low = low + (high - low) * ((cut - low.z) / (high.z - low.z));
    low.z = cut;
    out.push_back(part);
  }
  return out;
}

}  // namespace

std::optional<double> TriangleSkyFactor(const std::vector<TLineEnt>& edges, const TAcadPoint& eye,
                                        SkyRole role, double trueNorth, std::string* why) {
  const double plane = static_cast<double>(eye.z);
  const std::vector<TLineEnt> seen = CutAbovePlane(edges, plane);
  // The map sees only edges wholly above the plane; without any the sky is open.
  if (SkyEdgeList(seen, plane).empty()) return 100.0;
  SkyProjectionInput input;
  input.point = eye;
  input.planeHeight = plane;
  input.radius = kCheckMapRadius * kCheckMapScale;
  input.trueNorthDegrees = trueNorth;
  input.drawing = false;
  OutlineModel model;
  RunHooks hooks;
  double inscribed = 0.0, circumscribed = 0.0;
  if (!GetTenkuLine(seen, input, model, hooks, why) ||
      !GetTenkuRitu(model.Outline(), {input.radius, kCheckMapScale}, inscribed, circumscribed, why))
    return std::nullopt;
  return role == SkyRole::kPlan ? inscribed : circumscribed;
}

}  // namespace umbra
