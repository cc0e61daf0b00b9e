// app/sky_grid.cpp — the measurement-point grid read into points and filled with their sky
// factors.
#include "app/sky_grid.h"

#include <cstdio>
#include <optional>

#include "app/run_messages.h"
#include "dxf/number_format.h"
#include "geom/text.h"
#include "sky/recalc.h"

namespace umbra {
namespace {

std::string Fixed3(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// A text in metres as drawing units; 0 when it is not a number.
double PlaneFromMetres(const std::string& metres) {
  const std::optional<long double> value = ParseReal(metres);
  return value ? static_cast<double>(*value * 1000.0L) : 0.0;
}

// The grid's rows read as points: the rows in order, each with the plane height that holds
// for it (a row's own height holds for the rows after it that have none), up to the first
// without a coordinate. Every row read has its values emptied and a time copied in from
// another table in its height cell set to "0".
struct SkyRows {
  std::vector<int> rows;
  std::vector<SkyMeasurePoint> points;
  bool missing = false;  // a row without a coordinate ended the reading
};

SkyRows ReadSkyRows(SkyGrid& grid, const std::string& planeHeight) {
  SkyRows read;
  std::string plane = planeHeight;
  for (size_t r = 1; r < grid.size(); ++r) {
    std::vector<std::string>& row = grid[r];
    if (row.size() < kSkyGridColumns) row.resize(kSkyGridColumns);
    row[kSkyInscribed].clear();
    row[kSkyCircumscribed].clear();
    if (row[kSkyPlane].find(':') != std::string::npos) row[kSkyPlane] = "0";
    if (row[kSkyX].empty() || row[kSkyY].empty()) {
      read.missing = true;
      break;
    }
    TAcadPoint point;
    ParseAcadPoint(row[kSkyX] + "," + row[kSkyY] + ",0", point);
    if (!row[kSkyPlane].empty()) plane = row[kSkyPlane];
    read.rows.push_back(static_cast<int>(r));
    read.points.push_back({point, PlaneFromMetres(plane)});
  }
  return read;
}

// The values of the points measured into their rows; the rows without, with why, into the
// result.
void WriteSkyValues(const SkyRows& read, const SkyPointsRun& run, SkyGrid& grid,
                    SkyRecalcResult& result) {
  for (size_t i = 0; i < read.rows.size(); ++i) {
    const SkyPointFactors& v = run.points[i];
    if (!v.measured) continue;
    if (v.computed) {
      std::vector<std::string>& row = grid[static_cast<size_t>(read.rows[i])];
      row[kSkyInscribed] = Fixed3(v.inscribed);
      row[kSkyCircumscribed] = Fixed3(v.circumscribed);
      ++result.computed;
      result.selectedRow = read.rows[i];
    } else {
      result.unmeasured.push_back({read.rows[i], v.why});
    }
  }
}

}  // namespace

SkyGrid NewSkyGrid() {
  return {{"番号", " X座標", " Y座標", " 測定点", " 測定面", " 内接", " 外接"}};
}

void AppendGivenSkyPoints(SkyGrid& grid, const std::vector<GivenSkyPoint>& points,
                          const std::string& planeHeight) {
  for (const GivenSkyPoint& given : points) {
    std::vector<std::string> row(kSkyGridColumns);
    row[kSkyNumber] = FormatInt(static_cast<long>(grid.size()));
    row[kSkyX] = FormatGeneral(given.point.x);
    row[kSkyY] = FormatGeneral(given.point.y);
    row[kSkyName] = given.name.empty() ? row[kSkyNumber] : given.name;
    row[kSkyPlane] = given.height.empty() ? planeHeight : given.height;
    grid.push_back(std::move(row));
  }
}

SkyRecalcResult RecalculateSkyGrid(const std::vector<TLineEnt>& buildings,
                                   const SkyRecalcInput& input, SkyGrid& grid, RunHooks& hooks,
                                   MessageSink* messages, int threads) {
  SkyRecalcResult result;
  result.type = SkyRecalcType(input.radiusA, input.radiusB);
  if (buildings.empty()) {
    ShowFailure(NoBuildingsFailure(), messages);
    return result;
  }
  result.ran = true;
  const SkyRows read = ReadSkyRows(grid, input.planeHeight);
  const double paperRadius = result.type == 0 ? input.radiusA : input.radiusB;
  const SkyPointsSetup setup{paperRadius * input.scale, input.scale, input.trueNorthDegrees};
  hooks.setMaximum(grid.empty() ? 0 : static_cast<int>(grid.size()) - 1);
  hooks.setPosition(0);
  const SkyPointsRun run = MeasureSkyPoints(buildings, setup, read.points, hooks, threads);
  result.stopped = run.stopped;
  WriteSkyValues(read, run, grid, result);
  if (read.missing && !result.stopped) ShowFailure(NoPointsFailure(), messages);
  hooks.setPosition(0);
  return result;
}

}  // namespace umbra
