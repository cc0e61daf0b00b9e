// duration/equal_time.h — the equal-time shadow diagram: for each checked duration, from
// 8.0 hours down to 1.5 hours, the closed lines around the ground that stays in shadow at
// least that long between the start and end times, traced on the shadow-duration mesh.
//
// A run: the coarse pass (GetToujiHani) counts on a 480-cell mesh at a 2-minute step over the
// day's shadow extent and keeps the rectangle where the shortest checked duration is reached,
// with a margin of ten coarse cells; the fine pass counts again on a mesh of 2000, 1600 or
// 1200 cells over that rectangle at the chosen evaluation step; the contour stage finds each
// region of cells at or above a duration, walks its outer boundary (MooreTrace), lowers the
// region and one cell around it below the duration, optionally smooths the walked line and
// writes it as a closed polyline with its label.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "duration/shadow_counts.h"
#include "dxf/held_labels.h"
#include "support/first_run.h"
#include "dxf/writer.h"
#include "support/failure.h"
#include "support/message_sink.h"
#include "geom/plan_box.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "shadow/sun.h"

namespace umbra {

// The caption of the equal-time diagram's message boxes.
inline constexpr const char* kEqualTimeCaption = "Kage";
// Shown when a run is asked for before any building has been acquired.
inline constexpr const char* kNoBaseDataMessage = "基準データが作成されていません．";

// The duration items "1.5Hr" (0) to "8.0Hr" (13) of the check list.
inline constexpr int kDurationItemCount = 14;
std::string DurationCaption(int item);  // "1.5Hr" ... "8.0Hr"
double DurationHours(int item);         // the number formed by the caption's first three characters
int DurationColour(int item);           // item mod 5 + 2

// The evaluation choice "10秒" (0), "30秒" (1), "60秒" (2); any other index is "none selected",
// which the window never shows: a 640-cell mesh, taken at the 60-second step.
int EvaluationMeshCells(int choice);
// The step in whole seconds, divided by 10 with "評価時間を 1/10 に" and raised to 1 if 0.
int EvaluationStepSeconds(int choice, bool tenth);

// The inputs of a run as the window holds them.
struct EqualTimeTexts {
  SunInput sun;
  std::string start = first_run::kStart;  // "時刻"
  std::string end = first_run::kEnd;  // "～"
  std::string plane = first_run::kPlane;  // "測定面の高さ", metres
  std::string textHeight = first_run::kTextHeight;  // "文字高さ", written as typed
  std::string layer = first_run::kToujiLayer;
  std::array<bool, kDurationItemCount> checked{true, true, true, true, true, true, true,
                                               true, true, true, true, true, true, true};
  int evaluation = 1;        // "評価時間"
  bool tenth = false;        // "評価時間を 1/10 に"
  bool smoothing = true;     // "ｽﾑｰｼﾞﾝｸﾞ係数" ticked
  int smoothingFactor = 4;   // M, 2 to 20
};

struct EqualTimeSetup {
  SunSetup sun;
  double start = 8.0, end = 16.0;  // GB_kaisi, GB_owari, hours
  double planeHeight = 4000.0;     // GB_takasa: metres x 1000
  std::string textHeight = first_run::kTextHeight;
  std::string layer = first_run::kToujiLayer;
  std::array<bool, kDurationItemCount> checked{};
  int evaluation = 1;
  bool tenth = false;
  bool smoothing = true;
  int smoothingFactor = 4;
  double trueNorth = 0.0;  // radians: GB_kita x pi/180

  int meshCells() const { return EvaluationMeshCells(evaluation); }
  int stepSeconds() const { return EvaluationStepSeconds(evaluation, tenth); }
  double stepMinutes() const { return stepSeconds() / 60.0; }
};

// Either a setup or the refusal that names the field that cannot be used.
struct EqualTimeReading {
  std::optional<EqualTimeSetup> setup;
  std::optional<Failure> failure;
};

// Reads the texts. Refused, before anything runs: a text that is not a number, a smoothing
// factor outside 2 to 20, and a window and step that would sample more instants than the
// 16-bit counters hold (kMaxSampledInstants). Times outside 8:00-16:00 and a start after the
// end are not refused: the former are counted with the sun model's outputs as they are, the
// latter samples nothing.
EqualTimeReading ReadEqualTime(const EqualTimeTexts& texts);

// The threshold count of a duration of d hours: d x 60 / step, one instant less when d is as
// long as the window or longer (its start and end instants are never sampled).
double DurationThreshold(double d, double stepMinutes, double start, double end);

// The rectangle of the cells of a coarse count on mesh whose count reaches threshold (within
// 0.00001), with ten coarse cells around, shifted down one cell; empty when none reaches it.
PlanBox<double> CoarseRectangle(const ShadowCounts& counts, const DurationMesh& mesh,
                             double threshold);

// GetToujiHani, the coarse pass: clears the counts, counts on the 480-cell mesh laid over the
// day's shadow extent (enlarged by 2.5 % low and 2.44 % high) at a 2-minute step, and returns
// the rectangle of the cells that reach the shortest checked duration (1.5 h when none is
// checked) with ten coarse cells around, shifted down one cell. Empty when there are no
// buildings. Leaves the progress position at 0.
std::optional<PlanBox<double>> GetToujiHani(const std::vector<TLineEnt>& buildings,
                                         const EqualTimeSetup& setup, ShadowCounts& counts,
                                         RunHooks& hooks, int threads = 1);

// The fine mesh over a rectangle: c = the longer side / N, origin at its lower-left corner.
DurationMesh FineMesh(const PlanBox<double>& rect, int N);

// The fine pass's counting on mesh: the instants of the setup's window at its step, the time
// shown as the status, stoppable, on threads, the bar set back to 0 after. instants receives
// the number of instants sampled.
AccumulateOutcome CountDayOnMesh(const std::vector<TLineEnt>& buildings, const DurationMesh& mesh,
                                 const EqualTimeSetup& setup, ShadowCounts& counts,
                                 RunHooks& hooks, int threads, long& instants);

// The mesh-size preview: the cell size in drawing units that a run with these inputs would
// use (the 1/10 option does not enter), and its label text "ﾒｯｼｭｻｲｽﾞ : %.1f". Runs the
// coarse pass, so the counts are overwritten. Empty when there are no buildings.
std::optional<double> MeshSizePreview(const std::vector<TLineEnt>& buildings,
                                      const EqualTimeSetup& setup, ShadowCounts& counts,
                                      RunHooks& hooks, int threads = 1);
std::string MeshSizeLabel(double cellSize);

// The wall-clock time since a run started, "hh:mm:ss", for the elapsed-time texts.
std::string Elapsed(std::chrono::steady_clock::time_point since);

// What the contour stage needs besides the counts.
struct ContourStyle {
  std::string layer = first_run::kToujiLayer;
  std::string textHeight = first_run::kTextHeight;
  double planeHeight = 0.0;  // elevation of the polylines
  double trueNorth = 0.0;    // radians; labels sit on the point furthest that way
  double window = 8.0;       // end - start, hours (chooses the border message)
  bool smoothing = true;
  int smoothingFactor = 4;
};

// The style of a run's contours.
ContourStyle ContourStyleOf(const EqualTimeSetup& setup);

// The contours of one duration, for the caller to write.
struct TracedContours {
  std::vector<std::vector<TAcadPoint>> contours;  // plan points, in tracing order
  // A walk reached the border band of the mesh and ended the duration: the message to show
  // (caption kEqualTimeCaption).
  std::optional<std::string> abandoned;
  bool stopped = false;
};

// TraceContours: the passes of one duration (item) at threshold A, at most 50: find the
// top-left cell at or above A, walk its boundary, lower the region and smooth the contour.
// Counts are lowered as it goes.
TracedContours TraceContours(ShadowCounts& counts, const DurationMesh& mesh, double A, int item,
                             const ContourStyle& style, RunHooks& hooks);

// A contour of duration item on the ground: a closed polyline at the plane height in the
// duration's colour, labelled with the duration at its point furthest toward true north.
// With labels, the label is held there (free to slide along the contour when the labels
// are placed apart) instead of being written at once. An open piece (a contour cut at the
// border of a zone) is written as an open polyline.
void WriteContour(const std::vector<TAcadPoint>& contour, int item, const ContourStyle& style,
                  DxfItems& items, HeldLabels* labels = nullptr, bool closed = true);

// SmoothContour: keeps the points that turn the line furthest to the right within the next M
// points, then drops the points lying on the line through their two predecessors.
void SmoothContour(std::vector<TAcadPoint>& contour, int M);

// The result of a whole run.
struct EqualTimeResult {
  DxfItems items;  // the whole file; empty when nothing is to be written
  std::vector<std::string> failures;  // the messages shown during the run
  int contours = 0;
  bool stopped = false;
  bool emptyExtent = false;  // no buildings, or no coarse cell reached the shortest duration
  PlanBox<double> rect;
  DurationMesh mesh;
  long instants = 0;  // instants sampled by the fine pass
};

// DrawToujikan5A: the coarse and fine passes and the contour stage, into a result file whose
// line-type table is copied from exported (the lines of the acquired selection's export).
// The file is written only when the run was not stopped and at least one contour was traced.
EqualTimeResult DrawToujikan5A(const std::vector<TLineEnt>& buildings, const EqualTimeSetup& setup,
                               const std::vector<std::string>& exported, ShadowCounts& counts,
                               RunHooks& hooks, MessageSink* messages = nullptr, int threads = 1);

}  // namespace umbra
