// tests/ring_corners.h — our outlines and the polygons of a GEOS union compared by their
// corners: points that agree far below the outline model's tolerances.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "geom/point.h"
#include "refs/shadow_compare.h"

namespace umbra::test {

using refs::PlanRing;

// Points of both sides agree far below the outline model's own tolerances (1e-5): what
// differs here is a different vertex, not rounding.
inline constexpr long double kMatch = 1e-6L;

inline long double Distance(const TAcadPoint& p, const TAcadPoint& q) {
  return std::hypot(p.x - q.x, p.y - q.y);
}

// Distance of v from the line through u and w (from u when they coincide: the tip of a
// spike is a corner).
inline long double OffLine(const TAcadPoint& u, const TAcadPoint& v, const TAcadPoint& w) {
  const long double length = Distance(u, w);
  if (length < kMatch) return Distance(u, v);
  return std::fabs((w.x - u.x) * (v.y - u.y) - (w.y - u.y) * (v.x - u.x)) / length;
}

// The corners of a ring: repeated points and vertices on the line of their neighbours
// dropped, until none is left to drop.
inline PlanRing Corners(PlanRing ring) {
  bool dropped = true;
  while (dropped && ring.size() > 2) {
    dropped = false;
    for (size_t i = 0; i < ring.size() && ring.size() > 2; ++i) {
      const TAcadPoint& u = ring[(i + ring.size() - 1) % ring.size()];
      const TAcadPoint& w = ring[(i + 1) % ring.size()];
      if (Distance(ring[i], w) < kMatch || OffLine(u, ring[i], w) < kMatch) {
        ring.erase(ring.begin() + static_cast<long>(i));
        dropped = true;
      }
    }
  }
  return ring;
}

inline PlanRing Vertices(const std::vector<TLineEnt>& outline) {
  PlanRing ring;
  for (const TLineEnt& s : outline) ring.push_back(s.st);
  return ring;
}

// Every point of a has one of b within kMatch.
inline bool Within(const PlanRing& a, const PlanRing& b) {
  for (const TAcadPoint& p : a) {
    bool found = false;
    for (const TAcadPoint& q : b) found = found || Distance(p, q) < kMatch;
    if (!found) return false;
  }
  return true;
}

inline bool SameCorners(const PlanRing& a, const PlanRing& b) { return Within(a, b) && Within(b, a); }

inline std::string Describe(const PlanRing& ring) {
  std::ostringstream out;
  out.precision(17);
  for (const TAcadPoint& p : ring)
    out << " (" << static_cast<double>(p.x) << ", " << static_cast<double>(p.y) << ")";
  return out.str();
}

}  // namespace umbra::test
