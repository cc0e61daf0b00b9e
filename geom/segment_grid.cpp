// geom/segment_grid.cpp — conservative cell walks over a uniform grid.
#include "geom/segment_grid.h"

#include <algorithm>
#include <cmath>

namespace umbra {
namespace {

// Extra room for rounding in the walks: relative to the coordinates' size.
long double Slack(long double a, long double b) {
  return 1e-9L * (1.0L + std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace

SegmentGrid::SegmentGrid(long double minX, long double minY, long double maxX, long double maxY,
                         long double typicalLength, size_t items) {
  const long double extent = std::max({maxX - minX, maxY - minY, 1e-6L});
  // About one item per cell where items spread evenly, never fewer than 1/4096 of the extent.
  const long double even = extent / std::sqrt(static_cast<long double>(std::max<size_t>(items, 1)));
  cell_ = std::max({typicalLength, even, extent / 4096.0L, 1e-6L});
  inverseCell_ = 1.0L / cell_;
  originX_ = minX;
  originY_ = minY;
  maxCell_ = static_cast<std::int64_t>(extent / cell_) + 2;
  stride_ = maxCell_ + 3;
  buckets_.reserve(items * 2);
}

// Cell numbers only need to grow with the coordinate; rounding to 64 bits before the floor
// keeps the extended unit's slow rounding-mode switches out of this hot path.
std::int64_t SegmentGrid::cellX(long double x) const {
  const double c = std::floor(static_cast<double>((x - originX_) * inverseCell_));
  return static_cast<std::int64_t>(std::clamp(c, -1.0, static_cast<double>(maxCell_))) + 1;
}

std::int64_t SegmentGrid::cellY(long double y) const {
  const double c = std::floor(static_cast<double>((y - originY_) * inverseCell_));
  return static_cast<std::int64_t>(std::clamp(c, -1.0, static_cast<double>(maxCell_))) + 1;
}

// Visits every cell that holds a point within margin of segment a-b: column by column along
// the longer axis, each column widened by the margin on both sides.
template <typename Visit>
void SegmentGrid::forCellsNearSegment(const TAcadPoint& a, const TAcadPoint& b, long double margin,
                                      Visit visit) const {
  const bool alongX = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
  // u: the walked axis, v: the other one.
  const long double u0 = alongX ? a.x : a.y, v0 = alongX ? a.y : a.x;
  const long double u1 = alongX ? b.x : b.y, v1 = alongX ? b.y : b.x;
  const long double uLo = std::min(u0, u1), uHi = std::max(u0, u1);
  const long double m = margin + Slack(uLo, uHi) + Slack(v0, v1);
  auto cellU = [&](long double u) { return alongX ? cellX(u) : cellY(u); };
  auto cellV = [&](long double v) { return alongX ? cellY(v) : cellX(v); };
  auto vAt = [&](long double u) {  // the segment's v at u, clamped to its own span
    if (uHi == uLo) return v0;
    const long double t = std::clamp((u - u0) / (u1 - u0), 0.0L, 1.0L);
    return v0 + t * (v1 - v0);
  };
  const long double originU = alongX ? originX_ : originY_;
  const std::int64_t first = cellU(uLo - m), last = cellU(uHi + m);
  for (std::int64_t cu = first; cu <= last; ++cu) {
    // A point of this column lies within m of segment points whose u is within m of the
    // column; the segment's v over that stretch, widened by m, bounds the point's v.
    const long double colLo = originU + static_cast<long double>(cu - 1) * cell_;
    const long double colHi = colLo + cell_;
    // The border columns also hold everything beyond the grid's extent.
    const long double lo = cu == 0 ? uLo - m : std::max(colLo - m, uLo - m);
    const long double hi = cu == maxCell_ + 1 ? uHi + m : std::min(colHi + m, uHi + m);
    const long double va = vAt(lo), vb = vAt(hi);
    const std::int64_t vFirst = cellV(std::min(va, vb) - m), vLast = cellV(std::max(va, vb) + m);
    for (std::int64_t cv = vFirst; cv <= vLast; ++cv)
      visit(alongX ? key(cu, cv) : key(cv, cu));
  }
}

void SegmentGrid::addPoint(std::uint32_t id, const TAcadPoint& p) {
  buckets_[key(cellX(p.x), cellY(p.y))].push_back(id);
  if (id >= seen_.size()) seen_.resize(id + 1, 0);
}

void SegmentGrid::addSegment(std::uint32_t id, const TAcadPoint& a, const TAcadPoint& b,
                             long double margin) {
  forCellsNearSegment(a, b, margin, [&](Key k) {
    std::vector<std::uint32_t>& bucket = buckets_[k];
    if (bucket.empty() || bucket.back() != id) bucket.push_back(id);
  });
  if (id >= seen_.size()) seen_.resize(id + 1, 0);
}

void SegmentGrid::collect(Key k, std::vector<std::uint32_t>& out) {
  const auto it = buckets_.find(k);
  if (it == buckets_.end()) return;
  for (std::uint32_t id : it->second) {
    if (seen_[id] == stamp_) continue;
    seen_[id] = stamp_;
    out.push_back(id);
  }
}

void SegmentGrid::newQuery(std::vector<std::uint32_t>& out) {
  out.clear();
  if (++stamp_ == 0) {  // the stamps wrapped: start them afresh
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
}

void SegmentGrid::nearPoint(const TAcadPoint& p, long double margin,
                            std::vector<std::uint32_t>& out) {
  const long double m = margin + Slack(p.x, p.y);
  inBox(p.x - m, p.y - m, p.x + m, p.y + m, out);
}

void SegmentGrid::inBox(long double minX, long double minY, long double maxX, long double maxY,
                        std::vector<std::uint32_t>& out) {
  newQuery(out);
  const std::int64_t x0 = cellX(minX), x1 = cellX(maxX), y0 = cellY(minY), y1 = cellY(maxY);
  const long double cells = static_cast<long double>(x1 - x0 + 1) * static_cast<long double>(y1 - y0 + 1);
  if (cells > static_cast<long double>(buckets_.size())) {  // fewer buckets than cells: visit those
    for (const auto& [k, bucket] : buckets_) {
      const std::int64_t cx = k / stride_, cy = k % stride_;
      if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) collect(k, out);
    }
    return;
  }
  for (std::int64_t cx = x0; cx <= x1; ++cx)
    for (std::int64_t cy = y0; cy <= y1; ++cy) collect(key(cx, cy), out);
}

void SegmentGrid::nearSegment(const TAcadPoint& a, const TAcadPoint& b, long double margin,
                              std::vector<std::uint32_t>& out) {
  newQuery(out);
  forCellsNearSegment(a, b, margin, [&](Key k) { collect(k, out); });
}

}  // namespace umbra
