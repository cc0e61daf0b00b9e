// app/points_grid.cpp — the specific-points grid read into points and filled from their
// shadow times.
#include "app/points_grid.h"

#include <algorithm>

#include "app/run_messages.h"
#include "dxf/number_format.h"
#include "geom/text.h"
#include "shadow/time_text.h"

namespace umbra {

// Creates, fills and reads the grid of specific points, whose row 0 is the header and whose data
// rows start at 1. AppendGivenPoints adds the points, CheckPointsRun tells whether a run has
// anything to work on, GetTokuteiJikan computes the shadow times and writes them into the rows,
// and DrawNiniText turns the rows into drawing texts. The grid's cells are the only state passed
// between these steps.
TextGrid NewPointsGrid() {
  return {{"番号", " X座標", " Y座標", " 測定点", " 日影時間", " 入時刻 1", " 出時刻 1", " 入時刻 2",
           " 出時刻 2", " 入時刻 3", " 出時刻 3"}};
}

namespace {

bool HasCoordinates(const std::vector<std::string>& row) {
  return row.size() > kPointY && !row[kPointX].empty() && !row[kPointY].empty();
}

// The rows' texts of one point's day.
void WriteDay(std::vector<std::string>& cells, const PointShadowDay& day, const PointsSetup& setup,
              bool finished) {
  // Each stretch takes an entry and an exit column: k = 0 writes the first pair, k = 1 the pair
  // two columns on. A stretch with no exit leaves that cell blank.
  for (size_t k = 0; k < day.stretches.size(); ++k) {
    const PointShadowStretch& stretch = day.stretches[k];
    cells[kPointIn1 + 2 * k] = FormatHms(PointsInstant(setup, stretch.entry));
    if (stretch.exit) cells[kPointOut1 + 2 * k] = FormatHms(PointsInstant(setup, *stretch.exit));
  }
  // Samples times step seconds, divided by 3600, gives hours: 90 samples of 60 seconds make 1.5.
  // An unfinished run leaves the total empty, since its count would be partial.
  if (finished)
    cells[kPointTotal] =
        FormatHms(static_cast<long double>(day.shadedSamples) * setup.stepSeconds / 3600.0L);
}

}  // namespace

// names must hold at least as many entries as points. The row number is the grid's size before the
// push, so the first point under a lone header gets 1.
void AppendGivenPoints(TextGrid& grid, const std::vector<TAcadPoint>& points,
                       const std::vector<std::string>& names) {
  for (size_t q = 0; q < points.size(); ++q) {
    std::vector<std::string> row(kPointsColumns);
    row[kPointNumber] = FormatInt(static_cast<long>(grid.size()));
    row[kPointX] = FormatGeneral(points[q].x);
    row[kPointY] = FormatGeneral(points[q].y);
    row[kPointName] = names[q];
    // Until a run, the total column shows the point's z divided by 1000, so 4000 appears as 4;
    // GetTokuteiJikan clears it.
    row[kPointTotal] = FormatGeneral(points[q].z / 1000.0L);
    grid.push_back(std::move(row));
  }
}

std::optional<Failure> CheckPointsRun(const std::vector<TLineEnt>& buildings,
                                      const TextGrid& grid) {
  if (buildings.empty()) return NoBuildingsFailure();
  // Visits the rows from last to first and stops before the header: with three rows, r is 2, then
  // 1. An empty grid skips the loop.
  for (size_t r = grid.size(); r-- > 1;)
    if (HasCoordinates(grid[r])) return std::nullopt;
  return NoPointsFailure();
}

PointsRunResult GetTokuteiJikan(const std::vector<TLineEnt>& buildings, const PointsSetup& setup,
                                TextGrid& grid, RunHooks& hooks, int threads) {
  PointsRunResult result;
  if (buildings.empty()) return result;
  result.ran = true;
  std::vector<size_t> rows;
  std::vector<TAcadPoint> points;
  for (size_t r = 1; r < grid.size(); ++r) {
    std::vector<std::string>& cells = grid[r];
    if (cells.size() < kPointsColumns) cells.resize(kPointsColumns);
    // Clears the results before the coordinate check, so a row without a point does not keep times
    // from an earlier run.
    for (int c = kPointTotal; c < kPointsColumns; ++c) cells[c].clear();
    if (!HasCoordinates(cells)) continue;
    const auto x = ParseReal(cells[kPointX]);
    const auto y = ParseReal(cells[kPointY]);
    if (!x || !y) continue;  // the window never holds such a row; it has no point
    // rows and points grow together, so day.points[p] belongs to grid[rows[p]] even when rows were
    // skipped.
    rows.push_back(r);
    points.push_back({*x, *y, 0.0L});
  }
  const PointsDay day = ShadowTimesAtPoints(buildings, setup, points, hooks, threads);
  // The totals are written once the last sample has been recorded.
  const bool finished = !day.stopped && day.instants > 0;
  // After a stop, the stretches recorded so far are still written, without totals.
  for (size_t p = 0; p < rows.size(); ++p) WriteDay(grid[rows[p]], day.points[p], setup, finished);
  result.stopped = day.stopped;
  result.instants = day.instants;
  result.failedTraces = day.failedTraces;
  return result;
}

// Works on padded copies of the rows and touches the grid only if texts were produced. Unnamed
// points are then given their row number as a name, so the grid matches the drawing.
NiniTextResult DrawNiniText(TextGrid& grid, const NiniTextInput& input) {
  std::vector<NiniTextRow> rows;
  for (size_t r = 1; r < grid.size(); ++r) {
    std::vector<std::string> c = grid[r];
    c.resize(std::max<size_t>(c.size(), kPointsColumns));
    NiniTextRow row;
    row.name = c[kPointName].empty() ? FormatInt(static_cast<long>(r)) : c[kPointName];
    row.total = c[kPointTotal];
    for (size_t k = 0; k < row.times.size(); ++k) row.times[k] = c[kPointIn1 + k];
    rows.push_back(std::move(row));
  }
  NiniTextResult result = DrawNiniTextRows(rows, input);
  if (result.items.empty()) return result;
  for (size_t r = 1; r < grid.size(); ++r) {
    std::vector<std::string>& c = grid[r];
    if (c.size() < kPointsColumns) c.resize(kPointsColumns);
    // rows has no header, hence the offset of one.
    c[kPointName] = rows[r - 1].name;
  }
  return result;
}

}  // namespace umbra
