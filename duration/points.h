// duration/points.h — specific points: how long chosen points stay in shadow on the day of
// the study, with up to three entry and exit times, and the texts that list them in the
// drawing. The window's grid of these values lives in app/points_grid.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dxf/records.h"
#include "support/first_run.h"
#include "dxf/writer.h"
#include "support/failure.h"
#include "geom/outline.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "shadow/sun.h"

namespace umbra {

// The inputs of a computation as typed: the time page's sun and window, this page's plane
// height and evaluation step.
struct PointsTexts {
  SunInput sun;
  std::string start = first_run::kStart;
  std::string end = first_run::kEnd;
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

// Either a setup or the refusal that names the field that cannot be used.
struct PointsReading {
  std::optional<PointsSetup> setup;
  std::optional<Failure> failure;
};

// The step in whole seconds of an evaluation choice (0, 1, 2 for 10, 30, 60 seconds),
// divided by 10 with "評価時間を 1/10 に"; empty for any other choice.
std::optional<int> PointsStepSeconds(int evaluation, bool tenth);

// Reads and checks the texts the way the time shadow diagram does (a number in every field,
// start and end within the sun's 8:00 to 16:00, start not after end).
PointsReading ReadPoints(const PointsTexts& texts);

// Leaves the first outer outline of the shadow figure at time t (hours) on the plane at
// planeHeight in model.Outline(), traced from the lowest-left vertex; TraceNext's result, or
// false without buildings. model.Span() is the figure's measured span.
bool ShadowOutlineAt(const std::vector<TLineEnt>& buildings, double planeHeight,
                     const SunSetup& sun, long double t, OutlineModel& model);

// Which points lie inside or on an outer outline of the buildings' shadow at time t:
// shaded[i] is 1 for points[i] in shadow. Every outer outline of the instant counts, not
// only the one that holds the lowest-left vertex. The shadow is that of the edges' parts
// above the plane (CastingPart); while the sun is down no point is in shadow.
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
// shadows around them, traced as the full loop traces them. What casts nothing (an edge at
// or under the plane) is left out from the start, so that a point lying on a line drawn at
// the plane's height costs what any other point costs. Keeps its tables between calls;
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

// A stretch of shadow at a point, in sample numbers: the first sample in shadow and the
// first lit one after it (the sample count for a shadow lasting to the last sample); no exit
// while a stopped run had not yet seen it end.
struct PointShadowStretch {
  long entry = 0;
  std::optional<long> exit;
};

// The first stretches recorded per point; later ones count in the total only.
inline constexpr size_t kRecordedStretches = 3;

// One point's day: the samples that found it in shadow and its first stretches of shadow.
struct PointShadowDay {
  long shadedSamples = 0;
  std::vector<PointShadowStretch> stretches;
};

struct PointsDay {
  bool stopped = false;  // a stop request ended the run
  long instants = 0;     // sampled
  int failedTraces = 0;  // outlines that could not be traced (their points count as lit)
  std::vector<PointShadowDay> points;  // one per point asked, in order
};

// For each sampled instant from the start (included) to the end (not included), which of
// the points are in shadow. Progress: maximum the number of samples, position the sample;
// the stop request is looked at before each sample. threads as TwoThreadCount takes it; the
// day is the same for any number.
PointsDay ShadowTimesAtPoints(const std::vector<TLineEnt>& buildings, const PointsSetup& setup,
                              const std::vector<TAcadPoint>& points, RunHooks& hooks,
                              int threads = 0);

// The texts of DrawNiniText.
struct NiniTextInput {
  std::string layer = first_run::kNiniLayer;
  std::string textHeight = first_run::kTextHeight;  // "文字高さ" as typed
  std::string heightText = "0.0";    // this page's plane height as typed, metres
  // The lines of the last acquisition's export, whose line-type table the file copies.
  std::vector<std::string> exported;
};

// One line of the table of texts, as the grid shows the point: its name, its shadow time and
// the entry and exit times of its first three stretches (empty where there is none).
struct NiniTextRow {
  std::string name;
  std::string total;
  std::array<std::string, 2 * kRecordedStretches> times;
};

struct NiniTextResult {
  DxfItems items;                  // empty when refused
  std::optional<Failure> failure;  // why it was refused
};

// DrawNiniText: a heading "測定面高さ = … メートル" at the origin, then one text per row two
// text heights apart downward: name, shadow time and the bracketed entry-exit pairs.
// Refused when the text height is not a number above 0.
NiniTextResult DrawNiniTextRows(const std::vector<NiniTextRow>& rows, const NiniTextInput& input);

}  // namespace umbra
