// refs/height_field_sky.cpp — the sky factor of a roof formula by marching along rays.
#include "refs/height_field_sky.h"

#include <algorithm>
#include <cmath>

namespace umbra::refs {

double ReferenceRoofSkyFactor(const RoofHeight& roof, double base, double x, double y, double z,
                              double reach, double step, int azimuths) {
  constexpr double kTwoPi = 6.283185307179586476925286766559;
  long double open = 0.0L;
  for (int k = 0; k < azimuths; ++k) {
    const double theta = (k + 0.5) * kTwoPi / azimuths;
    const double ux = std::cos(theta), uy = std::sin(theta);
    double highest = 0.0;  // tan of the highest hidden elevation
    for (double r = step; r <= reach; r += step) {
      const std::optional<double> h = roof(x + ux * r, y + uy * r);
      if (!h || *h <= base) continue;
      // The roof and, where the eye stands below the base, the wall's foot.
      highest = std::max(highest, (*h - z) / r);
    }
    open += 1.0L / (1.0L + highest * highest);
  }
  return static_cast<double>(open / azimuths * 100.0L);
}

}  // namespace umbra::refs
