// tests/time_text_test.cpp — time labels of diagrams and tables, and half-away rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "shadow/time_text.h"

namespace umbra {
namespace {

// These tests pin how decimal hours become label text and how halves are rounded. FormatHms raises
// seconds to a multiple of five and carries, FormatHm cuts to whole minutes, and RoundHalfAway
// yields a 64-bit integer. All three must also give a defined result for values far outside the
// integer range.
TEST(FormatHms, SecondsRiseToTheNextFiveAndCarry) {
  struct Case {
    const char* name;
    long double t;
    std::string want;
  };
  // 8.99999 hours is 08:59:59.964; the seconds rise to 60, which carries twice and gives
  // 09:00'00". The 10:59 case carries a double's rounding error, which must not be raised to five
  // seconds.
  const Case cases[] = {
      {"half past eight", 8.5L, "08:30'00\""},
      {"one second is shown as five", 8.0L + 1.0L / 3600.0L, "08:00'05\""},
      {"ten seconds stay ten", 9.0L + 10.0L / 3600.0L, "09:00'10\""},
      {"sixty seconds carry into the minutes and the hours", 8.99999L, "09:00'00\""},
      {"carry into the minutes only", 10.0L + 59.0L / 60.0L + 58.0L / 3600.0L, "11:00'00\""},
      {"carry within the hour", 10.0L + 20.0L / 60.0L + 57.0L / 3600.0L, "10:21'00\""},
      {"a minute made in 64-bit reals", 10.0 + 59.0 / 60.0, "10:59'00\""},
      {"whole hour", 16.0L, "16:00'00\""},
      {"a duration shorter than an hour", 0.75L, "00:45'00\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatHms(c.t), c.want);
  }
}

TEST(FormatHm, MinutesAreTruncated) {
  struct Case {
    const char* name;
    long double t;
    std::string want;
  };
  // 8.999 hours is 59.94 minutes past eight and stays 08:59. The 0.7 step gives 10.8 hours, which
  // must show 48 minutes even if the double falls slightly short.
  const Case cases[] = {
      {"half past eight", 8.5L, "08:30"},
      {"quarter past one", 13.25L, "13:15"},
      {"just before nine", 8.999L, "08:59"},
      {"whole hour", 16.0L, "16:00"},
      {"a step of 0.7 hours", 8.0 + 0.7 * 4, "10:48"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatHm(c.t), c.want);
  }
}

// A start or end time typed with twenty digits reaches the labels; it must give a text,
// not an undefined conversion.
TEST(FormatHm, TimesBeyondTheIntegerRangeStillGiveText) {
  // Only the hours and the colon are compared: they stop at the 64-bit limits, and the minutes are
  // left open.
  EXPECT_EQ(FormatHm(1e30L).substr(0, 20), "9223372036854775807:");
  EXPECT_EQ(FormatHms(-1e30L).substr(0, 21), "-9223372036854775808:");
}

TEST(RoundHalfAway, HalvesGoAwayFromZero) {
  struct Case {
    long double x;
    std::int64_t want;
  };
  // Values beyond the range stop at its ends, and not-a-number gives 0.
  const Case cases[] = {
      {2.5L, 3}, {-2.5L, -3}, {-0.4L, 0}, {0.4L, 0}, {0.5L, 1}, {-0.5L, -1},
      {2.4999L, 2}, {-2.4999L, -2}, {0.0L, 0}, {479.5L, 480},
      {1e30L, std::numeric_limits<std::int64_t>::max()},
      {-1e30L, std::numeric_limits<std::int64_t>::min()},
      {std::nanl(""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.x)));
    EXPECT_EQ(RoundHalfAway(c.x), c.want);
  }
}

}  // namespace
}  // namespace umbra
