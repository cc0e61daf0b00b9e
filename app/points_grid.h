// app/points_grid.h — the specific-points grid: its columns, the check before a run, the
// shadow times of its rows and the table of texts made from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/text_grid.h"
#include "duration/points.h"
#include "support/failure.h"
#include "geom/point.h"
#include "support/run_hooks.h"

namespace umbra {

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

// Points given one by one (the command line's) as rows after the grid's last, in the order
// given, each as TempPointsToSG fills a row but for the sorting and the naming: a point
// without a name keeps its name cell empty, as the continuous picking leaves it.
void AppendGivenPoints(TextGrid& grid, const std::vector<TAcadPoint>& points,
                       const std::vector<std::string>& names);

// What stops "再計算" and "作成" before they start: no building edges, or no row with both
// coordinates.
std::optional<Failure> CheckPointsRun(const std::vector<TLineEnt>& buildings, const TextGrid& grid);

struct PointsRunResult {
  bool ran = false;      // false without buildings: the grid is left as it was
  bool stopped = false;  // a stop request ended the run; the totals stay empty
  long instants = 0;     // sampled
  int failedTraces = 0;  // outlines that could not be traced (their points count as lit)
};

// GetTokuteiJikan: the shadow times of the rows with both coordinates (ShadowTimesAtPoints);
// fills column 4 with the shadow time and columns 5 to 10 with the first three entry and
// exit times (FormatHms), after emptying them in every row. threads as TwoThreadCount takes
// it; the grid is the same for any number.
PointsRunResult GetTokuteiJikan(const std::vector<TLineEnt>& buildings, const PointsSetup& setup,
                                TextGrid& grid, RunHooks& hooks, int threads = 0);

// DrawNiniText: the table of texts of every data row (DrawNiniTextRows). Rows without a name
// get their row number, in the grid too, unless the run is refused.
NiniTextResult DrawNiniText(TextGrid& grid, const NiniTextInput& input);

}  // namespace umbra
