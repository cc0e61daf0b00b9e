// tests/trig_test.cpp — the fast-reduced sine and cosine against the library's long double
// sinl and cosl, over the angles plan geometry hands them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "geom/trig.h"

namespace umbra {
namespace {

// One unit in the last place of values near one. PolarPoint multiplies the sine by
// distances of up to some 1e7 mm and the result must stay far inside the point tolerance
// (1e-5 mm); the reduction promises more: the library's own precision.
constexpr long double kLastPlace = LDBL_EPSILON;

void ExpectAsTheLibrary(long double x) {
  EXPECT_LE(std::fabs(SinL(x) - std::sin(x)), kLastPlace) << "sin of " << static_cast<double>(x);
  EXPECT_LE(std::fabs(CosL(x) - std::cos(x)), kLastPlace) << "cos of " << static_cast<double>(x);
}

TEST(ReducedTrig, AgreesWithTheLibraryOverTheAnglesOfDrawings) {
  // Directions lie in [0, 2 pi); their sums and differences (a bulge's centre, the angle
  // between a line and a point) stay within a few turns either way. The limit of the short
  // reduction is 2^20 radians.
  const struct {
    const char* name;
    long double from, to;
    int samples;
  } kRanges[] = {
      {"a few turns either way", -8 * M_PIl, 8 * M_PIl, 200003},
      {"up to the reduction limit", -1048576.0L, 1048576.0L, 200003},
  };
  for (const auto& range : kRanges) {
    SCOPED_TRACE(range.name);
    for (int i = 0; i <= range.samples; ++i)
      ExpectAsTheLibrary(range.from + (range.to - range.from) * i / range.samples);
  }
}

TEST(ReducedTrig, AgreesWithTheLibraryAtQuarterTurns) {
  // Where the reduction cancels most digits and the quadrant changes: a wrong quadrant or a
  // lost part of pi/2 shows here first.
  for (int k = -4096; k <= 4096; ++k) {
    SCOPED_TRACE(k);
    const long double quarter = k * (M_PIl / 2);
    for (long double off : {-1e-9L, -1e-15L, 0.0L, 1e-15L, 1e-9L}) ExpectAsTheLibrary(quarter + off);
  }
}

TEST(ReducedTrig, BeyondTheLimitAndNotANumberGoToTheLibrary) {
  for (long double x : {1048576.5L, -1e9L, 1e300L}) {
    EXPECT_EQ(SinL(x), std::sin(x));
    EXPECT_EQ(CosL(x), std::cos(x));
  }
  for (long double x : {std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::infinity()}) {
    EXPECT_TRUE(std::isnan(SinL(x)));
    EXPECT_TRUE(std::isnan(CosL(x)));
  }
}

}  // namespace
}  // namespace umbra
