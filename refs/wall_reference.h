// refs/wall_reference.h — the wall's shadow-duration counts the plain way: per instant, each
// edge's trapezoid on the wall plane found with vectors (the ray from each end along the
// shadow direction meets the wall line at a signed distance s; the hit stands s / factor
// below the end's top), and every cell of its box tested on its own against it. Only what
// stands on the sun's side of the wall line casts: an edge is cut where it crosses the line,
// an end within the collinearity tolerance of it is moved onto it, an edge along it casts
// nothing. Written apart from the span counter so that the two can be compared.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "geom/tolerance.h"
#include "refs/duration_reference.h"
#include "shadow/wall_shadow.h"

namespace umbra::refs {

// Counts of an N x N mesh on the wall plane (a for x, h for y), row by row, for the instants
// 1 .. K - 1 of the window.
inline std::vector<std::uint32_t> ReferenceWallCounts(const std::vector<TLineEnt>& buildings,
                                                      const WallLine& wall, const DurationMesh& mesh,
                                                      double stepMinutes, double start, double end,
                                                      const SunSetup& sun) {
  const int N = mesh.N;
  std::vector<std::uint32_t> counts(static_cast<size_t>(N) * N, 0);
  std::vector<std::uint8_t> picture(static_cast<size_t>(N) * N);
  const double steps = (end - start) * 60.0 / stepMinutes;
  const long K = steps >= 1.0 ? static_cast<long>(steps) : 0;
  auto cell = [&](long double a, long double h) {
    return CellPoint{RoundHalfAway((a - mesh.X0) / mesh.c), N - RoundHalfAway((h - mesh.Y0) / mesh.c)};
  };
  const long double wx = wall.w2.x - wall.w1.x, wy = wall.w2.y - wall.w1.y;
  const long double wlen = std::hypot(wx, wy);
  const long double ux = wx / wlen, uy = wy / wlen;  // along the wall
  for (long k = 1; k <= K - 1; ++k) {
    const double t = start + static_cast<double>(k) * stepMinutes / 60.0;
    std::fill(picture.begin(), picture.end(), 0);
    const SunPositionResult position = SunPosition(sun, t);
    if (position.sunDown) continue;  // the instant is sampled and shades nothing
    const long double direction = ShadowDirection(sun, position.azimuth);
    const long double dx = std::cos(direction), dy = std::sin(direction);
    const long double factor = position.factor;
    // Where the ray p + s (dx, dy) meets the wall line: s, and the distance along the wall.
    const long double den = dx * uy - dy * ux;
    if (std::fabs(den) < 1e-9L) continue;  // shadows along the wall never reach it
    struct Hit {
      long double s, a;
    };
    // s: how far the ray from p runs to the wall line (negative behind it); s |den| is p's
    // plan distance from the line, signed positive on the sun's side.
    auto along = [&](const TAcadPoint& p) {
      return ((p.y - wall.w1.y) * ux - (p.x - wall.w1.x) * uy) / den;
    };
    auto hit = [&](const TAcadPoint& p, bool onLine) {
      const long double px = p.x - wall.w1.x, py = p.y - wall.w1.y;
      if (onLine) return Hit{0, px * ux + py * uy};
      const long double s = along(p);
      return Hit{s, (px + s * dx) * ux + (py + s * dy) * uy};
    };
    for (const TLineEnt& whole : buildings) {
      TLineEnt e = whole;
      const long double depth[2] = {along(e.st) * std::fabs(den), along(e.ed) * std::fabs(den)};
      if (depth[0] <= kCollinear && depth[1] <= kCollinear) continue;
      bool onLine[2] = {false, false};
      TAcadPoint* ends[2] = {&e.st, &e.ed};
      for (int i = 0; i < 2; ++i) {
        if (depth[i] > kCollinear) continue;
        onLine[i] = true;
        if (depth[i] < -kCollinear) {  // behind: cut where the edge crosses the line
          const long double f = depth[0] / (depth[0] - depth[1]);
          *ends[i] = whole.st + (whole.ed - whole.st) * f;
        }
      }
      if (!(e.st.z > 0 || e.ed.z > 0)) continue;
      // An end on the ground has no shadow to follow to the wall: its edge casts nothing
      // there, as on the ground an edge with an end at the plane casts nothing.
      if (e.st.z * factor == 0 || e.ed.z * factor == 0) continue;
      const Hit hs = hit(e.st, onLine[0]), he = hit(e.ed, onLine[1]);
      // Some end's ground shadow, of length z x factor, reaches the wall.
      const bool reaches = (hs.s >= 0 && hs.s <= e.st.z * factor) || (he.s >= 0 && he.s <= e.ed.z * factor);
      if (!reaches) continue;
      const long double tops = e.st.z - std::fabs(hs.s) / factor;
      const long double tope = e.ed.z - std::fabs(he.s) / factor;
      const CellPoint q[4] = {cell(hs.a, tops), cell(he.a, tope), cell(he.a, tope - e.ed.z),
                              cell(hs.a, tops - e.st.z)};
      MarkQuadrilateral(q, N, picture);
    }
    for (size_t i = 0; i < picture.size(); ++i) counts[i] += picture[i];
  }
  return counts;
}

}  // namespace umbra::refs
