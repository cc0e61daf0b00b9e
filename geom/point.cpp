// geom/point.cpp — plan measures, comparisons, intersections and coordinate systems.
#include "geom/point.h"

#include <algorithm>
#include <cmath>

#include "geom/text.h"
#include "geom/tolerance.h"
#include "geom/trig.h"

namespace umbra {

// Computes distances, directions, intersections and coordinate changes from its arguments alone,
// with no state kept between calls. DirectionAngle turns two points into an angle in radians and
// PolarPoint turns an angle and a distance back into a point; BulgeToArc chains the two, while the
// near-line tests combine DirectionAngle with PointDistance. Some intermediate results pass
// through a 64-bit double before extended arithmetic resumes, so changing a type there shifts the
// last digits and can tip a tolerance test.
TAcadPoint operator+(const TAcadPoint& a, const TAcadPoint& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
TAcadPoint operator-(const TAcadPoint& a, const TAcadPoint& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
TAcadPoint operator*(const TAcadPoint& a, long double s) { return {a.x * s, a.y * s, a.z * s}; }
TAcadPoint operator*(long double s, const TAcadPoint& a) { return a * s; }
TAcadPoint ComponentProduct(const TAcadPoint& a, const TAcadPoint& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
TAcadPoint Cross(const TAcadPoint& u, const TAcadPoint& v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

TAcadPoint Normalize(const TAcadPoint& v) {
  const double length = static_cast<double>(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
  if (length == 0.0) return v;
  return {v.x / length, v.y / length, v.z / length};
}

TAcadPoint OffsetPoint(const TAcadPoint& p, long double dx, long double dy, long double dz) {
  return {p.x + dx, p.y + dy, p.z + dz};
}

// With a = pi/2 the point (1, 0) goes to (0, -1).
TAcadPoint RotatePoint(const TAcadPoint& p, long double a) {
  const long double c = CosL(a), s = SinL(a);
  return {p.x * c + p.y * s, -p.x * s + p.y * c, p.z};
}

long double PointDistance(const TAcadPoint& p, const TAcadPoint& q) {
  const long double dx = p.x - q.x, dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

long double PlanDistanceToSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
  const long double dx = b.x - a.x, dy = b.y - a.y;
  const long double length2 = dx * dx + dy * dy;
  long double t = 0;
  // t is the position of p's foot along a-b, clamped so that a foot beyond an end falls back to
  // that end. For a = (0, 0), b = (10, 0), p = (13, 4), t is 130/100, cut to 1, and the distance
  // is hypot(3, 4) = 5.
  if (length2 > 0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0L, 1.0L);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

long double DirectionAngle(const TAcadPoint& p, const TAcadPoint& q) {
  const long double dx = q.x - p.x, dy = q.y - p.y;
  // Nearly vertical or horizontal directions snap to the axis; two equal points give 3pi/2.
  if (std::fabs(dx) < kAxisParallel) return q.y > p.y ? kHalfPi : kThreeHalfPi;
  if (std::fabs(dy) < kAxisParallel) return q.x > p.x ? 0.0L : kPi;
  // r is the acute angle to the x axis, and the signs of dx and dy then place it in its quadrant.
  // From (0, 0) to (-1, 1), r is pi/4 and the result 3pi/4.
  const long double r = std::fabs(std::atan(dy / dx));
  if (dx > 0 && dy > 0) return r;
  if (dx < 0 && dy >= 0) return kPi - r;
  if (dx >= 0 && dy < 0) return kTwoPi - r;
  return kPi + r;
}

TAcadPoint PolarPoint(const TAcadPoint& p, double d, double a) {
  // The axis shortcuts compare the 64-bit angle with extended constants, so only an angle
  // of exactly 0 can take one of them; the others exist for extended callers' sake.
  const long double angle = a;
  if (angle == 0.0L) return {p.x + d, p.y, p.z};
  if (angle == kHalfPi) return {p.x, p.y + d, p.z};
  if (angle == kPi) return {p.x - d, p.y, p.z};
  if (angle == kThreeHalfPi) return {p.x, p.y - d, p.z};
  return {p.x + d * CosL(angle), p.y + d * SinL(angle), p.z};
}

// The tolerance applies to each axis separately. A NaN coordinate fails the comparison, which
// OnSegmentAt relies on when it prefills its foot point with NaN and the intersection fails.
bool SamePoint(const TAcadPoint& p, const TAcadPoint& q, long double tol) {
  return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol;
}

bool SamePoint3D(const TAcadPoint& p, const TAcadPoint& q, long double tol) {
  return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol && std::fabs(p.z - q.z) < tol;
}

bool IsOnSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
  // Compares the detour through p with the direct length, so the tolerance is not a sideways
  // distance: an offset of 1 at the middle of a segment 100 long lengthens the path by only about
  // 0.02.
  return std::fabs(PointDistance(a, b) - PointDistance(p, a) - PointDistance(p, b)) < kOnSegment;
}

namespace {
// Signed perpendicular distance of x from the line, negative on its left: for a at the origin,
// angle 0 and x = (3, 4) it is -4. Callers take the absolute value.
long double OffsetFromLine(const TAcadPoint& a, double lineAngle, const TAcadPoint& x) {
  return PointDistance(a, x) * SinL(lineAngle - DirectionAngle(a, x));
}
}  // namespace

bool NearLine(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& p, const TAcadPoint& q) {
  // When a and b coincide the direction is 3pi/2, so the test runs against the vertical line
  // through a.
  return NearLineAt(a, static_cast<double>(DirectionAngle(a, b)), p, q);
}

bool NearLineAt(const TAcadPoint& a, double lineAngle, const TAcadPoint& p, const TAcadPoint& q) {
  // An offset of exactly the tolerance still counts as on the line.
  if (std::fabs(OffsetFromLine(a, lineAngle, p)) > kCollinear) return false;
  return std::fabs(OffsetFromLine(a, lineAngle, q)) <= kCollinear;
}

bool SegmentIntersection(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                         const TAcadPoint& d, bool withinSegments, TAcadPoint& out) {
  const long double d1x = b.x - a.x, d1y = b.y - a.y;
  const long double d2x = d.x - c.x, d2y = d.y - c.y;
  // The cross product of the two directions, which grows with both lengths as well as with the
  // angle between them. A segment of zero length gives 0 and is refused like a parallel one.
  const long double den = d2x * d1y - d1x * d2y;
  if (std::fabs(den) <= kParallel) return false;
  // t1 and t2 are the crossing's positions along a-b and c-d. For a = (0, 0), b = (4, 0), c = (1,
  // -1), d = (1, 1), den is -8, t1 = 0.25 and t2 = 0.5, so the crossing is (1, 0).
  const long double t1 = ((c.y - a.y) * d2x - (c.x - a.x) * d2y) / den;
  const long double t2 = ((c.y - a.y) * d1x - (c.x - a.x) * d1y) / den;
  if (withinSegments) {
    // The start points are excluded on purpose: a chain of segments meets its successor
    // at the successor's start, and that meeting is no crossing.
    if (t1 < kSegmentStart || t1 > 1.0L) return false;
    if (t2 < kSegmentStart || t2 > 1.0L) return false;
  }
  out = {a.x + t1 * d1x, a.y + t1 * d1y, a.z};
  return true;
}

void FarthestPair(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                  const TAcadPoint& d, TAcadPoint& first, TAcadPoint& second) {
  // The table points at the arguments themselves, so first and second must not refer to a, b, c or
  // d: writing them would change points still to be compared. If all four coincide in plan,
  // neither output is written.
  const TAcadPoint* pairs[6][2] = {{&a, &b}, {&a, &c}, {&a, &d}, {&b, &c}, {&b, &d}, {&c, &d}};
  long double best = 0.0L;
  for (const auto& pair : pairs) {
    const long double distance = PointDistance(*pair[0], *pair[1]);
    if (distance > best) {  // strictly larger: the earliest of equal pairs wins
      best = distance;
      first = *pair[0];
      second = *pair[1];
    }
  }
}

BulgeArc BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, double bulge) {
  // A bulge is the tangent of a quarter of the included angle, negative for a clockwise arc. It
  // must not be 0 here, since the sine below would be 0 and no finite radius exists.
  const long double included = 4.0L * std::atan(static_cast<long double>(bulge));
  const double half = static_cast<double>(included / 2.0L);
  const double signedRadius =
      static_cast<double>((PointDistance(p1, p2) / 2.0L) / std::sin(static_cast<long double>(half)));
  BulgeArc arc;
  // A negative radius steps backwards along the angle, which brings the centre to the correct side
  // for clockwise arcs. For (0, 0) to (2, 0), bulge 1 steps 1 along angle 0 and bulge -1 steps -1
  // along angle pi; both reach (1, 0).
  arc.centre = PolarPoint(p1, signedRadius,
                          static_cast<double>(DirectionAngle(p1, p2) + (kHalfPi - half)));
  arc.radius = std::fabs(signedRadius);
  arc.start = DirectionAngle(arc.centre, p1);
  arc.end = DirectionAngle(arc.centre, p2);
  if (bulge < 0) std::swap(arc.start, arc.end);  // always counter-clockwise start to end
  return arc;
}

OcsBasis OcsBasis::Of(const TAcadPoint& n) {
  OcsBasis basis;
  basis.normal = Normalize(n);
  const TAcadPoint& N = basis.normal;
  // The helper must not be nearly parallel to the normal, or the cross product would shrink
  // towards zero. Normal (0, 0, 1) yields the world axes; (0, 0, -1) yields ax = (-1, 0, 0) and ay
  // = (0, 1, 0), so (2, 3, 4) becomes (-2, 3, -4).
  const TAcadPoint helper = (std::fabs(N.x) < kArbitraryAxis && std::fabs(N.y) < kArbitraryAxis)
                                ? TAcadPoint{0, 1, 0}
                                : TAcadPoint{0, 0, 1};
  basis.ax = Normalize(Cross(helper, N));
  basis.ay = Normalize(Cross(N, basis.ax));
  return basis;
}

TAcadPoint OcsToWcs(const TAcadPoint& p, const TAcadPoint& n) { return OcsBasis::Of(n).toWorld(p); }

TAcadPoint EllipsePoint(const TAcadPoint& local, const TAcadPoint& centre, const TAcadPoint& u,
                        const TAcadPoint& v, const TAcadPoint& n) {
  // u and v are not normalised, so their lengths scale the result: local (0, 1, 0) lands exactly v
  // away from the centre.
  return centre + u * local.x + v * local.y + n * local.z;
}

bool ParseAcadPoint(std::string_view text, TAcadPoint& out) {
  out = {};
  if (!text.empty() && text.front() == '"') {
    text.remove_prefix(1);
    // The last character is dropped along with the opening quote without being looked at, so the
    // closing quote has to be the very end of the text.
    if (!text.empty()) text.remove_suffix(1);
  }
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos || comma == 0) return false;
  std::string_view xs = text.substr(0, comma);
  std::string_view rest = text.substr(comma + 1);
  std::string_view ys = rest;
  // Starts as a present 0 so that "x,y" passes. A third field replaces it, and an empty or
  // malformed one, as in "1,2," or "1,2,3,4", rejects the whole point.
  std::optional<long double> z = 0.0L;
  if (const size_t second = rest.find(','); second != std::string_view::npos) {
    ys = rest.substr(0, second);
    z = ParseReal(rest.substr(second + 1));
  }
  const auto x = ParseReal(xs);
  const auto y = ParseReal(ys);
  if (!x || !y || !z) return false;
  out = {*x, *y, *z};
  return true;
}

}  // namespace umbra
