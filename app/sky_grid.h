// app/sky_grid.h — the measurement-point grid of the sky factor: its columns, and its rows
// recalculated ("再計算").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/text_grid.h"
#include "support/message_sink.h"
#include "geom/point.h"
#include "support/run_hooks.h"

namespace umbra {

// Row 0 the headers, then one point per row; every row has kSkyGridColumns cells.
using SkyGrid = TextGrid;

enum SkyGridColumn : int {
  kSkyNumber = 0,
  kSkyX = 1,
  kSkyY = 2,
  kSkyName = 3,
  kSkyPlane = 4,         // measurement plane height, metres
  kSkyInscribed = 5,     // "%.3f"
  kSkyCircumscribed = 6, // "%.3f"
  kSkyGridColumns = 7
};

// The measurement-point grid with its header row only.
SkyGrid NewSkyGrid();

// A measurement point given one by one (the command line's): its name and its plane height
// in metres as typed, either may be empty.
struct GivenSkyPoint {
  TAcadPoint point;
  std::string name;
  std::string height;
};

// The points as rows after the grid's last, in the order given: numbered on, named by their
// name or else their number, at their own plane height or else planeHeight (the sky page's).
void AppendGivenSkyPoints(SkyGrid& grid, const std::vector<GivenSkyPoint>& points,
                          const std::string& planeHeight);

// The values a recalculation reads besides the grid.
struct SkyRecalcInput {
  double radiusA = 25.0;   // "半径" of type A, paper millimetres
  double radiusB = 250.0;  // of type B
  double scale = 200.0;    // "図面の尺度"
  double trueNorthDegrees = 90.0;
  // The plane height in metres that holds until a row brings its own ("測定面高さ").
  std::string planeHeight = "0";
};

struct SkyRecalcResult {
  bool ran = false;      // false without buildings
  int type = 1;          // 0: type A, 1: type B
  int computed = 0;      // rows that received both values
  int selectedRow = 0;   // the last row computed, 0 for none
  bool stopped = false;  // a stop request ended the loop
  // The rows measured without a value, in row order, each with the reason in plain words.
  std::vector<std::pair<int, std::string>> unmeasured;
};

// For every data row: columns 5 and 6 emptied, a height cell holding ":" set to "0", the
// point's inscribed and circumscribed sky factors (MeasureSkyPoints on the larger map)
// written with 3 decimals when both were computed. A row without a coordinate ends the loop
// with a message, as do missing buildings before it starts. Progress: maximum the number of
// rows, position the points measured. threads as TwoThreadCount takes it; the grid is the
// same for any number. After a stop the points measured keep their values.
SkyRecalcResult RecalculateSkyGrid(const std::vector<TLineEnt>& buildings,
                                   const SkyRecalcInput& input, SkyGrid& grid, RunHooks& hooks,
                                   MessageSink* messages, int threads = 0);

}  // namespace umbra
