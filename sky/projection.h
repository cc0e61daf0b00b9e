// sky/projection.h — the buildings seen from a measurement point, projected orthographically
// onto the sky map, and the outline of the hidden region traced on the projected segments.
#pragma once

#include <string>
#include <vector>

#include "geom/outline.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "sky/sky_types.h"

namespace umbra {

// Kinds of the rows of the edge list (the id field).
enum SkyEdgeKind : int {
  kSkyEdgeDropped = -1,  // repeated by a later row
  kSkyEdgeTop = 0,       // a building edge as it is
  kSkyEdgeFoot = 1,      // the same edge lowered to the plane
  kSkyEdgeVertical = 2,  // from an edge end straight down to the plane
};

struct SkyProjectionInput {
  TAcadPoint point;               // the measurement point; its z is not read
  double planeHeight = 0.0;       // the measurement plane, drawing units
  double radius = 0.0;            // the map radius R in drawing units (paper radius x scale)
  double trueNorthDegrees = 90.0; // counterclockwise from the drawing's +X
  // The drawing run: one polyline per projected edge and the horizon arc, and the position
  // rows. Without it only the segments are made.
  bool drawing = false;
};

// The edge list: the edges with both ends above the plane (and above 1e-5) as they are, then
// lowered to the plane, then the vertical edges from each end down, in pairs.
std::vector<TLineEnt> SkyEdgeList(const std::vector<TLineEnt>& buildings, double planeHeight);

// Marks as dropped every row that a later row repeats (the same two points within 1e-5 in
// all three coordinates, in either direction): of coinciding rows the last one stays.
void DropRepeatedEdges(std::vector<TLineEnt>& edges);

// The map rotation that turns true north to +Y, radians.
double SkyMapRotation(double trueNorthDegrees);

// A map point turned about the centre by rho, z set to 0.
TAcadPoint TurnMapPoint(const TAcadPoint& p, double rho);

// The projection of one measurement point: the projected segments of every edge and the
// horizon arc, turned to true north; with input.drawing also the polylines and the position
// rows. Progress through hooks, one step per hundredth of the edge list.
SkyProjection ProjectSky(const std::vector<TLineEnt>& buildings, const SkyProjectionInput& input,
                         RunHooks& hooks);

// The working scale of the tracing: the outline is traced at the size of the larger map.
// type 0 is type A, any other type B; radii in paper millimetres.
double SkyOutlineScale(int type, double radiusA, double radiusB);

// Traces the outline of the hidden region from the segments in model.work at the working
// scale k (x and y multiplied by k first, the outline divided by it again). The drawing
// run also removes the pairs of outline segments that run there and back along the same
// line. Fewer than three segments: false without tracing. The outline is left in model.work.
// False as well when hidden parts lie apart from the traced outline: it would not hold all
// that the buildings hide (the AREA mode measures this outline as one region; the triangle
// method measures the open sky's outline, TraceOpenSky).
bool TraceSkyOutline(OutlineModel& model, double k, bool drawingRun, RunHooks& hooks);

// The drawing run's outline (TenkuRinkaku): the projection's segments traced at the working
// scale of the type, reversed pairs removed. model.work holds the outline afterwards.
bool TenkuRinkaku(const SkyProjection& projection, int type, double radiusA, double radiusB,
                  OutlineModel& model, RunHooks& hooks);

// The outline of the open sky round the centre, which the triangle method measures: the
// edge chains of the projection (not its horizon arc) and the whole horizon circle, traced at
// the working scale k along the skyline, clockwise round the centre, over the circle where
// no building stands. Its stretches inside the circle are the skylines of the groups of
// buildings, one per stretch of hidden horizon; buildings all round the point give a
// skyline that never reaches the circle. False, with the reason in why, when nothing rises
// above the plane, an edge runs straight above the point or the walk does not close.
bool TraceOpenSky(const SkyProjection& projection, double radius, double k, OutlineModel& model,
                  RunHooks& hooks, std::string* why = nullptr);

// The hidden sky of an open sky's outline (TraceOpenSky) as one closed outline, for the AREA
// mode when the buildings' hidden parts are not one region: the horizon circle
// counterclockwise and, joined to it along one radius there and back, the open sky's outline
// clockwise. The area it encloses is the circle's less the open sky's.
std::vector<TLineEnt> HiddenSkyOutline(const std::vector<TLineEnt>& openSky, double radius);

// The drawing-free run (GetTenkuLine): projection without polylines or rows, and the
// outline of the open sky traced as it stands.
bool GetTenkuLine(const std::vector<TLineEnt>& buildings, const SkyProjectionInput& input,
                  OutlineModel& model, RunHooks& hooks, std::string* why = nullptr);

}  // namespace umbra
