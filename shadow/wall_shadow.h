// shadow/wall_shadow.h — wall shadow lines: the outline of the shadow the buildings cast on
// one chosen wall at regular times of the day, drawn on an elevation of that wall with its
// grid frame, in wall coordinates.
//
// Wall coordinates (a, h): a is the distance along the wall from W1 toward W2 (negative
// beyond W1), h the height above the ground. The elevation is inserted with its origin at
// W1 and its a axis along W1->W2; the wall line is oriented so that its h axis then lies on
// the side away from the buildings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/first_run.h"
#include "dxf/writer.h"
#include "geom/outline.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "shadow/sun.h"
#include "shadow/time_shadow.h"

namespace umbra {

// Height given to a wall end drawn at z = 0 (50 m), and the frame height when neither end
// is above the ground (20 m).
inline constexpr long double kWallHeightForZero = 50000.0L;
inline constexpr double kWallHeightFallback = 20000.0;

// The oriented wall line: W1 and W2 with z the wall height at each end.
struct WallLine {
  TAcadPoint w1, w2;
  double length() const;  // plan distance W1-W2
  double height() const;  // the larger z when either is above 0, otherwise 20000
  double angle() const;   // DirectionAngle(W1, W2)
};

enum class WallLineError {
  kZeroLength,   // the two picked points coincide in plan
  kNoBuildings,  // nothing to orient the wall against
  kNotOriented,  // no perpendicular from the first building point meets the wall line
};

struct WallOrientation {
  std::optional<WallLine> wall;
  WallLineError error = WallLineError::kZeroLength;  // meaningful only without a wall
};

// The wall line of two picked points, in either order: swapped when needed so that, seen
// from the first building point, W1 is on the left (the buildings lie to the right of
// W1->W2), and each end's z of exactly 0 replaced by 50000.
WallOrientation OrientWall(const TAcadPoint& picked1, const TAcadPoint& picked2,
                           const std::vector<TLineEnt>& buildings);

// The window's message and the command line's line for a refused wall line.
std::string WallLineMessage(WallLineError error);
std::string WallLineWords(WallLineError error);

// The inputs of a run: the time page's (sun, start, end, interval, plane height, text
// height) and the wall page's.
struct WallShadowSetup {
  TimeShadowSetup time;
  std::string wallLayer = first_run::kHekimenLayer;  // shadow outlines and labels
  std::string frameLayer = first_run::kHwakuLayer;  // grid frame
  bool onWall = true;                       // "壁線上に描く"
};

// The shadow quadrilaterals at time t of the edges' parts on the sun's side of the wall
// (EdgesOnSunSide), converted to wall coordinates, four segments per part that meets the
// wall line (top shadow, the vertical at its start, the vertical at its end, the foot
// line); empty when the reach test fails.
std::vector<TLineEnt> WallShadowFigure(const std::vector<TLineEnt>& buildings,
                                       const WallLine& wall, const SunSetup& sun, double t);

// The parts of the building edges that throw a shadow on the wall when shadows fall in the
// direction given (radians): only what stands on the sun's side of the wall line, the side
// from which a ray along the shadow direction runs onto the line. A wall picked on a face
// of an acquired building has that building's edges along it and behind it: the ones along
// it would be their own hit points and cover the face, the ones behind it would be lowered
// onto the face through the building.
//
// An edge wholly on the sun's side is kept as it is. An edge crossing the line is cut where
// it crosses (z taken along the edge); an end within kCollinear of the line counts as on it
// and is moved onto it, so that its hit point is itself. An edge lying along the line, or
// reaching the sun's side only at a point, casts nothing. A shadow direction parallel to
// the wall line (by the rule that finds the rays' hit points) leaves no sun's side and no
// edge.
std::vector<TLineEnt> EdgesOnSunSide(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                                     double shadowDirection);

// Whether a plan point lies on the wall line, within kCollinear: such a point is its own
// hit point, and an edge end there with a height shadows the wall where it stands.
bool OnWallLine(const WallLine& wall, const TAcadPoint& p);

// One open polyline of the drawing: a chain of clipped outline segments at one time.
struct WallChain {
  double t = 0.0;
  std::vector<TAcadPoint> points;  // wall coordinates, z = 0
  TAcadPoint label;                // where its time label stands
};

struct WallShadowResult {
  DxfItems items;                 // the whole file; empty without buildings
  std::vector<WallChain> chains;  // what the file draws, in file order
};

// DrawKabeLine: the grid frame, then for each time from start to end by the interval the
// wall shadow outlines clipped to the frame, one open polyline per connected piece, each
// with its time label. Part hours are dashed. Hooks are pumped once per time step; the run
// is not stopped by them, as the window's run is not.
WallShadowResult DrawKabeLine(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                              const WallShadowSetup& setup, RunHooks& hooks);

// Clips outline segments (wall coordinates) to the frame 0 <= a <= length, 0 <= h <= height,
// one limit after the other; degenerate pieces are dropped, order is kept.
std::vector<TLineEnt> ClipToWallFrame(const std::vector<TLineEnt>& outline, double length,
                                      double height);

// The clipped pieces in chains: runs [first, last) of consecutive pieces, each starting
// within kSamePoint of where the one before ends, with their points (the first start, then
// every end).
struct PieceChain {
  size_t first, last;
  std::vector<TAcadPoint> points;
};
std::vector<PieceChain> ChainPieces(const std::vector<TLineEnt>& kept);

// GetKabeHani: widens rect (never resets it) to hold every shadow quadrilateral, in wall
// coordinates, of the whole hours from the start time to the end time.
void GetKabeHani(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                 const TimeShadowSetup& setup, PlanBox<double>& rect);

}  // namespace umbra
