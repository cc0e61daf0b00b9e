// geom/outline.cpp — the pool, the walk around the outer outline, and what follows a walk.
#include "geom/outline.h"

#include <algorithm>
#include <cmath>

#include "geom/plan_box.h"
#include "geom/point_in_outline.h"
#include "geom/segment_grid.h"
#include "geom/tolerance.h"

namespace umbra {

double TurnAngle(const TAcadPoint& previous, const TAcadPoint& vertex, const TAcadPoint& candidate,
                 bool reverse) {
  const long double toCandidate = DirectionAngle(vertex, candidate);
  const long double toPrevious = DirectionAngle(vertex, previous);
  double angle = static_cast<double>(reverse ? toPrevious - toCandidate : toCandidate - toPrevious);
  if (angle < 0) angle = static_cast<double>(angle + kTwoPi);
  if (angle >= kTwoPi) angle = static_cast<double>(angle - kTwoPi);
  return angle;
}

// What the pool's operations look up between two fillings of the pool: its end points on a
// grid (ids: pool positions, which never change while the pool only shrinks), its end
// points by x and by y for the lower-left corner, and the ends of segments removed since
// the last dangling pass.
struct OutlineModel::PoolIndex {
  struct End {
    long double value;
    std::uint32_t segment;
  };
  std::unique_ptr<SegmentGrid> ends;
  std::vector<End> byX, byY;  // ascending
  size_t headX = 0, headY = 0, headSegment = 0;
  std::vector<TAcadPoint> removedEnds;
  bool danglingSwept = false;  // a full dangling pass has run since the pool was filled
  // Per end (2 x segment + 0 for st, 1 for ed): the vertex it is, ends within 1e-5 of each
  // other being one vertex (as are ends chained by such steps: split pieces meet at shared
  // points, not in such chains). Made by the first RemoveLoose after the pool was filled.
  std::vector<std::uint32_t> vertexOfEnd;
  std::uint32_t vertices = 0;
  std::vector<std::uint32_t> found;
};

OutlineModel::OutlineModel() = default;
OutlineModel::~OutlineModel() = default;

void OutlineModel::ClearPool() { SetPool({}); }

size_t OutlineModel::PoolSize() const { return splitPool_ ? splitPool_->size() : alive_; }

void OutlineModel::ensureIndexed() {
  if (splitPool_) SetPool(std::move(*splitPool_));
}

void OutlineModel::Prepare(std::vector<TLineEnt> segments) {
  work = std::move(segments);
  MergeCollinear(false);
  MeasureSpan();
  ClearPool();
  SplitAtIntersections();
  RemoveDuplicates();
}

bool OutlineModel::TraceNext(double previousDrop) {
  RemoveLoose();
  return TraceFromCorner(previousDrop);
}

bool OutlineModel::TraceFromCorner(double previousDrop) {
  LowerLeftCorner();
  previous_ = OffsetPoint(corner_, 0, -previousDrop, 0);
  StartVertex();
  return traceOutline();
}

bool OutlineModel::TraceFrom(const TAcadPoint& previous, const TAcadPoint& start) {
  previous_ = previous;
  start_ = start;
  return traceOutline();
}

bool OutlineModel::RemoveTraced() {
  RemoveEnclosed();
  RemoveDangling();
  while (alive_ > 3) {
    const size_t before = alive_;
    RemoveDangling();
    if (alive_ == before) break;
  }
  return alive_ >= 3;
}

void OutlineModel::SetPool(std::vector<TLineEnt> segments) {
  splitPool_.reset();
  pool_ = std::move(segments);
  dead_.assign(pool_.size(), 0);
  alive_ = pool_.size();
  indexPool();
}

std::vector<TLineEnt> OutlineModel::Pool() const {
  if (splitPool_) return *splitPool_;
  std::vector<TLineEnt> segments;
  segments.reserve(alive_);
  for (size_t i = 0; i < pool_.size(); ++i)
    if (!dead_[i]) segments.push_back(pool_[i]);
  return segments;
}

void OutlineModel::indexPool() {
  index_ = std::make_unique<PoolIndex>();
  PoolIndex& ix = *index_;
  for (size_t i = 0; i < pool_.size(); ++i) {
    for (const TAcadPoint* p : {&pool_[i].st, &pool_[i].ed}) {
      ix.byX.push_back({p->x, static_cast<std::uint32_t>(i)});
      ix.byY.push_back({p->y, static_cast<std::uint32_t>(i)});
    }
  }
  const SegmentsBox extent = BoxOfSegments(pool_);
  const PlanBox<long double>& box = extent.box;
  ix.ends = std::make_unique<SegmentGrid>(box.minX, box.minY, box.maxX, box.maxY,
                                          extent.meanLength, 2 * pool_.size());
  for (std::uint32_t i = 0; i < pool_.size(); ++i) {
    ix.ends->addPoint(i, pool_[i].st);
    ix.ends->addPoint(i, pool_[i].ed);
  }
  auto ascending = [](const PoolIndex::End& a, const PoolIndex::End& b) { return a.value < b.value; };
  std::sort(ix.byX.begin(), ix.byX.end(), ascending);
  std::sort(ix.byY.begin(), ix.byY.end(), ascending);
}

void OutlineModel::kill(size_t i) {
  if (dead_[i]) return;
  dead_[i] = 1;
  --alive_;
  index_->removedEnds.push_back(pool_[i].st);
  index_->removedEnds.push_back(pool_[i].ed);
}

TAcadPoint OutlineModel::LowerLeftCorner() {
  ensureIndexed();
  PoolIndex& ix = *index_;
  while (ix.headX < ix.byX.size() && dead_[ix.byX[ix.headX].segment]) ++ix.headX;
  while (ix.headY < ix.byY.size() && dead_[ix.byY[ix.headY].segment]) ++ix.headY;
  while (ix.headSegment < pool_.size() && dead_[ix.headSegment]) ++ix.headSegment;
  if (alive_ == 0) {
    corner_ = TAcadPoint{};
  } else {
    corner_ = {ix.byX[ix.headX].value, ix.byY[ix.headY].value, pool_[ix.headSegment].st.z};
  }
  return corner_;
}

TAcadPoint OutlineModel::StartVertex() {
  ensureIndexed();
  // Pool end points whose x lies within 1e-5 of the corner's, taken in pool order (st
  // before ed); the nearest to the corner wins, the first of equals.
  PoolIndex& ix = *index_;
  std::vector<std::uint32_t>& segments = ix.found;
  segments.clear();
  const TAcadPoint& corner = corner_;
  for (size_t k = ix.headX; k < ix.byX.size() && ix.byX[k].value - corner.x < kSamePoint; ++k)
    if (!dead_[ix.byX[k].segment]) segments.push_back(ix.byX[k].segment);
  std::sort(segments.begin(), segments.end());
  segments.erase(std::unique(segments.begin(), segments.end()), segments.end());
  bool found = false;
  long double best = 0;
  TAcadPoint vertex = corner;
  for (std::uint32_t i : segments) {
    for (const TAcadPoint* p : {&pool_[i].st, &pool_[i].ed}) {
      if (!(std::fabs(p->x - corner.x) < kSamePoint)) continue;
      const long double distance = PointDistance(*p, corner);
      if (!found || distance < best) {
        found = true;
        best = distance;
        vertex = *p;
      }
    }
  }
  start_ = vertex;
  return vertex;
}

bool OutlineModel::traceOutline() {
  ensureIndexed();
  work.clear();
  PoolIndex& ix = *index_;
  const size_t steps = alive_ + 1;
  const int progressMaximum = 30 * static_cast<int>(std::min<size_t>(alive_, 100));
  int progress = 0;
  if (progress_) {
    progress_->setMaximum(progressMaximum);
    progress_->setPosition(0);
  }
  const TAcadPoint start = start_;
  TAcadPoint current = start, from = previous_;
  bool closed = false;
  for (size_t step = 0; step < steps && !closed; ++step) {
    ix.ends->nearPoint(current, kSamePoint, ix.found);
    std::sort(ix.found.begin(), ix.found.end());
    long chosen = -1;
    double least = static_cast<double>(kTwoPi);
    TAcadPoint next;
    for (std::uint32_t i : ix.found) {
      if (dead_[i]) continue;
      const TLineEnt& s = pool_[i];
      const TAcadPoint* other;
      if (SamePoint(s.st, current, kSamePoint)) other = &s.ed;
      else if (SamePoint(s.ed, current, kSamePoint)) other = &s.st;
      else continue;
      if (SamePoint(*other, from, kSamePoint)) continue;  // not straight back
      const double angle = TurnAngle(from, current, *other, false);
      if (angle < least) {  // strictly smaller: the first of equal turns stays
        least = angle;
        chosen = i;
        next = *other;
      }
    }
    if (chosen < 0) {  // a dead end: turn round and take back the last piece
      std::swap(from, current);
      if (!work.empty()) work.pop_back();
    } else {
      TLineEnt piece = pool_[static_cast<size_t>(chosen)];
      piece.st = current;
      piece.ed = next;
      work.push_back(piece);
      from = current;
      current = next;
    }
    closed = SamePoint(current, start, kSamePoint);
    if (progress_) {
      progress = progress + 1 >= progressMaximum ? 0 : progress + 1;
      progress_->setPosition(progress);
      progress_->pump();
    }
  }
  if (progress_) progress_->setPosition(0);
  if (!closed) return false;
  if (work.size() > 1 && SamePoint(work.front().st, work.back().ed, kSamePoint) &&
      SamePoint(work.front().ed, work.back().st, kSamePoint)) {
    work.pop_back();  // a spur at the start vertex
    work.erase(work.begin());
  }
  return work.size() > 2;
}

// Which pool points can test inside at all. The ray of the inside test leaves p along +x
// unless an outline end point lies within 1e-5 rad of that direction (which puts p level
// with the outline's box, give or take its distance times 1e-5). So a point not level with
// the box, or level with it but to its right, sends an unblocked ray past the outline and is
// outside; the end-point and on-edge tests need p within 1e-5 of the outline. The points
// left are those of a band level with the box reaching out to its left.
constexpr long double kBoxRoom = 1.0L;

void OutlineModel::RemoveEnclosed() {
  ensureIndexed();
  if (work.empty() || alive_ == 0) return;
  PoolIndex& ix = *index_;
  // The ray of the outline loop's inside test runs a million times the span.
  OutlineInsideTest inside(work, RayLength{span_ * 1000.0});
  const PlanBox<long double>& outline = inside.box;
  const long double poolMinX = std::min(ix.byX.front().value, outline.minX);
  const long double reach = std::hypot(std::max(ix.byX.back().value, outline.maxX) - poolMinX,
                                       std::max(ix.byY.back().value, outline.maxY) -
                                           std::min(ix.byY.front().value, outline.minY));
  const long double level = kBoxRoom + 2 * kRayClearanceBound * reach;
  ix.ends->inBox(poolMinX - kBoxRoom, outline.minY - level, outline.maxX + kBoxRoom,
                 outline.maxY + level, ix.found);
  std::vector<std::uint32_t> candidates(ix.found);
  std::sort(candidates.begin(), candidates.end());
  std::vector<std::uint32_t> enclosed;
  for (std::uint32_t i : candidates) {
    if (dead_[i]) continue;
    if (inside.contains(pool_[i].st) || inside.contains(pool_[i].ed)) enclosed.push_back(i);
  }
  for (std::uint32_t i : enclosed) kill(i);
}

void OutlineModel::RemoveDangling() {
  ensureIndexed();
  PoolIndex& ix = *index_;
  // The first pass looks at every segment. Later, a segment can only have lost its partners
  // where segments were removed since, so only those near the removed ends are looked at.
  std::vector<std::uint32_t> suspects;
  if (!ix.danglingSwept) {
    for (std::uint32_t i = 0; i < pool_.size(); ++i)
      if (!dead_[i]) suspects.push_back(i);
    ix.danglingSwept = true;
  } else {
    for (const TAcadPoint& p : ix.removedEnds) {
      ix.ends->nearPoint(p, kSamePoint, ix.found);
      for (std::uint32_t i : ix.found)
        if (!dead_[i]) suspects.push_back(i);
    }
    std::sort(suspects.begin(), suspects.end());
    suspects.erase(std::unique(suspects.begin(), suspects.end()), suspects.end());
  }
  ix.removedEnds.clear();
  auto shared = [&](std::uint32_t self, const TAcadPoint& p) {
    ix.ends->nearPoint(p, kSamePoint, ix.found);
    for (std::uint32_t j : ix.found) {
      if (j == self || dead_[j]) continue;
      if (SamePoint(pool_[j].st, p, kSamePoint) || SamePoint(pool_[j].ed, p, kSamePoint))
        return true;
    }
    return false;
  };
  std::vector<std::uint32_t> dangling;  // judged against the pool as it was before the pass
  for (std::uint32_t i : suspects)
    if (!shared(i, pool_[i].st) || !shared(i, pool_[i].ed)) dangling.push_back(i);
  for (std::uint32_t i : dangling) kill(i);
}

namespace {

// Vertices of ends: a union of ends that lie within 1e-5 of each other, by smallest end.
std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t e) {
  while (parent[e] != e) e = parent[e] = parent[parent[e]];
  return e;
}

}  // namespace

void OutlineModel::numberVertices() {
  PoolIndex& ix = *index_;
  const size_t ends = 2 * pool_.size();
  std::vector<std::uint32_t> parent(ends);
  for (std::uint32_t e = 0; e < ends; ++e) parent[e] = e;
  for (std::uint32_t e = 0; e < ends; ++e) {
    const TAcadPoint& p = e % 2 ? pool_[e / 2].ed : pool_[e / 2].st;
    ix.ends->nearPoint(p, kSamePoint, ix.found);
    for (std::uint32_t j : ix.found)
      for (std::uint32_t f : {2 * j, 2 * j + 1}) {
        if (!SamePoint(f % 2 ? pool_[j].ed : pool_[j].st, p, kSamePoint)) continue;
        const std::uint32_t a = Root(parent, e), b = Root(parent, f);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
      }
  }
  ix.vertexOfEnd.assign(ends, 0);
  std::vector<std::uint32_t> number(ends, UINT32_MAX);
  ix.vertices = 0;
  for (std::uint32_t e = 0; e < ends; ++e) {
    const std::uint32_t root = Root(parent, e);
    if (number[root] == UINT32_MAX) number[root] = ix.vertices++;
    ix.vertexOfEnd[e] = number[root];
  }
}

void OutlineModel::RemoveLoose() {
  ensureIndexed();
  PoolIndex& ix = *index_;
  if (ix.vertexOfEnd.size() != 2 * pool_.size()) numberVertices();

  // The live segments as a graph on those vertices, in adjacency lists (segment ids); a
  // segment whose two ends are one vertex closes on itself and is left alone.
  const std::uint32_t n = ix.vertices;
  std::vector<std::uint32_t> first(n + 1, 0), incident;
  auto joins = [&](std::uint32_t i) {
    return !dead_[i] && ix.vertexOfEnd[2 * i] != ix.vertexOfEnd[2 * i + 1];
  };
  for (std::uint32_t i = 0; i < pool_.size(); ++i) {
    if (!joins(i)) continue;
    ++first[ix.vertexOfEnd[2 * i] + 1];
    ++first[ix.vertexOfEnd[2 * i + 1] + 1];
  }
  for (std::uint32_t v = 0; v < n; ++v) first[v + 1] += first[v];
  incident.resize(first[n]);
  std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
  for (std::uint32_t i = 0; i < pool_.size(); ++i) {
    if (!joins(i)) continue;
    incident[fill[ix.vertexOfEnd[2 * i]]++] = i;
    incident[fill[ix.vertexOfEnd[2 * i + 1]]++] = i;
  }
  auto across = [&](std::uint32_t i, std::uint32_t v) {
    return ix.vertexOfEnd[2 * i] == v ? ix.vertexOfEnd[2 * i + 1] : ix.vertexOfEnd[2 * i];
  };

  // A segment lies on no closed path exactly when it is a bridge of that graph: in a depth-
  // first search, nothing below it reaches back above it. The search keeps its own stack:
  // a figure's chain of split pieces can be far deeper than the call stack allows.
  struct Frame {
    std::uint32_t vertex, via, next;  // via: the segment it was reached by (UINT32_MAX: a root)
  };
  std::vector<std::uint32_t> order(n, UINT32_MAX), low(n, 0);
  std::vector<Frame> stack;
  std::vector<std::uint32_t> bridges;
  std::uint32_t counter = 0;
  for (std::uint32_t root = 0; root < n; ++root) {
    if (order[root] != UINT32_MAX || first[root] == first[root + 1]) continue;
    order[root] = low[root] = counter++;
    stack.push_back({root, UINT32_MAX, first[root]});
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < first[top.vertex + 1]) {
        const std::uint32_t i = incident[top.next++];
        if (i == top.via) continue;  // not back along the segment it came by
        const std::uint32_t w = across(i, top.vertex);
        if (order[w] == UINT32_MAX) {
          order[w] = low[w] = counter++;
          stack.push_back({w, i, first[w]});
        } else {
          low[top.vertex] = std::min(low[top.vertex], order[w]);
        }
        continue;
      }
      const Frame done = top;
      stack.pop_back();
      if (stack.empty()) break;
      const std::uint32_t parent = stack.back().vertex;
      low[parent] = std::min(low[parent], low[done.vertex]);
      if (low[done.vertex] > order[parent]) bridges.push_back(done.via);
    }
  }
  for (std::uint32_t i : bridges) kill(i);
}

TAcadPoint OutlineModel::ExtremeVertex(double angle) const {
  if (work.empty()) return TAcadPoint{};
  const double difference = static_cast<double>(angle - kHalfPi);
  const TAcadPoint origin;
  auto turnedY = [&](const TAcadPoint& p) {
    const TAcadPoint polar = PolarPoint(origin, static_cast<double>(PointDistance(origin, p)),
                                        static_cast<double>(DirectionAngle(origin, p) - difference));
    return polar.y;
  };
  TAcadPoint best = work.front().st;
  long double bestY = turnedY(best);
  for (const TLineEnt& s : work) {
    const long double y = turnedY(s.st);
    if (y >= bestY) {  // equal counts: the later vertex wins
      best = s.st;
      bestY = y;
      continue;
    }
    const long double yEnd = turnedY(s.ed);
    if (yEnd >= bestY) {
      best = s.ed;
      bestY = yEnd;
    }
  }
  return best;
}

void OutlineModel::RemoveReversedPairs() {
  const size_t n = work.size();
  if (n < 2) return;
  const SegmentsBox extent = BoxOfSegments(work);
  const PlanBox<long double>& box = extent.box;
  SegmentGrid starts(box.minX, box.minY, box.maxX, box.maxY, extent.meanLength, n);
  for (std::uint32_t i = 0; i < n; ++i) starts.addPoint(i, work[i].st);
  std::vector<char> marked(n, 0);
  std::vector<std::uint32_t> found;
  for (size_t k = 0; k < n; ++k) {
    if (marked[k]) continue;  // already the partner of an earlier segment
    starts.nearPoint(work[k].ed, kSamePoint, found);
    std::sort(found.begin(), found.end());
    for (std::uint32_t l : found) {
      if (l <= k || marked[l]) continue;
      if (SamePoint(work[l].st, work[k].ed, kSamePoint) &&
          SamePoint(work[l].ed, work[k].st, kSamePoint)) {
        marked[k] = marked[l] = 1;
        break;
      }
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (!marked[i]) work[kept++] = work[i];
  work.resize(kept);
}

void OutlineModel::progressStart(size_t count) {
  if (!progress_) return;
  progress_->setMaximum(static_cast<int>(std::min<size_t>(count, 100)));
  progress_->setPosition(0);
}

void OutlineModel::progressStep(size_t done, size_t count) {
  if (!progress_) return;
  const size_t every = count > 100 ? count / 100 : 1;
  if (done % every == 0) {
    progress_->step();
    progress_->pump();
  }
}

void OutlineModel::progressEnd() {
  if (progress_) progress_->setPosition(0);
}

}  // namespace umbra
