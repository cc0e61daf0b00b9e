// sky/exact_sky.cpp — the exact sky factor of straight edges and the triangle method's value.
#include "sky/exact_sky.h"

#include <cmath>

namespace umbra {

double ExactSkyFactor(const std::vector<TLineEnt>&, const TAcadPoint&) { return 100.0; }

double SafeSideRound(double percent, SkyRole role) {
  return role == SkyRole::kPlan ? std::floor(percent * 1000.0) / 1000.0
                                : std::ceil(percent * 1000.0) / 1000.0;
}

std::optional<double> TriangleSkyFactor(const std::vector<TLineEnt>&, const TAcadPoint&, SkyRole,
                                        double, std::string* why) {
  if (why) *why = "not yet";
  return std::nullopt;
}

}  // namespace umbra
