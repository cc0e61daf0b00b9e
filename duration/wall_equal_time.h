// duration/wall_equal_time.h — the wall equal-time diagram: on the elevation of one wall, the
// lines inside which the wall stays in shadow for at least 8, 7, ... 1 hours between the
// start and end times, in wall coordinates (a along the wall from W1, h above the ground).
//
// A run counts shadow instants on the duration mesh laid over the wall plane instead of the
// ground: each building edge that reaches the wall throws the trapezoid between its top's
// shadow line on the wall and its foot's, with vertical sides at the two hit points. A
// coarse pass (480 cells, 2-minute step) over the day's wall-shadow extent keeps the part of
// the wall plane shadowed for an hour or more, with ten coarse cells around; the fine pass
// counts there at the wall evaluation step. Each whole-hour region is then traced as on the
// ground, smoothed, and cut by the wall frame 0 <= h <= H, 0 <= a <= L into open polylines,
// each with a label turned along the line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "duration/equal_time.h"
#include "duration/shadow_counts.h"
#include "support/first_run.h"
#include "dxf/writer.h"
#include "support/failure.h"
#include "support/message_sink.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "shadow/time_shadow.h"
#include "shadow/wall_shadow.h"

namespace umbra {

// Shown (caption "Kage") when the wall plane has no cell in shadow for an hour.
inline constexpr const char* kWallEqualTimeRefusal = "壁面等時間は作成できません．";
// The durations drawn, longest first: 8, 7, ... 1 hours.
inline constexpr int kWallLongestHours = 8;

// The inputs of a run: the time page's (sun, start, end, text height; the interval and the
// plane height are not used: the wall is struck by the edges' full heights) and the wall
// group's.
struct WallEqualTimeSetup {
  TimeShadowSetup time;
  std::string layer = first_run::kHekimenLayer;  // the wall layer
  int evaluation = 1;                  // the wall group's "評価時間": 10, 30 or 60 s
  bool tenth = false;                  // "評価時間を 1/10 に"
  int smoothingFactor = 4;             // M; wall contours are always smoothed

  int meshCells() const { return EvaluationMeshCells(evaluation); }
  int stepSeconds() const { return EvaluationStepSeconds(evaluation, tenth); }
  double stepMinutes() const { return stepSeconds() / 60.0; }
};

// RasterizeWallShadows: the shadows on the wall plane at time t, as spans of the mesh (a for
// x, h for y) appended to spans, with the cell box of the drawn trapezoids (starting at the
// first drawn edge's top hit point), clamped as on the ground. Only the edges' parts on the
// sun's side of the wall line cast (EdgesOnSunSide). A part is drawn when either end stands
// above the ground, the lines of both ends' ground shadows meet the wall line, and at least
// one end's ground shadow reaches it (an end standing on the line reaches it where it
// stands); an end on the ground has no shadow and so no line, and its edge is not drawn, as
// on the ground plane. Cells follow the ground rule: a cell is in shadow when its square
// meets the trapezoid's cell points' hull. False, with nothing appended and the box
// unchanged, when there are no edges or the cell size is not positive; nothing appended and
// the box unchanged while the sun is down.
bool RasterizeWallShadows(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                          const DurationMesh& mesh, const SunSetup& sun, double t,
                          std::vector<CellSpan>& spans, CellBox& box);

// The counting of the ground mesh with the wall's shadows: instants 1 .. K - 1 of the window,
// each cell raised once per instant it is in shadow. Progress as on the ground.
AccumulateOutcome AccumulateWallShadowCounts(const std::vector<TLineEnt>& buildings,
                                             const WallLine& wall, const DurationMesh& mesh,
                                             double stepMinutes, double start, double end,
                                             const SunSetup& sun, ShadowCounts& counts,
                                             RunHooks& hooks, const AccumulateOptions& options = {});

// GetKabeToujiHani, the coarse pass: clears the counts, counts on a 480-cell mesh over the
// day's wall-shadow extent (grown by 2.5 % on every side) at a 2-minute step, and returns the
// rectangle of the cells in shadow for 30 instants (an hour) or more with ten coarse cells
// around, shifted down one cell. Empty when no cell reaches an hour, degenerate (all sides
// at one point) when no shadow reaches the wall. Leaves the progress position at 0.
PlanBox<double> GetKabeToujiHani(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                              const WallEqualTimeSetup& setup, ShadowCounts& counts,
                              RunHooks& hooks, int threads = 1);

// One open polyline of the diagram, in wall coordinates, with its label.
struct WallEqualLine {
  int hours = 0;                   // the duration, also its colour
  std::vector<TAcadPoint> points;  // the first piece's start, then every piece's end
  TAcadPoint label;                // where its label stands
  double rotation = 0.0;           // the label's direction, degrees
};

// The open polylines of one traced contour (closed through its last point back to its
// first): its sides cut by the frame h = 0, h = height, a = 0, a = length in turn, chained
// while each side starts where the kept one before it ended. The first polyline is labelled
// at the end of its last side, turned along that side read backwards; every later one at
// the start of its first side, turned along it. Labels stand labelOffset away, an eighth of
// a turn to the left of the label's direction.
std::vector<WallEqualLine> WallContourLines(const std::vector<TAcadPoint>& contour, int hours,
                                            double length, double height, double labelOffset);

// The result of a run.
struct WallEqualTimeResult {
  DxfItems items;                    // the whole file; empty when nothing is to be written
  std::vector<WallEqualLine> lines;  // what the file draws, in file order
  bool written = false;              // at least one piece of a contour lay inside the frame
  bool stopped = false;
  // No mesh (no part of the wall plane is in shadow for an hour): the refusal, shown as it
  // happened; nothing is written.
  std::optional<Failure> failure;
  PlanBox<double> rect;                 // the coarse pass's rectangle
  DurationMesh mesh;
  long instants = 0;                 // instants sampled by the fine pass
};

// DrawKabeTouji: the coarse and fine passes on the wall plane and the contours of 8 down to
// 1 hours, into a file whose line-type table is copied from exported (the lines of the
// acquired selection's export). No buildings: nothing at all. A mesh of no positive cell
// size: the refusal to messages, nothing written. A region reaching the mesh's border band
// ends its duration without a message. Stopped: nothing written. The file is written only
// when some contour piece lies inside the frame.
WallEqualTimeResult DrawKabeTouji(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                                  const WallEqualTimeSetup& setup,
                                  const std::vector<std::string>& exported, ShadowCounts& counts,
                                  RunHooks& hooks, MessageSink* messages = nullptr,
                                  int threads = 1);

}  // namespace umbra
