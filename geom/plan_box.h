// geom/plan_box.h — the plan rectangle that holds points, and the box of a table of segments.
#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "geom/point.h"

namespace umbra {

// An axis-parallel plan rectangle in the precision of the computation that owns it: 64-bit
// where results store 64-bit extents, extended where the outline model compares points.
// Adding a point widens it by the point's coordinates cast to that precision.
template <typename Real>
struct PlanBox {
  Real minX = 0, minY = 0, maxX = 0, maxY = 0;

  // A box that holds nothing: the first point added makes it that point.
  static constexpr PlanBox HoldingNothing() {
    constexpr Real inf = std::numeric_limits<Real>::infinity();
    return {inf, inf, -inf, -inf};
  }
  // Its minimum above its maximum on either axis (also a NaN side).
  bool empty() const { return !(minX <= maxX && minY <= maxY); }

  void add(const TAcadPoint& p) {
    minX = std::min(minX, static_cast<Real>(p.x));
    minY = std::min(minY, static_cast<Real>(p.y));
    maxX = std::max(maxX, static_cast<Real>(p.x));
    maxY = std::max(maxY, static_cast<Real>(p.y));
  }
  void add(const PlanBox& b) {
    minX = std::min(minX, b.minX);
    minY = std::min(minY, b.minY);
    maxX = std::max(maxX, b.maxX);
    maxY = std::max(maxY, b.maxY);
  }
  // The two boxes, each grown by room on every side, overlap or touch.
  bool meets(const PlanBox& b, Real room) const {
    return minX - room <= b.maxX && b.minX - room <= maxX && minY - room <= b.maxY &&
           b.minY - room <= maxY;
  }
  // p lies in the box grown by room on every side, its border included.
  bool holds(const TAcadPoint& p, Real room) const {
    return p.x >= minX - room && p.x <= maxX + room && p.y >= minY - room && p.y <= maxY + room;
  }
};

// The box of a table's segment ends with the mean plan length of its segments, which sizes
// the cells of the grids laid over the table. An empty table: a zero box and a length of 1.
struct SegmentsBox {
  PlanBox<long double> box;
  long double meanLength = 1;
};
SegmentsBox BoxOfSegments(const std::vector<TLineEnt>& segments);

}  // namespace umbra
