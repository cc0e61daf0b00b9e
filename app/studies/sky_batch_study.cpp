// app/studies/sky_batch_study.cpp — "一括(A)" / "一括(B)": the maps of the grid's rows laid
// out side by side in the drawing from a picked base point, the pitch apart.
#include <optional>
#include <string>
#include <vector>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/result_insertion.h"
#include "app/run_messages.h"
#include "app/studies/sky_maps.h"
#include "app/study_list.h"
#include "cadlink/picking.h"
#include "geom/text.h"

namespace umbra {

namespace {

// The point names of the grid's rows that a batch draws: from the first row up to the first
// without coordinates.
std::vector<std::string> RowNames(const SkyGrid& grid) {
  std::vector<std::string> names;
  for (size_t r = 1; r < grid.size() && HasCoordinates(grid[r]); ++r)
    names.push_back(grid[r][kSkyName]);
  return names;
}

struct BatchRun {
  int type;
  SkyMapStyle style;
  SkyPointRun run;
  int mode;
  double pitch;
};

// Each row's map inserted exploded and turned at its place along x from the base point,
// with its values but without tables. Escape at an insertion, or the CAD gone, ends the row
// of maps there.
void DrawRowOfMaps(StudyContext& c, const SkyGrid& grid, const BatchRun& batch, TAcadPoint base) {
  UnstoppableRunHooks hooks(c);
  for (size_t r = 1; r < grid.size() && HasCoordinates(grid[r]); ++r) {
    const std::vector<std::string>& row = grid[r];
    const auto x = ParseReal(row[kSkyX]);
    const auto y = ParseReal(row[kSkyY]);
    if (!x || !y) break;
    c.fields.IDPOINT1 = {*x, *y, 0};
    const SkyMapStyle style = TakeSkyRow(c.fields, batch.type, batch.style, row);
    const SkyPointDrawing drawing =
        DrawSkyPoint(c.buildings.BuildingLines, style, c.fields.IDPOINT1, batch.run,
                     c.buildings.exportedText, hooks);
    if (SaveAndInsert(c.channel, c.files.exchange, drawing.files.map, InsertFeature::BatchResults,
                      {base, style.turn}, c.ui) != kWaitIdle)
      break;
    c.fields.IDPOINT2 = base;
    InsertSkyResults(c, drawing, style, batch.mode, false);
    base.x += batch.pitch;
  }
}

void SkyBatch(StudyContext& c, int type) {
  c.run.outlineProgress = true;
  if (c.buildings.BuildingLines.empty()) {
    ShowFailure(NoBuildingsFailure(), &c.ui);
    return;
  }
  const SkyGrid grid = c.controls[ControlId::SkyGrid].cells;
  if (grid.size() < 2 || !HasCoordinates(grid[1])) {
    ShowFailure(NoPointsFailure(), &c.ui);
    return;
  }
  const SettingsValues values = SettingsFromControls(c.controls);
  const std::optional<SkyMapStyle> usable =
      UsableSkyStyle(values, type, kSkyRowNameBox, RowNames(grid), c.ui);
  // The style has read the radii and the drawing scale as numbers.
  const std::optional<SkyRecalcInput> radii = SkyRecalcInputFrom(values);
  if (!usable || !radii) return;
  {
    CommandScope scope(c);
    TAcadPoint base;
    int picked = 0;
    {
      MinimisedWindow minimised(c.ui);
      c.channel.Pause(kMinimisePause);
      picked = PickPoint(c.channel, "", base);
    }
    const std::optional<double> pitch = SkyBatchPitch(values, type);
    if (picked != kWaitIdle || !pitch || *pitch == 0) return;
    const SkyPointRun run{type, values.menseki, radii->radiusA, radii->radiusB, false};
    DrawRowOfMaps(c, grid, {type, *usable, run, values.menseki, *pitch}, base);
  }
  c.ui.pumpEvents();
}

void SkyBatchA(StudyContext& c) { SkyBatch(c, kSkyTypeA); }
void SkyBatchB(StudyContext& c) { SkyBatch(c, kSkyTypeB); }

constexpr StudyButton kButtons[] = {{ControlId::SkyBatchA, SkyBatchA},
                                    {ControlId::SkyBatchB, SkyBatchB}};
constexpr SettingRow kSettings[] = {
    TextRow(ControlId::BatchA, &SettingsValues::ikkatsuA),
    TextRow(ControlId::BatchB, &SettingsValues::ikkatsuB),
};
constexpr InsertFeature kInsertions[] = {InsertFeature::BatchResults};

}  // namespace

const Study kSkyBatchStudy{
    .name = "sky batch",
    .page = kSky2Page,
    .buttons = kButtons,
    .settings = kSettings,
    .insertions = kInsertions,
};

}  // namespace umbra
