// app/sky_batch.cpp — the batch run's maps gathered into one file.
#include "app/sky_batch.h"

#include <optional>

#include "app/sky_inputs.h"
#include "app/sky_point_drawing.h"
#include "geom/text.h"
#include "sky/sky_drawing.h"

namespace umbra {
namespace {

// Why a batch writes nothing, its command line's line ending as every such run's does. A
// setting refused outside a map style's fields and a batch with nothing to lay out show no
// message box (no caption).
Failure NothingLaidOut(Failure why) {
  why.commandLine += "; nothing written";
  return why;
}

// Why the settings lay out no maps, the first reason in the order they are read.
std::optional<Failure> BatchRefusal(const SkyStyleReading& reading,
                                    const std::optional<double>& pitch, bool radii) {
  if (!reading.style) return *reading.failure;
  if (!pitch) {
    return Failure{FailureKind::kBadInput, "", "",
                   "the batch pitch or the drawing scale is not a number"};
  }
  if (*pitch == 0) {
    return Failure{FailureKind::kNothing, "", "", "the batch pitch is 0: no maps laid out"};
  }
  if (!radii) {
    return Failure{FailureKind::kBadInput, "", "",
                   "a map radius or the drawing scale is not a number"};
  }
  return std::nullopt;
}

}  // namespace

SkyBatchResult SkyBatchFiles(const std::vector<TLineEnt>& buildings, const SkyGrid& grid,
                             const SettingsValues& values, int type, const TAcadPoint& start,
                             const std::vector<std::string>& exported, RunHooks& hooks) {
  SkyBatchResult batch;
  const SkyStyleReading reading = SkyMapStyleFrom(values, type);
  const auto pitch = SkyBatchPitch(values, type);
  const std::optional<SkyRecalcInput> radii = SkyRecalcInputFrom(values);
  if (const std::optional<Failure> refused = BatchRefusal(reading, pitch, radii.has_value())) {
    batch.failure = NothingLaidOut(*refused);
    return batch;
  }

  std::vector<DxfItems> files;
  TAcadPoint base = start;
  for (size_t r = 1; r < grid.size(); ++r) {
    const std::vector<std::string>& row = grid[r];
    if (row[kSkyX].empty() || row[kSkyY].empty()) break;
    const auto x = ParseReal(row[kSkyX]);
    const auto y = ParseReal(row[kSkyY]);
    if (!x || !y) break;
    SkyMapStyle style = *reading.style;
    style.pointName = row[kSkyName];
    if (!row[kSkyPlane].empty()) style.planeHeight = row[kSkyPlane];
    const SkyPointRun run{type, values.menseki, radii->radiusA, radii->radiusB, false};
    const SkyPointDrawing drawing =
        DrawSkyPoint(buildings, style, {*x, *y, 0}, run, exported, hooks, base);
    files.push_back(drawing.files.map);
    ++batch.maps;
    // The recalculation decided whether the point has a value (and named the points
    // without); the map shows results only where the grid does.
    const bool valued = !row[kSkyInscribed].empty() && !row[kSkyCircumscribed].empty();
    if (valued && drawing.measured()) {
      files.push_back(drawing.files.results);
      if (!drawing.areaOutline.empty()) {
        files.push_back(drawing.areaOutline);
        files.push_back(DrawTenkuText(OutlineArea(drawing.hidden), style, exported,
                                      ResultPlacement(base)));
      }
    } else if (valued) {
      batch.failures.push_back("point " + row[kSkyName] + ": 天空率の計算に失敗しました. (" +
                               drawing.why + ")");
    }
    base.x += *pitch;
  }
  if (batch.maps == 0) {
    batch.failure = NothingLaidOut({FailureKind::kNothing, "", "", "no measurement point to draw"});
    return batch;
  }
  batch.items = GatherSkyFiles(files);
  return batch;
}

}  // namespace umbra
