// tests/geom_test.cpp — plan measures, tolerances, intersections, coordinate systems, parsing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "geom/point.h"
#include "geom/text.h"
#include "geom/tolerance.h"

namespace umbra {
namespace {

// Checks the plan geometry functions and the small text parsers against values that can be worked
// out by hand. Most tests hold a table of cases and loop over it, and SCOPED_TRACE puts the case's
// name or text into a failure message, so a new situation usually needs just a new row. Angles are
// in radians, and the long double results are cast to double because EXPECT_NEAR compares doubles.
// The tests share no mutable state and can run in any order; what they have in common is the
// coordinate comparison below and its default tolerance.
constexpr long double kClose = 1e-12L;

// The tolerance is absolute and applies to each coordinate separately, not to the distance between
// the points. The checks are non-fatal, so one run reports every coordinate that is off. Callers
// with coordinates around 1e6 pass a wider tolerance, because neighbouring doubles there are
// already about 1e-10 apart.
void ExpectNear(const TAcadPoint& got, const TAcadPoint& want, long double tol = kClose) {
  EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), static_cast<double>(tol));
  EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), static_cast<double>(tol));
  EXPECT_NEAR(static_cast<double>(got.z), static_cast<double>(want.z), static_cast<double>(tol));
}

TEST(DirectionAngle, SnapsNearAxesAndCoversEveryQuadrant) {
  struct Case { const char* name; TAcadPoint p, q; long double want; };
  // The snapping rows use offsets whose true angle is measurably different: (1e-6, 5) would give
  // pi/2 - 2e-7 without the snap. The row at exactly 1e-5 lies 1e-5 radians past 3pi/2 and must
  // keep that difference. Equal points count as vertical with no upward part, hence 3pi/2.
  const Case cases[] = {
      {"equal points point down", {0, 0}, {0, 0}, kThreeHalfPi},
      {"dx below 1e-5 is vertical", {0, 0}, {1e-6L, 5}, kHalfPi},
      {"dy below 1e-5 is horizontal", {0, 0}, {-3, 1e-6L}, kPi},
      {"dx of exactly 1e-5 is not snapped", {0, 0}, {1e-5L, -1}, kTwoPi - std::atan(1e5L)},
      {"first quadrant", {0, 0}, {1, 1}, kPi / 4},
      {"second quadrant", {0, 0}, {-1, 1}, 3 * kPi / 4},
      {"third quadrant", {0, 0}, {-1, -1}, 5 * kPi / 4},
      {"fourth quadrant", {0, 0}, {1, -1}, 7 * kPi / 4},
      {"measured from p", {10, 10}, {10, 20}, kHalfPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Doubles between 4 and 8 are about 8.9e-16 apart, so 1e-15 lets the larger angles be off by
    // one step at most.
    EXPECT_NEAR(static_cast<double>(DirectionAngle(c.p, c.q)), static_cast<double>(c.want), 1e-15);
  }
}

TEST(SamePoint, ToleranceIsStrict) {
  const TAcadPoint p{0, 0, 0};
  EXPECT_FALSE(SamePoint(p, {0.00001L, 0, 0}, kSamePoint));
  // The plan distance here is about 1.27e-5, more than the 1e-5 refused above, so the tolerance
  // applies to each axis on its own and not to the distance.
  EXPECT_TRUE(SamePoint(p, {0.000009L, -0.000009L, 5}, kSamePoint));  // z ignored
  EXPECT_FALSE(SamePoint3D(p, {0, 0, 0.00001L}, kSamePoint));
  EXPECT_TRUE(SamePoint3D(p, {5e-13L, 0, -5e-13L}, kSameEdgeEnd));
}

TEST(SegmentIntersection, StartPointsDoNotCountEndPointsDo) {
  struct Case {
    const char* name;
    TAcadPoint a, b, c, d;
    // True demands that the crossing lies on both segments; false treats them as infinite lines,
    // where the start and end rules no longer apply.
    bool within;
    std::optional<TAcadPoint> want;
  };
  // Along a segment the accepted range leaves out the start and includes the end, so a crossing at
  // the joint of two consecutive segments is found on the one that ends there. At x = 12 the first
  // segment is passed at 12 / 10 = 1.2 of its length, which counts for lines alone. In the row
  // with heights, 7 is a's z; interpolating halfway to b would give 8.
  const Case cases[] = {
      {"crossing at the start of the first", {0, 0}, {10, 0}, {0, -5}, {0, 5}, true, {}},
      {"crossing at the end of the first", {0, 0}, {10, 0}, {10, -5}, {10, 5}, true, TAcadPoint{10, 0}},
      {"lines, not segments", {0, 0}, {10, 0}, {0, -5}, {0, 5}, false, TAcadPoint{0, 0}},
      {"crossing at the start of the second", {0, 0}, {10, 0}, {5, 0}, {5, 5}, true, {}},
      {"crossing at the end of the second", {0, 0}, {10, 0}, {5, 5}, {5, 0}, true, TAcadPoint{5, 0}},
      {"proper crossing keeps a's z", {0, 0, 7}, {10, 10, 9}, {0, 10}, {10, 0}, true, TAcadPoint{5, 5, 7}},
      {"beyond the end of the first", {0, 0}, {10, 0}, {12, -5}, {12, 5}, true, {}},
      {"beyond the end, as lines", {0, 0}, {10, 0}, {12, -5}, {12, 5}, false, TAcadPoint{12, 0}},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, true, {}},
      {"parallel, as lines", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},
      {"collinear overlap is parallel", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A miss must leave the output as it was, so the sentinel has to differ from every expected
    // point.
    const TAcadPoint untouched{-99, -99, -99};
    TAcadPoint out = untouched;
    const bool hit = SegmentIntersection(c.a, c.b, c.c, c.d, c.within, out);
    EXPECT_EQ(hit, c.want.has_value());
    if (c.want) ExpectNear(out, *c.want);
    else EXPECT_EQ(out, untouched);
  }
}

// The bulge is the tangent of a quarter of the arc's sweep, so 1 means 180 degrees and the chord
// of length 2 is a diameter: centre (1, 0), radius 1. Start and end are always meant
// counter-clockwise. Going from pi to 0 that way passes under the chord, and a negative bulge
// turns the other way, so its ends trade places.
TEST(BulgeToArc, HalfCirclesRunCounterClockwise) {
  struct Case { const char* name; double bulge; long double start, end; };
  const Case cases[] = {
      {"bulge 1: from the left end to the right end, under the chord", 1.0, kPi, 0},
      {"bulge -1: ends swapped", -1.0, 0, kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BulgeArc arc = BulgeToArc({0, 0, 3}, {2, 0, 3}, c.bulge);
    ExpectNear(arc.centre, {1, 0, 3});
    EXPECT_DOUBLE_EQ(arc.radius, 1.0);
    EXPECT_NEAR(static_cast<double>(arc.start), static_cast<double>(c.start), 1e-15);
    // The end of the first case must come out as 0; the equivalent 2pi would fail.
    EXPECT_NEAR(static_cast<double>(arc.end), static_cast<double>(c.end), 1e-15);
  }
}

// The bulge tan(pi / 8) stands for a sweep of 4 * 22.5 = 90 degrees. With the chord sqrt(2) the
// radius is sqrt(2) / (2 sin 45) = 1.
TEST(BulgeToArc, PositiveQuarterBulgeTurnsCounterClockwiseAroundTheLeftCentre) {
  // From (0,0) to (1,1) counter-clockwise by 90 degrees: centre (0,1), from 270 to 0 degrees.
  const BulgeArc arc = BulgeToArc({0, 0}, {1, 1}, std::tan(M_PI / 8));
  ExpectNear(arc.centre, {0, 1, 0}, 1e-9L);
  EXPECT_NEAR(arc.radius, 1.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(arc.start), 3 * M_PI / 2, 1e-12);
  // The end point lies level with the centre, so rounding that wrapped the angle to just below 2pi
  // would show up here.
  EXPECT_NEAR(static_cast<double>(arc.end), 0.0, 1e-12);
}

TEST(PolarPoint, ZeroAngleIsExactAndNegativeDistanceGoesBack) {
  const TAcadPoint p{1e6L, 2e6L, 5};
  // Exact equality is wanted: with angle 0 the sine is 0 and the cosine 1, so y must not pick up
  // any rounding.
  EXPECT_EQ(PolarPoint(p, 0.1, 0.0), (TAcadPoint{1e6L + 0.1L, 2e6L, 5}));
  // Turning by pi/2 and going -2 means moving down by 2. The cosine of the double M_PI / 2 is not
  // quite 0, and near 2e6 neighbouring doubles are about 2.3e-10 apart, so the default tolerance
  // would be too tight.
  ExpectNear(PolarPoint(p, -2.0, M_PI / 2), {1e6L, 2e6L - 2, 5}, 1e-9L);
  ExpectNear(PolarPoint({0, 0}, 2.0, M_PI), {-2, 0, 0}, 1e-15L);
}

// The offset is measured across the line through a and b, and x = 200 lies beyond b yet passes.
// The two failing checks put one point at a time 0.011 away, so testing a single point would not
// be enough.
TEST(NearLine, BothPointsWithinOneHundredth) {
  const TAcadPoint a{0, 0}, b{100, 0};
  EXPECT_TRUE(NearLine(a, b, {50, 0.009L}, {200, -0.009L}));
  EXPECT_FALSE(NearLine(a, b, {50, 0.011L}, {200, 0}));
  EXPECT_FALSE(NearLine(a, b, {50, 0}, {200, 0.011L}));
  EXPECT_TRUE(NearLine(a, b, {-50, 0.005L}, {-10, 0}));  // the line is infinite
}

TEST(IsOnSegment, EndsIncludedDetourBelowTolerance) {
  EXPECT_TRUE(IsOnSegment({0, 0}, {0, 0}, {10, 0}));
  EXPECT_TRUE(IsOnSegment({10, 0}, {0, 0}, {10, 0}));
  EXPECT_TRUE(IsOnSegment({5, 0}, {0, 0}, {10, 0}));
  // The detour is the way through the point minus the segment's length. A sideways offset of 0.01
  // at the middle gives 2 * sqrt(25.0001) - 10, about 0.00002, so a small detour tolerance still
  // admits a noticeably larger sideways offset.
  EXPECT_FALSE(IsOnSegment({5, 0.01L}, {0, 0}, {10, 0}));
  EXPECT_FALSE(IsOnSegment({11, 0}, {0, 0}, {10, 0}));
}

TEST(FarthestPair, EarliestOfEqualPairsWins) {
  // The pairs are tried a-b, a-c, a-d, b-c, b-d, c-d and a later pair must be strictly
  // farther to win. The outline's collinear merge relies on it: a segment that repeats an
  // earlier one reversed becomes the earlier one (a-b), so the merged outline keeps the
  // direction in which its segment was met first.
  struct Case {
    const char* name;
    TAcadPoint a, b, c, d;
    TAcadPoint first, second;
  };
  // In the rectangle a-d and b-c both measure sqrt(101); a-d is tried first and the later equal
  // pair does not replace it. In the square the diagonals a-c and b-d both measure sqrt(200), and
  // a-c comes first.
  const Case kCases[] = {
      {"rectangle: diagonal a-d before b-c", {0, 0}, {0, 1}, {10, 0}, {10, 1}, {0, 0}, {10, 1}},
      {"square: diagonal a-c before b-d", {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 10}},
      {"segment repeated reversed: a-b before c-d", {0, 0}, {10, 0}, {10, 0}, {0, 0}, {0, 0}, {10, 0}},
      {"overlap on one line: the two far ends", {0, 0}, {0, 5}, {0, 10}, {0, 3}, {0, 0}, {0, 10}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TAcadPoint first, second;
    FarthestPair(c.a, c.b, c.c, c.d, first, second);
    // The comparison is exact and ordered: the results must be input points unchanged, with the
    // pair's earlier point in first.
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

// No distance here is greater than zero, so no pair wins and nothing is written. A caller that may
// pass coincident points has to set both outputs beforehand.
TEST(FarthestPair, CoincidentPointsLeaveTheOutputAlone) {
  TAcadPoint first{7, 7}, second{8, 8};
  FarthestPair({0, 0}, {0, 0}, {0, 0}, {0, 0}, first, second);
  EXPECT_EQ(first, (TAcadPoint{7, 7}));
  EXPECT_EQ(second, (TAcadPoint{8, 8}));
}

TEST(Vectors, CrossNormalizeRotate) {
  ExpectNear(Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  ExpectNear(Normalize({3, 0, 4}), {0.6L, 0, 0.8L});
  // A zero vector has no direction and comes back as it is, rather than as the result of dividing
  // by its length.
  EXPECT_EQ(Normalize({0, 0, 0}), (TAcadPoint{0, 0, 0}));
  // A positive angle turns the point clockwise, the opposite of PolarPoint: x goes to -y. This is
  // the point's position as seen from axes turned counter-clockwise.
  ExpectNear(RotatePoint({1, 0, 0}, kHalfPi), {0, -1, 0});
  ExpectNear(ComponentProduct({1, 2, 3}, {4, 5, 6}), {4, 10, 18});
  ExpectNear(OffsetPoint({1, 2, 3}, 1, -2, 3), {2, 0, 6});
}

TEST(OcsToWcs, ArbitraryAxisAlgorithm) {
  struct Case { const char* name; TAcadPoint p, n, want; };
  // For the downward normal, Ax = y cross n = (-1, 0, 0) and Ay = n cross Ax = (0, 1, 0), which
  // mirrors x and keeps y. The normal of length 5 must be brought to length 1 first, or the
  // coordinates would be scaled. For the normal along x, Ay is world z, so (1, 2, 3) becomes 1 * y
  // + 2 * z + 3 * x = (3, 1, 2).
  const Case cases[] = {
      {"world z is the identity", {3, 4, 5}, {0, 0, 1}, {3, 4, 5}},
      {"downward normal mirrors x", {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}},
      {"downward normal keeps y", {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
      {"downward normal turns z", {0, 0, 2}, {0, 0, -1}, {0, 0, -2}},
      {"unnormalised normal", {1, 0, 0}, {0, 0, -5}, {-1, 0, 0}},
      // Normal along world x: the helper axis is world z, so Ax = z cross x = y.
      {"normal along x", {1, 2, 3}, {1, 0, 0}, {3, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(OcsToWcs(c.p, c.n), c.want);
  }
}

TEST(ParseAcadPoint, CommaSeparatedNumbersOnly) {
  struct Case { const char* text; bool ok; TAcadPoint want; };
  // Two or three numbers are accepted, and z becomes 0 when it is left out. Enclosing double
  // quotes are dropped. Anything left over, even a trailing comma, refuses the whole text.
  const Case cases[] = {
      {"\"1,2,3\"", true, {1, 2, 3}},
      {"1.5,2", true, {1.5L, 2, 0}},
      {"-1e3,+2.5,0.25", true, {-1000, 2.5L, 0.25L}},
      {"12", false, {}},
      {",2", false, {}},
      {"1,2x", false, {}},
      {"1,2,", false, {}},
      {"1,2,3,4", false, {}},
      {"1;2", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The nines show that a refused text resets the output to a default point, unlike
    // SegmentIntersection, which leaves it alone on a miss.
    TAcadPoint out{9, 9, 9};
    EXPECT_EQ(ParseAcadPoint(c.text, out), c.ok);
    EXPECT_EQ(out, c.want);
  }
}

TEST(ParseReal, AcceptsDecimalFormsOnlyAndRoundsCorrectly) {
  struct Case { const char* text; std::optional<long double> want; };
  // Blanks are allowed at both ends but not inside. Forms that strtold itself would take, such as
  // inf, nan and hexadecimal, are refused, and so is a number too large to represent.
  const Case cases[] = {
      {"0.1", 0.1L},        {" 2 ", 2.0L},    {"+3", 3.0L},         {"-0.5", -0.5L},
      {"1e3", 1000.0L},     {"1E-2", 0.01L},  {".5", 0.5L},         {"5.", 5.0L},
      {"0.0", 0.0L},        {"inf", {}},      {"nan", {}},          {"0x10", {}},
      {"1,5", {}},          {"", {}},         {"-", {}},            {"1e", {}},
      {"1.2.3", {}},        {"1 2", {}},      {"e5", {}},           {"1e99999", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseReal(c.text), c.want);
  }
  // Long mantissas and large exponents take the library path; both paths agree with strtold.
  for (const char* text : {"123456789012345678901234", "3.14159265358979323846264338",
                           "0.000000000000000000000000000012345", "9007199254740993",
                           "1234.5678901234567", "-98765.4321e-20"}) {
    SCOPED_TRACE(text);
    // Equality is exact on purpose. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a
    // detour through double would lose its last digit where long double is wider.
    EXPECT_EQ(ParseReal(text), std::strtold(text, nullptr));
  }
}

TEST(ParseInteger, LeadingBlanksOnly) {
  struct Case { const char* text; std::optional<long> want; };
  // Unlike ParseReal, a trailing blank is refused. 99999999999 is refused too although a 64-bit
  // long could hold it, so the accepted range is narrower than the return type.
  const Case cases[] = {
      {"  0", 0}, {"-5", -5}, {"+7", 7}, {"999", 999}, {"O", {}}, {"0 ", {}},
      {"", {}},   {"1.0", {}}, {"99999999999", {}}, {"--1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInteger(c.text), c.want);
  }
}

TEST(TextPicking, AfterLastBetweenAndBetweenLast) {
  struct Case { const char* name; std::string got, want; };
  const std::string line = "コマンド: LASTPOINT = 1.0,2.0,0.0 ; LASTPOINT = 3,4,0 ;";
  // The calls run while the table is built, before any trace is set. Results come back without
  // blanks at their ends, and a key or delimiter that is not found gives an empty text rather than
  // the rest of the line. LASTPOINT occurs twice so that first and last can be told apart.
  const Case cases[] = {
      {"after last", TextAfterLast("=", line), "3,4,0 ;"},
      {"after last, key missing", TextAfterLast("#", line), ""},
      {"between, first key", TextBetween("LASTPOINT =", ";", line), "1.0,2.0,0.0"},
      {"between, delimiter missing", TextBetween("LASTPOINT", "#", line), ""},
      {"between last", TextBetweenLast("LASTPOINT =", ";", line), "3,4,0"},
      {"between last, key missing", TextBetweenLast("OSMODE", ";", line), ""},
      {"japanese key", TextAfterLast("コマンド:", "コマンド:  ＡＢ  "), "ＡＢ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(PlanDistanceToSegment, NearestPointOfTheSegmentNotOfItsLine) {
  struct Case { const char* name; TAcadPoint p, a, b; long double want; };
  // Past an end the distance goes to that end: from (13, 4) it is 3 along and 4 across, so 5,
  // where the infinite line would give 4. A segment of one point must not lead to a division by
  // its zero length.
  const Case cases[] = {
      {"foot inside the segment", {5, 3}, {0, 0}, {10, 0}, 3},
      {"beyond the end: distance to the end", {13, 4}, {0, 0}, {10, 0}, 5},
      {"before the start: distance to the start", {-3, -4}, {0, 0}, {10, 0}, 5},
      {"on the segment", {2, 2}, {0, 0}, {4, 4}, 0},
      {"a segment of one point", {3, 4}, {0, 0}, {0, 0}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Swapping the ends must not change the distance; it also makes both ends take the part of the
    // start and of the end.
    for (bool reversed : {false, true}) {
      const long double got =
          reversed ? PlanDistanceToSegment(c.p, c.b, c.a) : PlanDistanceToSegment(c.p, c.a, c.b);
      EXPECT_NEAR(static_cast<double>(got), static_cast<double>(c.want), 1e-15) << reversed;
    }
  }
}

}  // namespace
}  // namespace umbra
