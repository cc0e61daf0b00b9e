// tests/number_format_test.cpp — the texts of reals and integers in result files.
#include "dxf/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace umbra {
namespace {

// The value is rounded to 15 significant digits before the notation is chosen, so the rounded
// value decides: 999999999999999.9 becomes 1E15 and leaves fixed notation, while
// 9.999999999999999e-6 becomes 0.00001 and enters it. Trailing zeros are dropped.
TEST(FormatGeneral, WritesShortestFormOfFifteenDigits) {
  struct Case {
    // Must stay long double: in a plain double the 1e4000 row would overflow.
    long double value;
    const char* want;
  };
  const Case kCases[] = {
      {0.0L, "0"},
      {-0.0L, "0"},
      {0.5L, "0.5"},
      {-1.5L, "-1.5"},
      {100.0L, "100"},
      {3000.25L, "3000.25"},
      {0.1, "0.1"},  // a double's 0.1 has more digits than 15 show
      {1.0L / 3.0L, "0.333333333333333"},
      {2.0L / 3.0L, "0.666666666666667"},
      {57.29577951308232L, "57.2957795130823"},
      {12345678901234.56L, "12345678901234.6"},
      // fixed notation down to 0.00001
      {1e-5L, "0.00001"},
      {-1e-5L, "-0.00001"},
      {0.000123L, "0.000123"},
      {9.99e-6L, "9.99E-6"},
      {1e-6L, "1E-6"},
      {1.5e-7L, "1.5E-7"},
      {-1.234e-6L, "-1.234E-6"},
      {-1.234e-5L, "-0.00001234"},
      // and up to 15 integer digits
      {123456789012345.0L, "123456789012345"},
      {1e15L, "1E15"},
      {1.5e15L, "1.5E15"},
      {1e20L, "1E20"},
      {-2.5e100L, "-2.5E100"},
      {1e4000L, "1E4000"},  // extended range beyond a double's
      // rounding to 15 digits comes first, and may carry into a new digit
      {0.99999999999999999L, "1"},
      {9.9999999999999999L, "10"},
      {-0.99999999999999999L, "-1"},
      {999999999999999.9L, "1E15"},
      {9.999999999999999e-6L, "0.00001"},
      {0.123456789012345678L, "0.123456789012346"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(FormatGeneral(c.value), c.want);
  }
}

// These have no digits to round, so a fixed word stands for them; infinity keeps its sign.
TEST(FormatGeneral, NamesValuesThatAreNoNumbers) {
  EXPECT_EQ(FormatGeneral(std::numeric_limits<long double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatGeneral(std::numeric_limits<long double>::infinity()), "INF");
  EXPECT_EQ(FormatGeneral(-std::numeric_limits<long double>::infinity()), "-INF");
}

TEST(FormatFixed, WritesAsPrintfDoes) {
  struct Case {
    long double value;
    // A negative count acts as 0 here, unlike printf's own precision: 12.5 with -1 gives "12", the
    // tie going to the even neighbour.
    int decimals;
    const char* want;
  };
  // The sign survives rounding to zero, as in "-0.0000", whereas FormatGeneral writes negative
  // zero as plain "0".
  const Case kCases[] = {
      {0.0L, 1, "0.0"},
      {90.0L, 4, "90.0000"},
      {1.23456L, 3, "1.235"},
      {-1.23456L, 3, "-1.235"},
      {3.0L, 1, "3.0"},
      {0.5L, 0, "0"},  // exact ties go to the even neighbour
      {2.5L, 0, "2"},
      {0.125L, 2, "0.12"},
      {0.375L, 2, "0.38"},
      {-0.00001L, 4, "-0.0000"},
      {1e20L, 2, "100000000000000000000.00"},
      {12.5L, -1, "12"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.want);
  }
}

TEST(FormatFixed, WritesHugeValuesWhole) {
  const std::string text = FormatFixed(1e300L, 2);
  // 301 integer digits, then the point and two decimals. Only both ends of the text are compared,
  // because 1e300 has no exact binary form and its later digits are not all zeros.
  EXPECT_EQ(text.size(), 301u + 3u);
  EXPECT_EQ(text.substr(0, 2), "10");
  EXPECT_EQ(text.substr(text.size() - 3), ".00");
}

TEST(FormatIntRight, AlignsGroupCodesAndFlags) {
  struct Case {
    long value;
    // A minimum, not a limit: 1234567 in width 6 is written whole. The sign takes up a place, so
    // -1 in width 3 gets one space.
    int width;
    const char* want;
  };
  const Case kCases[] = {
      {0, 3, "  0"},   {10, 3, " 10"},   {330, 3, "330"},        {1, 6, "     1"},
      {65, 6, "    65"}, {-1, 3, " -1"}, {1234567, 6, "1234567"}, {7, 0, "7"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(FormatIntRight(c.value, c.width), c.want);
  }
  EXPECT_EQ(FormatInt(-42), "-42");
}

}  // namespace
}  // namespace umbra
