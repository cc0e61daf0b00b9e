// refs/duration_reference.h — the shadow-duration counts the plain way: per instant, every
// cell of each shadow's box tested on its own against the shadow, marked in a picture, and
// the picture added up. Written apart from the span counter so that the two can be compared;
// the benchmark times it as the straightforward implementation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "duration/shadow_counts.h"
#include "shadow/sun.h"
#include "shadow/time_text.h"

namespace umbra::refs {

// Whether the closed unit square of cell (col, row) meets the closed convex hull of the four
// cell points: no separating axis among the two of the square and the normals of the six
// segments between the points (the hull's edges are among them). Doubled coordinates keep
// the half-cell borders whole.
inline bool SquareMeetsHull(const CellPoint (&q)[4], std::int64_t col, std::int64_t row) {
  const std::int64_t sx[4] = {2 * col - 1, 2 * col + 1, 2 * col + 1, 2 * col - 1};
  const std::int64_t sy[4] = {2 * row - 1, 2 * row - 1, 2 * row + 1, 2 * row + 1};
  auto separated = [&](std::int64_t ax, std::int64_t ay) {
    std::int64_t sMin = ax * sx[0] + ay * sy[0], sMax = sMin;
    for (int i = 1; i < 4; ++i) {
      sMin = std::min(sMin, ax * sx[i] + ay * sy[i]);
      sMax = std::max(sMax, ax * sx[i] + ay * sy[i]);
    }
    std::int64_t pMin = 2 * (ax * q[0].col + ay * q[0].row), pMax = pMin;
    for (int i = 1; i < 4; ++i) {
      pMin = std::min(pMin, 2 * (ax * q[i].col + ay * q[i].row));
      pMax = std::max(pMax, 2 * (ax * q[i].col + ay * q[i].row));
    }
    return sMax < pMin || pMax < sMin;
  };
  if (separated(1, 0) || separated(0, 1)) return false;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      const std::int64_t ax = -(q[j].row - q[i].row), ay = q[j].col - q[i].col;
      if ((ax != 0 || ay != 0) && separated(ax, ay)) return false;
    }
  return true;
}

// Marks in picture every cell of the N x N mesh whose square meets the hull of q, testing
// each cell of the quadrilateral's box on its own.
inline void MarkQuadrilateral(const CellPoint (&q)[4], int N, std::vector<std::uint8_t>& picture) {
  std::int64_t c0 = q[0].col, c1 = q[0].col, r0 = q[0].row, r1 = q[0].row;
  for (const CellPoint& p : q) {
    c0 = std::min(c0, p.col);
    c1 = std::max(c1, p.col);
    r0 = std::min(r0, p.row);
    r1 = std::max(r1, p.row);
  }
  c0 = std::max<std::int64_t>(c0, 0);
  r0 = std::max<std::int64_t>(r0, 0);
  c1 = std::min<std::int64_t>(c1, N - 1);
  r1 = std::min<std::int64_t>(r1, N - 1);
  for (std::int64_t r = r0; r <= r1; ++r)
    for (std::int64_t c = c0; c <= c1; ++c)
      if (SquareMeetsHull(q, c, r)) picture[static_cast<size_t>(r * N + c)] = 1;
}

// Counts of an N x N mesh, row by row, for the instants 1 .. K - 1 of the window.
inline std::vector<std::uint32_t> ReferenceCounts(const std::vector<TLineEnt>& buildings,
                                                  const DurationMesh& mesh, double stepMinutes,
                                                  double start, double end, double planeHeight,
                                                  const SunSetup& sun, long firstInstant = 1,
                                                  long lastInstant = -1) {
  const int N = mesh.N;
  std::vector<std::uint32_t> counts(static_cast<size_t>(N) * N, 0);
  std::vector<std::uint8_t> picture(static_cast<size_t>(N) * N);
  const double steps = (end - start) * 60.0 / stepMinutes;
  const long K = steps >= 1.0 ? static_cast<long>(steps) : 0;
  const long last = lastInstant < 0 ? K - 1 : std::min(lastInstant, K - 1);
  auto cell = [&](long double x, long double y) {
    return CellPoint{RoundHalfAway((x - mesh.X0) / mesh.c), N - RoundHalfAway((y - mesh.Y0) / mesh.c)};
  };
  for (long k = firstInstant; k <= last; ++k) {
    const double t = start + static_cast<double>(k) * stepMinutes / 60.0;
    std::fill(picture.begin(), picture.end(), 0);
    const SunPositionResult position = SunPosition(sun, t);
    const double direction = static_cast<double>(ShadowDirection(sun, position.azimuth));
    if (position.sunDown) continue;  // the instant is sampled and shades nothing
    for (const TLineEnt& whole : buildings) {
      // Only what stands above the plane casts: an end at or under it is moved up the edge
      // to where the edge crosses the plane, and an edge wholly at or under it is skipped.
      const bool stUp = whole.st.z > planeHeight, edUp = whole.ed.z > planeHeight;
      if (!stUp && !edUp) continue;
      TLineEnt e = whole;
      auto raise = [&](TAcadPoint& low, const TAcadPoint& high) {
        const long double f = (planeHeight - low.z) / (high.z - low.z);
        low = {low.x + (high.x - low.x) * f, low.y + (high.y - low.y) * f, planeHeight};
      };
      if (!stUp) raise(e.st, whole.ed);
      if (!edUp) raise(e.ed, whole.st);
      if (e.st.x == e.ed.x && e.st.y == e.ed.y) continue;  // vertical: a side of a roof's shadow
      const TAcadPoint s2 = ShadowPoint(e.st, planeHeight, position.factor, direction);
      const TAcadPoint e2 = ShadowPoint(e.ed, planeHeight, position.factor, direction);
      const CellPoint q[4] = {cell(e.st.x, e.st.y), cell(e.ed.x, e.ed.y), cell(e2.x, e2.y),
                              cell(s2.x, s2.y)};
      MarkQuadrilateral(q, N, picture);
    }
    for (size_t i = 0; i < picture.size(); ++i) counts[i] += picture[i];
  }
  return counts;
}

}  // namespace umbra::refs
