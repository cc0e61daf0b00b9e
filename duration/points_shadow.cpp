// duration/points_shadow.cpp — which points lie in the buildings' shadow at one instant.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>
#include <unordered_map>

#include "duration/points.h"
#include "geom/outline_loop.h"
#include "geom/plan_box.h"
#include "geom/point.h"
#include "geom/point_in_outline.h"
#include "shadow/casting.h"
#include "shadow/time_shadow.h"

namespace umbra {

namespace {

struct Aim {
  double factor;
  double direction;
  bool sunDown;  // nothing is cast: every point is lit
};

Aim SunAt(const SunSetup& sun, long double t) {
  // Out-of-window instants are used as the sun model gives them, as the diagrams do.
  const SunPositionResult position = SunPosition(sun, static_cast<double>(t));
  return {position.factor, static_cast<double>(ShadowDirection(sun, position.azimuth)),
          position.sunDown};
}

}  // namespace

bool ShadowOutlineAt(const std::vector<TLineEnt>& buildings, double planeHeight,
                     const SunSetup& sun, long double t, OutlineModel& model) {
  if (buildings.empty()) return false;
  const Aim aim = SunAt(sun, t);
  if (aim.sunDown) return false;
  RunHooks quiet;
  bool stopped = false;
  std::vector<TLineEnt> figure;
  TimeShadowFigure(buildings, planeHeight, aim.factor, aim.direction, quiet, figure, stopped);
  if (figure.empty()) return false;  // nothing stands above the plane
  model.Prepare(std::move(figure));
  return model.TraceNext();
}

namespace {

// The ray to hand the inside test: it runs past every outline end wherever the point lies
// in the box. The outline loop's own ray (a million times the span) runs some 1e13 units,
// along which a crossing within a few millimetres of the point falls under the
// segment-start threshold of 1e-12 and is lost: a point that close outside an edge would
// count as shaded. A ray just long enough keeps that band below 1e-6.
RayLength InsideTestRay(long double width, long double height) {
  return RayLength::Reaching(2 * std::hypot(width, height) + 1000);
}

}  // namespace

int ShadedPointsByFullLoop(const std::vector<TLineEnt>& buildings, double planeHeight,
                           const SunSetup& sun, long double t,
                           const std::vector<TAcadPoint>& points, std::vector<char>& shaded) {
  shaded.assign(points.size(), 0);
  if (buildings.empty()) return 0;
  const Aim aim = SunAt(sun, t);
  if (aim.sunDown) return 0;
  RunHooks quiet;
  bool stopped = false;
  std::vector<TLineEnt> figure;
  TimeShadowFigure(buildings, planeHeight, aim.factor, aim.direction, quiet, figure, stopped);
  if (figure.empty()) return 0;  // nothing stands above the plane
  const TAcadPoint& first = points.empty() ? figure.front().st : points.front();
  PlanBox<long double> reach{first.x, first.y, first.x, first.y};
  for (const TLineEnt& s : figure) {
    reach.add(s.st);
    reach.add(s.ed);
  }
  for (const TAcadPoint& p : points) reach.add(p);
  const RayLength ray = InsideTestRay(reach.maxX - reach.minX, reach.maxY - reach.minY);
  OutlineModel model;
  const OutlineLoopEnd end =
      TraceOutlines(model, std::move(figure), [&](const std::vector<TLineEnt>& outline) {
        for (size_t i = 0; i < points.size(); ++i)
          if (!shaded[i] && PointInOutline(points[i], outline, ray)) shaded[i] = 1;
        return true;
      });
  return end.failed ? 1 : 0;
}

// ---------------------------------------------------------------------------------------

namespace {

// Boxes of shadows that come no closer than this cannot share a segment end, a crossing or
// a merge (the outline model joins within 1e-5 and merges within the collinear 0.01).
constexpr long double kGroupRoom = 1.0L;
// A point this far inside a wall's shadow quadrilateral, or joined to the open ground by a
// path this far from the figure, or enclosed by what lies this far inside its
// quadrilaterals, is decided without outlines: merging collinear pieces moves an outline by
// at most the collinear tolerance 0.01, and the inside test's own tolerance is 1e-5. Points
// closer than this to the figure are tested against the traced outlines.
constexpr long double kDecidedRoom = 0.1L;

// Boxes of edges, shadows and points, in the precision of the points.
using Box = PlanBox<long double>;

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

// The cluster's wall quadrilaterals turned so that the shadows run along +u, and cut into
// bands across them. Within a band each quadrilateral covers one stretch of u; the stretches
// left free are joined to those of the neighbouring bands where they overlap, and those that
// run off either end of a band, or lie in the first or last band, belong to the open ground
// round the figure. Exact along the shadows, where the lit gaps between neighbouring shadows
// run: the bands are cut at every quadrilateral's first and last v, so that no gap between
// two shadows is narrowed, and are at most kBandHeight high, so that a slanted side blocks at
// most its run over that height beyond itself.
//
// Built two ways. Grown: every quadrilateral covers its stretch widened by kDecidedRoom on
// every side, so a point in free ground joined to the open ground is farther than that from
// the figure all along a path off it: the outlines cannot hold it. Inner: every quadrilateral
// covers only what lies kDecidedRoom inside it all across the band, so the free ground holds
// every path off the figure, even one that cuts that far into it; a point in free ground not
// joined to the open ground is enclosed by the figure with room to spare, and its outer
// outline holds it.
class OpenBands {
 public:
  enum class Kind { kGrown, kInner };
  enum class Answer { kCovered, kOpen, kEnclosed };

  // Starts over for another figure, keeping the tables' room.
  void reset(Kind kind, long double direction) {
    kind_ = kind;
    c_ = static_cast<double>(std::cos(direction));
    s_ = static_cast<double>(std::sin(direction));
    polygons_.clear();
    focus_.clear();
  }

  // Adds a convex polygon of the figure, in order round it.
  void add(const TAcadPoint* corners, int count) {
    Polygon p;
    for (int i = 0; i < count; ++i) p.corner[p.count++] = turned(corners[i]);
    if (kind_ == Kind::kInner && !shrink(p)) return;
    p.low = p.high = p.corner[0].v;
    for (int i = 1; i < p.count; ++i) {
      p.low = std::min(p.low, p.corner[i].v);
      p.high = std::max(p.high, p.corner[i].v);
    }
    polygons_.push_back(p);
  }

  // Cuts the bands finer round a point that will be asked about: the band that holds it is
  // 2 units high and its neighbours double in height outward, so that a slanted side blocks
  // little beyond itself near the point.
  void focus(const TAcadPoint& point) {
    const double v = turned(point).v;
    for (double d = 1; d < kBandHeight; d *= 2) {
      focus_.push_back(v - d);
      focus_.push_back(v + d);
    }
  }

  // Cuts the bands and joins their free stretches.
  void build() {
    const double grow = kind_ == Kind::kGrown ? kRoom : 0;
    cutBands(grow);
    coverBands(grow);
    joinFreeStretches();
  }

  // Where a point lies: on covered ground, in free ground joined to the open ground, or in
  // free ground the figure encloses.
  Answer at(const TAcadPoint& point) const {
    const Turned p = turned(point);
    if (cuts_.size() < 2 || p.v < cuts_.front() || p.v > cuts_.back()) return Answer::kOpen;
    size_t b = static_cast<size_t>(std::upper_bound(cuts_.begin(), cuts_.end(), p.v) - cuts_.begin());
    b = std::min(b, cuts_.size() - 1) - 1;
    for (size_t i = freeFirst_[b]; i < freeFirst_[b + 1]; ++i) {
      if (free_[i].from < p.u && p.u < free_[i].to)
        return root(free_[i].component) == root(0) ? Answer::kOpen : Answer::kEnclosed;
    }
    return Answer::kCovered;
  }

 private:
  static constexpr double kRoom = static_cast<double>(kDecidedRoom);
  static constexpr double kBandHeight = 250.0;

  struct Turned {
    double u, v;
  };
  struct Polygon {
    Turned corner[8];
    int count = 0;
    double low = 0, high = 0;
  };
  struct Stretch {
    double from, to;
  };
  struct Free {
    double from, to;
    size_t component;
  };

  Turned turned(const TAcadPoint& p) const {
    const double x = static_cast<double>(p.x), y = static_cast<double>(p.y);
    return {x * c_ + y * s_, -x * s_ + y * c_};
  }

  // The band lines: every polygon's (grown) first and last v, the focus cuts between them,
  // and more lines where a band would be higher than kBandHeight.
  void cutBands(double grow) {
    cuts_.clear();
    for (const Polygon& p : polygons_) {
      cuts_.push_back(p.low - grow);
      cuts_.push_back(p.high + grow);
    }
    if (!cuts_.empty()) {
      const auto [low, high] = std::minmax_element(cuts_.begin(), cuts_.end());
      const double from = *low, to = *high;
      for (double v : focus_)
        if (v > from && v < to) cuts_.push_back(v);
    }
    std::sort(cuts_.begin(), cuts_.end());
    cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
    {
      std::vector<double>& fine = fine_;
      fine.clear();
      for (size_t i = 0; i < cuts_.size(); ++i) {
        fine.push_back(cuts_[i]);
        if (i + 1 == cuts_.size()) break;
        const double gap = cuts_[i + 1] - cuts_[i];
        const int pieces = static_cast<int>(std::ceil(gap / kBandHeight));
        for (int k = 1; k < pieces; ++k) fine.push_back(cuts_[i] + gap * k / pieces);
      }
      cuts_.swap(fine);
    }
  }

  // Bands whose closed extent meets the polygon's (grown) extent: [from, to).
  void bandsMet(const Polygon& p, double grow, size_t& from, size_t& to) const {
    const size_t bands = cuts_.empty() ? 0 : cuts_.size() - 1;
    from = static_cast<size_t>(std::upper_bound(cuts_.begin(), cuts_.end(), p.low - grow) - cuts_.begin());
    from = from == 0 ? 0 : from - 1;
    to = static_cast<size_t>(std::lower_bound(cuts_.begin(), cuts_.end(), p.high + grow) - cuts_.begin());
    to = std::min(to, bands);
  }

  // The covered stretches of each band, gathered band by band.
  void coverBands(double grow) {
    const size_t bands = cuts_.empty() ? 0 : cuts_.size() - 1;
    std::vector<size_t>& first = first_;
    first.assign(bands + 1, 0);
    for (const Polygon& p : polygons_) {
      size_t from, to;
      bandsMet(p, grow, from, to);
      for (size_t b = from; b < to; ++b) ++first[b + 1];
    }
    for (size_t b = 0; b < bands; ++b) first[b + 1] += first[b];
    std::vector<Stretch>& covered = covered_;
    covered.resize(first[bands]);
    std::vector<size_t>& filled = filled_;
    filled.assign(first.begin(), first.end() - 1);
    for (const Polygon& p : polygons_) {
      size_t from, to;
      bandsMet(p, grow, from, to);
      for (size_t b = from; b < to; ++b) {
        Stretch s{1, -1};
        if (kind_ == Kind::kGrown) {
          s = across(p, cuts_[b] - kRoom, cuts_[b + 1] + kRoom);
          s.from -= kRoom;
          s.to += kRoom;
        } else if (p.low <= cuts_[b] && cuts_[b + 1] <= p.high) {
          const Stretch lo = at(p, cuts_[b]), hi = at(p, cuts_[b + 1]);
          s = {std::max(lo.from, hi.from), std::min(lo.to, hi.to)};
        }
        covered[filled[b]++] = s;
      }
    }
  }

  // The free stretches of each band and their components.
  void joinFreeStretches() {
    const size_t bands = cuts_.empty() ? 0 : cuts_.size() - 1;
    const std::vector<size_t>& first = first_;
    std::vector<Stretch>& covered = covered_;
    freeFirst_.assign(bands + 1, 0);
    free_.clear();
    parent_.assign(1, 0);  // component 0: the open ground
    size_t previousFrom = 0;
    for (size_t b = 0; b < bands; ++b) {
      auto begin = covered.begin() + static_cast<std::ptrdiff_t>(first[b]);
      auto end = covered.begin() + static_cast<std::ptrdiff_t>(first[b + 1]);
      end = std::remove_if(begin, end, [](const Stretch& s) { return !(s.from < s.to); });
      std::sort(begin, end, [](const Stretch& a, const Stretch& z) { return a.from < z.from; });
      const size_t from = free_.size();
      double left = -std::numeric_limits<double>::infinity();
      for (auto it = begin; it != end;) {
        double right = it->to;
        const double start = it->from;
        for (++it; it != end && it->from <= right; ++it) right = std::max(right, it->to);
        if (left < start) addFree(left, start);
        left = right;
      }
      addFree(left, std::numeric_limits<double>::infinity());
      freeFirst_[b + 1] = free_.size();
      // Both ends run off; the first and last bands border the open ground all along.
      join(free_[from].component, 0);
      join(free_.back().component, 0);
      if (b == 0 || b + 1 == bands)
        for (size_t i = from; i < free_.size(); ++i) join(free_[i].component, 0);
      if (b > 0) {
        // Free stretches of neighbouring bands that overlap along their shared line.
        size_t i = previousFrom, j = from;
        while (i < from && j < free_.size()) {
          if (std::max(free_[i].from, free_[j].from) < std::min(free_[i].to, free_[j].to))
            join(free_[i].component, free_[j].component);
          if (free_[i].to < free_[j].to) ++i;
          else ++j;
        }
      }
      previousFrom = from;
    }
  }

  // Cuts the polygon back to what lies kRoom inside each of its sides; false when nothing
  // is left.
  static bool shrink(Polygon& p) {
    double area = 0;
    for (int i = 0; i < p.count; ++i) {
      const Turned& a = p.corner[i];
      const Turned& b = p.corner[(i + 1) % p.count];
      area += a.u * b.v - b.u * a.v;
    }
    if (!(std::fabs(area) > 0)) return false;
    const double sign = area > 0 ? 1 : -1;
    const Polygon original = p;
    for (int i = 0; i < original.count; ++i) {
      const Turned& a = original.corner[i];
      const Turned& b = original.corner[(i + 1) % original.count];
      const double length = std::hypot(b.u - a.u, b.v - a.v);
      if (length == 0) continue;
      // Inside: sign x cross(a, b, q) >= kRoom x length.
      auto inside = [&](const Turned& q) {
        return sign * ((b.u - a.u) * (q.v - a.v) - (b.v - a.v) * (q.u - a.u)) - kRoom * length;
      };
      Polygon kept;
      for (int k = 0; k < p.count; ++k) {
        const Turned& q = p.corner[k];
        const Turned& r = p.corner[(k + 1) % p.count];
        const double dq = inside(q), dr = inside(r);
        if (dq >= 0) kept.corner[kept.count++] = q;
        if ((dq >= 0) != (dr >= 0)) {
          const double t = dq / (dq - dr);
          kept.corner[kept.count++] = {q.u + (r.u - q.u) * t, q.v + (r.v - q.v) * t};
        }
      }
      p = kept;
      if (p.count < 3) return false;
    }
    return true;
  }

  // The stretch of u the polygon covers between v = lo and v = hi.
  static Stretch across(const Polygon& p, double lo, double hi) {
    Stretch s{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (int i = 0; i < p.count; ++i) {
      const Turned& a = p.corner[i];
      const Turned& b = p.corner[(i + 1) % p.count];
      if (std::max(a.v, b.v) < lo || std::min(a.v, b.v) > hi) continue;
      double t0 = 0, t1 = 1;
      if (b.v != a.v) {
        double ta = (lo - a.v) / (b.v - a.v), tb = (hi - a.v) / (b.v - a.v);
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
      }
      for (double t : {t0, t1}) {
        const double u = a.u + (b.u - a.u) * t;
        s.from = std::min(s.from, u);
        s.to = std::max(s.to, u);
      }
    }
    return s;
  }
  // The stretch of u the polygon covers on the line v.
  static Stretch at(const Polygon& p, double v) { return across(p, v, v); }

  void addFree(double from, double to) {
    parent_.push_back(parent_.size());
    free_.push_back({from, to, parent_.size() - 1});
  }
  size_t root(size_t i) const {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void join(size_t a, size_t b) {
    a = root(a);
    b = root(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

  Kind kind_ = Kind::kGrown;
  double c_ = 1, s_ = 0;
  std::vector<Polygon> polygons_;
  std::vector<double> fine_;
  std::vector<size_t> first_, filled_;
  std::vector<Stretch> covered_;
  std::vector<double> focus_;
  std::vector<double> cuts_;
  std::vector<size_t> freeFirst_;
  std::vector<Free> free_;
  mutable std::vector<size_t> parent_;
};

// What one instant's phases share besides the state's tables.
struct Instant {
  Aim aim;
  // The groups whose shadows come near each other, traced together, and their boxes.
  std::vector<std::vector<size_t>> clusterGroups;
  std::vector<Box> clusterBox;
};

}  // namespace

struct PointsShadowTester::State {
  // The parts of the edges that cast (CastingEdges), in table order: what stands at or under
  // the plane is in no group, no quadrilateral and no traced figure, so that a point lying
  // on a line drawn at the plane's height is decided as any other point is.
  std::vector<TLineEnt> buildings;
  double planeHeight;
  SunSetup sun;
  // Edges joined through shared footprint corners (the walls of one building), each group's
  // edges in table order; fixed for the run.
  std::vector<std::vector<size_t>> groups;
  // Per group: its footprint segments, each once (a wall's base and top edges lie on one),
  // whether they close into rings (every corner met by an even number of them), and their
  // box. The inside of such rings is enclosed by the figure at every instant.
  std::vector<std::vector<std::pair<TAcadPoint, TAcadPoint>>> footprints;
  std::vector<char> ringed;
  std::vector<Box> footprintBox;
  // Per instant: the shadow points of every edge, the boxes of the groups and which groups'
  // shadows come near each other.
  std::vector<TAcadPoint> shadowSt, shadowEd;
  std::vector<Box> groupBox;
  std::vector<size_t> parent;
  OpenBands grown, inner;
  OutlineModel model;
  std::vector<TLineEnt> clusterEdges;

  State(const std::vector<TLineEnt>& b, double h, const SunSetup& s)
      : buildings(CastingEdges(b, h)), planeHeight(h), sun(s) {}

  // The shadow points of every edge and the boxes of the groups at the instant.
  void castShadows(const Aim& aim);
  // The clusters of the instant.
  void cluster(Instant& at);
  // The quadrilateral edge i's wall face sweeps at the instant.
  Quad quadOf(size_t i) const;
  // Marks the points that lie well inside some edge's quadrilateral.
  void markWellInsideQuads(const std::vector<TAcadPoint>& points, std::vector<char>& shaded) const;
  bool withinRings(size_t k, const TAcadPoint& p) const;
  // Marks the points well inside a group's closed footprint rings.
  void markWithinRings(const std::vector<TAcadPoint>& points, std::vector<char>& shaded) const;
  // Takes out of open the points the open bands of cluster c decide, marking the enclosed.
  void decideByBands(const Instant& at, size_t c, const std::vector<TAcadPoint>& points,
                     std::vector<size_t>& open, std::vector<char>& shaded);
  // Traces cluster c's outlines and marks the open points they hold; false when a walk did
  // not close.
  bool traceCluster(const Instant& at, size_t c, const Box& pointsBox,
                    const std::vector<TAcadPoint>& points, const std::vector<size_t>& open,
                    std::vector<char>& shaded);
};

PointsShadowTester::PointsShadowTester(const std::vector<TLineEnt>& buildings, double planeHeight,
                                       const SunSetup& sun)
    : state_(std::make_unique<State>(buildings, planeHeight, sun)) {
  State& s = *state_;
  const std::vector<TLineEnt>& casting = s.buildings;
  const size_t n = casting.size();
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
    for (const TAcadPoint* p : {&casting[i].st, &casting[i].ed}) {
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
  s.footprints.assign(s.groups.size(), {});
  s.ringed.assign(s.groups.size(), 0);
  s.footprintBox.assign(s.groups.size(), Box::HoldingNothing());
  for (size_t k = 0; k < s.groups.size(); ++k) {
    std::unordered_map<PlanKey, int, PlanHash> degree;
    std::vector<std::pair<TAcadPoint, TAcadPoint>>& segments = s.footprints[k];
    for (size_t i : s.groups[k]) {
      const TLineEnt& e = casting[i];
      if (e.st.x == e.ed.x && e.st.y == e.ed.y) continue;  // a vertical edge
      TAcadPoint a{e.st.x, e.st.y, 0}, b{e.ed.x, e.ed.y, 0};
      if (std::tie(b.x, b.y) < std::tie(a.x, a.y)) std::swap(a, b);
      segments.push_back({a, b});
    }
    std::sort(segments.begin(), segments.end(), [](const auto& u, const auto& w) {
      return std::tie(u.first.x, u.first.y, u.second.x, u.second.y) <
             std::tie(w.first.x, w.first.y, w.second.x, w.second.y);
    });
    segments.erase(std::unique(segments.begin(), segments.end(),
                               [](const auto& u, const auto& w) {
                                 return u.first.x == w.first.x && u.first.y == w.first.y &&
                                        u.second.x == w.second.x && u.second.y == w.second.y;
                               }),
                   segments.end());
    for (const auto& [a, b] : segments) {
      ++degree[PlanKey{a.x, a.y}];
      ++degree[PlanKey{b.x, b.y}];
      s.footprintBox[k].add(a);
      s.footprintBox[k].add(b);
    }
    bool even = !segments.empty();
    for (const auto& [corner, count] : degree) even = even && count % 2 == 0;
    s.ringed[k] = even;
  }
}

PointsShadowTester::~PointsShadowTester() = default;

void PointsShadowTester::State::castShadows(const Aim& aim) {
  const size_t n = buildings.size();
  shadowSt.resize(n);
  shadowEd.resize(n);
  // The very shadow points of the figure of the outline loop (ShadowPoint's arithmetic, with
  // the direction's cosine and sine taken once for the instant).
  const TAcadPoint unit = PolarPoint({0, 0, 0}, 1.0, aim.direction);
  auto shadowOf = [&](const TAcadPoint& p) {
    if (!(p.z > planeHeight)) return TAcadPoint{p.x, p.y, 0};
    const double d = static_cast<double>((p.z - planeHeight) * aim.factor);
    return TAcadPoint{p.x + d * unit.x, p.y + d * unit.y, 0};
  };
  for (size_t i = 0; i < n; ++i) {
    shadowSt[i] = shadowOf(buildings[i].st);
    shadowEd[i] = shadowOf(buildings[i].ed);
  }
  groupBox.assign(groups.size(), Box::HoldingNothing());
  for (size_t k = 0; k < groups.size(); ++k) {
    for (size_t i : groups[k]) {
      const TLineEnt& e = buildings[i];
      groupBox[k].add(e.st);
      groupBox[k].add(e.ed);
      groupBox[k].add(shadowSt[i]);
      groupBox[k].add(shadowEd[i]);
    }
  }
}

void PointsShadowTester::State::cluster(Instant& at) {
  // Groups whose shadows come near each other are traced together: their outlines may be
  // one. Groups apart from all others give outlines of their own, the very ones the loop
  // over the whole figure traces (it removes each traced group whole before the next).
  const size_t g = groups.size();
  parent.resize(g);
  std::iota(parent.begin(), parent.end(), 0);
  for (size_t a = 0; a < g; ++a)
    for (size_t b = a + 1; b < g; ++b)
      if (groupBox[a].meets(groupBox[b], kGroupRoom)) Join(parent, a, b);
  std::unordered_map<size_t, size_t> index;
  for (size_t k = 0; k < g; ++k) {
    const auto [it, fresh] = index.try_emplace(Root(parent, k), at.clusterGroups.size());
    if (fresh) {
      at.clusterGroups.emplace_back();
      at.clusterBox.push_back(Box::HoldingNothing());
    }
    at.clusterGroups[it->second].push_back(k);
    at.clusterBox[it->second].add(groupBox[k]);
  }
}

Quad PointsShadowTester::State::quadOf(size_t i) const {
  const TLineEnt& e = buildings[i];
  return Quad{{{e.st.x, e.st.y, 0}, {e.ed.x, e.ed.y, 0}, shadowEd[i], shadowSt[i]}};
}

void PointsShadowTester::State::markWellInsideQuads(const std::vector<TAcadPoint>& points,
                                                    std::vector<char>& shaded) const {
  // Found quadrilateral by quadrilateral among the points in its box.
  std::vector<size_t> byX(points.size());
  std::iota(byX.begin(), byX.end(), 0);
  std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return points[a].x < points[b].x; });
  for (size_t i = 0; i < buildings.size(); ++i) {
    const Quad q = quadOf(i);
    Box box = Box::HoldingNothing();
    for (const TAcadPoint& corner : q.corner) box.add(corner);
    auto first = std::lower_bound(byX.begin(), byX.end(), box.minX,
                                  [&](size_t a, long double x) { return points[a].x < x; });
    for (auto it = first; it != byX.end() && points[*it].x <= box.maxX; ++it) {
      const TAcadPoint& p = points[*it];
      if (!shaded[*it] && p.y >= box.minY && p.y <= box.maxY && WellInside(q, p)) shaded[*it] = 1;
    }
  }
}

bool PointsShadowTester::State::withinRings(size_t k, const TAcadPoint& p) const {
  int crossings = 0;
  for (const auto& [a, b] : footprints[k]) {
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
}

void PointsShadowTester::State::markWithinRings(const std::vector<TAcadPoint>& points,
                                                std::vector<char>& shaded) const {
  for (size_t p = 0; p < points.size(); ++p) {
    if (shaded[p]) continue;
    for (size_t k = 0; k < groups.size() && !shaded[p]; ++k)
      if (ringed[k] && footprintBox[k].holds(points[p], 0) && withinRings(k, points[p]))
        shaded[p] = 1;
  }
}

void PointsShadowTester::State::decideByBands(const Instant& at, size_t c,
                                              const std::vector<TAcadPoint>& points,
                                              std::vector<size_t>& open,
                                              std::vector<char>& shaded) {
  auto bandsOf = [&](OpenBands& bands, OpenBands::Kind kind) -> OpenBands& {
    bands.reset(kind, at.aim.direction);
    for (size_t k : at.clusterGroups[c])
      for (size_t i : groups[k]) bands.add(quadOf(i).corner, 4);
    for (size_t p : open) bands.focus(points[p]);
    bands.build();
    return bands;
  };
  std::vector<size_t> left;
  const OpenBands& grownBands = bandsOf(grown, OpenBands::Kind::kGrown);
  for (size_t p : open)
    if (grownBands.at(points[p]) != OpenBands::Answer::kOpen) left.push_back(p);
  open.swap(left);
  if (open.empty()) return;
  const OpenBands& innerBands = bandsOf(inner, OpenBands::Kind::kInner);
  left.clear();
  for (size_t p : open) {
    if (innerBands.at(points[p]) == OpenBands::Answer::kOpen) left.push_back(p);
    else shaded[p] = 1;
  }
  open.swap(left);
}

bool PointsShadowTester::State::traceCluster(const Instant& at, size_t c, const Box& pointsBox,
                                             const std::vector<TAcadPoint>& points,
                                             const std::vector<size_t>& open,
                                             std::vector<char>& shaded) {
  // The cluster's edges in table order, so that its figure is the whole figure's segments
  // of these edges in the whole figure's order.
  clusterEdges.clear();
  std::vector<size_t> edges;
  for (size_t k : at.clusterGroups[c]) edges.insert(edges.end(), groups[k].begin(), groups[k].end());
  std::sort(edges.begin(), edges.end());
  for (size_t i : edges) clusterEdges.push_back(buildings[i]);
  RunHooks quiet;
  bool stopped = false;
  std::vector<TLineEnt> figure;
  TimeShadowFigure(clusterEdges, planeHeight, at.aim.factor, at.aim.direction, quiet, figure,
                   stopped);
  Box reach = at.clusterBox[c];
  reach.add(pointsBox);
  const RayLength ray = InsideTestRay(reach.maxX - reach.minX, reach.maxY - reach.minY);
  const OutlineLoopEnd end =
      TraceOutlines(model, std::move(figure), [&](const std::vector<TLineEnt>& outline) {
        OutlineInsideTest inside(outline, ray);
        bool left = false;
        for (size_t p : open) {
          if (shaded[p]) continue;
          if (inside.contains(points[p])) shaded[p] = 1;
          else left = true;
        }
        return left;
      });
  return !end.failed;
}

int PointsShadowTester::shaded(long double t, const std::vector<TAcadPoint>& points,
                               std::vector<char>& shaded) {
  shaded.assign(points.size(), 0);
  State& s = *state_;
  if (points.empty() || s.buildings.empty()) return 0;
  Instant at;
  at.aim = SunAt(s.sun, t);
  if (at.aim.sunDown) return 0;
  s.castShadows(at.aim);
  s.cluster(at);
  // Points well inside a wall's shadow quadrilateral, and points well inside a building's
  // closed footprint rings (an odd number of them crossed on the way out along +x, none
  // near): the figure encloses them.
  s.markWellInsideQuads(points, shaded);
  s.markWithinRings(points, shaded);
  // The points left, with the cluster whose box holds them (a point outside every cluster's
  // box is lit).
  const size_t clusters = at.clusterGroups.size();
  std::vector<std::vector<size_t>> undecided(clusters);
  for (size_t p = 0; p < points.size(); ++p) {
    if (shaded[p]) continue;
    for (size_t c = 0; c < clusters; ++c)
      if (at.clusterBox[c].holds(points[p], kGroupRoom)) undecided[c].push_back(p);
  }
  int failures = 0;
  Box pointsBox = Box::HoldingNothing();
  for (const TAcadPoint& p : points) pointsBox.add(p);
  for (size_t c = 0; c < clusters; ++c) {
    std::vector<size_t> open;
    for (size_t p : undecided[c])
      if (!shaded[p]) open.push_back(p);
    if (open.empty()) continue;
    // Points joined to the open ground round the cluster by a path that keeps clear of the
    // figure are lit; points the figure itself encloses are in shadow. Tracing is left for
    // the rest.
    s.decideByBands(at, c, points, open, shaded);
    if (open.empty()) continue;
    ++traced_;
    if (!s.traceCluster(at, c, pointsBox, points, open, shaded)) ++failures;
  }
  return failures;
}

}  // namespace umbra
