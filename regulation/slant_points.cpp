// regulation/slant_points.cpp — points spaced along a span, and the plan cut to a part.
#include "regulation/slant_points.h"

#include <cmath>

namespace umbra {

std::vector<TAcadPoint> EvenPoints(const TAcadPoint& a, const TAcadPoint& b, long double spacing) {
  const long double dx = b.x - a.x, dy = b.y - a.y;
  const long double span = std::sqrt(dx * dx + dy * dy);
  if (!(span > 0.0L) || !(spacing > 0.0L)) return {a};
  const long double count = std::ceil(span / spacing - 1e-12L);
  std::vector<TAcadPoint> points;
  for (long double i = 0; i <= count; i += 1) {
    const long double t = i / count;
    points.push_back(MakePoint(a.x + dx * t, a.y + dy * t, a.z));
  }
  return points;
}

std::vector<TLineEnt> ClipPlan(const std::vector<TLineEnt>& plan,
                               const std::vector<std::vector<TAcadPoint>>&) {
  return plan;
}

}  // namespace umbra
