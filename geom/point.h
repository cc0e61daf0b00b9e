// geom/point.h — TAcadPoint and the plan and vector operations on it.
#pragma once

#include <cstdint>
#include <string_view>

namespace umbra {

// A 3-D point or vector in extended precision. Plan operations read x and y only.
struct TAcadPoint {
  long double x = 0.0L;
  long double y = 0.0L;
  long double z = 0.0L;

  friend bool operator==(const TAcadPoint&, const TAcadPoint&) = default;
};

inline TAcadPoint MakePoint(long double x, long double y, long double z = 0.0L) {
  return TAcadPoint{x, y, z};
}

// A 3-D segment: building edges, shadow segments and outlines.
struct TLineEnt {
  std::int32_t id = 0;  // scratch mark of the algorithm that owns the table
  TAcadPoint st;
  TAcadPoint ed;
  double atumi = 0.0;   // thickness of the line it came from
  TAcadPoint code210;   // extrusion direction
};

// Vector arithmetic on all three coordinates.
TAcadPoint operator+(const TAcadPoint& a, const TAcadPoint& b);
TAcadPoint operator-(const TAcadPoint& a, const TAcadPoint& b);
TAcadPoint operator*(const TAcadPoint& a, long double s);
TAcadPoint operator*(long double s, const TAcadPoint& a);
TAcadPoint ComponentProduct(const TAcadPoint& a, const TAcadPoint& b);
TAcadPoint Cross(const TAcadPoint& u, const TAcadPoint& v);
// v / |v| with |v| stored as a 64-bit real; a zero vector is returned unchanged.
TAcadPoint Normalize(const TAcadPoint& v);
TAcadPoint OffsetPoint(const TAcadPoint& p, long double dx, long double dy, long double dz);
// Rotation by -a (clockwise by a) about the origin; z kept.
TAcadPoint RotatePoint(const TAcadPoint& p, long double a);

// Plan measures.
long double PointDistance(const TAcadPoint& p, const TAcadPoint& q);
// Plan distance from p to the nearest point of segment a-b (to a when a and b coincide).
long double PlanDistanceToSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b);
// Direction from p to q in [0, 2pi); axis-parallel within 1e-5 snaps to the axis.
long double DirectionAngle(const TAcadPoint& p, const TAcadPoint& q);
// Point at distance d along angle a from p; z copied from p. d and a arrive as 64-bit reals.
TAcadPoint PolarPoint(const TAcadPoint& p, double d, double a);

// Comparisons (strict: a difference equal to tol is a different point).
bool SamePoint(const TAcadPoint& p, const TAcadPoint& q, long double tol);
bool SamePoint3D(const TAcadPoint& p, const TAcadPoint& q, long double tol);
bool IsOnSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b);
// Both p and q within 0.01 of the infinite plan line a-b.
bool NearLine(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& p, const TAcadPoint& q);
// The same test with the line's direction DirectionAngle(a, b) already stored as a 64-bit
// real, for many p and q against one line.
bool NearLineAt(const TAcadPoint& a, double lineAngle, const TAcadPoint& p, const TAcadPoint& q);

// Plan intersection of lines a-b and c-d. With withinSegments, a crossing counts only for
// parameters in [1e-12, 1] on both: the start points are excluded, the end points included.
// On false, out is left untouched.
bool SegmentIntersection(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                         const TAcadPoint& d, bool withinSegments, TAcadPoint& out);

// The two of four points farthest apart in plan (first strictly larger pair wins).
void FarthestPair(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                  const TAcadPoint& d, TAcadPoint& first, TAcadPoint& second);

// The arc of a polyline segment with a bulge; the arc runs counter-clockwise start to end.
struct BulgeArc {
  TAcadPoint centre;
  long double start = 0.0L;
  long double end = 0.0L;
  double radius = 0.0;
};
BulgeArc BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, double bulge);

// The world axes of the object coordinate system of extrusion n (DXF arbitrary axis
// algorithm). Converting many points of one entity through one basis gives the very values
// OcsToWcs gives point by point.
struct OcsBasis {
  TAcadPoint ax, ay, normal;
  static OcsBasis Of(const TAcadPoint& n);
  TAcadPoint toWorld(const TAcadPoint& p) const { return ax * p.x + ay * p.y + normal * p.z; }
};
// Object coordinates of extrusion n to world coordinates.
TAcadPoint OcsToWcs(const TAcadPoint& p, const TAcadPoint& n);
// centre + local.x*u + local.y*v + local.z*n.
TAcadPoint EllipsePoint(const TAcadPoint& local, const TAcadPoint& centre, const TAcadPoint& u,
                        const TAcadPoint& v, const TAcadPoint& n);

// "x,y" or "x,y,z", optionally in double quotes, as the host CAD reports points.
// On false the point is all zero.
bool ParseAcadPoint(std::string_view text, TAcadPoint& out);

}  // namespace umbra
