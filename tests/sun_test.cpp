// tests/sun_test.cpp — the solar model: preparation from the typed inputs, sun positions
// against published values and an independent altitude-azimuth computation, shadow
// directions and points, and the latitude presets of the place list.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "geom/tolerance.h"
#include "shadow/cities.h"
#include "shadow/north_text.h"
#include "shadow/sun.h"

namespace umbra {
namespace {

// Radians in one degree: multiplying by it turns degrees into radians, dividing turns a computed
// azimuth back into degrees.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Uses EXPECT, not ASSERT, because a gtest ASSERT cannot return from a function that yields a
// value. A refused input therefore records a failure with its reason, and the caller carries on
// with a default setup instead of reading an empty optional.
SunSetup Prepared(const SunInput& input) {
  const SunPreparation prepared = PrepareSun(input);
  EXPECT_TRUE(prepared) << SunInputLine(prepared.error);
  return prepared.setup.value_or(SunSetup{});
}

// Builds a site from typed texts, so each test that uses it also goes through the parsing in
// PrepareSun. Latitude seconds keep the default of SunInput. Seasons are 0 for winter, 1 for the
// equinox, 2 for summer; north "90.0" points up the drawing.
SunSetup At(std::string degrees, std::string minutes, int season, std::string north = "90.0") {
  SunInput input;
  input.latitudeDegrees = std::move(degrees);
  input.latitudeMinutes = std::move(minutes);
  input.trueNorth = std::move(north);
  input.season = season;
  return Prepared(input);
}

// Difference of two angles on the circle, in (-pi, pi].
double AngleGap(long double a, long double b) {
  // fmod keeps the sign of its first operand and stays within one turn of zero, so a single
  // correction below is enough. For a = 3.1 and b = -3.1 the remainder 6.2 exceeds pi and becomes
  // about -0.083, the short way round.
  long double d = std::fmod(a - b, kTwoPi);
  if (d > kPi) d -= kTwoPi;
  // The comparison includes -pi, so half a turn has one form, +pi.
  if (d <= -kPi) d += kTwoPi;
  return static_cast<double>(d);
}

TEST(SunPosition, MatchesPublishedValuesAt36Degrees) {
  struct Case {
    const char* name;
    int season;
    double t;
    // Measured from south, negative in the morning and positive in the afternoon. A morning value
    // below -90 therefore means the sun still stands north of due east.
    double azimuthDeg;  // as published, two decimals
    // Shadow length per unit of height, the cotangent of the sun's altitude. At winter noon the
    // altitude is 90 - 36 - 23.45 = 30.55 degrees, which gives 1.6943.
    double factor;      // as published, four decimals
  };
  const Case cases[] = {
      {"winter noon", 0, 12.0, 0.0, 1.6943},
      {"winter 8:00", 0, 8.0, -53.33, 7.2202},
      {"winter 16:00 mirrors 8:00", 0, 16.0, 53.33, 7.2202},
      {"equinox noon", 1, 12.0, 0.0, 0.7265},
      {"summer 8:00 is north of east", 2, 8.0, -93.77, 1.3160},
  };
  // Ordered by season number, because each case picks its site with sites[c.season].
  const SunSetup sites[] = {At("36", "0", 0), At("36", "0", 1), At("36", "0", 2)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SunPositionResult sun = SunPosition(sites[c.season], c.t);
    EXPECT_TRUE(sun.valid);
    // Both tolerances are half a unit of the last published digit: 0.005 for two decimals here,
    // 0.00005 for four decimals below.
    EXPECT_NEAR(sun.azimuth / kDeg, c.azimuthDeg, 0.005);
    EXPECT_NEAR(sun.factor, c.factor, 0.00005);
  }
}

TEST(SunPosition, WindowIsEightToSixteenInclusive) {
  struct Case { const char* name; double t; bool valid; };
  // Both ends of the window belong to it: 8.0 and 16.0 must be accepted while 7.99 and 16.01 are
  // refused.
  const Case cases[] = {
      {"just before 8", 7.99, false}, {"8 itself", 8.0, true},   {"noon", 12.0, true},
      {"16 itself", 16.0, true},      {"just after 16", 16.01, false}, {"midnight", 0.0, false},
  };
  for (int season = 0; season < kSeasonCount; ++season) {
    const SunSetup site = At("36", "0", season);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " season " + std::to_string(season));
      const SunPositionResult sun = SunPosition(site, c.t);
      EXPECT_EQ(sun.valid, c.valid);
      // A refused time carries the fixed pair azimuth 0 and factor 1. These look like a usable sun
      // due south with shadows as long as the height, so a caller has to test valid before using
      // them.
      if (!c.valid) {
        EXPECT_EQ(sun.azimuth, 0.0);
        EXPECT_EQ(sun.factor, 1.0);
      }
    }
  }
}

// The textbook form: altitude from its sine, azimuth from south (west positive) by atan2 of
// the hour angle's sine over cos H sin phi - tan delta cos phi.
struct Textbook {
  double azimuth;
  double factor;
};
// The latitude comes in degrees but the declination in radians. The result shares no code with
// SunPosition, which is what makes the comparison meaningful.
Textbook TextbookSun(double latitudeDeg, double declination, double t) {
  const double phi = latitudeDeg * kDeg;
  // The sun turns 15 degrees an hour and noon is zero, so 8:00 gives -60 degrees and 16:00 gives
  // +60.
  const double h = (t - 12.0) * 15.0 * kDeg;
  const double altitude = std::asin(std::sin(phi) * std::sin(declination) +
                                    std::cos(phi) * std::cos(declination) * std::cos(h));
  // atan2 sees the sign of both arguments and so keeps azimuths beyond 90 degrees. At 36 degrees
  // in summer at 8:00 they are about -0.866 and -0.057, giving -93.77 degrees; a plain arctangent
  // of the quotient would land in the opposite quadrant.
  const double azimuth =
      std::atan2(std::sin(h), std::cos(h) * std::sin(phi) - std::tan(declination) * std::cos(phi));
  return {azimuth, std::cos(altitude) / std::sin(altitude)};
}

TEST(SunPosition, AgreesWithTextbookAltitudeAndAzimuth) {
  // The latitude is given twice, as the texts PrepareSun parses and as decimal degrees for the
  // textbook formula, so a parsing error shows up as a disagreement. 26 degrees 12 minutes must
  // equal 26.2.
  struct Site { const char* name; const char* degrees; const char* minutes; double latitude; };
  const Site sites[] = {
      {"Okinawa", "26", "12", 26.0 + 12.0 / 60.0},
      {"Tokyo", "35", "40", 35.0 + 40.0 / 60.0},
      {"reference", "36", "00", 36.0},
      {"Hokkaido", "43", "04", 43.0 + 4.0 / 60.0},
  };
  // Indexed by season, in the same order as the season numbers: winter, equinox, summer.
  const double declinations[] = {-23.45 * kDeg, 0.0, 23.45 * kDeg};
  for (const Site& site : sites) {
    for (int season = 0; season < kSeasonCount; ++season) {
      const SunSetup sun = At(site.degrees, site.minutes, season);
      // A quarter is exact in binary, so the steps add up without error and the last one is
      // exactly 16.0, still inside the window.
      for (double t = 8.0; t <= 16.0; t += 0.25) {
        SCOPED_TRACE(std::string(site.name) + " season " + std::to_string(season) + " t " +
                     std::to_string(t));
        const SunPositionResult got = SunPosition(sun, t);
        const Textbook want = TextbookSun(site.latitude, declinations[season], t);
        EXPECT_TRUE(got.valid);
        // Compared on the circle, so that two azimuths on either side of the half turn would not
        // differ by a full turn.
        EXPECT_NEAR(AngleGap(got.azimuth, want.azimuth), 0.0, 1e-12);
        // The tolerance is relative because the factor grows quickly as the sun nears the horizon:
        // at 43 degrees 4 minutes in winter at 8:00 it is already almost 16.
        EXPECT_NEAR(got.factor, want.factor, 1e-12 * std::fabs(want.factor));
        EXPECT_LE(std::fabs(got.azimuth), kPi);
      }
    }
  }
}

TEST(SunPosition, AfternoonMirrorsMorning) {
  for (int season = 0; season < kSeasonCount; ++season) {
    const SunSetup sun = At("34", "41", season);
    // The last step compares 8:00 with 16:00, the two ends of the accepted window. The first
    // compares noon with itself, which for the azimuth demands a value within 0.5e-14 of zero.
    for (double dt = 0.0; dt <= 4.0; dt += 0.5) {
      SCOPED_TRACE("season " + std::to_string(season) + " dt " + std::to_string(dt));
      const SunPositionResult am = SunPosition(sun, 12.0 - dt), pm = SunPosition(sun, 12.0 + dt);
      EXPECT_NEAR(am.azimuth, -pm.azimuth, 1e-14);
      EXPECT_NEAR(am.factor, pm.factor, 1e-12 * pm.factor);
    }
  }
}

// With the sun overhead the altitude's cosine is zero: the shadow has no length and no
// direction, and nothing may divide by that zero into the drawing.
TEST(SunPosition, SunOverheadCastsNoShadow) {
  struct Case { const char* name; const char* degrees; const char* minutes; int season; };
  // Each latitude equals the season's declination, which puts the noon sun at 90 degrees altitude:
  // 23 degrees 27 minutes is 23.45 degrees.
  const Case cases[] = {
      {"equator at the equinox", "0", "0", 1},
      {"tropic of cancer at the summer solstice", "23", "27", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SunPositionResult sun = SunPosition(At(c.degrees, c.minutes, c.season), 12.0);
    EXPECT_TRUE(sun.valid);
    EXPECT_TRUE(std::isfinite(sun.azimuth));
    EXPECT_TRUE(std::isfinite(sun.factor));
    // The magnitude is tested because rounding may leave a tiny factor of either sign.
    EXPECT_LT(std::fabs(sun.factor), 1e-6);
    // The point stands 5000 above the plane, so a factor under 1e-6 moves it by less than 0.005,
    // within the 0.01 allowed below. The direction has no meaning here, but it must be finite or
    // it would spoil the coordinates.
    const TAcadPoint shadow = ShadowPoint({100, 200, 5000}, 0.0, sun.factor,
                                          static_cast<double>(ShadowDirection(At(c.degrees, c.minutes, c.season), sun.azimuth)));
    EXPECT_NEAR(static_cast<double>(shadow.x), 100.0, 1e-2);
    EXPECT_NEAR(static_cast<double>(shadow.y), 200.0, 1e-2);
  }
}

TEST(SunPosition, TheSunAtOrBelowTheHorizonIsNoValidSun) {
  // Far north in winter the 8:00 and 16:00 sun is down; at the pole it never rises in
  // winter and runs along the horizon at the equinox; on the polar circle at the winter
  // solstice it touches the horizon at noon. Latitudes up to 90 degrees stay accepted.
  struct Case { const char* name; const char* degrees; const char* minutes; int season; double t; bool down; };
  // At 60 degrees in winter sunrise falls at about 9:15, between the 9:00 and 9:30 cases. On the
  // polar circle the noon altitude is 90 - 66.55 - 23.45 = 0, which counts as down. There and at
  // the pole on the equinox, rounding can leave a minute altitude above zero, and that must not
  // pass for a risen sun.
  const Case cases[] = {
      {"60 degrees, winter, 8:00", "60", "0", 0, 8.0, true},
      {"60 degrees, winter, 9:00", "60", "0", 0, 9.0, true},
      {"60 degrees, winter, 9:30 (after sunrise)", "60", "0", 0, 9.5, false},
      {"60 degrees, winter, noon", "60", "0", 0, 12.0, false},
      {"60 degrees, winter, 15:00", "60", "0", 0, 15.0, true},
      {"60 degrees, winter, 16:00", "60", "0", 0, 16.0, true},
      {"60 degrees, equinox, 8:00", "60", "0", 1, 8.0, false},
      {"the pole, winter, noon", "90", "0", 0, 12.0, true},
      {"the pole, equinox, noon", "90", "0", 1, 12.0, true},
      {"the pole, equinox, 8:00", "90", "0", 1, 8.0, true},
      {"the polar circle, winter, noon", "66", "33", 0, 12.0, true},
      {"Naha, winter, 8:00", "26", "12", 0, 8.0, false},
      {"Wakkanai, winter, 8:00", "45", "25", 0, 8.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SunPositionResult sun = SunPosition(At(c.degrees, c.minutes, c.season), c.t);
    // sunDown tells the reason for a refusal and valid the refusal itself. A time outside the
    // window is also invalid but leaves sunDown false, so neither flag can replace the other.
    EXPECT_EQ(sun.sunDown, c.down);
    if (c.down) {
      EXPECT_FALSE(sun.valid);
      EXPECT_EQ(sun.azimuth, 0.0);
      EXPECT_EQ(sun.factor, 1.0);
    } else {
      EXPECT_TRUE(sun.valid);
      EXPECT_GT(sun.factor, 0.0);  // shadows fall away from the sun
      EXPECT_TRUE(std::isfinite(sun.factor));
    }
  }
  // Out of the window is invalid but no sunset.
  EXPECT_FALSE(SunPosition(At("36", "0", 0), 7.0).sunDown);
  // At the pole in summer the sun circles at 23.45 degrees: its azimuth is its hour angle,
  // as it is a hair away from the pole.
  for (const double t : {8.0, 9.0, 10.5, 12.0, 13.0, 15.5}) {
    SCOPED_TRACE(t);
    // At the pole the altitude equals the declination all day, so the factor stays at about 2.305
    // while the azimuth moves 15 degrees an hour, from -60 at 8:00.
    const SunPositionResult pole = SunPosition(At("90", "0", 2), t);
    ASSERT_TRUE(pole.valid);
    EXPECT_NEAR(pole.azimuth / kDeg, (t - 12.0) * 15.0, 1e-9);
    EXPECT_NEAR(pole.factor, 1.0 / std::tan(kSolsticeDeclination), 1e-9);
    // One minute of latitude away the azimuth departs from the hour angle by at most about 0.007
    // degrees, hence the wider tolerance of 0.02. A jump between the pole and its surroundings
    // would exceed it.
    const SunPositionResult near = SunPosition(At("89", "59", 2), t);
    EXPECT_NEAR(near.azimuth / kDeg, (t - 12.0) * 15.0, 0.02);
  }
}

TEST(SunDownWarning, NamesEveryTimeOnce) {
  // An empty list gives an empty text in both languages, not a sentence without times.
  EXPECT_EQ(SunDownWarning({}), "");
  EXPECT_EQ(SunDownMessage({}), "");
  EXPECT_EQ(SunDownWarning({8.0, 9.0, 16.0}),
            "the sun is at or below the horizon at 08:00, 09:00, 16:00: no shadow is cast then");
  // Fractions of an hour come out as minutes: 8.5 is written 08:30.
  EXPECT_EQ(SunDownMessage({8.5}), "太陽が地平線より下の時刻 08:30 には日影ができません．");
}

TEST(PrepareSun, SunConstantsAndInputsOfTheTimePage) {
  SunInput input;
  input.latitudeDegrees = "35";
  input.latitudeMinutes = "40";
  input.latitudeSeconds = "30";
  input.trueNorth = "-12.5";
  input.season = 2;
  const SunSetup sun = Prepared(input);
  EXPECT_EQ(sun.GB_idodo, 35.0);
  EXPECT_EQ(sun.GB_idohun, 40.0);
  EXPECT_EQ(sun.GB_idobyou, 30.0);
  EXPECT_EQ(sun.GB_kita, -12.5);
  // 35 degrees 40 minutes 30 seconds is 35 + 40/60 + 30/3600 = 35.675 degrees.
  const double phi = 35.675 * kDeg;
  EXPECT_NEAR(sun.sinLatitude, std::sin(phi), 1e-15);
  EXPECT_NEAR(sun.cosLatitude, std::cos(phi), 1e-15);
  EXPECT_NEAR(sun.sinDeclination, std::sin(23.45 * kDeg), 1e-15);
  EXPECT_NEAR(sun.cosDeclination, std::cos(23.45 * kDeg), 1e-15);
  // The offset is 4.5 pi less the north angle, with whole turns taken off. Here 4.5 pi plus 12.5
  // degrees loses two turns and leaves 102.5 degrees.
  EXPECT_NEAR(sun.NorthOffset, 4.5 * kPi - 2 * kTwoPi + 12.5 * kDeg, 1e-14);
}

TEST(PrepareSun, DeclinationBySeason) {
  // Compared exactly, without tolerance: 23.45 degrees in radians, negative in winter and positive
  // in summer. A change in the last digit would shift every shadow slightly and should be noticed
  // here.
  EXPECT_EQ(Declination(0), -0.4092797095926703);
  EXPECT_EQ(Declination(1), 0.0);
  EXPECT_EQ(Declination(2), 0.4092797095926703);
  EXPECT_FALSE(Declination(3));
  EXPECT_FALSE(Declination(-1));
}

TEST(PrepareSun, NamesTheFieldThatHoldsNoNumber) {
  struct Case {
    const char* name;
    SunInput input;
    SunField field;
    std::string text;
  };
  // Starts from the default SunInput and applies one change, so a refusal can come from nothing
  // but the changed field.
  const auto with = [](auto change) {
    SunInput input;
    change(input);
    return input;
  };
  // The whole text has to be a number: "1,5" is refused, not read as 1, and 1e400 is refused
  // because a 64-bit real ends near 1.8e308. Where two fields are bad, true north is reported
  // before the latitude. A season is an integer, so its error text is that integer written out.
  const Case cases[] = {
      {"letters in true north", with([](SunInput& i) { i.trueNorth = "north"; }),
       SunField::kTrueNorth, "north"},
      {"empty latitude degrees", with([](SunInput& i) { i.latitudeDegrees = ""; }),
       SunField::kLatitudeDegrees, ""},
      {"a lone minus in minutes", with([](SunInput& i) { i.latitudeMinutes = "-"; }),
       SunField::kLatitudeMinutes, "-"},
      {"decimal comma in seconds", with([](SunInput& i) { i.latitudeSeconds = "1,5"; }),
       SunField::kLatitudeSeconds, "1,5"},
      {"too large for a 64-bit real", with([](SunInput& i) { i.trueNorth = "1e400"; }),
       SunField::kTrueNorth, "1e400"},
      {"true north is read first",
       with([](SunInput& i) { i.latitudeDegrees = "x"; i.trueNorth = "y"; }),
       SunField::kTrueNorth, "y"},
      {"season beyond the three choices", with([](SunInput& i) { i.season = 3; }),
       SunField::kSeason, "3"},
      {"no season chosen", with([](SunInput& i) { i.season = -1; }), SunField::kSeason, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SunPreparation prepared = PrepareSun(c.input);
    // Stops here if the input was accepted, since the error fields below describe a refusal.
    ASSERT_FALSE(prepared);
    EXPECT_EQ(prepared.error.field, c.field);
    EXPECT_EQ(prepared.error.text, c.text);
    // SunInputMessage is the Japanese text and SunInputLine the English one; each must name the
    // field in its own wording.
    EXPECT_NE(SunInputMessage(prepared.error).find(SunFieldLabel(c.field)), std::string::npos);
    EXPECT_NE(SunInputLine(prepared.error).find(SunFieldWord(c.field)), std::string::npos);
  }
  EXPECT_EQ(SunInputMessage({SunField::kTrueNorth, "abc"}), "真北の値「abc」は数値ではありません．");
  // The typed text ends in the letter O, not a zero. Leaving out the fault, as here, gives the
  // wording for a text that is not a number.
  EXPECT_EQ(SunInputLine({SunField::kLatitudeMinutes, "4O"}), "latitude minutes: '4O' is not a number");
}

TEST(PrepareSun, RefusesALatitudeOutsideItsRange) {
  struct Case {
    const char* name;
    const char *degrees, *minutes, *seconds;
    std::optional<SunField> refused;  // nothing: accepted
  };
  // Minutes and seconds run from 0 up to but not including 60, so 59.99 passes and 60 does not.
  // The sum is checked as well: 90 degrees 30 minutes has acceptable parts but makes 90.5 degrees,
  // and the degrees field is blamed.
  const Case cases[] = {
      {"south of the equator", "-35", "40", "0", SunField::kLatitudeDegrees},
      {"beyond the pole", "91", "0", "0", SunField::kLatitudeDegrees},
      {"the pole and half a degree", "90", "30", "0", SunField::kLatitudeDegrees},
      {"sixty minutes", "35", "60", "0", SunField::kLatitudeMinutes},
      {"negative minutes", "35", "-1", "0", SunField::kLatitudeMinutes},
      {"sixty seconds", "35", "40", "60", SunField::kLatitudeSeconds},
      {"the equator", "0", "0", "0", std::nullopt},
      {"the pole", "90", "0", "0", std::nullopt},
      {"just under sixty", "35", "59.99", "59.99", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SunInput input;
    input.latitudeDegrees = c.degrees;
    input.latitudeMinutes = c.minutes;
    input.latitudeSeconds = c.seconds;
    const SunPreparation prepared = PrepareSun(input);
    // The optional is tested for presence, not for its value, so a case expects a refusal
    // whichever field it names.
    ASSERT_EQ(prepared.setup.has_value(), !c.refused);
    if (!c.refused) continue;
    EXPECT_EQ(prepared.error.field, *c.refused);
    EXPECT_EQ(prepared.error.fault, SunInputFault::kOutOfRange);
    EXPECT_NE(SunInputMessage(prepared.error).find(SunFieldLabel(*c.refused)), std::string::npos);
  }
  // A fault in the degrees speaks of the whole latitude, because the degrees are also blamed when
  // the sum is too large; minutes speak of their own limits.
  EXPECT_EQ(SunInputLine({SunField::kLatitudeDegrees, "-35", SunInputFault::kOutOfRange}),
            "latitude degrees: '-35' makes a latitude outside 0 to 90 degrees");
  EXPECT_EQ(SunInputLine({SunField::kLatitudeMinutes, "75", SunInputFault::kOutOfRange}),
            "latitude minutes: '75' must lie from 0 up to (not including) 60");
}

TEST(ShadowDirection, PointsAwayFromTheSunTowardTrueNorthAtNoon) {
  struct Case {
    const char* name;
    const char* north;
    double azimuthDeg;
    double wantDeg;  // direction modulo 360
  };
  // Directions are drawing angles, anticlockwise from +X, while the azimuth grows clockwise, so
  // the expected direction is north less azimuth. North 120 with azimuth 45 gives 75, and north
  // 450 gives 90 after a whole turn is removed.
  const Case cases[] = {
      {"north up, noon: up the drawing", "90", 0, 90},
      {"north up, sun due west: toward +X", "90", 90, 0},
      {"north up, sun due east: toward -X", "90", -90, 180},
      {"north along +X, noon: toward +X", "0", 0, 0},
      {"north turned 30 degrees", "120", 45, 75},
      {"negative north", "-90", 0, 270},
      {"north beyond a turn", "450", 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SunSetup sun = At("36", "0", 0, c.north);
    const long double direction = ShadowDirection(sun, c.azimuthDeg * kDeg);
    // The direction may differ from the expected angle by whole turns, so the two are compared on
    // the circle.
    EXPECT_NEAR(AngleGap(direction, c.wantDeg * kDeg), 0.0, 1e-14);
  }
}

TEST(ShadowDirection, NorthOffsetIsBroughtBelowTwoPiButNeverRaised) {
  struct Case {
    const char* name;
    double north;
    double want;
  };
  // Worked from 4.5 pi less the north angle: north 0 loses two turns and leaves 0.5 pi, and north
  // 180 goes from 3.5 pi to 1.5 pi. North 900 is 5 pi, which leaves -0.5 pi; no turn is added, so
  // code using the offset must accept a negative one.
  const Case cases[] = {
      {"north 0 gives half pi", 0.0, 0.5 * kPi},
      {"north 180 gives 1.5 pi", 180.0, 1.5 * kPi},
      {"north 900 stays negative", 900.0, -0.5 * kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(MakeNorthOffset(c.north), c.want, 1e-14);
  }
  // North up lands on the turn itself; either side of it is the same direction.
  const double up = MakeNorthOffset(90.0);
  EXPECT_GE(up, 0.0);
  EXPECT_LT(up, kTwoPi);
  EXPECT_NEAR(AngleGap(up, 0.0L), 0.0, 1e-14);
}

// Digits and a minus sign are all the true-north box accepts, so a person can type an angle
// whose offset is far beyond the reach of subtracting 2 pi one turn at a time.
TEST(ShadowDirection, HugeNegativeNorthDoesNotStallPreparation) {
  // A large negative north makes the offset large and positive. Near 1e20 a step of 2 pi is lost
  // in rounding, so repeated subtraction would never end; -360000000 is a million turns. Just the
  // range is checked, since at such sizes the angle itself has no useful precision.
  for (const char* north : {"-100000000000000000000", "-1e300", "-360000000"}) {
    SCOPED_TRACE(north);
    const SunSetup sun = At("36", "0", 0, north);
    EXPECT_GE(sun.NorthOffset, 0.0);
    EXPECT_LT(sun.NorthOffset, kTwoPi);
  }
}

TEST(ShadowPoint, MovesOnlyPointsAboveThePlane) {
  const double up = kPi / 2;
  struct Case {
    const char* name;
    TAcadPoint p;
    double plane;
    double factor;
    double direction;
    TAcadPoint want;
  };
  // The shift is the height above the plane times the factor. A roof at 10000 moves 10000 x 1.6943
  // = 16943 up the drawing; over a plane at 4000 it moves 6000 x 2 = 12000, from 500 to 12500. For
  // the point below the plane the same product would be -8000, a shadow thrown toward the sun, so
  // it stays where it is.
  const Case cases[] = {
      {"roof corner at 10 m, noon at 36 degrees", {0, 0, 10000}, 0.0, 1.6943, up,
       {0, 16943, 10000}},
      {"only the height above the plane counts", {500, 0, 10000}, 4000.0, 2.0, 0.0,
       {12500, 0, 10000}},
      {"a point on the plane is its own shadow", {1, 2, 4000}, 4000.0, 2.0, 0.0, {1, 2, 4000}},
      {"a point below the plane is its own shadow", {1, 2, 0}, 4000.0, 2.0, 0.0, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TAcadPoint got = ShadowPoint(c.p, c.plane, c.factor, c.direction);
    EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(c.want.x), 1e-9);
    EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(c.want.y), 1e-9);
    // The result keeps the z of the casting point, not that of the plane, so a caller must not
    // read the plane's height from it.
    EXPECT_EQ(got.z, c.want.z);
  }
}

TEST(CityEntry, LatitudeTextsFromPresetsAndPlaceFileLines) {
  struct Case {
    const char* name;
    std::string entry;
    LatitudeTexts want;
  };
  // The parts stay texts, so "04" keeps its zero and "52.3" its fraction; a missing seconds part
  // becomes "00". Without a degree mark the whole entry falls back to 36 degrees, even when a
  // number such as 35 follows the comma.
  const Case cases[] = {
      {"padded preset", "沖縄  ,26°12′", {"26", "12", "00"}},
      {"three-character preset", "北海道,43°04′", {"43", "04", "00"}},
      {"place line with seconds", "東京駅,35°40′52.3″", {"35", "40", "52.3"}},
      {"blanks inside the parts", "札幌 , 43 ° 03 ′ 38 ″", {"43", "03", "38"}},
      {"no degree mark", "どこか,35", {"36", "00", "00"}},
      {"empty line of the place file", "", {"36", "00", "00"}},
      {"the list's prompt", "都市参照", {"36", "00", "00"}},
      {"blank parts", "無名,  °  ′  ″", {"36", "00", "00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseCityEntry(c.entry), c.want);
  }
}

TEST(CityEntry, EveryPresetPreparesAJapaneseLatitude) {
  const auto& presets = CityPresets();
  EXPECT_EQ(presets.front(), "基準  ,36°00′");
  EXPECT_EQ(presets.back(), "沖縄  ,26°12′");
  for (std::string_view preset : presets) {
    SCOPED_TRACE(std::string(preset));
    // The prompt parses to the fallback of 36 degrees without any error, so among the presets it
    // would pass for a real place.
    EXPECT_NE(preset, kCityListPrompt);
    // Names take six columns of the fixed-pitch list: three wide characters or two and two blanks.
    const size_t comma = preset.find(',');
    // Positions count bytes, and these characters take three bytes each in UTF-8. Three of them
    // put the comma at 9; two and two blanks put it at 8. Both fill six columns.
    EXPECT_TRUE(comma == 9 || (comma == 8 && preset.substr(6, 2) == "  "));
    const LatitudeTexts texts = ParseCityEntry(preset);
    EXPECT_EQ(texts.minutes.size(), 2u);
    SunInput input;
    input.latitudeDegrees = texts.degrees;
    input.latitudeMinutes = texts.minutes;
    input.latitudeSeconds = texts.seconds;
    const SunSetup sun = Prepared(input);
    EXPECT_GT(sun.GB_idodo, 25.0);
    EXPECT_LT(sun.GB_idodo, 46.0);
    EXPECT_LT(sun.GB_idohun, 60.0);
  }
}

TEST(CityEntry, PlaceLineThatHoldsNoNumberIsReportedByItsField) {
  // ParseCityEntry splits the line without judging its parts. The Japanese numeral reaches the
  // minutes unchanged, and PrepareSun is what refuses it and names the field.
  const LatitudeTexts texts = ParseCityEntry("試験,35°四十′");
  SunInput input;
  input.latitudeDegrees = texts.degrees;
  input.latitudeMinutes = texts.minutes;
  input.latitudeSeconds = texts.seconds;
  const SunPreparation prepared = PrepareSun(input);
  ASSERT_FALSE(prepared);
  EXPECT_EQ(prepared.error.field, SunField::kLatitudeMinutes);
  EXPECT_EQ(prepared.error.text, "四十");
}

}  // namespace
}  // namespace umbra

namespace umbra {

TEST(NorthInWords, TheTurnFromTheDrawingsUpAndItsSense) {
  struct Case { double north; const char* japanese; const char* english; };
  // The turn is north less 90, with positive meaning anticlockwise and whole turns removed. North
  // 80 is 10 clockwise, and -100 gives -190, which is 170 anticlockwise. Exactly half a turn could
  // be told either way and is given as clockwise.
  const Case cases[] = {
      {90, "図面の上", "up the drawing"},
      {80, "図面の上から時計回りに 10°", "10° clockwise from the drawing's up"},
      {105, "図面の上から反時計回りに 15°", "15° anticlockwise from the drawing's up"},
      {-90, "図面の上から時計回りに 180°", "180° clockwise from the drawing's up"},
      {450, "図面の上", "up the drawing"},
      {-100, "図面の上から反時計回りに 170°", "170° anticlockwise from the drawing's up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.north);
    EXPECT_EQ(NorthInJapanese(c.north), c.japanese);
    EXPECT_EQ(NorthInEnglish(c.north), c.english);
  }
}

}  // namespace umbra
