// regulation/zone_table.cpp — reading the zone table and choosing a zone's regulation.
#include "regulation/zone_table.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "dxf/number_format.h"
#include "geom/text.h"
#include "regulation/zone_text.h"

namespace umbra {
namespace {

// Two plane heights are one when they differ by less than this (metres): "4", "4.0" and
// "4.00" name the same plane, and no zone admits planes closer than metres apart.
constexpr double kSamePlane = 1e-9;

// The pieces of text between separators, each trimmed. There is one piece more than there are
// separators, so even an empty text gives one empty field: "a||b" split at '|' gives "a", "" and
// "b". Row relies on this when it reads fields[0] unasked, and the lists inside a row rely on it
// to meet an empty field as one empty entry.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> fields;
  size_t begin = 0;
  for (;;) {
    const size_t end = text.find(separator, begin);
    fields.emplace_back(Trim(text.substr(begin, end == std::string_view::npos ? end : end - begin)));
    if (end == std::string_view::npos) return fields;
    begin = end + 1;
  }
}

// Finiteness is tested after narrowing to double, so a value that a long double holds but a double
// does not is refused along with infinities and NaN. Callers may compare the result without
// further checks.
std::optional<double> Number(std::string_view text) {
  const std::optional<long double> value = ParseReal(text);
  if (!value || !std::isfinite(static_cast<double>(*value))) return std::nullopt;
  return static_cast<double>(*value);
}

// A duration the equal-time diagram draws: 1.5 to 8.0 hours in half hours.
bool DrawnDuration(double hours) {
  // Doubling a binary floating value is exact here, so the comparison with floor needs no
  // tolerance: 2.5 gives 5 and passes, 2.25 gives 4.5 and fails.
  const double halves = hours * 2.0;
  return hours >= kShortestLimit && hours <= kLongestLimit && halves == std::floor(halves);
}

// Reads one table text, row by row, into table_. Each row method returns an empty string when the
// row is good and the fault in words otherwise, and Read stops at the first fault. The members
// gather state across rows and Read moves the table out at the end, so a reader serves one text
// only.
class TableReader {
 public:
  ZoneTableReading Read(std::string_view text) {
    ZoneTableReading reading;
    int number = 0;
    size_t begin = 0;
    // The bound is inclusive so that a last line without a newline, or an empty text, still passes
    // through the loop; begin then becomes size + 1 and ends it.
    while (begin <= text.size()) {
      size_t end = text.find('\n', begin);
      if (end == std::string_view::npos) end = text.size();
      // Counted before blank lines and '#' lines are skipped, so the number in an error is the
      // line an editor shows.
      ++number;
      const std::string_view line = Trim(text.substr(begin, end - begin));
      begin = end + 1;
      if (line.empty() || line.front() == '#') continue;
      const std::string fault = Row(Split(line, '|'));
      if (!fault.empty()) {
        reading.error = "line " + std::to_string(number) + ": " + fault;
        return reading;
      }
    }
    // Checked once the rows are all read, so window rows may stand anywhere among the others.
    if (!standard_ || !hokkaido_) {
      reading.error = "the table lacks the window of the study (standard and hokkaido)";
      return reading;
    }
    // Unlisted rows alone do not make a table: without a regulated zone no choice could succeed.
    if (table_.zones.empty()) {
      reading.error = "the table holds no zone";
      return reading;
    }
    reading.table = std::move(table_);
    return reading;
  }

 private:
  std::string Row(const std::vector<std::string>& fields) {
    const std::string& kind = fields[0];
    if (kind == "window") return Window(fields);
    if (kind == "zone") return Zone(fields);
    if (kind == "unlisted") return Unlisted(fields);
    return "'" + kind + "' is no kind of row (window, zone, unlisted)";
  }

  std::string Window(const std::vector<std::string>& fields) {
    if (fields.size() != 3) return "a window row has 3 fields";
    // A minus sign is a separator here, so "8-16" gives two hours while "-1-5" gives three pieces
    // and is refused.
    const std::vector<std::string> hours = Split(fields[2], '-');
    std::optional<double> start, end;
    if (hours.size() == 2) {
      start = Number(hours[0]);
      end = Number(hours[1]);
    }
    // Equal hours are refused too, so a stored window has a length above zero.
    if (!start || !end || !(*start < *end)) return "'" + fields[2] + "' is no window START-END";
    StudyWindow window{*start, *end};
    if (fields[1] == "standard") {
      table_.standard = window;
      standard_ = true;
    } else if (fields[1] == "hokkaido") {
      table_.hokkaido = window;
      hokkaido_ = true;
    } else {
      return "'" + fields[1] + "' is no window (standard, hokkaido)";
    }
    return "";
  }

  // The key and the names, each new to the table.
  std::string Names(const std::string& key, const std::string& namesField,
                    std::vector<std::string>& names) {
    if (key.empty()) return "a row without its key";
    for (char c : key)
      if (static_cast<unsigned char>(c) > 0x7F || c == ' ') return "the key '" + key + "' is not one ASCII word";
    // Keys and names share one set across zone and unlisted rows, so a name may not repeat another
    // row's key, nor its own.
    if (!seen_.insert(key).second) return "'" + key + "' is named twice";
    for (const std::string& name : Split(namesField, ',')) {
      // Split gives at least one entry, so refusing empty ones leaves each accepted zone with at
      // least one name. The messages and NearestZone take names.front() on that ground.
      if (name.empty()) return "an empty name";
      if (!seen_.insert(name).second) return "'" + name + "' is named twice";
      names.push_back(name);
    }
    return "";
  }

  // Reads options in order: "3/2, 4/2.5" becomes {3, 2} for option 1 and {4, 2.5} for option 2. An
  // empty field arrives as one empty pair and is refused, so success means one to three options.
  std::string Limits(const std::string& field, std::vector<LimitPair>& limits) {
    for (const std::string& pair : Split(field, ',')) {
      const std::vector<std::string> hours = Split(pair, '/');
      std::optional<double> first, second;
      if (hours.size() == 2) {
        first = Number(hours[0]);
        second = Number(hours[1]);
      }
      if (!first || !second) return "'" + pair + "' is no pair of hours FIRST/SECOND";
      if (!DrawnDuration(*first) || !DrawnDuration(*second))
        return "'" + pair + "' holds a limit that is no duration of 1.5 to 8.0 hours in half hours";
      limits.push_back({*first, *second});
    }
    if (limits.size() > 3) return "more than three options";
    return "";
  }

  std::string Zone(const std::vector<std::string>& fields) {
    if (fields.size() != 7) return "a zone row has 7 fields";
    // Built apart from the table and added only when the whole row has passed, so table_ holds no
    // half-read zone.
    RegulatedZone zone;
    zone.key = fields[1];
    if (std::string fault = Names(zone.key, fields[2], zone.names); !fault.empty()) return fault;
    // The loop either stores a height or returns, and it runs at least once, so planes.front()
    // exists for each stored zone. That first plane is the default in ChooseRegulation, which
    // makes the order in the row matter.
    for (const std::string& text : Split(fields[3], ',')) {
      const std::optional<double> plane = Number(text);
      if (!plane || *plane < 0) return "'" + text + "' is no height of a plane";
      zone.planes.push_back(*plane);
    }
    if (std::string fault = Limits(fields[4], zone.limits); !fault.empty()) return fault;
    if (std::string fault = Limits(fields[5], zone.hokkaido); !fault.empty()) return fault;
    // Equal counts let ChooseRegulation check an option against limits alone and then use the same
    // index in either list.
    if (zone.hokkaido.size() != zone.limits.size())
      return "the options in Hokkaido (" + std::to_string(zone.hokkaido.size()) +
             ") are not as many as the others (" + std::to_string(zone.limits.size()) + ")";
    zone.buildings = fields[6];
    table_.zones.push_back(std::move(zone));
    return "";
  }

  std::string Unlisted(const std::vector<std::string>& fields) {
    if (fields.size() != 3) return "an unlisted row has 3 fields";
    UnlistedZone zone;
    zone.key = fields[1];
    if (std::string fault = Names(zone.key, fields[2], zone.names); !fault.empty()) return fault;
    table_.unlisted.push_back(std::move(zone));
    return "";
  }

  ZoneTable table_;
  // StudyWindow and ZoneTable carry default hours, so the values cannot tell whether a window row
  // was read; these two flags do.
  bool standard_ = false;
  bool hokkaido_ = false;
  std::set<std::string> seen_;
};

// ASCII letters folded to lower case; other bytes as they are.
std::string Folded(std::string_view text) {
  // The test on 'A' to 'Z' does not depend on the locale and leaves the bytes of multibyte UTF-8
  // characters untouched.
  std::string out(Trim(text));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A Japanese name as it is compared: Arabic numerals (half or full width) read as the kanji
// numerals of the Act's names ("第1種" is "第一種", "1低層" is "一低層"), brackets of either
// width alike, blanks of either width left out.
std::string JapaneseFolded(std::string_view text) {
  // No entry is the beginning of another, so their order does not affect the result. An empty
  // replacement drops the character: "第１種 住居地域" becomes "第一種住居地域".
  static const std::pair<std::string_view, std::string_view> kSame[] = {
      {"1", "一"}, {"2", "二"}, {"3", "三"}, {"１", "一"}, {"２", "二"}, {"３", "三"},
      {"（", "("}, {"）", ")"}, {" ", ""}, {"　", ""}};
  const std::string folded = Folded(text);
  std::string out;
  for (size_t i = 0; i < folded.size();) {
    bool replaced = false;
    for (const auto& [from, to] : kSame) {
      if (std::string_view(folded).substr(i, from.size()) == from) {
        out += to;
        i += from.size();
        replaced = true;
        break;
      }
    }
    // Copying single bytes is enough for other characters: in UTF-8 neither an ASCII byte nor a
    // lead byte occurs inside a character, so no entry can match halfway through one.
    if (!replaced) out += folded[i++];
  }
  return out;
}

template <class Zone>
bool IsNamed(const Zone& zone, const std::string& wanted) {
  // Keys are compared by letter case alone. Folding digits to kanji is kept for the names, so
  // "LOW-RISE-1" finds the key low-rise-1 but "low-rise-１" does not.
  if (Folded(zone.key) == Folded(wanted)) return true;
  const std::string japanese = JapaneseFolded(wanted);
  for (const std::string& name : zone.names)
    if (JapaneseFolded(name) == japanese) return true;
  return false;
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> Characters(std::string_view text) {
  // The pieces are views into text, which must outlive them.
  std::vector<std::string_view> characters;
  for (size_t i = 0; i < text.size();) {
    // Bytes of the form 10xxxxxx continue a character and join the byte before them. Starting at 1
    // keeps the loop advancing even on a stray continuation byte.
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    characters.push_back(text.substr(i, n));
    i += n;
  }
  return characters;
}

// The edit distance of two texts, in characters: insertions, deletions and replacements.
size_t EditDistance(std::string_view a, std::string_view b) {
  const std::vector<std::string_view> x = Characters(a), y = Characters(b);
  // One row of the usual distance table is kept: before step i, row[j] is the distance from the
  // first i - 1 characters of a to the first j of b. From "ab" to "b" the row goes {0, 1}, {1, 1},
  // {2, 1}, so the distance is 1.
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      // Saved before it is overwritten, because the next column needs it as its diagonal.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

// The zone whose key or name lies nearest to wanted, as "第一種住居地域 (res-1)"; the first in
// the table's order among names as near.
std::string NearestZone(const ZoneTable& table, const std::string& wanted) {
  std::string nearest;
  // The largest size_t, so the first zone considered is taken whatever its distance; there is no
  // limit beyond which a zone counts as too far to suggest.
  size_t best = std::string::npos;
  const auto consider = [&](const auto& zone) {
    size_t distance = EditDistance(Folded(wanted), Folded(zone.key));
    for (const std::string& name : zone.names)
      distance = std::min(distance, EditDistance(JapaneseFolded(wanted), JapaneseFolded(name)));
    // Strictly less, so a tie keeps the earlier zone, and regulated zones, considered first, win
    // over unlisted ones.
    if (distance < best) {
      best = distance;
      nearest = zone.names.front() + " (" + zone.key + ")";
    }
  };
  for (const RegulatedZone& zone : table.zones) consider(zone);
  for (const UnlistedZone& zone : table.unlisted) consider(zone);
  return nearest;
}

// The callers pass the Japanese text as message and, as line, the English one that opens with the
// option at fault, such as "--zone:".
Failure BadChoice(const std::string& message, const std::string& line) {
  return {FailureKind::kBadInput, kApplicationTitle, message, line};
}

// Leaves regulation empty and sets failure, the reverse of a successful reading, so testing either
// member tells the outcome.
RegulationReading Refused(const std::string& message, const std::string& line) {
  RegulationReading reading;
  reading.failure = BadChoice(message, line);
  return reading;
}

std::string Metres(double value) { return FormatGeneral(value) + " m"; }

// "1.5 m", "4 m or 6.5 m".
std::string PlaneList(const std::vector<double>& planes, const char* joint) {
  std::string text;
  for (size_t i = 0; i < planes.size(); ++i) {
    // The joint goes before the last plane only: 1.5, 4 and 6.5 with " or " read "1.5 m, 4 m or
    // 6.5 m".
    if (i > 0) text += i + 1 == planes.size() ? joint : ", ";
    text += Metres(planes[i]);
  }
  return text;
}

}  // namespace

ZoneTableReading ParseZoneTable(std::string_view text) { return TableReader().Read(text); }

const ZoneTableReading& BuiltInZoneTable() {
  // A function-local static is initialised once, on the first call, even when threads arrive
  // together. A fault in the text is kept in the same way, so callers must check that table is
  // set.
  static const ZoneTableReading reading = ParseZoneTable(ZoneTableText());
  return reading;
}

// The pointer leads into table.zones: it lasts only as long as the table does and its vector is
// not changed.
const RegulatedZone* FindRegulatedZone(const ZoneTable& table, const std::string& wanted) {
  for (const RegulatedZone& zone : table.zones)
    if (IsNamed(zone, wanted)) return &zone;
  return nullptr;
}

const UnlistedZone* FindUnlistedZone(const ZoneTable& table, const std::string& wanted) {
  for (const UnlistedZone& zone : table.unlisted)
    if (IsNamed(zone, wanted)) return &zone;
  return nullptr;
}

std::string ZoneKeys(const ZoneTable& table) {
  std::string keys;
  // Unlisted zones are left out, since the list tells the user which zones can be chosen.
  for (const RegulatedZone& zone : table.zones) keys += (keys.empty() ? "" : ", ") + zone.key;
  return keys;
}

std::string OptionLabel(int option) { return "(" + std::to_string(option) + ")"; }

std::string OptionLabelJapanese(int option) {
  static const char* const kNumerals[] = {"一", "二", "三"};
  // The numerals cover 1 to 3, the most options a parsed zone can have; any other number is
  // written in digits, so the array is not read out of bounds.
  if (option < 1 || option > 3) return "（" + std::to_string(option) + "）";
  return std::string("（") + kNumerals[option - 1] + "）";
}

RegulationReading ChooseRegulation(const ZoneTable& table, const RegulationChoice& choice) {
  const std::string& wanted = choice.zone;
  // Asked before the regulated zones, so that a zone without limits gets an answer explaining what
  // to give instead of being called unknown.
  for (const UnlistedZone& zone : table.unlisted) {
    if (!IsNamed(zone, wanted)) continue;
    return Refused(zone.names.front() + " には日影規制の制限がありません．日影が及ぶ区域の用途地域を指定してください．",
                   "--zone: " + zone.names.front() + " (" + zone.key +
                       ") has no shadow limits of its own; a building there higher than 10 m "
                       "is held to the limits of the zone its shadow falls on: give that zone");
  }
  const RegulatedZone* zone = nullptr;
  for (const RegulatedZone& z : table.zones)
    if (IsNamed(z, wanted)) zone = &z;
  if (zone == nullptr) {
    // A blank name is near to nothing in particular, so it gets no suggestion.
    const std::string nearest = Trim(choice.zone).empty() ? "" : NearestZone(table, choice.zone);
    return Refused("用途地域「" + choice.zone + "」は日影規制の表にありません．" +
                       (nearest.empty() ? "" : "近いもの: " + nearest + "．"),
                   "--zone: '" + choice.zone + "' names no zone of the regulation (" +
                       ZoneKeys(table) + ", or the zone's Japanese name)" +
                       (nearest.empty() ? "" : "; the nearest: " + nearest));
  }
  const std::string named = zone->names.front() + " (" + zone->key + ")";

  Regulation regulation;
  // A copy, so the regulation stays valid after the table is gone.
  regulation.zone = *zone;
  regulation.option = choice.option.value_or(1);
  const int options = static_cast<int>(zone->limits.size());
  if (regulation.option < 1 || regulation.option > options)
    return Refused(zone->names.front() + " の号は " + OptionLabelJapanese(1) + " から " +
                       OptionLabelJapanese(options) + " までです．",
                   "--option: " + named + " has options 1 to " + std::to_string(options) +
                       ", not " + std::to_string(regulation.option));

  regulation.plane = zone->planes.front();
  // Blank text means no plane was asked for and keeps the zone's first; it must not reach Number,
  // whose refusal is worded for something typed.
  if (!Trim(choice.plane).empty()) {
    const std::optional<double> plane = Number(choice.plane);
    if (!plane)
      return Refused("測定面の高さ「" + choice.plane + "」は数値ではありません．",
                     "--plane: '" + choice.plane + "' is not a number");
    bool admitted = false;
    for (double p : zone->planes) admitted = admitted || std::fabs(p - *plane) < kSamePlane;
    if (!admitted)
      return Refused(zone->names.front() + " の測定面は " + PlaneList(zone->planes, " または ") +
                         " です．",
                     "--plane: " + named + " measures at " + PlaneList(zone->planes, " or ") +
                         ", not at " + Metres(*plane));
    // The typed value is kept, which lies within kSamePlane of the table's own.
    regulation.plane = *plane;
  }

  regulation.hokkaido = choice.hokkaido;
  // Window and limits must switch together: for option 2 in Hokkaido the index is 1, giving
  // hokkaido[1] with Hokkaido's hours.
  regulation.window = choice.hokkaido ? table.hokkaido : table.standard;
  const auto index = static_cast<size_t>(regulation.option - 1);
  regulation.limits = choice.hokkaido ? zone->hokkaido[index] : zone->limits[index];
  RegulationReading reading;
  reading.regulation = regulation;
  return reading;
}

}  // namespace umbra
