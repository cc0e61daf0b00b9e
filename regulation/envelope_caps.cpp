// regulation/envelope_caps.cpp — the caps of the regulated points' rays on the site's cells.
#include "regulation/envelope_caps.h"

#include <algorithm>
#include <cmath>

namespace umbra {

SunTable MakeSunTable(const SunSetup& sun, const StudyWindow& window, double stepSeconds) {
  SunTable table;
  table.start = window.start;
  table.stepSeconds = stepSeconds;
  const int count = static_cast<int>(std::lround((window.end - window.start) * 3600.0 / stepSeconds));
  for (int k = 0; k <= count; ++k) {
    const double t = window.start + k * stepSeconds / 3600.0;
    const SunPositionResult position = SunPosition(sun, t);
    if (!position.valid || position.factor <= 0.0) return {};
    table.bearing.push_back(static_cast<double>(ShadowDirection(sun, position.azimuth)) + M_PI);
    table.tanAltitude.push_back(1.0 / position.factor);
  }
  return table;
}

std::vector<EnvelopeSample> EnvelopeSamples(const CheckResult&, const std::vector<CheckPart>&,
                                            const SiteConditions&, const EnvelopeGrid&,
                                            const SunTable&, double) {
  return {};
}

bool FillEnvelopeHeights(EnvelopeGrid& grid, const std::vector<EnvelopeSample>&, const SunTable&,
                         int, RunHooks&, std::string& choice) {
  // Placeholder while the caps are written: a uniform 10 m.
  for (double& h : grid.heights)
    if (h >= 0.0) h = 10000.0;
  choice = "uniform";
  return true;
}

}  // namespace umbra
