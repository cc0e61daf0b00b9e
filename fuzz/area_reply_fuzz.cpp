// fuzz/area_reply_fuzz.cpp — any text as the host CAD's command line after the AREA command.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sky/sky_factor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto area = umbra::ParseAreaReply(text);
  if (area && !std::isfinite(*area)) std::abort();  // an area is always a usable number
  return 0;
}
