// shadow/sun.h — the solar model: season, latitude and true north in; sun azimuth,
// shadow-length factor and the shadow direction on the drawing out.
//
// Times are decimal hours of true solar time (12.0 is solar noon). Angles handed between the
// functions are radians; the window shows degrees. The sun constants are computed once per
// run by PrepareSun and read once per time step by SunPosition.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/point.h"

namespace umbra {

// The constants of the sun model, kept as these exact 64-bit values rather than computed
// from pi: results are defined with them, and some differ from pi's rounding in the last bit.
inline constexpr double kHourAngle = 0.26179938779914946;       // radians per hour (15 degrees)
inline constexpr double kNorthDegToRad = 0.017453292519943295;  // true-north degrees to radians
inline constexpr double kFourAndHalfPi = 14.137166941154069;    // 4.5 pi
// Declination of the sun at the solstices, 23.45 degrees.
inline constexpr double kSolsticeDeclination = 0.4092797095926703;

// The sun is taken as up from 8 h to 16 h of solar time, both bounds included; the window
// does not follow the start and end times of a run.
inline constexpr double kSunWindowStart = 8.0;
inline constexpr double kSunWindowEnd = 16.0;

// Season choices of the time page, in the order of the window's radio group.
enum class Season { kWinterSolstice = 0, kEquinox = 1, kSummerSolstice = 2 };
inline constexpr int kSeasonCount = 3;

// Declination in radians of season index 0 ("冬至"), 1 ("秋春") or 2 ("夏至");
// empty for any other index.
std::optional<double> Declination(int seasonIndex);

// The inputs of the time page exactly as typed, so that the window and the command line
// prepare the sun from the same texts. Defaults are the window's first-run texts.
struct SunInput {
  std::string latitudeDegrees = "36";  // edit after "緯度"
  std::string latitudeMinutes = "0";   // edit before "分"
  std::string latitudeSeconds = "0";   // third latitude edit
  std::string trueNorth = "90.0";      // edit after "真北": degrees counter-clockwise from +X
  int season = 0;                      // item index of the season choice
};

// The input a preparation could not use.
enum class SunField { kLatitudeDegrees, kLatitudeMinutes, kLatitudeSeconds, kTrueNorth, kSeason };

// Why a field could not be used: it holds no number, or a number outside the field's range
// (latitude degrees 0 to 90, minutes and seconds 0 up to but not including 60; the latitude
// they make together at most 90 degrees).
enum class SunInputFault { kNotANumber, kOutOfRange };

struct SunInputError {
  SunField field = SunField::kTrueNorth;
  std::string text;  // the field's text as typed (the index in words for the season)
  SunInputFault fault = SunInputFault::kNotANumber;
};

// The latitudes the sun model takes: Japan's sites lie well inside, and a value beyond a pole
// or a minute of 60 or more is a typing error, not a place.
inline constexpr double kMaxLatitudeDegrees = 90.0;
inline constexpr double kMinutesPerDegree = 60.0;

// The window's name of a field, as its message box names it ("緯度（度）", "真北", …).
std::string_view SunFieldLabel(SunField field);
// The field in words of the command line ("latitude degrees", "true north", …).
std::string_view SunFieldWord(SunField field);
// The message-box text of an error, naming the field and quoting its text.
std::string SunInputMessage(const SunInputError& error);
// The one line the command line prints for an error.
std::string SunInputLine(const SunInputError& error);

// A prepared sun for one run: the parsed inputs and the values derived from them.
struct SunSetup {
  // The inputs as read at the start of the run.
  double GB_kita = 90.0;    // true north, degrees
  double GB_idodo = 36.0;   // latitude degrees
  double GB_idohun = 0.0;   // latitude minutes
  double GB_idobyou = 0.0;  // latitude seconds
  // Sun constants of latitude (phi) and declination (delta), stored as 64-bit reals.
  double sinLatitude = 0.0;
  double cosLatitude = 1.0;
  double sinDeclination = 0.0;
  double cosDeclination = 1.0;
  // 4.5 pi minus true north in radians, brought below 2 pi (a negative value stays negative).
  double NorthOffset = 0.0;
};

// Either a prepared sun or the first input, in reading order (true north, latitude degrees,
// minutes, seconds, season), that holds no usable number or lies outside its range.
struct SunPreparation {
  std::optional<SunSetup> setup;
  SunInputError error;  // meaningful only when setup is empty

  explicit operator bool() const { return setup.has_value(); }
};

// Parses the inputs and computes the sun constants and NorthOffset. A text that is not a
// number, a number too large for a 64-bit real, a latitude part outside its range (a
// latitude beyond 90 degrees in all is refused on the degrees field), or a season index
// outside the three choices is an error; nothing is ever taken as zero.
SunPreparation PrepareSun(const SunInput& input);

// NorthOffset of a true-north angle in degrees: 4.5 pi - north * pi/180, brought below 2 pi
// by subtracting 2 pi (values so large that stepping would take too long are reduced by a
// remainder instead; no input the window can reasonably hold gets there).
double MakeNorthOffset(double trueNorthDegrees);

// The sun at one instant.
struct SunPositionResult {
  bool valid = false;    // false outside 8 h to 16 h, with the sun down, and when the
                         // azimuth is undefined
  bool sunDown = false;  // the sun at or below the horizon: the instant casts nothing
  double azimuth = 0.0;  // radians from due south, positive toward west, in [-pi, pi]
  double factor = 1.0;   // shadow length per unit of height: cos(altitude) / sin(altitude)
};

// The sun position at time t (hours). Outside the window, and when the azimuth has neither
// a sine nor a cosine, the result is invalid with azimuth 0 and factor 1; callers use the
// outputs as they are. With the sun at or below the horizon (far north in winter, at 8:00
// and 16:00) the result is invalid and sunDown, with azimuth 0 and factor 1: no shadow is
// cast at that instant, and every caller leaves it out (a factor taken from a sun below
// the horizon is negative and would throw shadows toward the sun). With the sun exactly
// overhead the result is valid with azimuth 0 and factor 0 (no shadow).
SunPositionResult SunPosition(const SunSetup& sun, double t);

// The one line that names the instants (decimal hours) at which the sun is down and that
// therefore cast no shadow; empty when there are none.
std::string SunDownWarning(const std::vector<double>& times);
// The same for the window's message box.
std::string SunDownMessage(const std::vector<double>& times);

// The direction shadows fall in for a sun azimuth, in radians counter-clockwise from the
// drawing's +X axis: 4.5 pi - (azimuth + NorthOffset). It is not reduced to [0, 2 pi).
long double ShadowDirection(const SunSetup& sun, double azimuth);

// The shadow of p on the plane at height planeHeight: p moved by (p.z - planeHeight) * factor
// along direction when p is above the plane, p itself otherwise. The z of the result is p.z;
// callers set it to the height they draw at.
TAcadPoint ShadowPoint(const TAcadPoint& p, double planeHeight, double factor, double direction);

}  // namespace umbra
