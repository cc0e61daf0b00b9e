// duration/points_shadow.cpp — which points lie in the buildings' shadow at one instant.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "duration/points.h"
#include "geom/point_in_outline.h"
#include "shadow/time_shadow.h"

namespace umbra {

namespace {

struct Aim {
  double factor;
  double direction;
};

Aim SunAt(const SunSetup& sun, long double t) {
  // Out-of-window instants are used as the sun model gives them, as the diagrams do.
  const SunPositionResult position = SunPosition(sun, static_cast<double>(t));
  return {position.factor, static_cast<double>(ShadowDirection(sun, position.azimuth))};
}

}  // namespace

bool ShadowOutlineAt(const std::vector<TLineEnt>& buildings, double planeHeight,
                     const SunSetup& sun, long double t, OutlineModel& model) {
  if (buildings.empty()) return false;
  const Aim aim = SunAt(sun, t);
  RunHooks quiet;
  bool stopped = false;
  TimeShadowFigure(buildings, planeHeight, aim.factor, aim.direction, quiet, model.work, stopped);
  model.Prepare();
  return model.TraceNext();
}

namespace {

// The length to hand the inside test: its ray runs length x 1000 from the point, past every
// outline end wherever the point lies in the box. The outline loop's own length (the span x
// 100) makes a ray of some 1e13 units, along which a crossing within a few millimetres of
// the point falls under the segment-start threshold of 1e-12 and is lost: a point that close
// outside an edge would count as shaded. A ray just long enough keeps that band below 1e-6.
double InsideTestLength(long double width, long double height) {
  return static_cast<double>((2 * std::hypot(width, height) + 1000) / 1000);
}

}  // namespace

int ShadedPointsByFullLoop(const std::vector<TLineEnt>& buildings, double planeHeight,
                           const SunSetup& sun, long double t,
                           const std::vector<TAcadPoint>& points, std::vector<char>& shaded) {
  shaded.assign(points.size(), 0);
  if (buildings.empty()) return 0;
  const Aim aim = SunAt(sun, t);
  OutlineModel model;
  RunHooks quiet;
  bool stopped = false;
  TimeShadowFigure(buildings, planeHeight, aim.factor, aim.direction, quiet, model.work, stopped);
  long double minX = points.empty() ? 0 : points.front().x, maxX = minX;
  long double minY = points.empty() ? 0 : points.front().y, maxY = minY;
  if (points.empty()) {
    minX = maxX = model.work.front().st.x;
    minY = maxY = model.work.front().st.y;
  }
  auto widen = [&](const TAcadPoint& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  for (const TLineEnt& s : model.work) {
    widen(s.st);
    widen(s.ed);
  }
  for (const TAcadPoint& p : points) widen(p);
  const double length = InsideTestLength(maxX - minX, maxY - minY);
  model.Prepare();
  bool traced = model.TraceNext();
  while (true) {
    if (!traced) return model.PoolSize() > 3 ? 1 : 0;
    for (size_t i = 0; i < points.size(); ++i)
      if (!shaded[i] && PointInOutline(points[i], model.work, length)) shaded[i] = 1;
    if (!model.RemoveTraced()) return 0;
    traced = model.TraceNext();
  }
}

// ---------------------------------------------------------------------------------------

namespace {

// Boxes of shadows that come no closer than this cannot share a segment end, a crossing or
// a merge (the outline model joins within 1e-5 and merges within the collinear 0.01).
constexpr long double kGroupRoom = 1.0L;
// A point this far inside a wall's shadow quadrilateral, or this far from every segment
// along a line running off, is decided without outlines: merging collinear pieces moves an
// outline by at most the collinear tolerance 0.01, and the inside test's own tolerance is
// 1e-5. Points closer than this to the figure are tested against the traced outlines.
constexpr long double kDecidedRoom = 0.1L;

struct Box {
  long double minX = std::numeric_limits<long double>::infinity();
  long double minY = std::numeric_limits<long double>::infinity();
  long double maxX = -std::numeric_limits<long double>::infinity();
  long double maxY = -std::numeric_limits<long double>::infinity();
  void add(const TAcadPoint& p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  void add(const Box& b) {
    minX = std::min(minX, b.minX);
    minY = std::min(minY, b.minY);
    maxX = std::max(maxX, b.maxX);
    maxY = std::max(maxY, b.maxY);
  }
  bool meets(const Box& b, long double room) const {
    return minX - room <= b.maxX && b.minX - room <= maxX && minY - room <= b.maxY &&
           b.minY - room <= maxY;
  }
  bool holds(const TAcadPoint& p, long double room) const {
    return p.x >= minX - room && p.x <= maxX + room && p.y >= minY - room && p.y <= maxY + room;
  }
};

size_t Root(std::vector<size_t>& parent, size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

void Join(std::vector<size_t>& parent, size_t a, size_t b) {
  a = Root(parent, a);
  b = Root(parent, b);
  if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

// The four corners of the quadrilateral an edge's wall face sweeps, in order round it.
struct Quad {
  TAcadPoint corner[4];
};

long double Cross(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// p lies inside the quadrilateral (convex: its two sides along the shadow are parallel) by
// at least kDecidedRoom from every side.
bool WellInside(const Quad& q, const TAcadPoint& p) {
  long double area = 0;
  for (int i = 0; i < 4; ++i) area += Cross(q.corner[0], q.corner[i], q.corner[(i + 1) % 4]);
  if (std::fabs(area) <= kDecidedRoom * kDecidedRoom) return false;
  const long double sign = area > 0 ? 1 : -1;
  for (int i = 0; i < 4; ++i) {
    const TAcadPoint& a = q.corner[i];
    const TAcadPoint& b = q.corner[(i + 1) % 4];
    const long double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length == 0) continue;  // a vertical edge sweeps a triangle
    if (sign * Cross(a, b, p) <= kDecidedRoom * length) return false;
  }
  return true;
}

// Whether segment a-b comes within kDecidedRoom of the ray from p along (c, n), a unit
// vector. Judged on the segment's extent across and along the ray, erring toward a meeting.
bool NearRay(long double c, long double n, const TAcadPoint& a, const TAcadPoint& b,
             const TAcadPoint& p) {
  // Turn the picture about p so that the ray runs along +u.
  const long double au = (a.x - p.x) * c + (a.y - p.y) * n, av = -(a.x - p.x) * n + (a.y - p.y) * c;
  const long double bu = (b.x - p.x) * c + (b.y - p.y) * n, bv = -(b.x - p.x) * n + (b.y - p.y) * c;
  if (std::max(au, bu) < -kDecidedRoom) return false;  // wholly behind p
  if (std::min(av, bv) > kDecidedRoom || std::max(av, bv) < -kDecidedRoom) return false;
  // Crossing the ray's line well behind p is no meeting.
  if ((av < -kDecidedRoom && bv > kDecidedRoom) || (bv < -kDecidedRoom && av > kDecidedRoom)) {
    const long double u = au + (bu - au) * (0 - av) / (bv - av);
    const long double slope = std::fabs((bu - au) / (bv - av));
    // Within the band round the ray the segment reaches u +- slope x room.
    if (u + slope * kDecidedRoom < -kDecidedRoom) return false;
  }
  return true;
}

// Cells of a raster laid over a cluster; a cell is blocked when some wall's quadrilateral
// comes within kDecidedRoom of it. Clear cells reached from the raster's rim by way of clear
// cells join a point to the open ground round the figure without meeting any segment.
class OpenGround {
 public:
  OpenGround(const Box& box, int cells) : cells_(cells) {
    size_ = std::max(box.maxX - box.minX, box.maxY - box.minY) / (cells - 4);
    if (!(size_ > 0)) size_ = 1;
    x0_ = box.minX - 2 * size_;
    y0_ = box.minY - 2 * size_;
    blocked_.assign(static_cast<size_t>(cells) * cells, 0);
  }

  // Blocks the cells that the convex polygon, grown by kDecidedRoom, may touch.
  void block(const TAcadPoint* corners, int count) {
    long double minY = corners[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
      minY = std::min(minY, corners[i].y);
      maxY = std::max(maxY, corners[i].y);
    }
    const int rowFrom = row(minY - kDecidedRoom), rowTo = row(maxY + kDecidedRoom);
    for (int r = rowFrom; r <= rowTo; ++r) {
      const long double lo = y0_ + r * size_ - kDecidedRoom, hi = y0_ + (r + 1) * size_ + kDecidedRoom;
      long double left = std::numeric_limits<long double>::infinity(), right = -left;
      for (int i = 0; i < count; ++i) {
        const TAcadPoint& a = corners[i];
        const TAcadPoint& b = corners[(i + 1) % count];
        if (std::max(a.y, b.y) < lo || std::min(a.y, b.y) > hi) continue;
        // The part of side a-b within the band.
        long double t0 = 0, t1 = 1;
        if (b.y != a.y) {
          long double ta = (lo - a.y) / (b.y - a.y), tb = (hi - a.y) / (b.y - a.y);
          if (ta > tb) std::swap(ta, tb);
          t0 = std::max(t0, ta);
          t1 = std::min(t1, tb);
        }
        for (long double t : {t0, t1}) {
          const long double x = a.x + (b.x - a.x) * t;
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      if (left > right) continue;
      const int from = column(left - kDecidedRoom), to = column(right + kDecidedRoom);
      for (int c = from; c <= to; ++c) blocked_[static_cast<size_t>(r) * cells_ + c] = 1;
    }
  }

  // Marks the clear cells reached from the rim.
  void flood() {
    reached_.assign(blocked_.size(), 0);
    std::vector<size_t> stack;
    auto visit = [&](int r, int c) {
      if (r < 0 || c < 0 || r >= cells_ || c >= cells_) return;
      const size_t i = static_cast<size_t>(r) * cells_ + c;
      if (blocked_[i] || reached_[i]) return;
      reached_[i] = 1;
      stack.push_back(i);
    };
    for (int k = 0; k < cells_; ++k) {
      visit(0, k);
      visit(cells_ - 1, k);
      visit(k, 0);
      visit(k, cells_ - 1);
    }
    while (!stack.empty()) {
      const size_t i = stack.back();
      stack.pop_back();
      const int r = static_cast<int>(i / cells_), c = static_cast<int>(i % cells_);
      visit(r - 1, c);
      visit(r + 1, c);
      visit(r, c - 1);
      visit(r, c + 1);
    }
  }

  // The point lies in a clear cell joined to the rim.
  bool open(const TAcadPoint& p) const {
    const long double fr = (p.y - y0_) / size_, fc = (p.x - x0_) / size_;
    if (!(fr >= 0 && fc >= 0 && fr < cells_ && fc < cells_)) return false;
    return reached_[static_cast<size_t>(fr) * cells_ + static_cast<size_t>(fc)] != 0;
  }

 private:
  int row(long double y) const { return clampCell((y - y0_) / size_); }
  int column(long double x) const { return clampCell((x - x0_) / size_); }
  int clampCell(long double v) const {
    if (!(v >= 0)) return 0;
    if (v >= cells_ - 1) return cells_ - 1;
    return static_cast<int>(v);
  }

  int cells_;
  long double size_, x0_, y0_;
  std::vector<char> blocked_, reached_;
};

// The raster of a cluster that has points only outlines could decide: cells of about half
// a metre, between these counts per side.
constexpr long double kOpenGroundCell = 500.0L;
constexpr int kOpenGroundMinCells = 64;
constexpr int kOpenGroundMaxCells = 1200;

}  // namespace

struct PointsShadowTester::State {
  const std::vector<TLineEnt>& buildings;
  double planeHeight;
  SunSetup sun;
  // Edges joined through shared footprint corners (the walls of one building), each group's
  // edges in table order; fixed for the run.
  std::vector<std::vector<size_t>> groups;
  // Per group whose footprints close into rings (every corner met by an even number of
  // them): their box. The inside of such rings is enclosed by the figure at every instant.
  std::vector<char> ringed;
  std::vector<Box> footprintBox;
  // Per instant: the shadow points of every edge, the boxes of the groups and which groups'
  // shadows come near each other.
  std::vector<TAcadPoint> shadowSt, shadowEd;
  std::vector<Box> groupBox;
  std::vector<size_t> parent;
  OutlineModel model;
  std::vector<TLineEnt> clusterEdges;

  State(const std::vector<TLineEnt>& b, double h, const SunSetup& s)
      : buildings(b), planeHeight(h), sun(s) {}
};

PointsShadowTester::PointsShadowTester(const std::vector<TLineEnt>& buildings, double planeHeight,
                                       const SunSetup& sun)
    : state_(std::make_unique<State>(buildings, planeHeight, sun)) {
  State& s = *state_;
  const size_t n = buildings.size();
  std::vector<size_t> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  // Any grouping is sound (a group's box holds its edges); joining the walls of a building
  // keeps the groups few.
  struct PlanKey {
    long double x, y;
    bool operator==(const PlanKey&) const = default;
  };
  struct PlanHash {
    size_t operator()(const PlanKey& k) const {
      return std::hash<long double>()(k.x) * 31 + std::hash<long double>()(k.y);
    }
  };
  std::unordered_map<PlanKey, size_t, PlanHash> firstAt;
  for (size_t i = 0; i < n; ++i) {
    for (const TAcadPoint* p : {&buildings[i].st, &buildings[i].ed}) {
      const auto [it, fresh] = firstAt.try_emplace(PlanKey{p->x, p->y}, i);
      if (!fresh) Join(parent, i, it->second);
    }
  }
  std::unordered_map<size_t, size_t> groupOf;
  for (size_t i = 0; i < n; ++i) {
    const auto [it, fresh] = groupOf.try_emplace(Root(parent, i), s.groups.size());
    if (fresh) s.groups.emplace_back();
    s.groups[it->second].push_back(i);
  }
  s.ringed.assign(s.groups.size(), 0);
  s.footprintBox.assign(s.groups.size(), Box{});
  for (size_t k = 0; k < s.groups.size(); ++k) {
    std::unordered_map<PlanKey, int, PlanHash> degree;
    bool any = false;
    for (size_t i : s.groups[k]) {
      const TLineEnt& e = buildings[i];
      if (e.st.x == e.ed.x && e.st.y == e.ed.y) continue;  // a vertical edge
      any = true;
      ++degree[PlanKey{e.st.x, e.st.y}];
      ++degree[PlanKey{e.ed.x, e.ed.y}];
      s.footprintBox[k].add(e.st);
      s.footprintBox[k].add(e.ed);
    }
    bool even = any;
    for (const auto& [corner, count] : degree) even = even && count % 2 == 0;
    s.ringed[k] = even;
  }
}

PointsShadowTester::~PointsShadowTester() = default;

int PointsShadowTester::shaded(long double t, const std::vector<TAcadPoint>& points,
                               std::vector<char>& shaded) {
  shaded.assign(points.size(), 0);
  State& s = *state_;
  if (points.empty() || s.buildings.empty()) return 0;
  const Aim aim = SunAt(s.sun, t);
  const size_t n = s.buildings.size();
  s.shadowSt.resize(n);
  s.shadowEd.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // The very shadow points of the figure of the outline loop.
    s.shadowSt[i] = ShadowPoint(s.buildings[i].st, s.planeHeight, aim.factor, aim.direction);
    s.shadowEd[i] = ShadowPoint(s.buildings[i].ed, s.planeHeight, aim.factor, aim.direction);
    s.shadowSt[i].z = s.shadowEd[i].z = 0;
  }
  const size_t g = s.groups.size();
  s.groupBox.assign(g, Box{});
  for (size_t k = 0; k < g; ++k) {
    for (size_t i : s.groups[k]) {
      const TLineEnt& e = s.buildings[i];
      s.groupBox[k].add(e.st);
      s.groupBox[k].add(e.ed);
      s.groupBox[k].add(s.shadowSt[i]);
      s.groupBox[k].add(s.shadowEd[i]);
    }
  }
  // Groups whose shadows come near each other are traced together: their outlines may be
  // one. Groups apart from all others give outlines of their own, the very ones the loop
  // over the whole figure traces (it removes each traced group whole before the next).
  s.parent.resize(g);
  std::iota(s.parent.begin(), s.parent.end(), 0);
  for (size_t a = 0; a < g; ++a)
    for (size_t b = a + 1; b < g; ++b)
      if (s.groupBox[a].meets(s.groupBox[b], kGroupRoom)) Join(s.parent, a, b);
  std::vector<size_t> clusterOf(g);
  std::vector<std::vector<size_t>> clusterGroups;
  std::vector<Box> clusterBox;
  {
    std::unordered_map<size_t, size_t> index;
    for (size_t k = 0; k < g; ++k) {
      const auto [it, fresh] = index.try_emplace(Root(s.parent, k), clusterGroups.size());
      if (fresh) {
        clusterGroups.emplace_back();
        clusterBox.emplace_back();
      }
      clusterOf[k] = it->second;
      clusterGroups[it->second].push_back(k);
      clusterBox[it->second].add(s.groupBox[k]);
    }
  }
  const size_t clusters = clusterGroups.size();

  auto quadOf = [&](size_t i) {
    const TLineEnt& e = s.buildings[i];
    return Quad{{{e.st.x, e.st.y, 0}, {e.ed.x, e.ed.y, 0}, s.shadowEd[i], s.shadowSt[i]}};
  };
  // Lines out of a point: the axes, and along and across the shadows, whose lit gaps run
  // along the shadow direction.
  const long double along = aim.direction;
  const long double rays[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                  {std::cos(along), std::sin(along)},
                                  {-std::cos(along), -std::sin(along)},
                                  {-std::sin(along), std::cos(along)},
                                  {std::sin(along), -std::cos(along)}};
  auto escapes = [&](size_t c, const TAcadPoint& p) {
    for (const auto& ray : rays) {
      bool met = false;
      for (size_t k : clusterGroups[c]) {
        for (size_t i : s.groups[k]) {
          const TLineEnt& e = s.buildings[i];
          const TAcadPoint fs{e.st.x, e.st.y, 0}, fe{e.ed.x, e.ed.y, 0};
          if (NearRay(ray[0], ray[1], fs, fe, p) ||
              NearRay(ray[0], ray[1], s.shadowSt[i], s.shadowEd[i], p) ||
              NearRay(ray[0], ray[1], s.shadowSt[i], fs, p) ||
              NearRay(ray[0], ray[1], s.shadowEd[i], fe, p)) {
            met = true;
            break;
          }
        }
        if (met) break;
      }
      if (!met) return true;
    }
    return false;
  };

  // Points that only the outlines can decide, per cluster.
  // Points well inside a wall's shadow quadrilateral, found quadrilateral by quadrilateral
  // among the points in its box.
  std::vector<size_t> byX(points.size());
  std::iota(byX.begin(), byX.end(), 0);
  std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return points[a].x < points[b].x; });
  for (size_t i = 0; i < n; ++i) {
    const Quad q = quadOf(i);
    Box box;
    for (const TAcadPoint& corner : q.corner) box.add(corner);
    auto first = std::lower_bound(byX.begin(), byX.end(), box.minX,
                                  [&](size_t a, long double x) { return points[a].x < x; });
    for (auto it = first; it != byX.end() && points[*it].x <= box.maxX; ++it) {
      const TAcadPoint& p = points[*it];
      if (!shaded[*it] && p.y >= box.minY && p.y <= box.maxY && WellInside(q, p)) shaded[*it] = 1;
    }
  }
  // Points well inside a building's closed footprint rings (an odd number of them crossed on
  // the way out along +x, none near): the figure encloses them.
  auto withinRings = [&](size_t k, const TAcadPoint& p) {
    int crossings = 0;
    for (size_t i : s.groups[k]) {
      const TLineEnt& e = s.buildings[i];
      if (e.st.x == e.ed.x && e.st.y == e.ed.y) continue;
      const TAcadPoint a{e.st.x, e.st.y, 0}, b{e.ed.x, e.ed.y, 0};
      const long double length = std::hypot(b.x - a.x, b.y - a.y);
      // Too near the ring to judge by it.
      const long double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (length * length);
      const long double cx = a.x + std::clamp(t, 0.0L, 1.0L) * (b.x - a.x) - p.x;
      const long double cy = a.y + std::clamp(t, 0.0L, 1.0L) * (b.y - a.y) - p.y;
      if (std::hypot(cx, cy) <= kDecidedRoom) return false;
      if ((a.y > p.y) != (b.y > p.y)) {
        const long double x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
        if (x > p.x) ++crossings;
      }
    }
    return crossings % 2 == 1;
  };
  for (size_t p = 0; p < points.size(); ++p) {
    if (shaded[p]) continue;
    for (size_t k = 0; k < g && !shaded[p]; ++k)
      if (s.ringed[k] && s.footprintBox[k].holds(points[p], 0) && withinRings(k, points[p]))
        shaded[p] = 1;
  }
  std::vector<std::vector<size_t>> undecided(clusters);
  for (size_t p = 0; p < points.size(); ++p) {
    if (shaded[p]) continue;
    for (size_t c = 0; c < clusters; ++c)
      if (clusterBox[c].holds(points[p], kGroupRoom) && !escapes(c, points[p]))
        undecided[c].push_back(p);
  }

  int failures = 0;
  RunHooks quiet;
  Box pointsBox;
  for (const TAcadPoint& p : points) pointsBox.add(p);
  for (size_t c = 0; c < clusters; ++c) {
    std::vector<size_t> open;
    for (size_t p : undecided[c])
      if (!shaded[p]) open.push_back(p);
    if (open.empty()) continue;
    {
      // Points joined to the open ground round the cluster by a path that meets no wall's
      // shadow are lit; tracing is left for the rest.
      const Box& box = clusterBox[c];
      const long double extent = std::max(box.maxX - box.minX, box.maxY - box.minY);
      const int cells = static_cast<int>(std::clamp(extent / kOpenGroundCell,
                                                    static_cast<long double>(kOpenGroundMinCells),
                                                    static_cast<long double>(kOpenGroundMaxCells)));
      OpenGround ground(box, cells);
      for (size_t k : clusterGroups[c])
        for (size_t i : s.groups[k]) ground.block(quadOf(i).corner, 4);
      ground.flood();
      std::vector<size_t> enclosed;
      for (size_t p : open)
        if (!ground.open(points[p])) enclosed.push_back(p);
      open.swap(enclosed);
      if (open.empty()) continue;
    }
    // The cluster's edges in table order, so that its figure is the whole figure's segments
    // of these edges in the whole figure's order.
    s.clusterEdges.clear();
    std::vector<size_t> edges;
    for (size_t k : clusterGroups[c]) edges.insert(edges.end(), s.groups[k].begin(), s.groups[k].end());
    std::sort(edges.begin(), edges.end());
    for (size_t i : edges) s.clusterEdges.push_back(s.buildings[i]);
    bool stopped = false;
    TimeShadowFigure(s.clusterEdges, s.planeHeight, aim.factor, aim.direction, quiet, s.model.work,
                     stopped);
    Box reach = clusterBox[c];
    reach.add(pointsBox);
    const double length = InsideTestLength(reach.maxX - reach.minX, reach.maxY - reach.minY);
    s.model.Prepare();
    ++traced_;
    while (true) {
      if (!s.model.TraceNext()) {
        if (s.model.PoolSize() > 3) ++failures;
        break;
      }
      OutlineInsideTest inside(s.model.work, length);
      bool left = false;
      for (size_t p : open) {
        if (shaded[p]) continue;
        if (inside.contains(points[p])) shaded[p] = 1;
        else left = true;
      }
      if (!left || !s.model.RemoveTraced()) break;
    }
  }
  return failures;
}

}  // namespace umbra
