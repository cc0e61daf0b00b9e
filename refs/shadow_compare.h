// refs/shadow_compare.h — the shadow of a town at one instant two ways: the outer outlines
// our outline model traces from the shadow figure, and the polygon union GEOS makes of the
// same footprints and wall quadrilaterals; and the areas a heap of plan segments encloses, by
// GEOS alone. Shared by the benchmark and the cross-check tests.
#pragma once

#include <geos_c.h>

#include <string>
#include <utility>
#include <vector>

#include "geom/point.h"
#include "shadow/sun.h"

namespace umbra::refs {

// The sun at one instant, as a time step of the time shadow diagram takes it.
struct Instant {
  double factor = 1.0;     // shadow length per unit of height
  double direction = 0.0;  // radians, counter-clockwise from +X
  double planeHeight = 0;  // drawing units
};
Instant InstantOf(const SunSetup& sun, double t, double planeHeight);

// The shadow figure of the instant (the 4n segments the time shadow diagram traces).
std::vector<TLineEnt> ShadowFigure(const std::vector<TLineEnt>& buildings, const Instant& at);

// The outline loop over a figure: every closed outline in tracing order.
struct TracedOutlines {
  std::vector<std::vector<TLineEnt>> outlines;
  bool failed = false;  // a trace did not close while more than 3 pool segments were left
};
TracedOutlines TraceOutlines(const std::vector<TLineEnt>& figure);

// Signed shoelace areas in plan (counter-clockwise positive).
using PlanRing = std::vector<TAcadPoint>;  // open: the first point is not repeated
long double RingArea(const PlanRing& ring);
long double OutlineArea(const std::vector<TLineEnt>& outline);

// The closed ring of a footprint's base edges (chained in either direction), one vertex per
// edge. Throws std::logic_error when they do not close.
PlanRing FootprintRing(const std::vector<TLineEnt>& baseEdges);

// The same instant as plan polygons whose union is the shadow: each footprint's ring (of a
// building whose base edges' thickness takes it above the plane), then
// for every building edge the quadrilateral footprint(st), footprint(ed), shadow(ed),
// shadow(st) when it has an area. Points that meet to rounding only (chord ends of curved
// walls) are made one, as the outline model's point tolerance makes them. A courtyard's
// inner polyline comes out as a filled footprint of its own; that fills the courtyard,
// which the outer outlines leave out of account anyway.
std::vector<PlanRing> ShadowPieces(const std::vector<std::vector<TLineEnt>>& footprints,
                                   const std::vector<TLineEnt>& buildings, const Instant& at);

// One polygon of a union: its exterior ring and the area inside it (holes filled).
struct UnionPolygon {
  PlanRing exterior;
  double exteriorArea = 0.0;
  int holes = 0;
  // An island in a hole of another polygon: inside that one's outer boundary, so it has no
  // outer outline of its own.
  bool enclosed = false;
};

// A GEOS context for the life of the object; errors of GEOS become exceptions.
class GeosUnion {
 public:
  GeosUnion();
  ~GeosUnion();
  GeosUnion(const GeosUnion&) = delete;
  GeosUnion& operator=(const GeosUnion&) = delete;

  // GEOSUnaryUnion of the pieces, as its polygons. A piece that GEOS finds invalid (a sliver
  // whose rounded corners cross) is repaired with GEOSMakeValid first.
  std::vector<UnionPolygon> Union(const std::vector<PlanRing>& pieces);
  // The areas that plan segments enclose, as the polygons of their union: the segments noded
  // at every crossing and touch, the faces GEOSPolygonize finds among them, unioned. Lines
  // that bound no face (dangling, apart, joining two areas) add nothing.
  std::vector<UnionPolygon> Enclosed(const std::vector<TLineEnt>& segments);
  // The plan length that the segments of only one of a and b cover: zero when both heaps
  // draw the same lines, however they are cut into segments.
  double LengthApart(const std::vector<TLineEnt>& a, const std::vector<TLineEnt>& b);
  // The largest plan distance between ends of two different segments: for each end, its
  // Hausdorff distance to the ends of the other segments (the farthest of them).
  double Span(const std::vector<TLineEnt>& segments);

  // Against the last union made: the parts of the segment a-b outside it, each as its two
  // ends, and how far a point lies from it (0 inside or on it).
  std::vector<std::pair<TAcadPoint, TAcadPoint>> PartsOutside(const TAcadPoint& a, const TAcadPoint& b);
  double DistanceTo(const TAcadPoint& p);

 private:
  GEOSGeometry* polygon(const PlanRing& ring);
  // The segments as a collection of lines, points (no plan length) left out.
  GEOSGeometry* lines(const std::vector<TLineEnt>& segments);
  // A collection owning parts (destroyed with them when it cannot be made).
  GEOSGeometry* collection(std::vector<GEOSGeometry*>& parts);
  // The union of a collection it takes over, as its polygons; kept as the last union.
  std::vector<UnionPolygon> unionOf(GEOSGeometry* collection);
  void check(const void* result, const char* what);
  GEOSContextHandle_t context_;
  GEOSGeometry* last_ = nullptr;  // the last union, owned
  std::string error_;
};

}  // namespace umbra::refs
