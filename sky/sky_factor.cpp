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
#include "sky/sky_map.h"

namespace umbra {
namespace {

// A vertex is a corner when its angle is below this share of pi: nearly straight
// continuations (the subdivided, gently curving projection of one edge) are not.
constexpr long double kCornerAngle = 0.99L * kPi;
// No triangle spans this angle or more.
constexpr long double kLargestTriangle = kPi / 18.0L;
// Length of the helper lines that give a direction, drawing units.
constexpr double kHelper = 100.0;

double Rounded(double x, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return std::strtod(text, nullptr);
}

// The first outline segment in table order that the ray from the centre to end crosses, and
// where; nothing when the ray crosses none. A ray through the shared end of two chained
// segments crosses neither by the strict test (the end belongs to one of them only, and
// rounding may put it just beyond); such a ray meets the outline at that end, taken from
// the first segment in table order that ends or starts there.
std::optional<std::pair<size_t, TAcadPoint>> FirstCrossing(const TAcadPoint& end,
                                                           const std::vector<TLineEnt>& outline) {
  for (size_t i = 0; i < outline.size(); ++i) {
    TAcadPoint x;
    if (SegmentIntersection(kMapCentre, end, outline[i].st, outline[i].ed, true, x)) {
      x.z = 0.0L;
      return std::make_pair(i, x);
    }
  }
  const long double length = FromCentre(end);
  if (!(length > 0)) return std::nullopt;
  const long double ux = end.x / length, uy = end.y / length;
  for (size_t i = 0; i < outline.size(); ++i)
    for (const TAcadPoint* p : {&outline[i].st, &outline[i].ed}) {
      const long double along = p->x * ux + p->y * uy;
      const long double off = p->x * uy - p->y * ux;
      if (along > 0 && along <= length && std::fabs(off) <= kRayThroughEnd)
        return std::make_pair(i, TAcadPoint{p->x, p->y, 0.0L});
    }
  return std::nullopt;
}

// Moves the outer side EF of a triangle parallel to itself until it touches the skyline
// where the ray through its midpoint meets it.
void Tangent(TAcadPoint& E, TAcadPoint& F, const std::vector<TLineEnt>& outline, double radius) {
  const double inner = radius - radius * kOnCircle;
  const TAcadPoint M{(E.x + F.x) / 2.0L, (E.y + F.y) / 2.0L, 0.0L};
  const auto crossing =
      FirstCrossing(PolarPoint(kMapCentre, inner, static_cast<double>(DirectionAngle(kMapCentre, M))), outline);
  if (!crossing) return;
  const TLineEnt& s = outline[crossing->first];
  const double delta = static_cast<double>(DirectionAngle(E, F));
  TAcadPoint X;
  if (!SegmentIntersection(s.st, s.ed, M, PolarPoint(M, kHelper, static_cast<double>(delta + kHalfPi)),
                           false, X))
    return;
  const long double shift = PointDistance(X, M);
  if (shift >= inner || shift <= kSamePoint) return;  // not moved by a point's width
  const TAcadPoint along = PolarPoint(X, kHelper, delta);
  TAcadPoint onE, onF;
  const bool hitE = SegmentIntersection(X, along, kMapCentre, E, false, onE);
  const bool hitF = SegmentIntersection(X, along, kMapCentre, F, false, onF);
  if (hitE && FromCentre(onE) < radius) E = {onE.x, onE.y, 0.0L};
  if (hitF && FromCentre(onF) < radius) F = {onF.x, onF.y, 0.0L};
}

}  // namespace

double RoundD5(double x) { return Rounded(x, "%.5f"); }
double RoundD3(double x) { return Rounded(x, "%.3f"); }

std::vector<TAcadPoint> SkyCorners(const std::vector<TLineEnt>& outline, double radius,
                                   bool positiveAngle) {
  std::vector<TAcadPoint> corners;
  const double l = radius * kOnCircle;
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

std::vector<SkyFan> SkyFans(const std::vector<TLineEnt>& outline, double radius,
                            bool positiveAngle) {
  std::vector<SkyFan> fans;
  const size_t n = outline.size();
  if (n == 0) return fans;
  const double l = radius * kOnCircle;
  // Vertex i is the end of segment i, as SkyCorners reads them.
  std::vector<char> inside(n), corner(n);
  for (size_t i = 0; i < n; ++i) {
    const TLineEnt& in = outline[i];
    const TLineEnt& out = outline[(i + 1) % n];
    const TAcadPoint& v = in.ed;
    inside[i] = radius > FromCentre(v) + l;
    const double angle = Folded(TurnAngle(in.st, v, out.ed, false));
    corner[i] = inside[i] && angle < kCornerAngle && (!positiveAngle || angle > 0);
  }
  // The outline runs along the skyline clockwise about the centre; a fan runs
  // counterclockwise, so each stretch's corners are read backwards.
  // An open stretch's first and last vertices are the tops of the edges that come down to the
  // horizon, and bound the group's span even where the skyline runs on almost straight into
  // them (a wall close beside the point, seen end on).
  auto fanOf = [&](const std::vector<size_t>& stretch, bool closed) {
    SkyFan fan;
    fan.closed = closed;
    for (auto it = stretch.rbegin(); it != stretch.rend(); ++it)
      if (corner[*it] || (!closed && (*it == stretch.front() || *it == stretch.back())))
        fan.corners.push_back(outline[*it].ed);
    if (closed) fan.span = 360.0;
    else if (fan.corners.size() >= 2)
      fan.span = RoundD3(static_cast<double>(
          CcwFromCentre(fan.corners.front(), fan.corners.back()) * kRadToDeg));
    fans.push_back(std::move(fan));
  };
  size_t first = 0;
  while (first < n && inside[first]) ++first;
  std::vector<size_t> stretch;
  if (first == n) {
    // Never on the circle: buildings all round the point.
    for (size_t i = 0; i < n; ++i) stretch.push_back(i);
    fanOf(stretch, true);
    return fans;
  }
  for (size_t t = 1; t <= n; ++t) {
    const size_t i = (first + t) % n;
    if (inside[i]) {
      stretch.push_back(i);
      continue;
    }
    if (!stretch.empty()) fanOf(stretch, false);
    stretch.clear();
  }
  return fans;
}

std::vector<TAcadPoint> SkyApexes(const SkyFan& fan, const std::vector<TLineEnt>& outline,
                                  double radius) {
  std::vector<TAcadPoint> apexes;
  const std::vector<TAcadPoint>& corners = fan.corners;
  if (corners.empty()) return apexes;
  const double inner = radius - radius * kOnCircle;
  const size_t pairs = fan.closed ? corners.size() : corners.size() - 1;
  for (size_t i = 0; i < pairs; ++i) {
    const TAcadPoint& c = corners[i];
    const TAcadPoint& next = corners[(i + 1) % corners.size()];
    // Within one fan the next corner lies counterclockwise; a closed fan of one corner goes
    // round the whole circle.
    double a = fan.closed ? CcwFromCentre(c, next) : Folded(CcwFromCentre(c, next));
    if (fan.closed && corners.size() == 1) a = static_cast<double>(kTwoPi);
    // Two corners on one ray (the ends of an edge that comes straight at the point) may lie
    // a rounding clockwise of each other: no step round the whole circle.
    else if (fan.closed && a > kTwoPi - kSameRay) a = 0.0;
    const long long k = static_cast<long long>(std::trunc(a / kLargestTriangle + 1.0L));
    apexes.push_back(c);
    const long double from = DirectionAngle(kMapCentre, c);
    for (long long j = 1; j < k; ++j) {
      const TAcadPoint end = PolarPoint(
          kMapCentre, inner, static_cast<double>(from + static_cast<long double>(a) * j / k));
      if (const auto crossing = FirstCrossing(end, outline)) apexes.push_back(crossing->second);
    }
  }
  apexes.push_back(fan.closed ? corners.front() : corners.back());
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
        PolarPoint(F, kHelper, static_cast<double>(DirectionAngle(kMapCentre, E) + kHalfPi));
    TAcadPoint p;
    if (!SegmentIntersection(E, kMapCentre, F, across, false, p)) continue;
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

namespace {

// The fans of an outline when every group can be measured: each has two corners or more (a
// closed fan one or more). Otherwise nothing, with the reason.
std::optional<std::vector<SkyFan>> MeasurableFans(const std::vector<TLineEnt>& outline,
                                                  double radius, bool positiveAngle,
                                                  std::string& why) {
  std::vector<SkyFan> fans = SkyFans(outline, radius, positiveAngle);
  if (fans.empty()) {
    why = "the map shows no skyline";
    return std::nullopt;
  }
  for (const SkyFan& fan : fans)
    if (fan.corners.size() < (fan.closed ? 1u : 2u)) {
      why = "a group of buildings shows fewer than two skyline corners, so no triangle can be "
            "set on it";
      return std::nullopt;
    }
  return fans;
}

// The triangles of every fan, numbered on from one fan to the next, and the spans added.
std::vector<SkyTriangle> FanTriangles(const std::vector<SkyFan>& fans,
                                      const std::vector<std::vector<TAcadPoint>>& apexes,
                                      const std::vector<TLineEnt>& outline, double radius,
                                      SkyTriangleMode mode) {
  std::vector<SkyTriangle> all;
  for (size_t f = 0; f < fans.size(); ++f)
    for (SkyTriangle& tri : SkyTriangles(apexes[f], outline, radius, mode)) {
      tri.row.no = static_cast<std::int32_t>(all.size() + 1);
      all.push_back(tri);
    }
  return all;
}

double TotalSpan(const std::vector<SkyFan>& fans) {
  double span = 0.0;
  for (const SkyFan& fan : fans) span += fan.span;
  return RoundD3(span);
}

constexpr const char* kNoTriangle = "no triangle of the fan is higher than 0.1 drawing units";

}  // namespace

SkyFactorResult MeasureSkyFactor(const std::vector<TLineEnt>& outline, const SkyMeasureInput& input,
                                 SkyTriangleMode mode) {
  SkyFactorResult result;
  const auto fans = MeasurableFans(outline, input.radius, true, result.why);
  if (!fans) return result;
  std::vector<std::vector<TAcadPoint>> apexes;
  for (const SkyFan& fan : *fans) {
    result.corners.insert(result.corners.end(), fan.corners.begin(), fan.corners.end());
    apexes.push_back(SkyApexes(fan, outline, input.radius));
  }
  result.triangles = FanTriangles(*fans, apexes, outline, input.radius, mode);
  for (SkyTriangle& tri : result.triangles) {
    tri.row.menseki = RoundD3(RoundD5(tri.row.teihen / input.scale) *
                              RoundD5(tri.row.takasa / input.scale * 0.5));
  }
  if (result.triangles.empty()) {
    result.why = kNoTriangle;
    return result;
  }
  result.values = SkyValues(TotalSpan(*fans), result.triangles, input);
  result.computed = true;
  return result;
}

bool GetTenkuRitu(const std::vector<TLineEnt>& outline, const SkyMeasureInput& input,
                  double& inscribed, double& circumscribed, std::string* why) {
  std::string reason;
  const auto fans = MeasurableFans(outline, input.radius, false, reason);
  if (!fans) {
    if (why) *why = reason;
    return false;
  }
  std::vector<std::vector<TAcadPoint>> apexes;
  for (const SkyFan& fan : *fans) apexes.push_back(SkyApexes(fan, outline, input.radius));
  const double span = TotalSpan(*fans);
  const auto chord = FanTriangles(*fans, apexes, outline, input.radius, SkyTriangleMode::kChord);
  if (!chord.empty()) inscribed = SkyValues(span, chord, input).factor;
  const auto tangent = FanTriangles(*fans, apexes, outline, input.radius, SkyTriangleMode::kTangent);
  if (!tangent.empty()) circumscribed = SkyValues(span, tangent, input).factor;
  if (chord.empty() || tangent.empty()) {
    if (why) *why = kNoTriangle;
    return false;
  }
  return true;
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
