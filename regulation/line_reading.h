// regulation/line_reading.h — the largest shadow duration on a boundary line and the ground
// beyond it over a limit, read from exact durations of points (duration/exact_day.h) with the
// duration mesh only proposing where to look.
//
// What the mesh is trusted for. The count of a cell is the number of sampled instants at
// which some wall's shadow quadrilateral touches the cell's closed square grown by half a
// cell (duration/shadow_counts.h), so for every point q in the square
//   exact duration at q  <=  (count + stretches at q + 1) x step,
// the stretches losing at most one sample each, the window's ends one more. That is an upper
// bound and the whole of it: the mesh never says where a duration is at least something.
// Shadow that the counting does not see (ground that outer outlines enclose, a footprint)
// breaks the bound; a point whose exact duration breaks it makes the reading evaluate every
// point of the line rather than trust the mesh.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "duration/exact_day.h"
#include "duration/shadow_counts.h"
#include "geom/point.h"
#include "shadow/boundary.h"

namespace umbra {

// Points of a line are read this far apart at most (drawing units) before the highest peaks
// are refined between their neighbours to kLineRefinement: a peak narrower than this that
// rises between two points lower than their neighbours is the one thing the reading may miss.
inline constexpr long double kLineReadingSpacing = 100.0L;
// The refinement stops when the place is known to within this (drawing units).
inline constexpr long double kLineRefinement = 1.0L;
// Durations within this of the largest (hours: half a second) are the same reading; the worst
// place is the middle of the longest run of such points, not wherever rounding puts the top
// of a flat stretch.
inline constexpr long double kSameReading = 0.5L / 3600.0L;
// Every point of the line within this of the largest duration found (hours: 20 seconds) is
// read, and the peaks among them are refined: a peak between two points may stand higher
// than the points round it by what the duration changes over the spacing.
inline constexpr long double kRefinedBand = 20.0L / 3600.0L;
// A duration reaches a limit when it lies at most this below it (hours): the instants are
// solved to far less, and a duration equal to the limit must fail.
inline constexpr long double kReachesLimit = 1e-7L;

// The counts a sampled reading may fall short of a point's exact duration by, when the most
// stretches of shadow seen at a point are stretches: one per stretch and one for the window's
// ends, two more for points not yet seen with more stretches, and never fewer than 4.
inline long StretchSlack(int stretches) { return std::max(4L, stretches + 3L); }

struct ExactLineReading {
  long double hours = 0;            // the largest duration on the line
  std::optional<TAcadPoint> worst;  // where; empty when no shadow reaches the line
  long evaluated = 0;               // points evaluated exactly
  int stretches = 0;                // the most stretches of shadow seen at one of them
};

// Which points of the plan a reading is restricted to (the part of the ground of one zone).
using PlanTest = std::function<bool(const TAcadPoint&)>;

// The largest exact duration on the line. counts and mesh propose the points worth
// evaluating; stepHours is the counting's step. With within, only the points of the line it
// holds are read, and the places where the line enters or leaves it are read too (within
// kLineRefinement, on its side): the largest of a stretch may lie at its end.
ExactLineReading ReadLineExactly(const BoundaryLine& line, const ShadowCounts& counts,
                                 const DurationMesh& mesh, double stepHours, ExactShadowDay& day,
                                 const PlanTest* within = nullptr);

// The plan point at arc length s along the line from its first vertex, taken round the ring.
TAcadPoint PointOnLine(const BoundaryLine& line, long double s);
long double LineLength(const BoundaryLine& line);

}  // namespace umbra
