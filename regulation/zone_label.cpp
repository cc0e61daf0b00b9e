// regulation/zone_label.cpp — reading the text that names a neighbouring zone.
#include "regulation/zone_label.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "dxf/number_format.h"
#include "geom/text.h"

namespace umbra {
namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Removes tail from the end of text when it is there.
bool Chop(std::string_view& text, std::string_view tail) {
  if (!EndsWith(text, tail)) return false;
  text.remove_suffix(tail.size());
  return true;
}

// A plane written at the end ("6.5", "6.5m", "6.5 m", "6.5ｍ"), taken off the text. The
// number must stand apart from the name, after a blank or a closing bracket, so that the
// digit of "mid-high-1" or "1中高" is never read as a plane.
std::optional<std::string> ChopPlane(std::string_view& text) {
  std::string_view rest = Trim(text);
  if (!Chop(rest, "m") && !Chop(rest, "M")) Chop(rest, "ｍ");
  rest = Trim(rest);
  size_t begin = rest.size();
  while (begin > 0 && (std::isdigit(static_cast<unsigned char>(rest[begin - 1])) || rest[begin - 1] == '.'))
    --begin;
  if (begin == rest.size() || begin == 0) return std::nullopt;
  const std::string_view before = rest.substr(0, begin);
  if (!(before.back() == ' ' || before.back() == '\t' || before.back() == ')' || EndsWith(before, "）") ||
        EndsWith(before, "　")))
    return std::nullopt;
  std::string plane(rest.substr(begin));
  text = Trim(before);
  return plane;
}

// An option written as a bracket at the end ("(2)", "（二）", "(２)"), taken off the text.
std::optional<int> ChopOption(std::string_view& text) {
  std::string_view rest = Trim(text);
  if (!Chop(rest, ")") && !Chop(rest, "）")) return std::nullopt;
  const size_t half = rest.rfind('('), full = rest.rfind("（");
  size_t open = std::string_view::npos, width = 0;
  if (half != std::string_view::npos) open = half, width = 1;
  if (full != std::string_view::npos && (open == std::string_view::npos || full > open))
    open = full, width = std::string_view("（").size();
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view inside = Trim(rest.substr(open + width));
  static const std::pair<std::string_view, int> kNumerals[] = {
      {"1", 1}, {"2", 2}, {"3", 3}, {"１", 1}, {"２", 2}, {"３", 3}, {"一", 1}, {"二", 2}, {"三", 3}};
  for (const auto& [numeral, option] : kNumerals) {
    if (inside != numeral) continue;
    text = Trim(rest.substr(0, open));
    return option;
  }
  // Any other number in brackets is an option the zone does not have, not part of a name.
  if (const std::optional<long> number = ParseInteger(inside)) {
    text = Trim(rest.substr(0, open));
    return static_cast<int>(std::max(-1L, std::min(*number, 99L)));
  }
  return std::nullopt;
}

ZoneLabelReading Refused(std::string error) {
  ZoneLabelReading reading;
  reading.error = std::move(error);
  return reading;
}

std::string Metres(double value) { return FormatGeneral(value) + " m"; }

}  // namespace

ZoneLabelReading ReadZoneLabel(const ZoneTable& table, std::string_view text, bool hokkaido) {
  std::string_view rest = Trim(text);
  const std::optional<std::string> plane = ChopPlane(rest);
  const std::optional<int> option = ChopOption(rest);
  const std::string name(Trim(rest));
  const std::string quoted = "'" + std::string(Trim(text)) + "'";

  if (const UnlistedZone* unlisted = FindUnlistedZone(table, name)) {
    if (option || plane)
      return Refused(quoted + ": " + unlisted->key + " has no limits, so neither option nor plane");
    ZoneLabelReading reading;
    reading.label = ZoneLabel{unlisted->key, std::nullopt};
    return reading;
  }
  const RegulatedZone* zone = FindRegulatedZone(table, name);
  if (zone == nullptr)
    return Refused(quoted + " names no zone of the regulation (" + ZoneKeys(table) +
                   ", or the zone's Japanese name)");
  const int options = static_cast<int>(zone->limits.size());
  if (option && (*option < 1 || *option > options))
    return Refused(quoted + ": " + zone->key + " has options 1 to " + std::to_string(options) +
                   ", not " + std::to_string(*option));
  const RegulationReading chosen = ChooseRegulation(table, {name, option, plane.value_or(""), hokkaido});
  if (!chosen.regulation) {
    std::string planes;
    for (size_t i = 0; i < zone->planes.size(); ++i)
      planes += (i == 0 ? "" : i + 1 == zone->planes.size() ? " or " : ", ") + Metres(zone->planes[i]);
    return Refused(quoted + ": " + zone->key + " measures at " + planes + ", not at " +
                   plane.value_or("?") + " m");
  }
  ZoneLabelReading reading;
  reading.label = ZoneLabel{zone->key, chosen.regulation};
  return reading;
}

}  // namespace umbra
