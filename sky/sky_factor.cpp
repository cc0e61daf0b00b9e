// sky/sky_factor.cpp — corners, fan, apexes, chord and tangent triangles and the rounded
// areas of the three-side calculation of the sky factor.
#include "sky/sky_factor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "geom/outline.h"
#include "geom/text.h"
#include "geom/tolerance.h"

namespace umbra {
namespace {

const TAcadPoint kCentre{0.0L, 0.0L, 0.0L};

// A vertex is a corner when its angle is below this share of pi: nearly straight
// continuations (the subdivided, gently curving projection of one edge) are not.
constexpr long double kCornerAngle = 0.99L * kPi;
// The tolerance of the circle, relative to its radius.
constexpr double kCircleTolerance = 5e-6;
// No triangle spans this angle or more.
constexpr long double kLargestTriangle = kPi / 18.0L;
// A triangle not higher than this (drawing units) is no triangle: its apexes lie on a ray.
constexpr long double kLowestTriangle = 0.1L;
// The tangent line is not moved by this little (drawing units).
constexpr long double kSmallestShift = 1e-5L;
// Apexes on one map point.
constexpr long double kSameApex = 1e-5L;
// Length of the helper lines that give a direction, drawing units.
constexpr double kHelper = 100.0;

double CcwFromCentre(const TAcadPoint& a, const TAcadPoint& b) { return TurnAngle(a, kCentre, b, false); }
double Folded(double angle) { return angle > kPi ? static_cast<double>(kTwoPi - angle) : angle; }

double Rounded(double x, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return std::strtod(text, nullptr);
}

long double FromCentre(const TAcadPoint& p) { return PointDistance(kCentre, p); }

// The first outline segment in table order that the ray from the centre to end crosses, and
// where; nothing when the ray crosses none.
std::optional<std::pair<size_t, TAcadPoint>> FirstCrossing(const TAcadPoint& end,
                                                           const std::vector<TLineEnt>& outline) {
  for (size_t i = 0; i < outline.size(); ++i) {
    TAcadPoint x;
    if (SegmentIntersection(kCentre, end, outline[i].st, outline[i].ed, true, x)) {
      x.z = 0.0L;
      return std::make_pair(i, x);
    }
  }
  return std::nullopt;
}

// Moves the outer side EF of a triangle parallel to itself until it touches the skyline
// where the ray through its midpoint meets it.
void Tangent(TAcadPoint& E, TAcadPoint& F, const std::vector<TLineEnt>& outline, double radius) {
  const double inner = radius - radius * kCircleTolerance;
  const TAcadPoint M{(E.x + F.x) / 2.0L, (E.y + F.y) / 2.0L, 0.0L};
  const auto crossing =
      FirstCrossing(PolarPoint(kCentre, inner, static_cast<double>(DirectionAngle(kCentre, M))), outline);
  if (!crossing) return;
  const TLineEnt& s = outline[crossing->first];
  const double delta = static_cast<double>(DirectionAngle(E, F));
  TAcadPoint X;
  if (!SegmentIntersection(s.st, s.ed, M, PolarPoint(M, kHelper, static_cast<double>(delta + kHalfPi)),
                           false, X))
    return;
  const long double shift = PointDistance(X, M);
  if (shift >= inner || shift <= kSmallestShift) return;
  const TAcadPoint along = PolarPoint(X, kHelper, delta);
  TAcadPoint onE, onF;
  const bool hitE = SegmentIntersection(X, along, kCentre, E, false, onE);
  const bool hitF = SegmentIntersection(X, along, kCentre, F, false, onF);
  if (hitE && FromCentre(onE) < radius) E = {onE.x, onE.y, 0.0L};
  if (hitF && FromCentre(onF) < radius) F = {onF.x, onF.y, 0.0L};
}

}  // namespace

double RoundD5(double x) { return Rounded(x, "%.5f"); }
double RoundD3(double x) { return Rounded(x, "%.3f"); }

std::vector<TAcadPoint> SkyCorners(const std::vector<TLineEnt>& outline, double radius,
                                   bool positiveAngle) {
  std::vector<TAcadPoint> corners;
  const double l = radius * kCircleTolerance;
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const TLineEnt& in = outline[i];
    const TLineEnt& out = outline[(i + 1) % n];
    const TAcadPoint& v = in.ed;
    const double angle = Folded(TurnAngle(in.st, v, out.ed, false));
    if (!(angle < kCornerAngle)) continue;
    if (positiveAngle && !(angle > 0)) continue;
    // Strict: a vertex within l of the circle lies on the horizon arc.
    if (!(radius > FromCentre(v) + l)) continue;
    corners.push_back(v);
  }
  return corners;
}

SkyFan SkyFanOf(const std::vector<TAcadPoint>& corners) {
  SkyFan fan;
  const size_t n = corners.size();
  if (n < 2) return fan;
  size_t e = 0, f = 0;
  double best = -1.0;
  for (size_t a = 0; a < n; ++a)
    for (size_t b = 0; b < n; ++b) {
      if (a == b) continue;
      const double angle = Folded(CcwFromCentre(corners[a], corners[b]));
      if (angle > best) {  // strictly larger: the first of equal pairs stays
        best = angle;
        e = a;
        f = b;
      }
    }
  TAcadPoint E = corners[e], F = corners[f];
  if (CcwFromCentre(F, E) < CcwFromCentre(E, F)) std::swap(E, F);
  fan.span = RoundD3(static_cast<double>(Folded(CcwFromCentre(E, F)) * kRadToDeg));
  size_t g = 0;
  while (g < n && !SamePoint(corners[g], F, kSameApex)) ++g;
  // Numbered from F onwards in list order, then sorted by falling number: the list read
  // backwards from just before F, ending with F.
  fan.corners.reserve(n);
  for (size_t t = 1; t <= n; ++t) fan.corners.push_back(corners[(g + n - t) % n]);
  return fan;
}

bool SkyFanIsOneSkyline(const SkyFan& fan, const std::vector<TLineEnt>& outline, double radius) {
  if (fan.corners.size() < 2) return true;
  // A neighbour this little clockwise of a corner is rounding on one ray, not a turn back.
  constexpr double kBackwards = 1e-9;
  const double inner = radius - radius * kCircleTolerance;
  long double steps = 0;
  for (size_t i = 0; i + 1 < fan.corners.size(); ++i) {
    const TAcadPoint& c = fan.corners[i];
    const double step = CcwFromCentre(c, fan.corners[i + 1]);
    if (step > kPi) {
      if (kTwoPi - step > kBackwards) return false;
      continue;
    }
    steps += step;
    if (step <= kBackwards) continue;
    const TAcadPoint halfway =
        PolarPoint(kCentre, inner, static_cast<double>(DirectionAngle(kCentre, c) + step / 2.0L));
    if (!FirstCrossing(halfway, outline)) return false;
  }
  // The span is quoted to 3 decimals of a degree.
  return std::fabs(static_cast<double>(steps * kRadToDeg) - fan.span) <= 0.0015;
}

std::vector<TAcadPoint> SkyApexes(const std::vector<TAcadPoint>& fanCorners,
                                  const std::vector<TLineEnt>& outline, double radius) {
  std::vector<TAcadPoint> apexes;
  if (fanCorners.empty()) return apexes;
  const double inner = radius - radius * kCircleTolerance;
  for (size_t i = 0; i + 1 < fanCorners.size(); ++i) {
    const TAcadPoint& c = fanCorners[i];
    const TAcadPoint& next = fanCorners[i + 1];
    const double a = Folded(CcwFromCentre(c, next));
    const long long k = static_cast<long long>(std::trunc(a / kLargestTriangle + 1.0L));
    apexes.push_back(c);
    const long double from = DirectionAngle(kCentre, c);
    for (long long j = 1; j < k; ++j) {
      const TAcadPoint end = PolarPoint(
          kCentre, inner, static_cast<double>(from + static_cast<long double>(a) * j / k));
      if (const auto crossing = FirstCrossing(end, outline)) apexes.push_back(crossing->second);
    }
  }
  apexes.push_back(fanCorners.back());
  return apexes;
}

std::vector<SkyTriangle> SkyTriangles(const std::vector<TAcadPoint>& apexes,
                                      const std::vector<TLineEnt>& outline, double radius,
                                      SkyTriangleMode mode) {
  std::vector<SkyTriangle> triangles;
  for (size_t i = 0; i + 1 < apexes.size(); ++i) {
    TAcadPoint E = apexes[i], F = apexes[i + 1];
    if (FromCentre(F) > FromCentre(E)) std::swap(E, F);
    if (mode == SkyTriangleMode::kTangent) {
      Tangent(E, F, outline, radius);
      if (FromCentre(F) > FromCentre(E)) std::swap(E, F);
    }
    const TAcadPoint across =
        PolarPoint(F, kHelper, static_cast<double>(DirectionAngle(kCentre, E) + kHalfPi));
    TAcadPoint p;
    if (!SegmentIntersection(E, kCentre, F, across, false, p)) continue;
    p.z = 0.0L;
    const long double t = PointDistance(F, p);
    if (t <= kLowestTriangle) continue;
    SkyTriangle tri;
    tri.row.no = static_cast<std::int32_t>(triangles.size() + 1);
    tri.row.teihen = static_cast<double>(FromCentre(E));
    tri.row.takasa = static_cast<double>(t);
    tri.farApex = E;
    tri.nearApex = F;
    tri.foot = p;
    triangles.push_back(tri);
  }
  return triangles;
}

SkyFactorValues SkyValues(double span, const std::vector<SkyTriangle>& triangles,
                          const SkyMeasureInput& input) {
  SkyFactorValues v;
  const double S = input.scale;
  double sum = 0.0;
  for (const SkyTriangle& tri : triangles) {
    const double base = RoundD5(tri.row.teihen / S);
    const double halfHeight = RoundD5(tri.row.takasa / S * 0.5);
    sum += RoundD3(base * halfHeight);
  }
  const double paperRadius = input.radius / S;
  v.span = span;
  v.circle = static_cast<double>(paperRadius * paperRadius * kPi);
  v.circle3 = RoundD3(v.circle);
  v.sector = v.circle * span / 360.0;
  v.triangleSum = sum;
  v.projected3 = RoundD3(v.sector - sum);
  v.factor = (v.circle3 - v.projected3) / v.circle3 * 100.0;
  return v;
}

SkyFactorResult MeasureSkyFactor(const std::vector<TLineEnt>& outline, const SkyMeasureInput& input,
                                 SkyTriangleMode mode) {
  SkyFactorResult result;
  const SkyFan fan = SkyFanOf(SkyCorners(outline, input.radius, true));
  if (fan.corners.size() < 2 || !SkyFanIsOneSkyline(fan, outline, input.radius)) return result;
  result.corners = fan.corners;
  result.triangles = SkyTriangles(SkyApexes(fan.corners, outline, input.radius), outline,
                                  input.radius, mode);
  for (SkyTriangle& tri : result.triangles) {
    tri.row.menseki = RoundD3(RoundD5(tri.row.teihen / input.scale) *
                              RoundD5(tri.row.takasa / input.scale * 0.5));
  }
  if (result.triangles.empty()) return result;
  result.values = SkyValues(fan.span, result.triangles, input);
  result.computed = true;
  return result;
}

bool GetTenkuRitu(const std::vector<TLineEnt>& outline, const SkyMeasureInput& input,
                  double& inscribed, double& circumscribed) {
  const SkyFan fan = SkyFanOf(SkyCorners(outline, input.radius, false));
  if (fan.corners.size() < 2 || !SkyFanIsOneSkyline(fan, outline, input.radius)) return false;
  const std::vector<TAcadPoint> apexes = SkyApexes(fan.corners, outline, input.radius);
  const auto chord = SkyTriangles(apexes, outline, input.radius, SkyTriangleMode::kChord);
  if (!chord.empty()) inscribed = SkyValues(fan.span, chord, input).factor;
  const auto tangent = SkyTriangles(apexes, outline, input.radius, SkyTriangleMode::kTangent);
  if (!tangent.empty()) circumscribed = SkyValues(fan.span, tangent, input).factor;
  return !chord.empty() && !tangent.empty();
}

std::optional<double> ParseAreaReply(std::string_view commandLineText) {
  const std::string reply = TextAfterLast("aREa", commandLineText);
  std::string value;
  if (reply.find("面積 =") != std::string::npos) value = TextBetweenLast("面積 =", ",", reply);
  else if (reply.find("領域 =") != std::string::npos) value = TextBetweenLast("領域 =", ",", reply);
  else return std::nullopt;
  const std::optional<long double> number = ParseReal(value);
  if (!number) return std::nullopt;
  // A value beyond the 64-bit range is no area either: it would be kept as infinity.
  const double area = static_cast<double>(*number);
  if (!std::isfinite(area)) return std::nullopt;
  return area;
}

}  // namespace umbra
