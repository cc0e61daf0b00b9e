// fuzz/options_fuzz.cpp — any text as the value of the command line's number and point
// options: points of both kinds, the wall line, the latitude (and the sun prepared from it),
// the equal-time hours and a single number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/option_texts.h"
#include "duration/equal_time.h"
#include "shadow/sun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  using namespace umbra::cli;
  if (const auto number = FiniteOption(text); number && !std::isfinite(*number)) std::abort();
  (void)ParsePointOption(text);
  (void)ParseSkyPoint(text);
  (void)ParseWallLine(text);
  const auto item = DurationItemOf(text);
  if (item && (*item < 0 || *item >= umbra::kDurationItemCount)) std::abort();
  if (const auto parts = SplitLatitude(text)) {
    umbra::SunInput input;
    input.latitudeDegrees = (*parts)[0];
    input.latitudeMinutes = (*parts)[1];
    input.latitudeSeconds = (*parts)[2];
    const umbra::SunPreparation sun = umbra::PrepareSun(input);
    if (sun) {
      const umbra::SunPositionResult noon = umbra::SunPosition(*sun.setup, 12.0);
      if (!std::isfinite(noon.azimuth)) std::abort();
    }
  }
  return 0;
}
