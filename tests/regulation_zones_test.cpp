// tests/regulation_zones_test.cpp — the zone table of the regulation: the embedded table, the
// choice of a zone, an option and a plane, and the texts that are refused.
#include <gtest/gtest.h>

#include "failure_text.h"
#include "regulation/zone_table.h"

namespace umbra {
namespace {

// Holds the embedded zone table and ChooseRegulation to figures written out by hand, and feeds
// ParseZoneTable short texts made in the test. Table() hands the embedded table to the tests that
// look into it or choose from it, while the parser's cases build their own and never touch it.
// Cases run in loops under SCOPED_TRACE, so a failure names its row. A refusal is matched by the
// beginning of its message, which pins the wording up to where the expected text stops.
const ZoneTable& Table() {
  const ZoneTableReading& reading = BuiltInZoneTable();
  EXPECT_TRUE(reading.table.has_value()) << reading.error;
  return *reading.table;
}

TEST(ZoneTable, EmbeddedTableReads) {
  const ZoneTableReading& reading = BuiltInZoneTable();
  ASSERT_TRUE(reading.table.has_value()) << reading.error;
  // Zones that carry limits are counted apart from the unlisted ones, which are known by name but
  // have no limits to choose, such as 商業地域 (commercial).
  EXPECT_EQ(reading.table->zones.size(), 12u);
  EXPECT_EQ(reading.table->unlisted.size(), 3u);
}

// The Act gives Hokkaido's limits in brackets: every first figure an hour shorter, every
// second figure half an hour, and its hours 9:00 to 15:00 against 8:00 to 16:00.
TEST(ZoneTable, HokkaidoLimitsAreShortenedByTheAct) {
  const ZoneTable& table = Table();
  EXPECT_EQ(table.standard.start, 8.0);
  EXPECT_EQ(table.standard.end, 16.0);
  EXPECT_EQ(table.hokkaido.start, 9.0);
  EXPECT_EQ(table.hokkaido.end, 15.0);
  for (const RegulatedZone& zone : table.zones) {
    SCOPED_TRACE(zone.key);
    // An assertion rather than an expectation, because the loop below reads both lists with one
    // index and would run past the end of a shorter one.
    ASSERT_EQ(zone.hokkaido.size(), zone.limits.size());
    for (size_t i = 0; i < zone.limits.size(); ++i) {
      // Exact comparison of doubles works here because whole and half hours have exact binary
      // forms: 3/2 becomes 2/1.5 with no rounding.
      EXPECT_EQ(zone.hokkaido[i].first, zone.limits[i].first - 1.0);
      EXPECT_EQ(zone.hokkaido[i].second, zone.limits[i].second - 0.5);
    }
  }
}

TEST(ZoneTable, ChoosesZoneOptionAndPlane) {
  struct Case {
    const char* name;
    // Filled in order with the zone's name, the option, the plane as text and the Hokkaido flag.
    // The plane is compared as a number in the result, so "4.00" has to arrive as 4.
    RegulationChoice choice;
    const char* key;
    double plane;
    double start, end;
    // The expected limits depend on the zone as well as the option: option 1 gives 3/2 for
    // mid-high-1 but 4/2.5 for res-1. With the Hokkaido flag, option 1 of mid-high-1 drops to
    // 2/1.5 and the window to 9 to 15.
    double first, second;
  };
  const Case kCases[] = {
      {"ASCII name, default option and plane", {"low-rise-1", {}, "", false}, "low-rise-1", 1.5, 8, 16, 3, 2},
      {"the Act's name", {"第二種低層住居専用地域", 2, "", false}, "low-rise-2", 1.5, 8, 16, 4, 2.5},
      {"short Japanese form", {"田園住居", 3, "1.5", false}, "rural-res", 1.5, 8, 16, 5, 3},
      {"ASCII name in capitals, second plane", {"MID-HIGH-1", 1, "6.5", false}, "mid-high-1", 6.5, 8, 16, 3, 2},
      {"two planes, first by default", {"一中高", 3, "", false}, "mid-high-1", 4, 8, 16, 5, 3},
      {"plane written otherwise", {"mid-high-2", 2, "4.00", false}, "mid-high-2", 4, 8, 16, 4, 2.5},
      {"residential row, option 1", {"第一種住居地域", 1, "", false}, "res-1", 4, 8, 16, 4, 2.5},
      {"residential row, option 2", {"近隣商業地域", 2, "6.5", false}, "nbhd-commercial", 6.5, 8, 16, 5, 3},
      {"no zone, イ", {"用途地域の指定のない区域（イ）", 1, "", false}, "unzoned-a", 1.5, 8, 16, 3, 2},
      {"no zone, ロ", {"unzoned-b", 2, "4", false}, "unzoned-b", 4, 8, 16, 4, 2.5},
      {"Hokkaido", {"mid-high-1", 1, "", true}, "mid-high-1", 4, 9, 15, 2, 1.5},
      {"Hokkaido, residential", {"準工業地域", 2, "", true}, "quasi-ind", 4, 9, 15, 4, 2.5},
      {"Arabic numeral for the kanji", {"第1種低層住居専用地域", {}, "", false}, "low-rise-1", 1.5, 8, 16, 3, 2},
      {"full-width numeral", {"第２種中高層住居専用地域", 1, "", false}, "mid-high-2", 4, 8, 16, 3, 2},
      {"short form with a numeral", {"2住居", 1, "", false}, "res-2", 4, 8, 16, 4, 2.5},
      {"short form with the kanji", {"一住居", 1, "", false}, "res-1", 4, 8, 16, 4, 2.5},
      {"half-width brackets, a blank", {"用途地域の指定のない区域 (ロ)", 1, "", false}, "unzoned-b", 4, 8, 16, 3, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const RegulationReading reading = ChooseRegulation(Table(), c.choice);
    // Stops the test before the dereference below when a choice was refused, and prints the
    // refusal.
    ASSERT_TRUE(reading.regulation.has_value()) << test::LineOf(reading.failure);
    const Regulation& r = *reading.regulation;
    // However the name was spelt, the result carries the table's own key: both 一中高 and MID-HIGH-1
    // end as mid-high-1.
    EXPECT_EQ(r.zone.key, c.key);
    EXPECT_EQ(r.plane, c.plane);
    EXPECT_EQ(r.window.start, c.start);
    EXPECT_EQ(r.window.end, c.end);
    EXPECT_EQ(r.limits.first, c.first);
    EXPECT_EQ(r.limits.second, c.second);
    EXPECT_EQ(r.hokkaido, c.choice.hokkaido);
  }
}

TEST(ZoneTable, RefusesZoneOptionOrPlaneTheTableDoesNotHold) {
  struct Case {
    RegulationChoice choice;
    // The longer lines spell out the whole list of keys in order, so adding, renaming or
    // reordering a zone means changing them too. The list leaves out commercial, though that zone
    // can still be offered as the nearest name.
    const char* line;
  };
  const Case kCases[] = {
      {{"low-rise-9", {}, "", false}, "--zone: 'low-rise-9' names no zone of the regulation (low-rise-1, "},
      {{"", {}, "", false}, "--zone: '' names no zone"},
      {{"第一種低層住居", {}, "", false}, "--zone: '第一種低層住居' names no zone of the regulation (low-rise-1, low-rise-2, rural-res, mid-high-1, mid-high-2, res-1, res-2, quasi-res, nbhd-commercial, quasi-ind, unzoned-a, unzoned-b, or the zone's Japanese name); the nearest: 第一種低層住居専用地域 (low-rise-1)"},
      {{"midhigh-2", {}, "", false}, "--zone: 'midhigh-2' names no zone of the regulation (low-rise-1, low-rise-2, rural-res, mid-high-1, mid-high-2, res-1, res-2, quasi-res, nbhd-commercial, quasi-ind, unzoned-a, unzoned-b, or the zone's Japanese name); the nearest: 第二種中高層住居専用地域 (mid-high-2)"},
      {{"第4種住居地域", {}, "", false}, "--zone: '第4種住居地域' names no zone of the regulation (low-rise-1, low-rise-2, rural-res, mid-high-1, mid-high-2, res-1, res-2, quasi-res, nbhd-commercial, quasi-ind, unzoned-a, unzoned-b, or the zone's Japanese name); the nearest: 第一種住居地域 (res-1)"},
      {{"商業地区", {}, "", false}, "--zone: '商業地区' names no zone of the regulation (low-rise-1, low-rise-2, rural-res, mid-high-1, mid-high-2, res-1, res-2, quasi-res, nbhd-commercial, quasi-ind, unzoned-a, unzoned-b, or the zone's Japanese name); the nearest: 商業地域 (commercial)"},
      {{"商業地域", {}, "", false}, "--zone: 商業地域 (commercial) has no shadow limits of its own"},
      {{"res-1", 3, "", false}, "--option: 第一種住居地域 (res-1) has options 1 to 2, not 3"},
      {{"mid-high-1", 0, "", false}, "--option: 第一種中高層住居専用地域 (mid-high-1) has options 1 to 3, not 0"},
      {{"low-rise-1", 1, "4", false}, "--plane: 第一種低層住居専用地域 (low-rise-1) measures at 1.5 m, not at 4 m"},
      {{"mid-high-2", 1, "5", false}, "--plane: 第二種中高層住居専用地域 (mid-high-2) measures at 4 m or 6.5 m, not at 5 m"},
      {{"unzoned-b", 1, "6.5", false}, "--plane: 用途地域の指定のない区域（ロ） (unzoned-b) measures at 4 m, not at 6.5 m"},
      {{"res-2", 1, "high", false}, "--plane: 'high' is not a number"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const RegulationReading reading = ChooseRegulation(Table(), c.choice);
    EXPECT_FALSE(reading.regulation.has_value());
    ASSERT_TRUE(reading.failure.has_value());
    EXPECT_EQ(reading.failure->kind, FailureKind::kBadInput);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; whatever follows the expected text is free.
    EXPECT_EQ(reading.failure->commandLine.rfind(c.line, 0), 0u) << reading.failure->commandLine;
  }
}

TEST(ZoneTable, RefusesBrokenTables) {
  const std::string windows = "window | standard | 8-16\nwindow | hokkaido | 9-15\n";
  // Seven fields, counting the leading word; the fifth holds the options and the sixth their
  // Hokkaido counterparts, which must be equal in number. Two options, 3/2 and 4/2.5, against the
  // single 2/1.5 are refused as 1 against 2.
  const std::string zone = "zone | z | 地域 | 4 | 3/2 | 2/1.5 | 建物\n";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case kCases[] = {
      {windows + zone, ""},
      {"# only a comment\n\n" + windows + zone, ""},
      {zone, "the table lacks the window of the study"},
      {windows, "the table holds no zone"},
      {windows + "zones | z | 地域 | 4 | 3/2 | 2/1.5 | 建物\n", "line 3: 'zones' is no kind of row"},
      {windows + "zone | z | 地域 | 4 | 3/2 | 2/1.5\n", "line 3: a zone row has 7 fields"},
      {"window | standard | 16-8\n", "line 1: '16-8' is no window START-END"},
      {"window | summer | 8-16\n", "line 1: 'summer' is no window"},
      {windows + "zone | z | 地域 | four | 3/2 | 2/1.5 | 建物\n", "line 3: 'four' is no height of a plane"},
      {windows + "zone | z | 地域 | 4 | 3-2 | 2/1.5 | 建物\n", "line 3: '3-2' is no pair of hours"},
      {windows + "zone | z | 地域 | 4 | 3.2/2 | 2.2/1.5 | 建物\n", "line 3: '3.2/2' holds a limit that is no duration"},
      {windows + "zone | z | 地域 | 4 | 9/2 | 8/1.5 | 建物\n", "line 3: '9/2' holds a limit"},
      {windows + "zone | z | 地域 | 4 | 3/2, 4/2.5 | 2/1.5 | 建物\n", "line 3: the options in Hokkaido (1) are not as many as the others (2)"},
      {windows + "zone | z | 地域 | 4 | 3/2,3/2,3/2,3/2 | 2/1.5,2/1.5,2/1.5,2/1.5 | 建物\n", "line 3: more than three options"},
      {windows + zone + "zone | y | 地域 | 4 | 3/2 | 2/1.5 | 建物\n", "line 4: '地域' is named twice"},
      {windows + zone + "unlisted | z | 商業地域\n", "line 4: 'z' is named twice"},
      {windows + "zone | 地域 | 地域 | 4 | 3/2 | 2/1.5 | 建物\n", "line 3: the key '地域' is not one ASCII word"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ZoneTableReading reading = ParseZoneTable(c.text);
    // An empty error marks a text that must parse. The loop moves on here, since the checks below
    // demand that no table came back.
    if (*c.error == 0) {
      EXPECT_TRUE(reading.table.has_value()) << reading.error;
      continue;
    }
    EXPECT_FALSE(reading.table.has_value());
    EXPECT_EQ(reading.error.rfind(c.error, 0), 0u) << reading.error;
  }
}

}  // namespace
}  // namespace umbra
