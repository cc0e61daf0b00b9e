// regulation/zone_table.h — the zones of the shadow regulation, read from the table the
// program embeds (regulation/zones.txt), and the regulation a check is held to: one zone,
// one of its options, one of its planes, in Hokkaido or not.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/failure.h"

namespace umbra {

// The hours of the study on the winter solstice, true solar time.
struct StudyWindow {
  double start = 8.0;
  double end = 16.0;
};

// One option of a zone: the hours of shadow that must not be reached beyond the 5 m line
// (the first figure) and beyond the 10 m line (the second).
struct LimitPair {
  double first = 0.0;
  double second = 0.0;
};

struct RegulatedZone {
  std::string key;                 // the short ASCII name
  std::vector<std::string> names;  // Japanese names, the Act's own first
  std::vector<double> planes;      // heights of the measurement plane it admits, metres
  std::vector<LimitPair> limits;   // options (1), (2), (3) in order
  std::vector<LimitPair> hokkaido;  // the same options in Hokkaido
  std::string buildings;           // the buildings the limits apply to, as the Act words it
};

// A zone the table names without limits of its own.
struct UnlistedZone {
  std::string key;
  std::vector<std::string> names;
};

struct ZoneTable {
  StudyWindow standard;
  StudyWindow hokkaido{9.0, 15.0};
  std::vector<RegulatedZone> zones;
  std::vector<UnlistedZone> unlisted;
};

// Either the table or the first fault of its text, "line N: why".
struct ZoneTableReading {
  std::optional<ZoneTable> table;
  std::string error;
};

// Reads the text of a zone table (the format is described at the head of regulation/zones.txt).
// Refused: a row of an unknown kind or with the wrong number of fields, a number that does
// not read, a window that ends before it starts, a zone without planes or options, more
// than three options, Hokkaido's options not as many as the others, a limit that is not a
// duration of the equal-time diagram, a key or name given twice, and a table without both
// windows or without zones.
ZoneTableReading ParseZoneTable(std::string_view text);

// The table embedded in the program, read once.
const ZoneTableReading& BuiltInZoneTable();

// The durations the equal-time diagram draws, and so the limits a table may hold.
inline constexpr double kShortestLimit = 1.5;
inline constexpr double kLongestLimit = 8.0;

// What the person asked for: a zone by its key or one of its Japanese names, an option
// (1 when none is given), a plane in metres as typed (the zone's first plane when empty),
// and whether the site lies in Hokkaido.
struct RegulationChoice {
  std::string zone;
  std::optional<int> option;
  std::string plane;
  bool hokkaido = false;
};

// The regulation a check is held to.
struct Regulation {
  RegulatedZone zone;
  int option = 1;             // 1, 2 or 3
  double plane = 4.0;         // metres above the average ground
  bool hokkaido = false;
  StudyWindow window;         // the zone's hours (Hokkaido's when hokkaido)
  LimitPair limits;           // the option's hours (Hokkaido's when hokkaido)
};

struct RegulationReading {
  std::optional<Regulation> regulation;
  std::optional<Failure> failure;
};

// Finds the zone and checks the option and the plane against it. Refused (a bad input): a
// name the table does not hold, a zone of no limits of its own, an option the zone does not
// have, and a plane that is no number or that the zone does not admit.
RegulationReading ChooseRegulation(const ZoneTable& table, const RegulationChoice& choice);

// The zone of the table named by its key or one of its Japanese names (compared as
// ChooseRegulation compares them); null when it names none.
const RegulatedZone* FindRegulatedZone(const ZoneTable& table, const std::string& wanted);
const UnlistedZone* FindUnlistedZone(const ZoneTable& table, const std::string& wanted);

// The zone's keys in table order, "low-rise-1, low-rise-2, ...", for messages and help.
std::string ZoneKeys(const ZoneTable& table);

// "(1)", "(2)", "(3)" as options are written in English; "（一）" … in Japanese.
std::string OptionLabel(int option);
std::string OptionLabelJapanese(int option);

}  // namespace umbra
