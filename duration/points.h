// duration/points.h — specific points: how long chosen points stay in shadow on the day of
// the study, with up to three entry and exit times, as a grid of texts and as texts in the
// drawing; and the routine that moves picked points into a grid.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dxf/records.h"
#include "dxf/writer.h"
#include "geom/outline.h"
#include "geom/point.h"
#include "geom/run_hooks.h"
#include "shadow/sun.h"

namespace umbra {

// A picked point on its way into a grid.
struct TTempPoint {
  std::int32_t id = 0;  // scratch mark: -1 drops the point
  TAcadPoint pt;
  std::string Name;
};

// A grid of texts as the window shows it: row 0 holds the headers, each further row one
// point; every row has as many cells as the header row.
using TextGrid = std::vector<std::vector<std::string>>;

// Columns of the specific-points grid.
enum PointsColumn : int {
  kPointNumber = 0,
  kPointX = 1,
  kPointY = 2,
  kPointName = 3,
  kPointTotal = 4,  // shadow time; the plane height in metres before a computation
  kPointIn1 = 5,
  kPointOut1 = 6,
  kPointIn2 = 7,
  kPointOut2 = 8,
  kPointIn3 = 9,
  kPointOut3 = 10,
  kPointsColumns = 11
};

// The specific-points grid with its header row only.
TextGrid NewPointsGrid();

// The window's copy command: every row, header included, cells joined by a tab, each row
// ended by lineEnd (CR LF on the clipboard).
std::string GridCopyText(const TextGrid& grid, const std::string& lineEnd = "\r\n");

// Moves TempPoints into the grid (the specific-points grid, or the measurement-point grid
// of the sky factor, told apart by the header's width): of coincident points only the last
// stays; the rest are sorted by x when their box is wider than high, else by y; each fills
// one row numbered from 1, named by its Name or else its row number, with z / 1000 in
// column 4. TempPoints is emptied.
void TempPointsToSG(std::vector<TTempPoint>& TempPoints, TextGrid& grid);

// The batch intake from marks: one point per circle, at its centre, named by the first text
// whose insertion or alignment point lies within 1000 of it in both x and y.
std::vector<TTempPoint> TempPointsFromMarks(const std::vector<TCircleBlk>& circles,
                                            const std::vector<TTextBlk>& texts);

// The inputs of a computation as typed: the time page's sun and window, this page's plane
// height and evaluation step.
struct PointsTexts {
  SunInput sun;
  std::string start = "8.0";
  std::string end = "16.0";
  std::string height = "0.0";  // "測定面の高さ" of this page, metres
  int evaluation = 1;          // "10秒", "30秒", "60秒"
  bool tenth = false;          // "評価時間を 1/10 に"
};

struct PointsSetup {
  SunSetup sun;
  double start = 8.0, end = 16.0;  // GB_kaisi, GB_owari
  double planeHeight = 0.0;        // GB_takasa: this page's metres x 1000
  int stepSeconds = 30;            // the evaluation step, already divided when asked
};

struct PointsReading {
  std::optional<PointsSetup> setup;
  std::string message;      // for the message box, naming the field
  std::string commandLine;  // the same in words
};

// The step in whole seconds of an evaluation choice (0, 1, 2 for 10, 30, 60 seconds),
// divided by 10 with "評価時間を 1/10 に"; empty for any other choice.
std::optional<int> PointsStepSeconds(int evaluation, bool tenth);

// Reads and checks the texts the way the time shadow diagram does (a number in every field,
// start and end within the sun's 8:00 to 16:00, start not after end).
PointsReading ReadPoints(const PointsTexts& texts);

// What stops "再計算" and "作成" before they start.
inline constexpr const char* kNoBuildingsMessage = "建物データがありません．";
inline constexpr const char* kNoPointsMessage = "測定点データがありません．";

struct PointsCheck {
  std::string message;      // empty: the run may start; else the message box text
  std::string commandLine;  // the same in words
  bool ok() const { return message.empty(); }
};

// No building edges, or no row with both coordinates.
PointsCheck CheckPointsRun(const std::vector<TLineEnt>& buildings, const TextGrid& grid);

// Leaves the first outer outline of the shadow figure at time t (hours) on the plane at
// planeHeight in model.work, traced from the lowest-left vertex; TraceOutline's result, or
// false without buildings. model.span is the measured span x 1000.
bool ShadowOutlineAt(const std::vector<TLineEnt>& buildings, double planeHeight,
                     const SunSetup& sun, long double t, OutlineModel& model);

// Which points lie inside or on an outer outline of the buildings' shadow at time t:
// shaded[i] is 1 for points[i] in shadow. Every outer outline of the instant counts, not
// only the one that holds the lowest-left vertex.
//
// The straightforward way: the outline loop over the whole shadow figure, every point
// against every outline. Returns the number of traces that failed with more than three
// segments left (the points are then tested against the outlines traced before).
int ShadedPointsByFullLoop(const std::vector<TLineEnt>& buildings, double planeHeight,
                           const SunSetup& sun, long double t,
                           const std::vector<TAcadPoint>& points, std::vector<char>& shaded);

// The same answers, found faster: the buildings whose shadows lie apart are treated apart;
// a point well inside a wall's shadow quadrilateral or a building's closed footprint is in
// shadow; of the rest, a point joined to the open ground by free ground that keeps clear of
// the figure is lit, and a point in free ground the figure encloses is in shadow, both found
// on bands cut along the shadows; only the points left between them (within a tenth of a
// unit of the figure, or in gaps narrower than that) are tested against the outlines of the
// shadows around them, traced as the full loop traces them. Keeps its tables between calls;
// one per thread.
class PointsShadowTester {
 public:
  PointsShadowTester(const std::vector<TLineEnt>& buildings, double planeHeight,
                     const SunSetup& sun);
  ~PointsShadowTester();
  PointsShadowTester(const PointsShadowTester&) = delete;
  PointsShadowTester& operator=(const PointsShadowTester&) = delete;

  // Returns the failed traces as ShadedPointsByFullLoop does, counted per traced group.
  int shaded(long double t, const std::vector<TAcadPoint>& points, std::vector<char>& shaded);

  // Groups whose outlines had to be traced since construction (for measurements).
  long long tracedGroups() const { return traced_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  long long traced_ = 0;
};

// The instant of sample s: start + s x step, in extended precision so that the texts of
// one-second steps show the right second.
long double PointsInstant(const PointsSetup& setup, long s);
// The number of samples: the integer part of (end - start) x 3600 / step seconds.
long PointsInstantCount(const PointsSetup& setup);

struct PointsRunResult {
  bool ran = false;      // false without buildings: the grid is left as it was
  bool stopped = false;  // a stop request ended the run; the totals stay empty
  long instants = 0;     // sampled
  int failedTraces = 0;  // outlines that could not be traced (their points count as lit)
};

// GetTokuteiJikan: for each sampled instant from the start (included) to the end (not
// included), which rows' points are in shadow; fills column 4 with the shadow time and
// columns 5 to 10 with the first three entry and exit times (FormatHms). A shadow lasting to
// the last instant ends one step after it. Progress: maximum the number of samples, position
// the sample; the stop request is looked at before each sample. threads: how many threads
// share the samples (0: as many as the machine has, at most 2); the grid is the same for any
// number.
PointsRunResult GetTokuteiJikan(const std::vector<TLineEnt>& buildings, const PointsSetup& setup,
                                TextGrid& grid, RunHooks& hooks, int threads = 0);

// The texts of DrawNiniText.
struct NiniTextInput {
  std::string layer = "KAGE_NINI";
  std::string textHeight = "300.0";  // "文字高さ" as typed
  std::string heightText = "0.0";    // this page's plane height as typed, metres
  // The lines of the last acquisition's export, whose line-type table the file copies.
  std::vector<std::string> exported;
};

struct NiniTextResult {
  DxfItems items;           // empty when refused
  std::string message;      // why it was refused
  std::string commandLine;  // the same in words
};

// DrawNiniText: a heading "測定面高さ = … メートル" at the origin, then one text per data
// row two text heights apart downward: name, shadow time and the bracketed entry-exit
// pairs. Rows without a name get their row number, in the grid too. Refused when the text
// height is not a number above 0.
NiniTextResult DrawNiniText(TextGrid& grid, const NiniTextInput& input);

}  // namespace umbra
