// geom/point_in_outline.h — the inside test against one outline, for many points at a time.
#pragma once

#include <memory>
#include <vector>

#include "geom/point.h"
#include "geom/segment_grid.h"

namespace umbra {

// A ray direction is refused when an outline end point lies within this angle of it.
inline constexpr long double kRayClearanceBound = 1e-5L;

// Answers PointInOutline(p, outline, length) for many p: the same ray, the same candidate
// order and the same counting, with the outline's segments and end points found through
// grids instead of scanned one by one.
class OutlineInsideTest {
 public:
  OutlineInsideTest(const std::vector<TLineEnt>& outline, double length);
  bool contains(const TAcadPoint& p);

  // The outline's box; callers may skip points far outside it (see RemoveEnclosed).
  long double minX, minY, maxX, maxY;

 private:
  bool directionBlocked(const TAcadPoint& p, double alpha);

  const std::vector<TLineEnt>& outline_;
  double length_;
  std::unique_ptr<SegmentGrid> segments_;  // ids: outline positions
  std::unique_ptr<SegmentGrid> ends_;      // ids: 2 * position (+1 for ed)
  std::vector<std::uint32_t> found_;
};

}  // namespace umbra
