// sky/recalc.cpp — the recalculation of the measurement-point grid: each row's point
// projected, outlined and measured with both triangle kinds.
#include "sky/recalc.h"

#include <cstdio>

#include "geom/outline.h"
#include "geom/text.h"
#include "sky/projection.h"
#include "sky/sky_factor.h"

namespace umbra {
namespace {

constexpr const char* kCaption = "Penumbrix";
constexpr const char* kNoBuildings = "建物データがありません．";
constexpr const char* kNoPoints = "測定点データがありません．";

// Passes only the event pumping and the stop request on: the grid's progress is one
// position per row, which the per-point steps must not reset.
class PumpOnly : public RunHooks {
 public:
  explicit PumpOnly(RunHooks& outer) : outer_(outer) {}
  void pump() override { outer_.pump(); }
  bool stopRequested() override { return outer_.stopRequested(); }

 private:
  RunHooks& outer_;
};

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

}  // namespace

SkyGrid NewSkyGrid() {
  return {{"番号", " X座標", " Y座標", " 測定点", " 測定面", " 内接", " 外接"}};
}

int SkyRecalcType(double radiusA, double radiusB) { return radiusA <= radiusB ? 1 : 0; }

SkyRecalcResult RecalculateSkyGrid(const std::vector<TLineEnt>& buildings,
                                   const SkyRecalcInput& input, SkyGrid& grid, RunHooks& hooks,
                                   MessageSink* messages) {
  SkyRecalcResult result;
  result.type = SkyRecalcType(input.radiusA, input.radiusB);
  if (buildings.empty()) {
    if (messages) messages->message(kNoBuildings, kCaption);
    return result;
  }
  result.ran = true;
  const double paperRadius = result.type == 0 ? input.radiusA : input.radiusB;
  const SkyMeasureInput measure{paperRadius * input.scale, input.scale};
  SkyProjectionInput projection;
  projection.radius = measure.radius;
  projection.trueNorthDegrees = input.trueNorthDegrees;
  projection.drawing = false;
  std::string plane = input.planeHeight;

  OutlineModel model;
  PumpOnly inner(hooks);
  const int rows = grid.empty() ? 0 : static_cast<int>(grid.size()) - 1;
  hooks.setMaximum(rows);
  hooks.setPosition(0);
  for (int r = 1; r <= rows; ++r) {
    if (hooks.stopRequested()) {
      result.stopped = true;
      break;
    }
    std::vector<std::string>& row = grid[static_cast<size_t>(r)];
    if (row.size() < kSkyGridColumns) row.resize(kSkyGridColumns);
    row[kSkyInscribed].clear();
    row[kSkyCircumscribed].clear();
    // A time copied in from another table is no height.
    if (row[kSkyPlane].find(':') != std::string::npos) row[kSkyPlane] = "0";
    if (row[kSkyX].empty() || row[kSkyY].empty()) {
      if (messages) messages->message(kNoPoints, kCaption);
      break;
    }
    TAcadPoint point;
    ParseAcadPoint(row[kSkyX] + "," + row[kSkyY] + ",0", point);
    if (!row[kSkyPlane].empty()) plane = row[kSkyPlane];
    projection.point = point;
    projection.planeHeight = PlaneFromMetres(plane);
    double inscribed = 0.0, circumscribed = 0.0;
    if (GetTenkuLine(buildings, projection, model, inner) &&
        GetTenkuRitu(model.work, measure, inscribed, circumscribed)) {
      row[kSkyInscribed] = Fixed3(inscribed);
      row[kSkyCircumscribed] = Fixed3(circumscribed);
      ++result.computed;
      result.selectedRow = r;
    }
    model.work.clear();
    hooks.setPosition(r);
    hooks.pump();
  }
  hooks.setPosition(0);
  return result;
}

}  // namespace umbra
