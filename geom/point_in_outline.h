// geom/point_in_outline.h — the inside test against one outline, for many points at a time.
#pragma once

#include <memory>
#include <vector>

#include "geom/plan_box.h"
#include "geom/point.h"
#include "geom/segment_grid.h"

namespace umbra {

// A ray direction is refused when an outline end point lies within this angle of it.
inline constexpr long double kRayClearanceBound = 1e-5L;

// How far the inside test's ray runs from the point, kept in thousands of drawing units as
// the outline loop has always measured it: the ray's end lies units() away.
struct RayLength {
  double thousands = 0.0;
  // A ray of at least this many drawing units.
  static RayLength Reaching(long double units) { return {static_cast<double>(units / 1000)}; }
  double units() const { return thousands * 1000.0; }
};

// True when p lies inside the closed outline or on it.
bool PointInOutline(const TAcadPoint& p, const std::vector<TLineEnt>& outline, RayLength ray);

// Answers PointInOutline(p, outline, ray) for many p: the same ray, the same candidate
// order and the same counting, with the outline's segments and end points found through
// grids instead of scanned one by one.
class OutlineInsideTest {
 public:
  OutlineInsideTest(const std::vector<TLineEnt>& outline, RayLength ray);
  bool contains(const TAcadPoint& p);

  // The outline's box; callers may skip points far outside it (see RemoveEnclosed).
  PlanBox<long double> box;

 private:
  bool directionBlocked(const TAcadPoint& p, double alpha);
  // The distance from p to the box's corner farthest from it: no outline point lies farther.
  long double farthestCorner(const TAcadPoint& p) const;

  const std::vector<TLineEnt>& outline_;
  RayLength ray_;
  std::unique_ptr<SegmentGrid> segments_;  // ids: outline positions
  std::unique_ptr<SegmentGrid> ends_;      // ids: 2 * position (+1 for ed)
  std::vector<std::uint32_t> found_;
};

}  // namespace umbra
