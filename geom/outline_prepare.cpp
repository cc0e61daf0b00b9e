// geom/outline_prepare.cpp — merging, measuring, splitting and de-duplicating the segments
// from which outlines are traced.
#include <algorithm>
#include <cmath>

#include "geom/outline.h"
#include "geom/plan_box.h"
#include "geom/segment_grid.h"
#include "geom/tolerance.h"

namespace umbra {
namespace {

// An end point of t on e: the detour from e's start to its end through it below 1e-5 lets
// the point lie at most 0.01 (NearLine) plus rounding from e's line and within e's span, so
// a margin well above that finds every such t.
constexpr long double kMergeSearch = 0.02L;

// Crossings of lengthened segments lie on both; they are found through cells the two share,
// with this much room for the rounding of the crossing parameters.
constexpr long double kCrossingSearch = 1e-6L;

}  // namespace

void OutlineModel::MergeCollinear(bool sameZ) {
  const size_t n = work.size();
  if (n == 0) return;
  progressStart(n);
  const SegmentsBox extent = BoxOfSegments(work);
  const PlanBox<long double>& box = extent.box;
  // Cells a quarter of a segment wide: a walk along a segment visits a few more of them and
  // takes far fewer end points that are not near it.
  SegmentGrid ends(box.minX, box.minY, box.maxX, box.maxY, extent.meanLength / 4, 2 * n);
  for (std::uint32_t i = 0; i < n; ++i) {
    ends.addPoint(i, work[i].st);
    ends.addPoint(i, work[i].ed);
  }
  std::vector<char> keep(n, 1);
  std::vector<std::uint32_t> candidates;
  for (size_t e = 0; e + 1 < n; ++e) {
    progressStep(e, n);
    const TLineEnt& seg = work[e];
    const double m = static_cast<double>(PointDistance(seg.st, seg.ed));
    if (m <= kSamePoint) {
      keep[e] = 0;
      continue;
    }
    ends.nearSegment(seg.st, seg.ed, kMergeSearch, candidates);
    std::erase_if(candidates, [e](std::uint32_t t) { return t <= e; });  // only later ones
    std::sort(candidates.begin(), candidates.end());
    double lineAngle = 0;
    bool lineAngleKnown = false;
    // A point whose detour through it from e's start to its end exceeds m by less than 1e-5
    // lies within sqrt(m * 1e-5) + 1e-5 of e, and so within e's box widened by that much.
    const long double reach = std::sqrt(static_cast<long double>(m) * kSamePoint) + 2 * kSamePoint;
    const long double boxMinX = std::min(seg.st.x, seg.ed.x) - reach;
    const long double boxMaxX = std::max(seg.st.x, seg.ed.x) + reach;
    const long double boxMinY = std::min(seg.st.y, seg.ed.y) - reach;
    const long double boxMaxY = std::max(seg.st.y, seg.ed.y) + reach;
    for (std::uint32_t t : candidates) {
      TLineEnt& later = work[t];
      if (sameZ && later.st.z != seg.st.z) continue;
      // The three conditions have no side effects; the cheap one goes first, behind a box
      // test that only turns away points the detour test would turn away too.
      auto onE = [&](const TAcadPoint& p) {
        if (p.x < boxMinX || p.x > boxMaxX || p.y < boxMinY || p.y > boxMaxY) return false;
        return std::fabs(PointDistance(seg.st, p) + PointDistance(seg.ed, p) - m) < kSamePoint;
      };
      if (!onE(later.st) && !onE(later.ed)) continue;
      if (!lineAngleKnown) {
        lineAngle = static_cast<double>(DirectionAngle(seg.st, seg.ed));
        lineAngleKnown = true;
      }
      if (!NearLineAt(seg.st, lineAngle, later.st, later.ed)) continue;
      const TAcadPoint a = seg.st, b = seg.ed, c = later.st, d = later.ed;
      FarthestPair(a, b, c, d, later.st, later.ed);
      ends.addPoint(t, later.st);  // its ends moved: find it at the new ones too
      ends.addPoint(t, later.ed);
      keep[e] = 0;
      break;
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) work[kept++] = work[i];
  work.resize(kept);
  progressEnd();
}

namespace {

long double SquaredPlanDistance(const TAcadPoint& p, const TAcadPoint& q) {
  const long double dx = p.x - q.x, dy = p.y - q.y;
  return dx * dx + dy * dy;
}

long double Cross2(const TAcadPoint& o, const TAcadPoint& a, const TAcadPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positions (2 * segment + end) of the convex hull's vertices, counter-clockwise.
std::vector<size_t> HullOf(const std::vector<TAcadPoint>& points) {
  std::vector<size_t> order(points.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return points[a].x < points[b].x || (points[a].x == points[b].x && points[a].y < points[b].y);
  });
  if (order.size() < 3) return order;
  std::vector<size_t> hull(2 * order.size());
  size_t k = 0;
  for (size_t i : order) {
    while (k >= 2 && Cross2(points[hull[k - 2]], points[hull[k - 1]], points[i]) <= 0) --k;
    hull[k++] = i;
  }
  for (size_t j = order.size() - 1, lower = k + 1; j-- > 0;) {
    const size_t i = order[j];
    while (k >= lower && Cross2(points[hull[k - 2]], points[hull[k - 1]], points[i]) <= 0) --k;
    hull[k++] = i;
  }
  hull.resize(k - 1);
  return hull;
}

}  // namespace

// The farthest point from any point is a hull vertex. When that vertex is the point's own
// partner (the other end of its segment), the farthest of the rest is a vertex of the hull
// without the partner: a vertex of the full hull or a point of the pocket that removing the
// partner opens, inside the triangle of the partner and its two hull neighbours.
void OutlineModel::MeasureSpan() {
  span_ = 0.0;
  const size_t n = work.size();
  if (n < 2) return;
  std::vector<TAcadPoint> points(2 * n);
  for (size_t i = 0; i < n; ++i) {
    points[2 * i] = work[i].st;
    points[2 * i + 1] = work[i].ed;
  }
  const std::vector<size_t> hull = HullOf(points);
  std::vector<long> hullPosition(points.size(), -1);
  for (size_t h = 0; h < hull.size(); ++h) hullPosition[hull[h]] = static_cast<long>(h);
  std::vector<std::vector<size_t>> pockets(hull.size());
  if (hull.size() >= 3) {
    for (size_t h = 0; h < hull.size(); ++h) {
      if (hullPosition[hull[h] ^ 1] < 0) continue;  // a partner that is no vertex opens no pocket
      const TAcadPoint& prev = points[hull[(h + hull.size() - 1) % hull.size()]];
      const TAcadPoint& vertex = points[hull[h]];
      const TAcadPoint& next = points[hull[(h + 1) % hull.size()]];
      for (size_t i = 0; i < points.size(); ++i) {
        if (Cross2(prev, vertex, points[i]) >= 0 && Cross2(vertex, next, points[i]) >= 0 &&
            Cross2(next, prev, points[i]) >= 0)
          pockets[h].push_back(i);
      }
    }
  }
  // Points on one line leave a hull of two: the farthest other-segment point of any point is
  // then among the three first and three last along the line.
  std::vector<size_t> far(hull);
  if (hull.size() < 3) {
    std::vector<size_t> order(points.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return points[a].x < points[b].x || (points[a].x == points[b].x && points[a].y < points[b].y);
    });
    far.clear();
    for (size_t k = 0; k < order.size(); ++k)
      if (k < 3 || k + 3 >= order.size()) far.push_back(order[k]);
  }
  long double best = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t v : far)
      if (v / 2 != i / 2) best = std::max(best, SquaredPlanDistance(points[i], points[v]));
    const long position = hullPosition[i ^ 1];
    if (position >= 0 && hull.size() >= 3)
      for (size_t q : pockets[static_cast<size_t>(position)])
        if (q / 2 != i / 2) best = std::max(best, SquaredPlanDistance(points[i], points[q]));
  }
  span_ = static_cast<double>(std::sqrt(best));
}

void OutlineModel::SplitAtIntersections() {
  ClearPool();
  const size_t n = work.size();
  progressStart(n);
  // Each segment lengthened by 1e-5 at both ends, for the crossing tests only.
  std::vector<TLineEnt> longer(work);
  for (TLineEnt& s : longer) {
    const double direction = static_cast<double>(DirectionAngle(s.st, s.ed));
    const TAcadPoint st = PolarPoint(s.st, -static_cast<double>(kSamePoint), direction);
    const TAcadPoint ed = PolarPoint(s.ed, static_cast<double>(kSamePoint), direction);
    s.st = st;
    s.ed = ed;
  }
  const SegmentsBox extent = BoxOfSegments(longer);
  const PlanBox<long double>& box = extent.box;
  SegmentGrid grid(box.minX, box.minY, box.maxX, box.maxY, extent.meanLength, n);
  for (std::uint32_t i = 0; i < n; ++i)
    grid.addSegment(i, longer[i].st, longer[i].ed, kCrossingSearch);

  std::vector<TLineEnt> pool;
  pool.reserve(2 * n);
  std::vector<std::uint32_t> others;
  std::vector<TAcadPoint> points;
  std::vector<long double> distances;
  for (std::uint32_t i = 0; i < n; ++i) {
    progressStep(i, n);
    const TLineEnt& s = work[i];
    points.assign(1, s.st);
    grid.nearSegment(longer[i].st, longer[i].ed, kCrossingSearch, others);
    std::sort(others.begin(), others.end());
    for (std::uint32_t j : others) {
      if (j == i) continue;
      TAcadPoint crossing;
      if (SegmentIntersection(longer[i].st, longer[i].ed, longer[j].st, longer[j].ed, true,
                              crossing))
        points.push_back(crossing);
    }
    points.push_back(s.ed);
    // Selection sort by distance from the start, swapping on strictly smaller only: the
    // order of equal distances is part of the result.
    distances.resize(points.size());
    for (size_t k = 0; k < points.size(); ++k) distances[k] = PointDistance(s.st, points[k]);
    for (size_t a = 0; a + 1 < points.size(); ++a) {
      size_t least = a;
      for (size_t b = a + 1; b < points.size(); ++b)
        if (distances[b] < distances[least]) least = b;
      if (least != a) {
        std::swap(points[a], points[least]);
        std::swap(distances[a], distances[least]);
      }
    }
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      if (SamePoint(points[k], points[k + 1], kSamePoint)) continue;
      TLineEnt piece = s;
      piece.st = points[k];
      piece.ed = points[k + 1];
      pool.push_back(piece);
    }
  }
  splitPool_ = std::move(pool);  // indexed once duplicates are gone
  progressEnd();
}

void OutlineModel::RemoveDuplicates() {
  std::vector<TLineEnt> segments = splitPool_ ? std::move(*splitPool_) : Pool();
  splitPool_.reset();
  const size_t n = segments.size();
  progressStart(n);
  const SegmentsBox extent = BoxOfSegments(segments);
  const PlanBox<long double>& box = extent.box;
  SegmentGrid starts(box.minX, box.minY, box.maxX, box.maxY, extent.meanLength, n);
  for (std::uint32_t i = 0; i < n; ++i) starts.addPoint(i, segments[i].st);
  std::vector<char> keep(n, 1);
  std::vector<std::uint32_t> near;
  auto sameEnds = [](const TLineEnt& a, const TLineEnt& b) {
    return (SamePoint(a.st, b.st, kSamePoint) && SamePoint(a.ed, b.ed, kSamePoint)) ||
           (SamePoint(a.st, b.ed, kSamePoint) && SamePoint(a.ed, b.st, kSamePoint));
  };
  for (size_t c = 0; c + 1 < n; ++c) {
    progressStep(c, n);
    // A later repeat starts at c's start or at its end.
    for (const TAcadPoint* end : {&segments[c].st, &segments[c].ed}) {
      starts.nearPoint(*end, kSamePoint, near);
      for (std::uint32_t l : near) {
        if (l > c && sameEnds(segments[c], segments[l])) {
          keep[c] = 0;
          break;
        }
      }
      if (!keep[c]) break;
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) segments[kept++] = segments[i];
  segments.resize(kept);
  SetPool(std::move(segments));
  work.clear();
  progressEnd();
}

}  // namespace umbra
