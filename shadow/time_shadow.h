// shadow/time_shadow.h — the time shadow diagram: the outline of all buildings' shadow on
// the measurement plane at regular times of the day, each with its time label.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/first_run.h"
#include "dxf/writer.h"
#include "support/failure.h"
#include "support/message_sink.h"
#include "geom/plan_box.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "shadow/sun.h"

namespace umbra {

// The inputs of a run exactly as typed in the window (or given on the command line).
struct TimeShadowTexts {
  SunInput sun;
  std::string start = first_run::kStart;  // "時刻"
  std::string end = first_run::kEnd;  // "～"
  std::string interval = first_run::kInterval;  // "間隔"
  std::string plane = first_run::kPlane;  // "測定面の高さ", metres
  std::string textHeight = first_run::kTextHeight;  // "文字高さ", drawing units, written as typed
  std::string layer = first_run::kJikokuLayer;
  bool timeOnly = true;            // "時刻のみ記入（方位角不要）"
};

// The inputs read and checked at the start of a run.
struct TimeShadowSetup {
  SunSetup sun;
  double start = 8.0, end = 16.0, interval = 1.0;  // hours (GB_kaisi, GB_owari)
  double planeHeight = 4000.0;                     // GB_takasa: metres x 1000
  std::string textHeight = first_run::kTextHeight;
  std::string layer = first_run::kJikokuLayer;
  bool timeOnly = true;
  double trueNorth = 0.0;  // radians: the true-north text x pi/180
};

// Either a setup or the refusal that names the field that cannot be used.
struct TimeShadowReading {
  std::optional<TimeShadowSetup> setup;
  std::optional<Failure> failure;
};

// Reads the texts. Refused, with nothing drawn: a text that is not a number, an interval of
// 0 or less, a start after the end, a start or end outside 8:00-16:00 (the sun model knows
// no sun there), or a window of more steps than a run can count.
TimeShadowReading ReadTimeShadow(const TimeShadowTexts& texts);

// A time step at which a shadow outline could not be traced. The outlines the step traced
// before it are in the file; the rest of the step's shadow is not.
struct TimeStepFailure {
  double time = 0.0;        // decimal hours
  int written = 0;          // outlines of this step in the file
  std::string message;      // the message box's text
  std::string commandLine;  // the same in words for the command line
};

// The result of a run: the whole DXF file, or nothing when the run was stopped.
struct TimeShadowResult {
  DxfItems items;
  std::vector<TimeStepFailure> failures;  // in the order their messages were shown
  std::vector<double> sunDown;  // the times left out because the sun was not up
  int outlines = 0;
  bool stopped = false;
};

// DrawKageLine: for each time from start to end by the interval, the shadow figure of every
// building edge, its outer outlines as closed polylines on the time layer, each labelled at
// its northernmost vertex. A time whose sun is at or below the horizon draws nothing and is
// listed in sunDown, named in one message at the end of the run. Progress: one step per
// time step; a stop request ends the run with nothing to save. Failure messages go to
// messages (caption: the application title) as they happen and are also returned.
TimeShadowResult DrawKageLine(const std::vector<TLineEnt>& buildings, const TimeShadowSetup& setup,
                              RunHooks& hooks, MessageSink* messages = nullptr);

// GetKageHani: the rectangle holding every footprint and every shadow point of the day of
// the edges' parts above the plane (CastingPart), evaluated from start to end in whole
// hours. Empty when nothing stands above the plane.
std::optional<PlanBox<double>> GetKageHani(const std::vector<TLineEnt>& buildings,
                                      const TimeShadowSetup& setup);

// The shadow figure of one instant, all at z = 0, of the parts of the edges above the plane
// (CastingPart: an edge at or under the plane gives nothing): their footprints in table
// order, then per part its shadow edge and the connectors from its two shadow points back
// to its footprint (the quadrilateral that its vertical wall face sweeps). A stop request
// empties it and sets stopped.
void TimeShadowFigure(const std::vector<TLineEnt>& buildings, double planeHeight, double factor,
                      double direction, RunHooks& hooks, std::vector<TLineEnt>& figure,
                      bool& stopped);

// The time steps of a run: start + k x interval while not after the end.
std::vector<double> TimeSteps(double start, double end, double interval);

}  // namespace umbra
