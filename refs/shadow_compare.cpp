// refs/shadow_compare.cpp — our outlines and the GEOS union of one instant's shadow.
#include "refs/shadow_compare.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "geom/outline.h"
#include "geom/tolerance.h"
#include "shadow/time_shadow.h"

namespace umbra::refs {

// Works out one instant's shadow by two routes that can be held against each other. On the first,
// the Instant goes through ShadowFigure to a heap of segments, which TraceOutlines turns into
// outlines; on the second, ShadowPieces makes plan rings from the same Instant and GeosUnion
// merges them into polygons. A GeosUnion keeps its context, the latest error text and a clone of
// the last union. PartsOutside and DistanceTo measure against that clone, so Union or Enclosed
// must succeed first. Failures of GEOS and footprints that do not close are thrown as exceptions.
Instant InstantOf(const SunSetup& sun, double t, double planeHeight) {
  const SunPositionResult position = SunPosition(sun, t);
  Instant at;
  at.factor = position.factor;
  at.direction = static_cast<double>(ShadowDirection(sun, position.azimuth));  // as a run stores it
  at.planeHeight = planeHeight;
  return at;
}

// Leaves the work to TimeShadowFigure with default hooks; the figure comes back through the
// reference argument.
std::vector<TLineEnt> ShadowFigure(const std::vector<TLineEnt>& buildings, const Instant& at) {
  RunHooks quiet;
  std::vector<TLineEnt> figure;
  bool stopped = false;
  TimeShadowFigure(buildings, at.planeHeight, at.factor, at.direction, quiet, figure, stopped);
  return figure;
}

// Each round traces one outline, copies it out and then has the model remove it, so Outline must
// be read before RemoveTraced. The loop ends when no further outline can be traced or when
// RemoveTraced returns false.
TracedOutlines TraceOutlines(const std::vector<TLineEnt>& figure) {
  TracedOutlines traced;
  OutlineModel model;
  model.Prepare(figure);
  while (true) {
    if (!model.TraceNext()) {
      traced.failed = model.PoolSize() > 3;  // what a run reports as a failed shadow
      break;
    }
    traced.outlines.push_back(model.Outline());
    if (!model.RemoveTraced()) break;
  }
  return traced;
}

// The modulo joins the last point to the first. For the unit square (0,0), (1,0), (1,1), (0,1) the
// terms are 0, 1, 1, 0, so twice is 2 and the area 1; run the other way round it is -1. An empty
// ring gives 0.
long double RingArea(const PlanRing& ring) {
  long double twice = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const TAcadPoint& p = ring[i];
    const TAcadPoint& q = ring[(i + 1) % ring.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2;
}

// The segments may stand in any order, but together they must close and all run the same way
// round: a reversed one would enter the sum with the wrong sign.
long double OutlineArea(const std::vector<TLineEnt>& outline) {
  long double twice = 0;
  for (const TLineEnt& s : outline) twice += s.st.x * s.ed.y - s.ed.x * s.st.y;
  return twice / 2;
}

// The first edge sets the direction, and each further edge is the first unused one that touches
// the open end, turned round if need be. Edges A-B, C-B, C-A give the ring A, B, C: the second is
// matched by its ed and moves the end to C, the third by its st and returns it to A.
PlanRing FootprintRing(const std::vector<TLineEnt>& baseEdges) {
  if (baseEdges.empty()) throw std::logic_error("a footprint without edges");
  // Few edges per footprint: each step looks through all that are left.
  std::vector<bool> used(baseEdges.size(), false);
  PlanRing ring = {{baseEdges[0].st.x, baseEdges[0].st.y, 0}};
  TAcadPoint end = baseEdges[0].ed;
  used[0] = true;
  for (size_t placed = 1; placed < baseEdges.size(); ++placed) {
    ring.push_back({end.x, end.y, 0});
    // baseEdges.size() stands for "none found"; it stops the search at the first match and marks a
    // broken chain after it.
    size_t found = baseEdges.size();
    for (size_t i = 0; i < baseEdges.size() && found == baseEdges.size(); ++i) {
      if (used[i]) continue;
      if (SamePoint(baseEdges[i].st, end, kSamePoint)) {
        found = i;
        end = baseEdges[i].ed;
      } else if (SamePoint(baseEdges[i].ed, end, kSamePoint)) {
        found = i;
        end = baseEdges[i].st;
      }
    }
    if (found == baseEdges.size()) throw std::logic_error("a footprint's edges do not chain");
    used[found] = true;
  }
  if (!SamePoint(end, ring.front(), kSamePoint)) throw std::logic_error("a footprint does not close");
  return ring;
}

namespace {

// Points that flattening meant as one — the end of one chord of a curved wall and the start
// of the next, a polyline corner and the first chord of its bulge — meet only to rounding
// (some 1e-11 apart). The outline model's point tolerance makes them one; GEOS, which is
// exact, would keep a sliver gap between the two walls' shadows, cut the union apart along
// it or leave spikes of no width in its rings. So every point of the pieces within kSnap of
// one met before becomes that one: far below any real distance in a drawing and below the
// point tolerance, far above the rounding.
class PointSnap {
 public:
  // Returns the first stored point within kSnap, or stores this one with z set to 0. Stored points
  // never move, so closeness does not creep along a row: after 0, the point 8e-8 becomes 0, but
  // 1.6e-7 is too far from 0 and is stored itself. The outcome therefore depends on the order in
  // which points arrive.
  TAcadPoint operator()(const TAcadPoint& p) {
    const std::int64_t cx = cell(p.x), cy = cell(p.y);
    // Near points can fall on both sides of a cell border: x = 2.00000095 lies in cell 2000000 and
    // 2.00000103 in cell 2000001, yet they are only 8e-8 apart. Hence the look into all nine
    // cells.
    for (std::int64_t x = cx - 1; x <= cx + 1; ++x)
      for (std::int64_t y = cy - 1; y <= cy + 1; ++y) {
        auto found = cells_.find(Key(x, y));
        if (found == cells_.end()) continue;
        for (const TAcadPoint& q : found->second)
          if (std::hypot(p.x - q.x, p.y - q.y) < kSnap) return q;
      }
    const TAcadPoint plan{p.x, p.y, 0};
    cells_[Key(cx, cy)].push_back(plan);
    return plan;
  }

 private:
  static constexpr long double kSnap = 1e-7L;
  static constexpr long double kCell = 1e-6L;  // wider than kSnap: neighbours are one cell away
  // floor, because a bare cast rounds towards zero and would put -0.3e-6 and 0.3e-6 both into cell
  // 0, making that cell twice as wide. The result fits 64 bits for coordinates up to about 9.2e12.
  static std::int64_t cell(long double v) { return static_cast<std::int64_t>(std::floor(v / kCell)); }
  static std::pair<std::int64_t, std::int64_t> Key(std::int64_t x, std::int64_t y) { return {x, y}; }
  struct Hash {
    size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const {
      // The constant is too large for a signed long long and so is unsigned in spite of its
      // suffix; the product wraps round instead of overflowing. Cells with equal hashes are still
      // told apart by comparing the pairs.
      return std::hash<std::int64_t>()(k.first * 0x9E3779B97F4A7C15ll ^ k.second);
    }
  };
  std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::vector<TAcadPoint>, Hash> cells_;
};

// The ring with its points snapped and points repeated in a row dropped; empty when no area
// is left.
PlanRing Snapped(const PlanRing& ring, PointSnap& snap) {
  // Exact comparison is enough here, since snapping returns copies of the same stored point. A
  // ring A, A, B, B shrinks to A, B and is emptied for having fewer than three points.
  PlanRing out;
  for (const TAcadPoint& p : ring) {
    const TAcadPoint q = snap(p);
    if (out.empty() || !(out.back() == q)) out.push_back(q);
  }
  while (out.size() > 1 && out.back() == out.front()) out.pop_back();
  if (out.size() < 3 || RingArea(out) == 0) out.clear();
  return out;
}

}  // namespace

std::vector<PlanRing> ShadowPieces(const std::vector<std::vector<TLineEnt>>& footprints,
                                   const std::vector<TLineEnt>& buildings, const Instant& at) {
  std::vector<PlanRing> pieces;
  pieces.reserve(footprints.size() + buildings.size());
  // One snap serves all the pieces; with one for each piece, walls that meet would keep their
  // rounding gap. Footprints are added first, so the corners of walls settle on theirs.
  PointSnap snap;
  auto add = [&](const PlanRing& ring) {
    PlanRing snapped = Snapped(ring, snap);
    if (!snapped.empty()) pieces.push_back(std::move(snapped));  // walls seen edge-on cast none
  };
  // A footprint is shadow only under a building that stands above the plane: a lower one
  // casts nothing there, and its plan is open ground.
  for (const auto& baseEdges : footprints) {
    // One edge whose top, z plus atumi, is above the plane is enough. With z 0 and the plane at 4,
    // an atumi of 10 counts and an atumi of exactly 4 does not.
    bool above = false;
    for (const TLineEnt& e : baseEdges)
      above = above || e.st.z + e.atumi > at.planeHeight || e.ed.z + e.atumi > at.planeHeight;
    if (above) add(FootprintRing(baseEdges));
  }
  for (const TLineEnt& e : buildings) {
    TAcadPoint shadowSt = ShadowPoint(e.st, at.planeHeight, at.factor, at.direction);
    TAcadPoint shadowEd = ShadowPoint(e.ed, at.planeHeight, at.factor, at.direction);
    // shadowEd comes before shadowSt so that the ring runs round the quadrilateral; the other
    // order would make its sides cross.
    add({{e.st.x, e.st.y, 0}, {e.ed.x, e.ed.y, 0}, shadowEd, shadowSt});
  }
  return pieces;
}

namespace {

// Assigning to the string copies the text, so it stays readable after GEOS returns. A later
// message replaces an earlier one; userData must be the string registered with the handler.
void KeepMessage(const char* message, void* userData) {
  *static_cast<std::string*>(userData) = message;
}

// Carries the context because each destroy call needs it; the context must therefore outlive every
// Geometry. unique_ptr does not call the deleter for null, so a failed result can be wrapped first
// and checked afterwards.
struct GeometryDeleter {
  GEOSContextHandle_t context;
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(context, g); }
};
using Geometry = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

// The line string takes over the coordinate sequence, so only the line is left to free. Returns
// null on failure, which the caller has to check.
GEOSGeometry* LineOf(GEOSContextHandle_t context, const TAcadPoint& a, const TAcadPoint& b) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(context, 2, 2);
  if (!seq) return nullptr;
  GEOSCoordSeq_setXY_r(context, seq, 0, static_cast<double>(a.x), static_cast<double>(a.y));
  GEOSCoordSeq_setXY_r(context, seq, 1, static_cast<double>(b.x), static_cast<double>(b.y));
  return GEOSGeom_createLineString_r(context, seq);
}


}  // namespace

GeosUnion::GeosUnion() : context_(GEOS_init_r()) {
  if (!context_) throw std::runtime_error("GEOS: no context");
  // GEOS keeps the address of error_, which stays good because the object cannot be copied or
  // moved.
  GEOSContext_setErrorMessageHandler_r(context_, KeepMessage, &error_);
}

GeosUnion::~GeosUnion() {
  // The last union goes before the context that is needed to destroy it.
  if (last_) GEOSGeom_destroy_r(context_, last_);
  GEOS_finish_r(context_);
}

// For calls that report failure by returning null. Calls that return a status code are tested
// where they are made.
void GeosUnion::check(const void* result, const char* what) {
  if (!result) throw std::runtime_error(std::string("GEOS: ") + what + " failed: " + error_);
}

// The ring must not be empty. GEOS wants the first point repeated at the end: four points make
// five coordinates, and i = 4 wraps to ring[0]. The caller owns the result, which after a repair
// may be something other than a single polygon.
GEOSGeometry* GeosUnion::polygon(const PlanRing& ring) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(context_, static_cast<unsigned>(ring.size() + 1), 2);
  check(seq, "coordinate sequence");
  for (size_t i = 0; i <= ring.size(); ++i) {
    const TAcadPoint& p = ring[i % ring.size()];
    GEOSCoordSeq_setXY_r(context_, seq, static_cast<unsigned>(i), static_cast<double>(p.x),
                         static_cast<double>(p.y));
  }
  GEOSGeometry* shell = GEOSGeom_createLinearRing_r(context_, seq);
  check(shell, "linear ring");
  GEOSGeometry* made = GEOSGeom_createPolygon_r(context_, shell, nullptr, 0);
  check(made, "polygon");
  // Only 1 means valid; 0 (invalid) and 2 (the test itself failed) both go on to the repair.
  if (GEOSisValid_r(context_, made) == 1) return made;
  // GEOSMakeValid returns a new geometry and leaves its input to us, so made is destroyed before
  // the result is checked.
  GEOSGeometry* repaired = GEOSMakeValid_r(context_, made);
  GEOSGeom_destroy_r(context_, made);
  check(repaired, "make valid");
  return repaired;
}

// The polygons stay in owned until all of them are made: if one throws, those before it are freed.
// Only then are they released to collection, which takes them over, and parts has its room
// reserved so that no release is followed by a failing push_back.
std::vector<UnionPolygon> GeosUnion::Union(const std::vector<PlanRing>& pieces) {
  std::vector<Geometry> owned;
  owned.reserve(pieces.size());
  for (const PlanRing& ring : pieces) owned.emplace_back(polygon(ring), GeometryDeleter{context_});
  std::vector<GEOSGeometry*> parts;
  parts.reserve(owned.size());
  for (Geometry& g : owned) parts.push_back(g.release());
  return unionOf(collection(parts));
}

GEOSGeometry* GeosUnion::lines(const std::vector<TLineEnt>& segments) {
  std::vector<Geometry> owned;
  for (const TLineEnt& s : segments) {
    // The test is exact and in plan only, so an upright segment is left out while a very short one
    // stays.
    if (s.st.x == s.ed.x && s.st.y == s.ed.y) continue;  // a point covers no length
    owned.emplace_back(LineOf(context_, s.st, s.ed), GeometryDeleter{context_});
    check(owned.back().get(), "line");
  }
  std::vector<GEOSGeometry*> parts;
  for (Geometry& g : owned) parts.push_back(g.release());
  return collection(parts);
}

// Two squares, one drawn inside the other, give two faces, the frame between them and the inner
// square; their union is the outer square without a hole. Faces that share an edge merge in the
// same way.
std::vector<UnionPolygon> GeosUnion::Enclosed(const std::vector<TLineEnt>& segments) {
  // The union of lines nodes them: every crossing and touch becomes an end of both.
  Geometry all(lines(segments), GeometryDeleter{context_});
  Geometry noded(GEOSUnaryUnion_r(context_, all.get()), GeometryDeleter{context_});
  check(noded.get(), "noding");
  const GEOSGeometry* input = noded.get();
  // GEOSPolygonize joins lines only where their ends meet, which is why it gets the noded lines.
  // It borrows them; noded still frees them.
  Geometry faces(GEOSPolygonize_r(context_, &input, 1), GeometryDeleter{context_});
  check(faces.get(), "polygonize");
  std::vector<Geometry> pieces;
  const int count = GEOSGetNumGeometries_r(context_, faces.get());
  for (int i = 0; i < count; ++i) {
    // GEOSGetGeometryN returns a part that still belongs to faces, so each face is cloned before a
    // new collection can own it.
    pieces.emplace_back(GEOSGeom_clone_r(context_, GEOSGetGeometryN_r(context_, faces.get(), i)),
                        GeometryDeleter{context_});
    check(pieces.back().get(), "clone");
  }
  std::vector<GEOSGeometry*> parts;
  for (Geometry& g : pieces) parts.push_back(g.release());
  return unionOf(collection(parts));
}

GEOSGeometry* GeosUnion::collection(std::vector<GEOSGeometry*>& parts) {
  GEOSGeometry* all = GEOSGeom_createCollection_r(context_, GEOS_GEOMETRYCOLLECTION, parts.data(),
                                                  static_cast<unsigned>(parts.size()));
  // The callers have already released these parts from their handles, so nothing else would free
  // them here.
  if (!all)
    for (GEOSGeometry* g : parts) GEOSGeom_destroy_r(context_, g);
  check(all, "collection");  // on success the collection has taken them over
  return all;
}

// Owns the argument from the first line on, so it is freed on every way out. The previous union is
// replaced only once the new one has been made: a failed union leaves last_ as it was.
std::vector<UnionPolygon> GeosUnion::unionOf(GEOSGeometry* collection) {
  Geometry all(collection, GeometryDeleter{context_});
  Geometry merged(GEOSUnaryUnion_r(context_, all.get()), GeometryDeleter{context_});
  check(merged.get(), "unary union");
  if (last_) GEOSGeom_destroy_r(context_, last_);
  last_ = GEOSGeom_clone_r(context_, merged.get());
  check(last_, "clone");

  std::vector<UnionPolygon> polygons;
  std::vector<Geometry> filled;  // each polygon's exterior as a polygon without holes
  // A result that is a single polygon counts as one geometry and is its own part 0, so the loop
  // serves both cases.
  const int count = GEOSGetNumGeometries_r(context_, merged.get());
  for (int i = 0; i < count; ++i) {
    const GEOSGeometry* g = GEOSGetGeometryN_r(context_, merged.get(), i);
    if (GEOSGeomTypeId_r(context_, g) != GEOS_POLYGON) continue;  // lines of repaired slivers
    if (GEOSisEmpty_r(context_, g) == 1) continue;
    UnionPolygon out;
    out.holes = GEOSGetNumInteriorRings_r(context_, g);
    const GEOSGeometry* exterior = GEOSGetExteriorRing_r(context_, g);
    check(exterior, "exterior ring");
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(context_, exterior);
    unsigned size = 0;
    GEOSCoordSeq_getSize_r(context_, seq, &size);
    for (unsigned k = 0; k + 1 < size; ++k) {  // the closing point repeats the first
      double x = 0, y = 0;
      GEOSCoordSeq_getXY_r(context_, seq, k, &x, &y);
      out.exterior.push_back({x, y, 0});
    }
    // The exterior belongs to merged, and the new polygon takes over its shell, hence the clone.
    // filled and polygons grow together, so one index fits both; the enclosure test below relies
    // on that.
    filled.emplace_back(GEOSGeom_createPolygon_r(context_, GEOSGeom_clone_r(context_, exterior),
                                                 nullptr, 0),
                        GeometryDeleter{context_});
    check(filled.back().get(), "filled polygon");
    // Measured on the filled copy: a 10 by 10 square with a 2 by 2 hole has an exteriorArea of
    // 100, not 96.
    if (GEOSArea_r(context_, filled.back().get(), &out.exteriorArea) != 1)
      throw std::runtime_error("GEOS: area failed: " + error_);
    polygons.push_back(std::move(out));
  }

  // Polygons of a union share no interior, so one lies inside another's outer boundary
  // exactly when that boundary, filled, covers it. Boxes first: most pairs are far apart.
  struct Box {
    // Starts inside out, so that the first point sets all four sides.
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
  };
  std::vector<Box> boxes(polygons.size());
  for (size_t i = 0; i < polygons.size(); ++i)
    for (const TAcadPoint& p : polygons[i].exterior) {
      boxes[i].xmin = std::min(boxes[i].xmin, static_cast<double>(p.x));
      boxes[i].ymin = std::min(boxes[i].ymin, static_cast<double>(p.y));
      boxes[i].xmax = std::max(boxes[i].xmax, static_cast<double>(p.x));
      boxes[i].ymax = std::max(boxes[i].ymax, static_cast<double>(p.y));
    }
  // Take a square 0 to 10 with a hole 3 to 7 and an island 4 to 6 in it. The island's box lies
  // within the outer one and the filled outer square covers it, so it is marked enclosed. The
  // other way round is skipped, as the island has no hole.
  for (size_t i = 0; i < polygons.size(); ++i)
    for (size_t j = 0; j < polygons.size() && !polygons[i].enclosed; ++j) {
      if (i == j || polygons[j].holes == 0) continue;
      const Box &in = boxes[i], &out = boxes[j];
      if (in.xmin < out.xmin || in.ymin < out.ymin || in.xmax > out.xmax || in.ymax > out.ymax)
        continue;
      const char covers = GEOSCovers_r(context_, filled[j].get(), filled[i].get());
      // GEOSCovers returns 1 for yes, 0 for no and 2 for an error, so it must not be read as a
      // plain truth value.
      if (covers == 2) throw std::runtime_error("GEOS: covers failed: " + error_);
      polygons[i].enclosed = covers == 1;
    }
  return polygons;
}


// Subtracts the union from the segment. With a union covering x from 3 to 5, the segment (0,0) to
// (10,0) leaves (0,0)-(3,0) and (5,0)-(10,0).
std::vector<std::pair<TAcadPoint, TAcadPoint>> GeosUnion::PartsOutside(const TAcadPoint& a,
                                                                      const TAcadPoint& b) {
  if (!last_) throw std::logic_error("no union made yet");
  Geometry line(LineOf(context_, a, b), GeometryDeleter{context_});
  check(line.get(), "line");
  Geometry outside(GEOSDifference_r(context_, line.get(), last_), GeometryDeleter{context_});
  check(outside.get(), "difference");
  std::vector<std::pair<TAcadPoint, TAcadPoint>> parts;
  const int count = GEOSGetNumGeometries_r(context_, outside.get());
  for (int i = 0; i < count; ++i) {
    const GEOSGeometry* g = GEOSGetGeometryN_r(context_, outside.get(), i);
    // A segment wholly inside the union leaves an empty geometry, which has no ends to read.
    if (GEOSGeomTypeId_r(context_, g) != GEOS_LINESTRING || GEOSisEmpty_r(context_, g) == 1) continue;
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(context_, g);
    unsigned size = 0;
    GEOSCoordSeq_getSize_r(context_, seq, &size);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GEOSCoordSeq_getXY_r(context_, seq, 0, &x0, &y0);
    // Each part is a stretch of one straight segment, so its first and last coordinates describe
    // it fully.
    GEOSCoordSeq_getXY_r(context_, seq, size - 1, &x1, &y1);
    parts.push_back({{x0, y0, 0}, {x1, y1, 0}});
  }
  return parts;
}

double GeosUnion::DistanceTo(const TAcadPoint& p) {
  if (!last_) throw std::logic_error("no union made yet");
  Geometry point(GEOSGeom_createPointFromXY_r(context_, static_cast<double>(p.x), static_cast<double>(p.y)),
                 GeometryDeleter{context_});
  check(point.get(), "point");
  double distance = 0;
  // The return value is only the status, 1 for success; the distance arrives through the pointer.
  if (GEOSDistance_r(context_, point.get(), last_, &distance) != 1)
    throw std::runtime_error("GEOS: distance failed: " + error_);
  return distance;
}

// Each heap is unioned by itself first, so that a stretch drawn twice counts once and the cuts do
// not matter. For a = 0 to 10 and b = 0 to 4 with 4 to 12, only 10 to 12 is left and the result is
// 2. The last union is not touched.
double GeosUnion::LengthApart(const std::vector<TLineEnt>& a, const std::vector<TLineEnt>& b) {
  Geometry first(lines(a), GeometryDeleter{context_});
  Geometry second(lines(b), GeometryDeleter{context_});
  Geometry drawnA(GEOSUnaryUnion_r(context_, first.get()), GeometryDeleter{context_});
  check(drawnA.get(), "union");
  Geometry drawnB(GEOSUnaryUnion_r(context_, second.get()), GeometryDeleter{context_});
  check(drawnB.get(), "union");
  Geometry apart(GEOSSymDifference_r(context_, drawnA.get(), drawnB.get()), GeometryDeleter{context_});
  check(apart.get(), "symmetric difference");
  double length = 0;
  if (GEOSLength_r(context_, apart.get(), &length) != 1)
    throw std::runtime_error("GEOS: length failed: " + error_);
  return length;
}

// Between a single point and a set, the Hausdorff distance is the distance to the farthest member,
// since the larger of the two directions counts. For segments 0 to 1 and 5 to 6 on one line, the
// end 0 gives 6, which is the span.
double GeosUnion::Span(const std::vector<TLineEnt>& segments) {
  auto pointOf = [&](const TAcadPoint& p) {
    Geometry point(GEOSGeom_createPointFromXY_r(context_, static_cast<double>(p.x), static_cast<double>(p.y)),
                   GeometryDeleter{context_});
    check(point.get(), "point");
    return point;
  };
  double span = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    std::vector<Geometry> owned;
    for (size_t j = 0; j < segments.size(); ++j)
      if (j != i) {
        owned.push_back(pointOf(segments[j].st));
        owned.push_back(pointOf(segments[j].ed));
      }
    // A lone segment has no other ends to measure to, so the span stays 0.
    if (owned.empty()) continue;
    std::vector<GEOSGeometry*> parts;
    for (Geometry& g : owned) parts.push_back(g.release());
    Geometry others(collection(parts), GeometryDeleter{context_});
    for (const TAcadPoint* end : {&segments[i].st, &segments[i].ed}) {
      Geometry point = pointOf(*end);
      double farthest = 0;
      if (GEOSHausdorffDistance_r(context_, point.get(), others.get(), &farthest) != 1)
        throw std::runtime_error("GEOS: Hausdorff distance failed: " + error_);
      span = std::max(span, farthest);
    }
  }
  return span;
}

}  // namespace umbra::refs
