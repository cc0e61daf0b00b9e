// shadow/cities.cpp — latitude presets of the place list and the parsing of one entry.
#include "shadow/cities.h"

#include "geom/text.h"

namespace umbra {
namespace {

constexpr std::string_view kDegreeMark = "°";   // U+00B0, Shift-JIS 81 8B
constexpr std::string_view kMinuteMark = "′";   // U+2032, Shift-JIS 81 8C
constexpr std::string_view kSecondMark = "″";   // U+2033, Shift-JIS 81 8D

// What an entry without a latitude part gives: the reference site of the first preset.
constexpr std::string_view kDefaultDegrees = "36";
constexpr std::string_view kDefaultMinutes = "00";
constexpr std::string_view kDefaultSeconds = "00";

constexpr std::array<std::string_view, kCityPresetCount> kCityPresets = {
    "基準  ,36°00′", "北海道,43°04′", "青森  ,40°49′", "岩手  ,39°42′",
    "宮城  ,38°16′", "秋田  ,39°43′", "山形  ,38°14′", "福島  ,37°45′",
    "茨城  ,36°22′", "栃木  ,36°34′", "群馬  ,36°23′", "埼玉  ,35°51′",
    "千葉  ,35°36′", "東京  ,35°40′", "神奈川,35°27′", "新潟  ,37°54′",
    "富山  ,36°42′", "金沢  ,36°34′", "福井  ,36°04′", "山梨  ,35°40′",
    "長野  ,36°39′", "岐阜  ,35°23′", "静岡  ,34°58′", "愛知  ,35°11′",
    "三重  ,34°44′", "滋賀  ,35°00′", "京都  ,35°01′", "大阪  ,34°41′",
    "兵庫  ,34°41′", "奈良  ,34°41′", "和歌山,34°13′", "鳥取  ,35°30′",
    "島根  ,35°28′", "岡山  ,34°39′", "広島  ,34°24′", "山口  ,34°11′",
    "徳島  ,34°04′", "香川  ,34°20′", "愛媛  ,33°50′", "高知  ,33°33′",
    "福岡  ,33°36′", "佐賀  ,33°15′", "長崎  ,32°44′", "熊本  ,32°47′",
    "大分  ,33°14′", "宮崎  ,31°54′", "鹿児島,31°36′", "沖縄  ,26°12′",
};

std::string OrDefault(std::string text, std::string_view fallback) {
  if (Trim(text).empty()) return std::string(fallback);
  return text;
}

}  // namespace

const std::array<std::string_view, kCityPresetCount>& CityPresets() { return kCityPresets; }

LatitudeTexts ParseCityEntry(std::string_view entry) {
  return {OrDefault(TextBetween(",", kDegreeMark, entry), kDefaultDegrees),
          OrDefault(TextBetween(kDegreeMark, kMinuteMark, entry), kDefaultMinutes),
          OrDefault(TextBetween(kMinuteMark, kSecondMark, entry), kDefaultSeconds)};
}

}  // namespace umbra
