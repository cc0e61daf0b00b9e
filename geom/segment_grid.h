// geom/segment_grid.h — a uniform grid of buckets that finds segments near a point or a segment.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geom/point.h"

namespace umbra {

// Buckets of ids on a uniform plan grid. An id is entered at a point's cell or at every cell
// within a margin of a segment; a query visits the same cells and hands back each id once.
// Every walk is conservative: it may visit a cell too many, never one too few, so the exact
// tests that callers run on the candidates decide alone.
class SegmentGrid {
 public:
  // Cells sized for items of about typicalLength spread over the given extent.
  SegmentGrid(long double minX, long double minY, long double maxX, long double maxY,
              long double typicalLength, size_t items);

  void addPoint(std::uint32_t id, const TAcadPoint& p);
  void addSegment(std::uint32_t id, const TAcadPoint& a, const TAcadPoint& b, long double margin);

  // Ids entered in the cells within margin of p, or of the segment a-b; each once, unordered.
  void nearPoint(const TAcadPoint& p, long double margin, std::vector<std::uint32_t>& out);
  void nearSegment(const TAcadPoint& a, const TAcadPoint& b, long double margin,
                   std::vector<std::uint32_t>& out);
  // Ids entered in the cells that meet the box.
  void inBox(long double minX, long double minY, long double maxX, long double maxY,
             std::vector<std::uint32_t>& out);

 private:
  using Key = std::int64_t;
  Key key(std::int64_t cx, std::int64_t cy) const { return cx * stride_ + cy; }
  std::int64_t cellX(long double x) const;
  std::int64_t cellY(long double y) const;
  template <typename Visit>
  void forCellsNearSegment(const TAcadPoint& a, const TAcadPoint& b, long double margin,
                           Visit visit) const;
  void collect(Key k, std::vector<std::uint32_t>& out);
  void newQuery(std::vector<std::uint32_t>& out);

  long double originX_, originY_, cell_, inverseCell_;
  std::int64_t maxCell_, stride_;
  std::unordered_map<Key, std::vector<std::uint32_t>> buckets_;
  std::vector<std::uint32_t> seen_;  // per id: the query stamp that last took it
  std::uint32_t stamp_ = 0;
};

}  // namespace umbra
