// fuzz/place_list_fuzz.cpp — any bytes as the place list "kage_ido.txt": its entries, each
// chosen as the window's list does into the latitude texts, and the sun prepared from them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/place_list.h"
#include "shadow/cities.h"
#include "shadow/sun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const std::string& entry : umbra::PlaceListEntries(bytes)) {
    const umbra::LatitudeTexts texts = umbra::ParseCityEntry(entry);
    umbra::SunInput input;
    input.latitudeDegrees = texts.degrees;
    input.latitudeMinutes = texts.minutes;
    input.latitudeSeconds = texts.seconds;
    const umbra::SunPreparation sun = umbra::PrepareSun(input);
    if (sun) umbra::SunPosition(*sun.setup, 12.0);
    else (void)umbra::SunInputMessage(sun.error);
  }
  return 0;
}
