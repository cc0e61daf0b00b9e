// sky/projection.cpp — edge list, subdivision and orthographic projection of the buildings
// onto the sky map, the horizon arc, the turn to true north, and the outline tracing.
#include "sky/projection.h"

#include <cmath>
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "geom/point_in_outline.h"
#include "geom/tolerance.h"
#include "geom/trig.h"
#include "sky/sky_map.h"

namespace umbra {
namespace {

// Multiplies the plan coordinates of every segment by factor (z is left as it is).
void ScaleInPlan(std::vector<TLineEnt>& segments, double factor) {
  for (TLineEnt& w : segments) {
    w.st.x *= factor;
    w.st.y *= factor;
    w.ed.x *= factor;
    w.ed.y *= factor;
  }
}

// Brings the segments to the larger map's scale for tracing; nothing for a scale of 1.
void ScaleUp(std::vector<TLineEnt>& segments, double scale) {
  if (scale > 1.0) ScaleInPlan(segments, scale);
}

// Brings a traced outline from the larger map's scale back to the map's own.
void ScaleBack(std::vector<TLineEnt>& outline, double scale) {
  if (scale > 1.0) ScaleInPlan(outline, 1.0 / scale);
}

// Subdivision step of the edges, drawing units.
constexpr long double kStep = 250.0L;
// Horizon ends whose two ways round differ by no more than this (radians) lie opposite: both
// are half the circle, as two directions within it are one ray.
constexpr double kOppositeEnds = static_cast<double>(kSameRay);

// Progress over the edge list: at most 100 steps.
class EdgeProgress {
 public:
  EdgeProgress(RunHooks& hooks, size_t rows) : hooks_(hooks) {
    step_ = rows <= 100 ? 1 : rows / 100;
    hooks_.setMaximum(static_cast<int>(rows <= 100 ? rows : 100));
    hooks_.setPosition(0);
  }
  ~EdgeProgress() { hooks_.setPosition(0); }
  void before(size_t row) {
    if (row % step_ != 0) return;
    hooks_.step();
    hooks_.pump();
  }

 private:
  RunHooks& hooks_;
  size_t step_ = 1;
};

// Grid cell of a point for the repeated-row search: cells wider than the tolerance, so
// that a matching end lies in the same cell or a neighbour.
struct CellKey {
  std::int64_t x, y, z;
  bool operator==(const CellKey&) const = default;
};
struct CellHash {
  size_t operator()(const CellKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(k.y) + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.z) + 0x85EBCA77C2B2AE63ULL + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};
constexpr long double kCell = 1e-3L;  // far wider than kSamePoint
CellKey CellOf(const TAcadPoint& p) {
  return {static_cast<std::int64_t>(std::floor(p.x / kCell)),
          static_cast<std::int64_t>(std::floor(p.y / kCell)),
          static_cast<std::int64_t>(std::floor(p.z / kCell))};
}

bool SameRow(const TLineEnt& a, const TLineEnt& b) {
  // Repeated rows agree within the point tolerance in every coordinate.
  return (SamePoint3D(a.st, b.st, kSamePoint) && SamePoint3D(a.ed, b.ed, kSamePoint)) ||
         (SamePoint3D(a.st, b.ed, kSamePoint) && SamePoint3D(a.ed, b.st, kSamePoint));
}

// The two horizon points farthest apart in angle (the smaller way round), the first such
// pair of the list in pair order; ordered so that the arc runs counterclockwise from first
// to second. Points at equal places make equal pairs, so only the first of them is tried.
std::pair<TAcadPoint, TAcadPoint> ArcEnds(const std::vector<TAcadPoint>& points) {
  std::vector<TAcadPoint> distinct;
  std::vector<long double> direction;
  {
    std::unordered_map<CellKey, std::vector<size_t>, CellHash> seen;
    for (const TAcadPoint& p : points) {
      bool repeated = false;
      const CellKey cell = CellOf({p.x, p.y, 0});
      auto it = seen.find(cell);
      if (it != seen.end())
        for (size_t k : it->second)
          if (distinct[k].x == p.x && distinct[k].y == p.y) {
            repeated = true;
            break;
          }
      if (repeated) continue;
      seen[cell].push_back(distinct.size());
      distinct.push_back(p);
      direction.push_back(DirectionAngle(kMapCentre, p));
    }
  }
  size_t bestA = 0, bestB = 0;
  double best = -1.0;
  for (size_t a = 0; a < distinct.size(); ++a)
    for (size_t b = 0; b < distinct.size(); ++b) {
      if (a == b) continue;
      // As TurnAngle computes it, from the stored directions.
      double angle = static_cast<double>(direction[b] - direction[a]);
      if (angle < 0) angle = static_cast<double>(angle + kTwoPi);
      if (angle >= kTwoPi) angle = static_cast<double>(angle - kTwoPi);
      angle = Folded(angle);
      if (angle > best) {  // strictly larger: the first of equal pairs stays
        best = angle;
        bestA = a;
        bestB = b;
      }
    }
  TAcadPoint a = distinct[bestA], b = distinct[bestB];
  if (distinct.size() < 2) b = a;
  const double forward = CcwFromCentre(a, b), backward = CcwFromCentre(b, a);
  if (std::fabs(forward - backward) <= kOppositeEnds) {
    // Ends exactly opposite (a wall whose line passes through the point): both ways round
    // are half the circle and the last bit of rounding would choose. The arc runs on the
    // side where the other feet stand, so that it closes the buildings' side of the map.
    int ahead = 0, behind = 0;
    for (const TAcadPoint& p : distinct) {
      const double from = CcwFromCentre(a, p), to = CcwFromCentre(p, b);
      if (from <= kOppositeEnds || to <= kOppositeEnds) continue;  // an end itself
      if (from < forward) ++ahead;
      else ++behind;
    }
    if (behind > ahead) std::swap(a, b);
  } else if (backward < forward) {
    std::swap(a, b);
  }
  return {a, b};
}

}  // namespace

std::vector<TLineEnt> SkyEdgeList(const std::vector<TLineEnt>& buildings, double planeHeight) {
  const long double P = planeHeight;
  // Both comparisons are strict: an end exactly at the plane, or at a height no more than the
  // point tolerance (no building height), drops the edge.
  auto rises = [&](const TLineEnt& e) {
    return e.st.z > P && e.ed.z > P && e.st.z > kSamePoint && e.ed.z > kSamePoint;
  };
  std::vector<TLineEnt> list;
  for (const TLineEnt& e : buildings)
    if (rises(e)) list.push_back({kSkyEdgeTop, e.st, e.ed, 0.0, {}});
  for (const TLineEnt& e : buildings)
    if (rises(e))
      list.push_back({kSkyEdgeFoot, {e.st.x, e.st.y, P}, {e.ed.x, e.ed.y, P}, 0.0, {}});
  for (const TLineEnt& e : buildings)
    if (rises(e)) {
      list.push_back({kSkyEdgeVertical, e.st, {e.st.x, e.st.y, P}, 0.0, {}});
      list.push_back({kSkyEdgeVertical, e.ed, {e.ed.x, e.ed.y, P}, 0.0, {}});
    }
  return list;
}

void DropRepeatedEdges(std::vector<TLineEnt>& edges) {
  // Every row is filed under the cells of both its ends; a later row that repeats row i has
  // an end within the tolerance of i's start, so it is filed in a neighbour of that cell.
  std::unordered_map<CellKey, std::vector<std::uint32_t>, CellHash> cells;
  cells.reserve(edges.size() * 2);
  for (size_t j = 0; j < edges.size(); ++j) {
    const CellKey a = CellOf(edges[j].st), b = CellOf(edges[j].ed);
    cells[a].push_back(static_cast<std::uint32_t>(j));
    if (!(b == a)) cells[b].push_back(static_cast<std::uint32_t>(j));
  }
  for (size_t i = 0; i < edges.size(); ++i) {
    const CellKey c = CellOf(edges[i].st);
    bool repeated = false;
    for (std::int64_t dx = -1; dx <= 1 && !repeated; ++dx)
      for (std::int64_t dy = -1; dy <= 1 && !repeated; ++dy)
        for (std::int64_t dz = -1; dz <= 1 && !repeated; ++dz) {
          auto it = cells.find({c.x + dx, c.y + dy, c.z + dz});
          if (it == cells.end()) continue;
          for (std::uint32_t j : it->second)
            if (j > i && SameRow(edges[i], edges[j])) {
              repeated = true;
              break;
            }
        }
    if (repeated) edges[i].id = kSkyEdgeDropped;
  }
}

double SkyMapRotation(double trueNorthDegrees) {
  const double north = static_cast<double>(trueNorthDegrees * kDegToRad);
  return static_cast<double>(kHalfPi - north);
}

TAcadPoint TurnMapPoint(const TAcadPoint& p, double rho) {
  TAcadPoint q = PolarPoint(kMapCentre, static_cast<double>(PointDistance(kMapCentre, p)),
                            static_cast<double>(DirectionAngle(kMapCentre, p) + rho));
  q.z = 0.0L;
  return q;
}

namespace {

// What the projection of one measurement point holds fixed: the point on the plane, the
// plane, the map radius and the turn to true north.
struct MapFrame {
  TAcadPoint M;
  long double P = 0;
  long double R = 0;
  double rho = 0;
  bool drawing = false;
};

// One subdivision point of a row projected onto the map: turned to true north, and its row
// of the position table.
struct MapPoint {
  TAcadPoint turned;
  bool above = false;  // above the plane
  TTateiti row;
};

MapPoint ProjectPoint(TAcadPoint pv, const MapFrame& f) {
  // Coordinates and heights below the point tolerance snap to 0.
  if (std::fabs(pv.x) < kSamePoint) pv.x = 0.0L;
  if (std::fabs(pv.y) < kSamePoint) pv.y = 0.0L;
  long double z = pv.z < kSamePoint ? 0.0L : pv.z;
  // With a plane below 0 a point at height 0 stays at 0.
  if (f.P >= 0 || z > 0) {
    z -= f.P;
    if (z < 0) z = 0.0L;
  }

  const long double d = PointDistance(pv, f.M);
  const long double az = DirectionAngle(f.M, pv);
  TAcadPoint Q;
  long double h = 0.0L;
  if (z > 0) {
    if (d == 0.0L) {
      // Straight above the point: the zenith, the centre of the map.
      h = kHalfPi;
      Q = {f.M.x, f.M.y, f.R};
    } else {
      h = std::atan(z / d);
      Q = PolarPoint(f.M, static_cast<double>(f.R * CosL(h)), static_cast<double>(az));
      Q.z = f.R * SinL(h);
    }
  } else {
    Q = PolarPoint(f.M, static_cast<double>(f.R), static_cast<double>(az));
    Q.z = 0.0L;
  }
  const TAcadPoint q{Q.x - f.M.x, Q.y - f.M.y, Q.z};
  MapPoint out;
  // Every end of the work table is turned to true north (z becomes 0); a point shared by two
  // segments is turned once.
  out.turned = TurnMapPoint(q, f.rho);
  out.above = z > 0;
  if (f.drawing && out.above) {
    out.row.kyori = static_cast<double>(d);
    out.row.takasa = static_cast<double>(z);
    out.row.houido = static_cast<double>(az * kRadToDeg);
    out.row.miagedo = static_cast<double>(h * kRadToDeg);
    out.row.rcosh = static_cast<double>(f.R * CosL(h));
    if (d == 0.0L) out.row.rcosh = 0.0;
  }
  return out;
}

// One row of the edge list on the map: a row on the plane only marks where the horizon is
// hidden (its ends go to horizon); any other is divided into steps along its length, each
// step a segment of the map, with a polyline and its end rows in the drawing run.
void ProjectRow(const TLineEnt& row, const MapFrame& f, SkyProjection& out,
                std::vector<TAcadPoint>& horizon, std::vector<TAcadPoint>& chain) {
  const TAcadPoint& st = row.st;
  const TAcadPoint& ed = row.ed;
  const long double Lh = PointDistance(st, ed);
  const long double dz = st.z - ed.z;
  const long double L = std::sqrt(Lh * Lh + dz * dz);
  if (L <= kSamePoint) return;  // a row no longer than a point is not projected
  long double alpha;
  // A plan length below the point tolerance makes a row vertical: it is divided in thirds.
  if (Lh > kSamePoint) alpha = std::atan(dz / Lh);
  else alpha = st.z <= ed.z ? kHalfPi : kThreeHalfPi;
  const double beta = static_cast<double>(DirectionAngle(st, ed));

  // Feet on the plane are not projected: they only mark where the horizon is hidden.
  if (st.z - f.P <= 0 && ed.z - f.P <= 0) {
    horizon.push_back(PolarPoint(kMapCentre, static_cast<double>(f.R),
                                 static_cast<double>(DirectionAngle(f.M, st))));
    horizon.push_back(PolarPoint(kMapCentre, static_cast<double>(f.R),
                                 static_cast<double>(DirectionAngle(f.M, ed))));
    return;
  }

  long double s = Lh < kSamePoint ? L / 3.0L : kStep;
  const long long whole = static_cast<long long>(std::trunc(L / s));
  long long n = whole + 1;
  if (whole == 0) {  // shorter than a step: split at one third
    n = 2;
    s = L / 3.0L;
  }
  const long double cosAlpha = CosL(alpha), sinAlpha = SinL(alpha);

  chain.clear();
  for (long long v = 0; v <= n; ++v) {
    TAcadPoint pv;
    if (v == n) {
      pv = ed;
    } else {
      const long double along = static_cast<long double>(v) * s;
      pv = PolarPoint(st, static_cast<double>(cosAlpha * along), beta);
      const long double rise = std::fabs(sinAlpha * along);
      pv.z = dz >= 0 ? st.z - rise : st.z + rise;
    }
    const MapPoint p = ProjectPoint(pv, f);
    if (v > 0) out.segments.back().ed = p.turned;
    if (v < n) out.segments.push_back({0, p.turned, p.turned, 0.0, {}});
    if (f.drawing) {
      if ((v == 0 || v == n) && p.above) out.positionRows.push_back(p.row);
      chain.push_back(p.turned);
    }
  }
  if (f.drawing) out.polylines.push_back(chain);
}

// The horizon arc between the two hidden horizon points farthest apart, in quarter degrees,
// turned to true north.
void AddHorizonArc(const std::vector<TAcadPoint>& horizon, const MapFrame& f, SkyProjection& out) {
  const auto [a, b] = ArcEnds(horizon);
  const double phi = Folded(CcwFromCentre(a, b));
  const long long m = static_cast<long long>(std::trunc(phi / kArcStep));
  const long double from = DirectionAngle(kMapCentre, a);
  std::vector<TAcadPoint> arc;
  arc.reserve(static_cast<size_t>(m) + 2);
  arc.push_back(a);
  for (long long u = 1; u <= m; ++u)
    arc.push_back(PolarPoint(kMapCentre, static_cast<double>(f.R),
                             static_cast<double>(from + static_cast<long double>(u) * kArcStep)));
  arc.push_back(b);
  for (TAcadPoint& p : arc) p = TurnMapPoint(p, f.rho);
  for (size_t k = 0; k + 1 < arc.size(); ++k) out.segments.push_back({0, arc[k], arc[k + 1], 0.0, {}});
  if (f.drawing) {
    out.polylines.push_back(std::move(arc));
    out.hasHorizonArc = true;
  }
}

}  // namespace

SkyProjection ProjectSky(const std::vector<TLineEnt>& buildings, const SkyProjectionInput& input,
                         RunHooks& hooks) {
  SkyProjection out;
  if (buildings.empty()) return out;
  const MapFrame frame{{input.point.x, input.point.y, 0.0L}, input.planeHeight, input.radius,
                       SkyMapRotation(input.trueNorthDegrees), input.drawing};

  std::vector<TLineEnt> edges = SkyEdgeList(buildings, input.planeHeight);
  DropRepeatedEdges(edges);
  {
    // Room for every chain (about one segment per step) and a half-circle arc at once.
    long double steps = 0;
    for (const TLineEnt& row : edges)
      if (row.id != kSkyEdgeDropped) steps += PointDistance(row.st, row.ed) / kStep + 4;
    out.segments.reserve(static_cast<size_t>(steps) + 724);
  }

  std::vector<TAcadPoint> horizon;
  std::vector<TAcadPoint> chain;
  {
    EdgeProgress progress(hooks, edges.size());
    for (size_t i = 0; i < edges.size(); ++i) {
      progress.before(i);
      if (edges[i].id != kSkyEdgeDropped) ProjectRow(edges[i], frame, out, horizon, chain);
    }
  }
  out.edgeSegments = out.segments.size();
  if (horizon.size() > 1) AddHorizonArc(horizon, frame, out);
  return out;
}

double SkyOutlineScale(int type, double radiusA, double radiusB) {
  if (type == 0 && radiusA < radiusB) return radiusB / radiusA;
  if (type != 0 && radiusA > radiusB) return radiusA / radiusB;
  return 1.0;
}

namespace {

// Whether some segment of the split figure left in the pool lies outside the traced outline
// in model.work by more than kPartApart.
bool HiddenPartsApart(const OutlineModel& model) {
  const std::vector<TLineEnt> pool = model.Pool();
  if (pool.empty() || model.work.empty()) return false;
  long double minX = model.work.front().st.x, maxX = minX;
  long double minY = model.work.front().st.y, maxY = minY;
  auto widen = [&](const TAcadPoint& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  for (const TLineEnt& s : pool) {
    widen(s.st);
    widen(s.ed);
  }
  // A ray just long enough to leave the figure from any point of it (its length is given in
  // thousands).
  const RayLength ray = RayLength::Reaching(2 * std::hypot(maxX - minX, maxY - minY) + 1000);
  OutlineInsideTest inside(model.work, ray);
  for (const TLineEnt& s : pool) {
    const TAcadPoint middle{(s.st.x + s.ed.x) / 2, (s.st.y + s.ed.y) / 2, 0};
    if (inside.contains(middle)) continue;
    long double nearest = std::numeric_limits<long double>::infinity();
    for (const TLineEnt& o : model.work) nearest = std::min(nearest, PlanDistanceToSegment(middle, o.st, o.ed));
    if (nearest > kPartApart) return true;
  }
  return false;
}

}  // namespace

bool TraceSkyOutline(OutlineModel& model, double k, bool drawingRun, RunHooks& hooks) {
  if (model.work.size() < 3) return false;
  model.ReportProgressTo(&hooks);
  ScaleUp(model.work, k);
  model.MergeCollinear(false);
  model.ClearPool();
  model.SplitAtIntersections();
  model.RemoveDuplicates();
  // The walk arrives at the start vertex from straight below.
  constexpr double kDropBelowCorner = 1000.0;
  bool traced = model.TraceFromCorner(kDropBelowCorner);
  // The AREA mode measures this one outline. Hidden parts that lie apart from it (buildings
  // round the point that the horizon arc does not join) would be left out of it, and the
  // sky factor would come out near 100 %: such a map has no outline of one region.
  if (traced && HiddenPartsApart(model)) traced = false;
  if (drawingRun) model.RemoveReversedPairs();
  ScaleBack(model.work, k);
  model.ReportProgressTo(nullptr);
  return traced;
}

bool TenkuRinkaku(const SkyProjection& projection, int type, double radiusA, double radiusB,
                  OutlineModel& model, RunHooks& hooks) {
  model.work = projection.segments;
  if (model.work.size() < 3) return false;
  return TraceSkyOutline(model, SkyOutlineScale(type, radiusA, radiusB), true, hooks);
}

namespace {

struct RayHit {
  size_t segment = 0;
  long double along = 0;   // distance from the centre
  long double onSegment = 0;  // 0 at the segment's start, 1 at its end
};

// The nearest crossing of the ray from the centre through target (up to twice as far) with
// the segments.
std::optional<RayHit> NearestHit(const TAcadPoint& target, const std::vector<TLineEnt>& segments) {
  const long double dx = 2 * target.x, dy = 2 * target.y;
  std::optional<RayHit> best;
  for (size_t i = 0; i < segments.size(); ++i) {
    const TLineEnt& s = segments[i];
    const long double ex = s.ed.x - s.st.x, ey = s.ed.y - s.st.y;
    const long double den = ex * dy - dx * ey;
    // A segment along the ray (a vertical edge seen on the map) is met at no one point.
    if (std::fabs(den) <= kAlongRay * std::hypot(ex, ey) * std::hypot(dx, dy)) continue;
    const long double t = (ex * s.st.y - ey * s.st.x) / den;   // along the ray
    const long double u = (dx * s.st.y - dy * s.st.x) / den;   // along the segment
    if (t <= 0 || t > 1 || u < 0 || u > 1) continue;
    const long double along = t * std::hypot(dx, dy);
    if (!best || along < best->along) best = RayHit{i, along, u};
  }
  return best;
}

}  // namespace

bool TraceOpenSky(const SkyProjection& projection, double radius, double k, OutlineModel& model,
                  RunHooks& hooks, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    model.work.clear();
    return false;
  };
  if (projection.edgeSegments == 0) return refuse("no building rises above the measurement plane");
  model.work.assign(projection.segments.begin(),
                    projection.segments.begin() + static_cast<std::ptrdiff_t>(projection.edgeSegments));
  // The whole horizon in quarter-degree chords, so that the open sky is closed where no
  // building stands.
  const long long chords = static_cast<long long>(std::llround(kTwoPi / kArcStep));
  TAcadPoint from = PolarPoint(kMapCentre, radius, 0.0);
  for (long long u = 1; u <= chords; ++u) {
    const TAcadPoint to = u == chords ? PolarPoint(kMapCentre, radius, 0.0)
                                      : PolarPoint(kMapCentre, radius,
                                                   static_cast<double>(static_cast<long double>(u) * kArcStep));
    model.work.push_back({0, from, to, 0.0, {}});
    from = to;
  }
  const double scale = k > 1.0 ? k : 1.0;
  ScaleUp(model.work, scale);
  model.ReportProgressTo(&hooks);
  model.MergeCollinear(false);
  model.ClearPool();
  model.SplitAtIntersections();
  model.RemoveDuplicates();
  // A chain that bounds no area hides no sky, yet a walk along the skyline would run out
  // along it and back and read its bends as skyline corners. Such chains arise where merging
  // the nearly collinear top edges of a distant building, seen almost end on, takes the
  // short piece that joined one of them to its corner.
  model.RemoveLoose();
  const std::vector<TLineEnt> pool = model.Pool();

  // The segment nearest the centre bounds the open sky; the walk starts on the first
  // segment that a ray towards it meets, taken so that the centre lies on its right, and
  // keeps turning as far right as it can: clockwise round the centre along the skyline.
  std::vector<std::pair<long double, size_t>> near;
  near.reserve(pool.size());
  for (size_t i = 0; i < pool.size(); ++i)
    near.push_back({PlanDistanceToSegment(kMapCentre, pool[i].st, pool[i].ed), i});
  const size_t tries = std::min<size_t>(near.size(), 16);
  std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(tries), near.end());
  bool traced = false;
  // A segment that passes the centre as closely as a ray passes through an end is an edge
  // straight above the measurement point.
  if (!near.empty() && near.front().first <= kRayThroughEnd * scale) {
    model.ReportProgressTo(nullptr);
    return refuse("a building edge runs straight above the point, through the centre of the map");
  }
  for (size_t t = 0; t < tries && !traced; ++t) {
    const TLineEnt& s = pool[near[t].second];
    const TAcadPoint middle{(s.st.x + s.ed.x) / 2, (s.st.y + s.ed.y) / 2, 0};
    // A segment along its own ray (a vertical edge) shows no side to the centre.
    const long double across = (s.ed.x - s.st.x) * middle.y - (s.ed.y - s.st.y) * middle.x;
    if (!(std::fabs(across) > kAlongRay * PointDistance(s.st, s.ed) * std::hypot(middle.x, middle.y)))
      continue;
    const std::optional<RayHit> hit = NearestHit(middle, pool);
    // A hit at a segment's end leaves the way on ambiguous: the next ray is tried.
    if (!hit || hit->onSegment < kNearSegmentEnd || hit->onSegment > 1 - kNearSegmentEnd) continue;
    TAcadPoint p = pool[hit->segment].st, q = pool[hit->segment].ed;
    const long double side = (q.x - p.x) * (0 - p.y) - (q.y - p.y) * (0 - p.x);
    if (side > 0) std::swap(p, q);
    traced = model.TraceFrom(p, q);

    if (traced) {
      // Once clockwise round the centre: the directions from the centre turn by -2 pi.
      long double turned = 0;
      for (const TLineEnt& w : model.work) {
        long double step = std::atan2(w.ed.y, w.ed.x) - std::atan2(w.st.y, w.st.x);
        if (step > kPi) step -= kTwoPi;
        if (step < -kPi) step += kTwoPi;
        turned += step;
      }
      traced = std::fabs(turned + kTwoPi) < kOnceRound;
    }
  }
  ScaleBack(model.work, scale);
  model.ReportProgressTo(nullptr);
  if (!traced) return refuse("the outline of the open sky does not close");
  return true;
}

std::vector<TLineEnt> HiddenSkyOutline(const std::vector<TLineEnt>& openSky, double radius) {
  std::vector<TLineEnt> outline;
  if (openSky.empty()) return outline;
  const TAcadPoint join = openSky.front().st;
  const long double from = DirectionAngle(kMapCentre, join);
  const long long chords = static_cast<long long>(std::llround(kTwoPi / kArcStep));
  const TAcadPoint onCircle = PolarPoint(kMapCentre, radius, static_cast<double>(from));
  TAcadPoint at = onCircle;
  for (long long u = 1; u <= chords; ++u) {
    const TAcadPoint to =
        u == chords ? onCircle
                    : PolarPoint(kMapCentre, radius,
                                 static_cast<double>(from + static_cast<long double>(u) * kArcStep));
    outline.push_back({0, at, to, 0.0, {}});
    at = to;
  }
  outline.push_back({0, onCircle, join, 0.0, {}});
  outline.insert(outline.end(), openSky.begin(), openSky.end());
  outline.push_back({0, join, onCircle, 0.0, {}});
  return outline;
}

bool GetTenkuLine(const std::vector<TLineEnt>& buildings, const SkyProjectionInput& input,
                  OutlineModel& model, RunHooks& hooks, std::string* why) {
  SkyProjectionInput plain = input;
  plain.drawing = false;
  return TraceOpenSky(ProjectSky(buildings, plain, hooks), input.radius, 1.0, model, hooks, why);
}

}  // namespace umbra
