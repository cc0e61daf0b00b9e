// render/page_scale.cpp — standard scales and scale bars.
#include "render/page_scale.h"

#include <array>
#include <cmath>

#include "dxf/number_format.h"
#include "geom/text.h"

namespace umbra {
namespace {

constexpr std::array<double, 10> kScaleSteps{1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8};
constexpr std::array<double, 3> kBarSteps{1, 2, 5};
// The decades searched: from 1:0.001 (a thousand times enlarged) to 1:10^9.
constexpr int kLowestDecade = -3, kHighestDecade = 9;

}  // namespace

double FittingScale(double span, double room) {
  const double least = span / room * kPointsPerMillimetre;  // the n that fills room exactly
  for (int decade = kLowestDecade; decade <= kHighestDecade; ++decade)
    for (double step : kScaleSteps) {
      const double n = step * std::pow(10.0, decade);
      // A relative slack keeps a drawing that fits exactly at a standard scale at that scale.
      if (n >= least * (1 - 1e-9)) return n;
    }
  return least;
}

std::optional<double> ParseScale(const std::string& text) {
  std::string_view rest = Trim(text);
  for (std::string_view prefix : {"1:", "1/"})
    if (rest.starts_with(prefix)) {
      rest.remove_prefix(prefix.size());
      break;
    }
  const std::optional<long double> n = ParseReal(rest);
  if (!n || !std::isfinite(static_cast<double>(*n)) || !(*n > 0)) return std::nullopt;
  return static_cast<double>(*n);
}

ScaleBar ScaleBarFor(double n, double room) {
  const double most = room / PointsPerUnit(n);  // drawing units that fit
  ScaleBar bar;
  if (!(most > 0) || !std::isfinite(most)) return bar;
  const int top = static_cast<int>(std::floor(std::log10(most)));
  for (int decade = top; decade >= top - 1 && bar.length == 0; --decade)
    for (auto it = kBarSteps.rbegin(); it != kBarSteps.rend(); ++it) {
      const double length = *it * std::pow(10.0, decade);
      if (length <= most) {
        bar.length = length;
        bar.parts = *it == 2 ? 4 : 5;
        break;
      }
    }
  return bar;
}

std::string ScaleText(double n) { return "1:" + FormatGeneral(n); }

}  // namespace umbra
