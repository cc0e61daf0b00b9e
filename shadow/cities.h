// shadow/cities.h — the latitude presets of the place list and how one entry of the list
// (a preset or a line of the place file "kage_ido.txt") becomes the three latitude texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace umbra {

// The text the place list shows before anything is chosen; it is a prompt, not an entry.
inline constexpr std::string_view kCityListPrompt = "都市参照";
inline constexpr std::string_view kCityListHint = "主要都市の緯度を採用";

inline constexpr int kCityPresetCount = 48;

// The presets in list order: name, comma, degrees, "°", two-digit minutes, "′" (UTF-8).
// Two-character names are padded with two blanks so that the commas line up with those of
// three-character names in the list's fixed-pitch font.
const std::array<std::string_view, kCityPresetCount>& CityPresets();

// Latitude texts for the three latitude edits.
struct LatitudeTexts {
  std::string degrees;
  std::string minutes;
  std::string seconds;
  friend bool operator==(const LatitudeTexts&, const LatitudeTexts&) = default;
};

// Degrees between "," and "°", minutes between "°" and "′", seconds between "′" and "″",
// each trimmed; a part that is missing or blank becomes "36", "00" or "00". The texts are
// not checked as numbers here: preparing the sun reports a field that is not one.
LatitudeTexts ParseCityEntry(std::string_view entry);

}  // namespace umbra
