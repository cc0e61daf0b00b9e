// regulation/zone_label.h — the text drawn inside a zone's outline that names the zone: a key
// or a Japanese name of the zone table, its option and, where the zone admits two, its plane.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "regulation/zone_table.h"

namespace umbra {

// What a zone text names. A zone the table lists without limits (commercial, industrial)
// has no regulation: it holds the shadow that falls into it to nothing.
struct ZoneLabel {
  std::string key;                       // the zone's key
  std::optional<Regulation> regulation;  // empty: a zone without limits of its own
};

struct ZoneLabelReading {
  std::optional<ZoneLabel> label;
  std::string error;  // why the text names no zone, in English
};

// Reads "mid-high-1 (2)", "第一種中高層住居専用地域 （二）", "一中高(2) 6.5m", "low-rise-1":
// the name, then an option in brackets of either width — 1, 2, 3 as half- or full-width
// digits or as 一, 二, 三 — option 1 when none is written, then a plane in metres ("6.5",
// "6.5m", "6.5 m"), the zone's first plane when none is written. A bracket that holds no
// option stays part of the name (用途地域の指定のない区域（イ）). Refused: a name the table
// does not hold, an option or a plane the zone does not have, and an option or a plane
// written for a zone without limits.
ZoneLabelReading ReadZoneLabel(const ZoneTable& table, std::string_view text, bool hokkaido);

}  // namespace umbra
