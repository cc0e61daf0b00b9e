// tests/regulation_zone_label_test.cpp — the text that names a neighbouring zone inside its
// outline: names, options and planes as they are written on drawings, and what is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "regulation/zone_label.h"

namespace umbra {
namespace {

// Each text is read with the Hokkaido flag off, and the reading is compared with the row field by
// field. A text without an option expects option 1, and one without a height expects the zone's
// usual plane: "mid-high-1 6.5m" changes only the plane and keeps option 1 with its 3 and 2 hours.
TEST(ZoneLabel, ReadsTheZoneItsOptionAndItsPlane) {
  struct Case {
    const char* text;
    const char* key;
    int option;     // 0: a zone without limits
    double plane;   // metres
    double first, second;  // the option's limits, hours
  };
  const Case kCases[] = {
      {"mid-high-1 (2)", "mid-high-1", 2, 4, 4, 2.5},
      {"mid-high-1(3)", "mid-high-1", 3, 4, 5, 3},
      {"mid-high-1", "mid-high-1", 1, 4, 3, 2},
      {"MID-HIGH-1 (1)", "mid-high-1", 1, 4, 3, 2},
      {"第一種中高層住居専用地域 (二)", "mid-high-1", 2, 4, 4, 2.5},
      {"第一種中高層住居専用地域（二）", "mid-high-1", 2, 4, 4, 2.5},
      {"第一種中高層住居専用地域 （３）", "mid-high-1", 3, 4, 5, 3},
      {"一中高(2) 6.5m", "mid-high-1", 2, 6.5, 4, 2.5},
      {"mid-high-1 (2) 6.5 m", "mid-high-1", 2, 6.5, 4, 2.5},
      {"mid-high-1 (2) 6.5", "mid-high-1", 2, 6.5, 4, 2.5},
      {"mid-high-1 6.5m", "mid-high-1", 1, 6.5, 3, 2},
      {"  low-rise-1 (1)  ", "low-rise-1", 1, 1.5, 3, 2},
      {"1低層 （一）", "low-rise-1", 1, 1.5, 3, 2},
      // A bracket that holds no option is part of the name; the option follows it.
      {"用途地域の指定のない区域（イ）", "unzoned-a", 1, 1.5, 3, 2},
      {"用途地域の指定のない区域（ロ）（二）", "unzoned-b", 2, 4, 4, 2.5},
      {"res-1 (2)", "res-1", 2, 4, 5, 3},
      {"commercial", "commercial", 0, 0, 0, 0},
      {"商業地域", "commercial", 0, 0, 0, 0},
      {"工業専用地域", "industrial-only", 0, 0, 0, 0},
  };
  const ZoneTable& table = *BuiltInZoneTable().table;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ZoneLabelReading reading = ReadZoneLabel(table, c.text, false);
    // Stops the whole test at the first refused text, because the lines below dereference the
    // label.
    ASSERT_TRUE(reading.label.has_value()) << reading.error;
    EXPECT_EQ(reading.label->key, c.key);
    ASSERT_EQ(reading.label->regulation.has_value(), c.option != 0);
    // For a zone without limits the row's plane and hours are only fillers and are not compared.
    if (!reading.label->regulation) continue;
    const Regulation& r = *reading.label->regulation;
    EXPECT_EQ(r.option, c.option);
    // Exact comparison works here because 1.5, 2.5, 4 and 6.5 are all held exactly in a double.
    EXPECT_EQ(r.plane, c.plane);
    EXPECT_EQ(r.limits.first, c.first);
    EXPECT_EQ(r.limits.second, c.second);
  }
}

// The same text expects 4 and 2.5 hours in the test above, so only the last argument accounts for
// 3 and 2 here.
TEST(ZoneLabel, HokkaidoTakesItsOwnLimitsAndHours) {
  const ZoneLabelReading reading = ReadZoneLabel(*BuiltInZoneTable().table, "mid-high-1 (2)", true);
  ASSERT_TRUE(reading.label && reading.label->regulation);
  EXPECT_EQ(reading.label->regulation->limits.first, 3);
  EXPECT_EQ(reading.label->regulation->limits.second, 2);
  EXPECT_EQ(reading.label->regulation->window.start, 9);
}

TEST(ZoneLabel, RefusesWhatNamesNoZoneOfTheTable) {
  struct Case {
    const char* text;
    // Searched for inside the error, so the wording around it may change freely.
    const char* why;  // a piece of the message
  };
  // Ranges belong to the zone: option 3 is refused for res-1 though mid-high-1 has it, and 4 m for
  // low-rise-1 though mid-high-1 measures there.
  const Case kCases[] = {
      {"", "names no zone"},
      {"mid-high-9 (1)", "names no zone"},
      {"residential", "names no zone"},
      {"mid-high-1 (4)", "options 1 to 3, not 4"},
      {"res-1 (3)", "options 1 to 2, not 3"},
      {"mid-high-1 (0)", "options 1 to 3, not 0"},
      {"mid-high-1 (2) 5m", "measures at 4 m or 6.5 m, not at 5 m"},
      {"low-rise-1 4m", "measures at 1.5 m, not at 4 m"},
      {"commercial (1)", "no limits"},
      {"商業地域 4m", "no limits"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ZoneLabelReading reading = ReadZoneLabel(*BuiltInZoneTable().table, c.text, false);
    // Not fatal, so the message is still checked when a label comes back.
    EXPECT_FALSE(reading.label.has_value());
    EXPECT_NE(reading.error.find(c.why), std::string::npos) << reading.error;
  }
}

}  // namespace
}  // namespace umbra
