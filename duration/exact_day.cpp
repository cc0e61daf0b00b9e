// duration/exact_day.cpp — the instants at which a point meets the shadow of an edge, and the
// point's day between them.
#include "duration/exact_day.h"

#include <algorithm>
#include <cmath>

#include "geom/tolerance.h"

namespace umbra {

namespace {

// a cos H + b sin H + c.
struct Wave {
  long double a = 0, b = 0, c = 0;
  long double at(long double cosH, long double sinH) const { return a * cosH + b * sinH + c; }
};

Wave operator*(long double k, const Wave& w) { return {k * w.a, k * w.b, k * w.c}; }
Wave operator+(const Wave& u, const Wave& w) { return {u.a + w.a, u.b + w.b, u.c + w.c}; }
Wave operator-(const Wave& u, const Wave& w) { return {u.a - w.a, u.b - w.b, u.c - w.c}; }

// A segment of the figure that moves with the sun: from the shadow of a point of height h0
// above the plane (its footprint x0, y0) to the shadow of one of height h1. A height of 0 is a
// point that stays where it stands.
struct Moving {
  long double x0, y0, h0, x1, y1, h1;
  long double minX = 0, minY = 0, maxX = 0, maxY = 0;  // where it passes in the window
};

// Samples of the shadow of a unit height over the window, for the box it keeps within; the
// curve bows off its chords by far less than the room added.
constexpr int kShadowCurveSamples = 4096;
constexpr long double kShadowCurveRoom = 1e-4L;
// A point must lie this far inside every side of a wall's shadow to be taken as inside it
// without tracing, drawing units: on or near a side the traced outline decides.
constexpr long double kClearlyInsideWall = 1e-6L;

}  // namespace

struct ExactShadowDay::Terms {
  Wave S, Qx, Qy;  // the sine of the altitude and the shadow of a unit height times it
  long double h0 = 0, h1 = 0;  // the window's hour angles
  std::vector<Moving> moving;
  // The shadow edges among them: with its footprint, each bounds the shadow of its wall, a
  // trapezoid that the edge sweeps down to the plane.
  std::vector<Moving> walls;

  // The hour angles in [h0, h1] where w vanishes, appended.
  void roots(const Wave& w, std::vector<long double>& out) const {
    const long double r2 = w.a * w.a + w.b * w.b;
    if (!(r2 > 0) || w.c * w.c > r2) return;
    const long double r = std::sqrt(r2);
    const long double theta = std::atan2(w.b, w.a);
    const long double d = std::acos(std::clamp(-w.c / r, -1.0L, 1.0L));
    for (long double h : {theta - d, theta + d}) {
      while (h > kPi) h -= kTwoPi;
      while (h <= -kPi) h += kTwoPi;
      if (h >= h0 && h <= h1) out.push_back(h);
    }
  }
};

ExactShadowDay::ExactShadowDay(const std::vector<TLineEnt>& buildings, double planeHeight,
                               const SunSetup& sun, double start, double end)
    : terms_(std::make_unique<Terms>()), tester_(buildings, planeHeight, sun), start_(start), end_(end) {
  const long double sinPhi = sun.sinLatitude, cosPhi = sun.cosLatitude;
  const long double sinDelta = sun.sinDeclination, cosDelta = sun.cosDeclination;
  // The sun's altitude, and its azimuth a (from south toward west) as c cos a and c sin a with c
  // the altitude's cosine, as the sun model takes them; shadows fall toward true north less a.
  Terms& t = *terms_;
  t.S = {cosPhi * cosDelta, 0, sinPhi * sinDelta};
  const Wave south{cosDelta * sinPhi, 0, -cosPhi * sinDelta};
  const Wave west{0, cosDelta, 0};
  const long double north = static_cast<long double>(sun.GB_kita) * kNorthDegToRad;
  t.Qx = std::cos(north) * south + std::sin(north) * west;
  t.Qy = std::sin(north) * south - std::cos(north) * west;
  t.h0 = (static_cast<long double>(start) - 12) * kHourAngle;
  t.h1 = (static_cast<long double>(end) - 12) * kHourAngle;

  // The box the shadow of a unit height keeps within over the window; none with the sun down
  // in it (shadows then run off without bound).
  long double vMinX = INFINITY, vMinY = INFINITY, vMaxX = -INFINITY, vMaxY = -INFINITY;
  bool bounded = true;
  for (int k = 0; k <= kShadowCurveSamples && bounded; ++k) {
    const long double h = t.h0 + (t.h1 - t.h0) * k / kShadowCurveSamples;
    const long double cosH = std::cos(h), sinH = std::sin(h), s = t.S.at(cosH, sinH);
    if (!(s > 0)) {
      bounded = false;
      break;
    }
    const long double vx = t.Qx.at(cosH, sinH) / s, vy = t.Qy.at(cosH, sinH) / s;
    vMinX = std::min(vMinX, vx), vMaxX = std::max(vMaxX, vx);
    vMinY = std::min(vMinY, vy), vMaxY = std::max(vMaxY, vy);
  }
  const long double room = kShadowCurveRoom * std::max({std::fabs(vMinX), std::fabs(vMaxX), std::fabs(vMinY), std::fabs(vMaxY), 1.0L});
  vMinX -= room, vMinY -= room, vMaxX += room, vMaxY += room;

  const long double plane = planeHeight;
  const auto passes = [&](Moving m) {
    if (!bounded) {
      m.minX = m.minY = -INFINITY;
      m.maxX = m.maxY = INFINITY;
      return m;
    }
    m.minX = std::min(m.x0 + m.h0 * vMinX, m.x1 + m.h1 * vMinX) - kShadowSegmentReach;
    m.maxX = std::max(m.x0 + m.h0 * vMaxX, m.x1 + m.h1 * vMaxX) + kShadowSegmentReach;
    m.minY = std::min(m.y0 + m.h0 * vMinY, m.y1 + m.h1 * vMinY) - kShadowSegmentReach;
    m.maxY = std::max(m.y0 + m.h0 * vMaxY, m.y1 + m.h1 * vMaxY) + kShadowSegmentReach;
    // A point of height 0 stays where it stands.
    m.minX = std::min({m.minX, m.x0 - kShadowSegmentReach, m.x1 - kShadowSegmentReach});
    m.maxX = std::max({m.maxX, m.x0 + kShadowSegmentReach, m.x1 + kShadowSegmentReach});
    m.minY = std::min({m.minY, m.y0 - kShadowSegmentReach, m.y1 - kShadowSegmentReach});
    m.maxY = std::max({m.maxY, m.y0 + kShadowSegmentReach, m.y1 + kShadowSegmentReach});
    return m;
  };
  for (const TLineEnt& e : buildings) {
    const long double ha = e.st.z - plane, hb = e.ed.z - plane;
    const long double a = std::max(ha, 0.0L), b = std::max(hb, 0.0L);
    if (a == 0 && b == 0) continue;  // it casts nothing that moves
    t.moving.push_back(passes({e.st.x, e.st.y, a, e.ed.x, e.ed.y, b}));  // the shadow edge
    t.walls.push_back(t.moving.back());
    t.moving.push_back(passes({e.st.x, e.st.y, 0, e.st.x, e.st.y, a}));  // the connectors
    t.moving.push_back(passes({e.ed.x, e.ed.y, 0, e.ed.x, e.ed.y, b}));
    if ((ha > 0) != (hb > 0)) {
      // Only a part stands above the plane: the shadow of that part alone, from where the
      // edge passes through the plane, is kept as well.
      const long double u = ha / (ha - hb);
      const long double cx = e.st.x + (e.ed.x - e.st.x) * u, cy = e.st.y + (e.ed.y - e.st.y) * u;
      if (ha > 0) t.moving.push_back(passes({e.st.x, e.st.y, a, cx, cy, 0}));
      else t.moving.push_back(passes({cx, cy, 0, e.ed.x, e.ed.y, b}));
      t.walls.push_back(t.moving.back());
    }
  }
}

ExactShadowDay::~ExactShadowDay() = default;

std::vector<long double> ExactShadowDay::changes(const TAcadPoint& p) const {
  const Terms& t = *terms_;
  std::vector<long double> angles;
  t.roots(t.S, angles);  // the sun on the horizon
  std::vector<long double> found;
  for (const Moving& m : t.moving) {
    if (p.x < m.minX || p.x > m.maxX || p.y < m.minY || p.y > m.maxY) continue;  // never near p
    const long double ex = m.x1 - m.x0, ey = m.y1 - m.y0;
    const long double wx = p.x - m.x0, wy = p.y - m.y0;
    const long double kx = m.h0 * ex + (m.h1 - m.h0) * wx, ky = m.h0 * ey + (m.h1 - m.h0) * wy;
    const Wave on = (ex * wy - ey * wx) * t.S + ky * t.Qx - kx * t.Qy;
    found.clear();
    t.roots(on, found);
    for (long double h : found) {
      // Where the segment lies at that instant: p must lie on it, not only on its line.
      const long double cosH = std::cos(h), sinH = std::sin(h);
      const long double s = t.S.at(cosH, sinH);
      if (s == 0) {
        angles.push_back(h);
        continue;
      }
      const long double vx = t.Qx.at(cosH, sinH) / s, vy = t.Qy.at(cosH, sinH) / s;
      const long double ax = m.x0 + m.h0 * vx, ay = m.y0 + m.h0 * vy;
      const long double dx = m.x1 + m.h1 * vx - ax, dy = m.y1 + m.h1 * vy - ay;
      const long double length = std::hypot(dx, dy);
      const long double along = length > 0 ? ((p.x - ax) * dx + (p.y - ay) * dy) / length
                                            : 0;
      if (length > 0 ? along >= -kShadowSegmentReach && along <= length + kShadowSegmentReach
                     : std::hypot(p.x - ax, p.y - ay) <= kShadowSegmentReach)
        angles.push_back(h);
    }
  }
  std::vector<long double> instants;
  instants.reserve(angles.size() + 2);
  instants.push_back(start_);
  for (long double h : angles) instants.push_back(12 + h / static_cast<long double>(kHourAngle));
  instants.push_back(end_);
  std::sort(instants.begin() + 1, instants.end() - 1);
  // Instants that the rounding carries a hair outside the window are the window's ends.
  for (long double& i : instants) i = std::clamp(i, static_cast<long double>(start_), static_cast<long double>(end_));
  std::vector<long double> kept;
  kept.reserve(instants.size());
  for (long double i : instants)
    if (kept.empty() || i - kept.back() > kSameInstant) kept.push_back(i);
  if (kept.size() > 1 && end_ - kept.back() <= kSameInstant) kept.back() = end_;
  else if (kept.back() != end_) kept.push_back(end_);
  return kept;
}

bool ExactShadowDay::insideWallShadow(const TAcadPoint& p, long double t) const {
  const Terms& terms = *terms_;
  const long double h = (t - 12) * static_cast<long double>(kHourAngle);
  const long double cosH = std::cos(h), sinH = std::sin(h);
  const long double s = terms.S.at(cosH, sinH);
  if (!(s > 0)) return false;
  const long double vx = terms.Qx.at(cosH, sinH) / s, vy = terms.Qy.at(cosH, sinH) / s;
  for (const Moving& m : terms.walls) {
    if (p.x < m.minX || p.x > m.maxX || p.y < m.minY || p.y > m.maxY) continue;
    const long double corners[4][2] = {{m.x0, m.y0},
                                       {m.x1, m.y1},
                                       {m.x1 + m.h1 * vx, m.y1 + m.h1 * vy},
                                       {m.x0 + m.h0 * vx, m.y0 + m.h0 * vy}};
    int positive = 0, negative = 0, near = 0;
    for (int k = 0; k < 4; ++k) {
      const long double* a = corners[k];
      const long double* b = corners[(k + 1) % 4];
      const long double ex = b[0] - a[0], ey = b[1] - a[1];
      const long double length = std::hypot(ex, ey);
      if (length == 0) continue;  // a corner of no height: the trapezoid is a triangle
      const long double side = (ex * (p.y - a[1]) - ey * (p.x - a[0])) / length;
      if (side > kClearlyInsideWall) ++positive;
      else if (side < -kClearlyInsideWall) ++negative;
      else ++near;
    }
    if (near == 0 && positive + negative >= 3 && (positive == 0 || negative == 0)) return true;
  }
  return false;
}

ExactPointDay ExactShadowDay::at(const TAcadPoint& p) {
  ++points_;
  ExactPointDay day;
  const std::vector<long double> instants = changes(p);
  const std::vector<TAcadPoint> one{p};
  std::vector<char> shaded;
  for (size_t i = 0; i + 1 < instants.size(); ++i) {
    const long double a = instants[i], b = instants[i + 1];
    if (b - a <= kSameInstant) continue;
    // Inside the shadow of one wall the point is inside the figure, and so inside its outer
    // outline: the outlines need not be traced. Between the instants at which the point crosses
    // shadow edges inside the figure (the walls of a block of many buildings) this is the rule.
    if (!insideWallShadow(p, (a + b) / 2)) {
      ++calls_;
      tester_.shaded((a + b) / 2, one, shaded);
      if (!shaded[0]) continue;
    }
    day.hours += b - a;
    if (!day.stretches.empty() && day.stretches.back().exit == a) day.stretches.back().exit = b;
    else day.stretches.push_back({a, b});
  }
  return day;
}

}  // namespace umbra
