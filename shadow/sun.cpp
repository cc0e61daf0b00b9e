// shadow/sun.cpp — the solar model: preparation from the time page, sun position per instant,
// shadow direction and shadow points.
//
// Everything is computed in extended precision; the values the model keeps between calls
// (the four sun constants, NorthOffset, azimuth and factor) are rounded to 64-bit reals at
// exactly the step where they are stored, because results are defined with those roundings.
#include "shadow/sun.h"

#include <cmath>

#include "geom/text.h"
#include "geom/tolerance.h"
#include "shadow/time_text.h"

namespace umbra {
namespace {

// Declinations by season index: winter solstice, equinox, summer solstice.
constexpr double kDeclinations[kSeasonCount] = {-kSolsticeDeclination, 0.0,
                                                kSolsticeDeclination};

// Stepping NorthOffset down by 2 pi is kept for up to this many turns (any angle a person
// types); beyond it the remainder is taken first so that a huge angle cannot stall a run.
constexpr long double kMaxNorthTurns = 1000.0L;

// A field of the window as a 64-bit real: a number that does not fit is no number either.
std::optional<double> ParseField(std::string_view text) {
  const std::optional<long double> value = ParseReal(text);
  if (!value) return std::nullopt;
  const double stored = static_cast<double>(*value);
  if (!std::isfinite(stored)) return std::nullopt;
  return stored;
}

}  // namespace

std::optional<double> Declination(int seasonIndex) {
  if (seasonIndex < 0 || seasonIndex >= kSeasonCount) return std::nullopt;
  return kDeclinations[seasonIndex];
}

std::string_view SunFieldLabel(SunField field) {
  switch (field) {
    case SunField::kLatitudeDegrees: return "緯度（度）";
    case SunField::kLatitudeMinutes: return "緯度（分）";
    case SunField::kLatitudeSeconds: return "緯度（秒）";
    case SunField::kTrueNorth: return "真北";
    case SunField::kSeason: return "季節";
  }
  return "";
}

std::string_view SunFieldWord(SunField field) {
  switch (field) {
    case SunField::kLatitudeDegrees: return "latitude degrees";
    case SunField::kLatitudeMinutes: return "latitude minutes";
    case SunField::kLatitudeSeconds: return "latitude seconds";
    case SunField::kTrueNorth: return "true north";
    case SunField::kSeason: return "season";
  }
  return "";
}

std::string SunInputMessage(const SunInputError& error) {
  std::string text(SunFieldLabel(error.field));
  if (error.field == SunField::kSeason) return text + "の選択 " + error.text + " は正しくありません．";
  if (error.fault == SunInputFault::kOutOfRange) {
    if (error.field == SunField::kLatitudeDegrees)
      return text + "の値「" + error.text + "」は緯度 0 度から 90 度の範囲にしてください．";
    return text + "の値「" + error.text + "」は 0 以上 60 未満にしてください．";
  }
  return text + "の値「" + error.text + "」は数値ではありません．";
}

std::string SunInputLine(const SunInputError& error) {
  std::string line(SunFieldWord(error.field));
  if (error.field == SunField::kSeason)
    return line + ": choice " + error.text + " is none of 0 (winter), 1 (equinox), 2 (summer)";
  if (error.fault == SunInputFault::kOutOfRange) {
    if (error.field == SunField::kLatitudeDegrees)
      return line + ": '" + error.text + "' makes a latitude outside 0 to 90 degrees";
    return line + ": '" + error.text + "' must lie from 0 up to (not including) 60";
  }
  return line + ": '" + error.text + "' is not a number";
}

double MakeNorthOffset(double trueNorthDegrees) {
  double offset = static_cast<double>(
      kFourAndHalfPi - static_cast<long double>(trueNorthDegrees) * kNorthDegToRad);
  if (offset >= kMaxNorthTurns * kTwoPi) offset = static_cast<double>(std::fmod(offset, kTwoPi));
  // Each step is stored as a 64-bit real, as the offset itself is.
  while (offset >= kTwoPi) offset = static_cast<double>(offset - kTwoPi);
  return offset;
}

SunPreparation PrepareSun(const SunInput& input) {
  SunPreparation result;
  SunSetup sun;
  const struct {
    SunField field;
    const std::string& text;
    double& value;
  } fields[] = {
      {SunField::kTrueNorth, input.trueNorth, sun.GB_kita},
      {SunField::kLatitudeDegrees, input.latitudeDegrees, sun.GB_idodo},
      {SunField::kLatitudeMinutes, input.latitudeMinutes, sun.GB_idohun},
      {SunField::kLatitudeSeconds, input.latitudeSeconds, sun.GB_idobyou},
  };
  for (const auto& f : fields) {
    const std::optional<double> value = ParseField(f.text);
    if (!value) {
      result.error = {f.field, f.text};
      return result;
    }
    f.value = *value;
  }
  // Minutes and seconds below 60, and all three together no further than the pole.
  const auto outOfRange = [&](SunField field, const std::string& text) {
    result.error = {field, text, SunInputFault::kOutOfRange};
    return result;
  };
  if (!(sun.GB_idodo >= 0 && sun.GB_idodo <= kMaxLatitudeDegrees))
    return outOfRange(SunField::kLatitudeDegrees, input.latitudeDegrees);
  if (!(sun.GB_idohun >= 0 && sun.GB_idohun < kMinutesPerDegree))
    return outOfRange(SunField::kLatitudeMinutes, input.latitudeMinutes);
  if (!(sun.GB_idobyou >= 0 && sun.GB_idobyou < kMinutesPerDegree))
    return outOfRange(SunField::kLatitudeSeconds, input.latitudeSeconds);
  const std::optional<double> declination = Declination(input.season);
  if (!declination) {
    result.error = {SunField::kSeason, std::to_string(input.season)};
    return result;
  }

  const long double degrees = static_cast<long double>(sun.GB_idodo) +
                              static_cast<long double>(sun.GB_idohun) / 60.0L +
                              static_cast<long double>(sun.GB_idobyou) / 3600.0L;
  if (degrees > kMaxLatitudeDegrees)
    return outOfRange(SunField::kLatitudeDegrees, input.latitudeDegrees);
  const long double latitude = kPi * degrees / 180.0L;
  const long double delta = *declination;
  sun.cosLatitude = static_cast<double>(std::cos(latitude));
  sun.sinLatitude = static_cast<double>(std::sin(latitude));
  sun.cosDeclination = static_cast<double>(std::cos(delta));
  sun.sinDeclination = static_cast<double>(std::sin(delta));
  sun.NorthOffset = MakeNorthOffset(sun.GB_kita);
  result.setup = sun;
  return result;
}

SunPositionResult SunPosition(const SunSetup& sun, double t) {
  SunPositionResult result;  // azimuth 0, factor 1, invalid
  if (t < kSunWindowStart || t > kSunWindowEnd) return result;

  const long double sinPhi = sun.sinLatitude, cosPhi = sun.cosLatitude;
  const long double sinDelta = sun.sinDeclination, cosDelta = sun.cosDeclination;
  const long double hourAngle = (static_cast<long double>(t) - 12.0L) * kHourAngle;
  const long double s = cosPhi * cosDelta * std::cos(hourAngle) + sinPhi * sinDelta;
  // s is the sine of the sun's altitude: at or below zero the sun is not up and lights
  // nothing; the factor 1 / tan(altitude) would be negative or unbounded.
  if (!(s > kSunOnHorizon)) {
    result.sunDown = true;
    return result;
  }
  const long double cosAltitudeSquared = 1.0L - s * s;
  // The sun straight overhead (or a hair beyond it through the rounding of the constants):
  // the altitude's cosine is zero, the azimuth has no direction and there is no shadow.
  // Dividing by it would carry infinities into the drawing.
  if (!(cosAltitudeSquared > 0.0L)) {
    result.valid = true;
    result.factor = 0.0;
    return result;
  }
  const long double c = std::sqrt(cosAltitudeSquared);

  const long double sinA = cosDelta * std::sin(hourAngle) / c;
  // At the pole cos(phi) is the rounding of cos(pi/2), some 1e-17, and s sin(phi) - sin(delta)
  // is rounding too: their quotient is noise. The same cosine written without the division
  // by cos(phi) holds there (the sun's azimuth is its hour angle).
  const long double cosA = std::fabs(cosPhi) > kPoleCosine
                               ? (s * sinPhi - sinDelta) / (c * cosPhi)
                               : (sinPhi * cosDelta * std::cos(hourAngle) - cosPhi * sinDelta) / c;
  if (sinA == 0.0L && cosA == 0.0L) return result;

  const long double absSin = std::fabs(sinA), absCos = std::fabs(cosA);
  long double a = absSin <= absCos ? std::atan(absSin / absCos)
                                   : kHalfPi - std::atan(absCos / absSin);
  if (cosA < 0.0L) a = kPi - a;
  if (sinA < 0.0L) a = -a;
  while (a >= kTwoPi) a -= kTwoPi;

  result.valid = true;
  result.azimuth = static_cast<double>(a);
  result.factor = static_cast<double>(1.0L / (s / c));
  return result;
}

namespace {

std::string JoinedTimes(const std::vector<double>& times) {
  std::string list;
  for (double t : times) list += (list.empty() ? "" : ", ") + FormatHm(t);
  return list;
}

}  // namespace

std::string SunDownWarning(const std::vector<double>& times) {
  if (times.empty()) return {};
  return "the sun is at or below the horizon at " + JoinedTimes(times) +
         ": no shadow is cast then";
}

std::string SunDownMessage(const std::vector<double>& times) {
  if (times.empty()) return {};
  return "太陽が地平線より下の時刻 " + JoinedTimes(times) + " には日影ができません．";
}

long double ShadowDirection(const SunSetup& sun, double azimuth) {
  return kFourAndHalfPi - (static_cast<long double>(azimuth) + sun.NorthOffset);
}

TAcadPoint ShadowPoint(const TAcadPoint& p, double planeHeight, double factor, double direction) {
  if (!(p.z > planeHeight)) return p;
  return PolarPoint(p, static_cast<double>((p.z - planeHeight) * factor), direction);
}

}  // namespace umbra
