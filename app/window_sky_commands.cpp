// app/window_sky_commands.cpp — the commands of the sky pages: measurement points picked in
// a row or taken from their marks into the grid, the sky factors of every grid row
// recalculated, and the maps of all rows laid out side by side in the drawing.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/result_insertion.h"
#include "app/run_messages.h"
#include "app/sky_batch.h"
#include "app/sky_grid.h"
#include "app/sky_inputs.h"
#include "app/typed_names.h"
#include "app/window_model.h"
#include "cadlink/picking.h"
#include "dxf/number_format.h"
#include "geom/point.h"

namespace umbra {

namespace {

// Half the side of the square around a picked point in which its name is looked for.
constexpr long double kNameReach = 1000.0L;

// The sky pages have no stop button: their runs go to the end, with the progress bar and the
// window's events, and never see the flag the other pages' stop buttons clear.
class UnstoppableRunHooks : public ModelRunHooks {
 public:
  using ModelRunHooks::ModelRunHooks;
  bool stopRequested() override { return false; }
};

bool HasCoordinates(const std::vector<std::string>& row) {
  return !row[kSkyX].empty() && !row[kSkyY].empty();
}

// The name of a picked point: the first exported text standing in the square around it.
// A crossing that finds nothing leaves the CAD's previous selection in place, and the
// export then holds that one: its texts, standing elsewhere, must not name this point.
std::string NameBeside(const std::vector<TTextBlk>& texts, const TAcadPoint& point) {
  for (const TTextBlk& text : texts) {
    if (SamePoint(text.pt10, point, kNameReach) || SamePoint(text.pt11, point, kNameReach))
      return text.str;
  }
  return {};
}

// The refusal of a setting the sky factor cannot be computed with, naming its field: the
// first that either map type refuses.
std::optional<Failure> SkySettingsRefusal(const SettingsValues& values) {
  for (int type : {kSkyTypeA, kSkyTypeB}) {
    const SkyStyleReading reading = SkyMapStyleFrom(values, type);
    if (reading.failure) return reading.failure;
  }
  return std::nullopt;
}

// The names a batch run writes into its file: the layers of the maps and their results, and
// the point names of the rows, typed in "番号修正" or found beside the points.
constexpr InputField kSkyLayerBox{"画層 (天空図)", "sky map layer"};
constexpr InputField kSkyScaleLayerBox{"画層 (目盛)", "sky map scale layer"};
constexpr InputField kSkyHatchLayerBox{"画層 (ﾊｯﾁ)", "sky map hatch layer"};
constexpr InputField kSkyPointNameBox{"番号修正", "point name"};

std::optional<Failure> RefuseUnwritableBatchNames(const SettingsValues& values, const SkyGrid& grid) {
  const std::pair<const InputField*, const std::string*> layers[] = {
      {&kSkyLayerBox, &values.layer.tenku},
      {&kSkyScaleLayerBox, &values.layer.tmemori},
      {&kSkyHatchLayerBox, &values.layer.thatch}};
  for (const auto& [box, name] : layers) {
    if (auto refused = RefuseUnwritableName(*box, *name)) return refused;
  }
  for (size_t r = 1; r < grid.size() && HasCoordinates(grid[r]); ++r) {
    if (auto refused = RefuseUnwritableName(kSkyPointNameBox, grid[r][kSkyName])) return refused;
  }
  return std::nullopt;
}

}  // namespace

void WindowModel::recalculateSky() {
  outlineProgress_ = true;
  const SettingsValues values = SettingsFromControls(controls_);
  const std::optional<SkyRecalcInput> input = SkyRecalcInputFrom(values);
  // A radius or drawing scale of 0 would divide every area by 0: refused as the map styles
  // refuse it, naming the field. The styles' other fields do not matter to the values.
  if (!input || !(input->radiusA > 0) || !(input->radiusB > 0) || !(input->scale > 0)) {
    if (const auto refused = SkySettingsRefusal(values)) ShowFailure(*refused, &ui_);
    return;
  }
  {
    CommandScope scope(*this);
    UnstoppableRunHooks hooks(*this);
    SkyGrid grid = controls_["StringGrid1"].cells;
    const SkyRecalcResult result =
        RecalculateSkyGrid(buildings_.BuildingLines, *input, grid, hooks, &ui_);
    controls_.change("StringGrid1", [&](Control& c) {
      c.cells = std::move(grid);
      if (result.selectedRow > 0) c.row = result.selectedRow;
    });
  }
  // The grid's values hold again for the drawing buttons, a corrected height included.
  for (std::string_view name : {"Button9", "Button13", "Button14", "Button18", "Button24"})
    controls_.setEnabled(name, true);
  ui_.pumpEvents();
}

void WindowModel::pickSkyPoints() {
  if (!channel_.ActivateCad()) {
    ui_.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  bool picked = false;
  {
    CommandScope scope(*this);
    tempPoints_.clear();
    ui_.minimise();
    channel_.Pause(kMinimisePause);
    // The names found beside the points, by the point's index; empty where none was found.
    std::vector<std::string> names;
    TAcadPoint p;
    while (PickPoint(channel_, "", p) == kWaitIdle) {
      tempPoints_.push_back({0, p, ""});
      DxfTables found;
      const SelectionExport target{files_.exchange, found, ui_};
      const bool exported = SelectCrossing(channel_, target, OffsetPoint(p, -kNameReach, -kNameReach, 0),
                                           OffsetPoint(p, kNameReach, kNameReach, 0), kExportPause) > 0;
      names.push_back(exported ? NameBeside(found.EntityTexts, p) : std::string());
    }
    ui_.restore();
    picked = !tempPoints_.empty();
    if (picked) {
      controls_.change("StringGrid1", [&](Control& c) {
        c.cells.resize(tempPoints_.size() + 1, std::vector<std::string>(kSkyGridColumns));
        for (size_t i = 0; i < tempPoints_.size(); ++i) {
          std::vector<std::string>& row = c.cells[i + 1];
          const TAcadPoint& at = tempPoints_[i].pt;
          row[kSkyNumber] = std::to_string(i + 1);
          row[kSkyX] = FormatGeneral(at.x);
          row[kSkyY] = FormatGeneral(at.y);
          if (!names[i].empty()) row[kSkyName] = names[i];  // else the row's earlier name
          row[kSkyPlane] = FormatGeneral(at.z / 1000.0L);
          row[kSkyInscribed].clear();
          row[kSkyCircumscribed].clear();
        }
        c.row = 1;
      });
    }
  }
  ui_.pumpEvents();
  if (picked) recalculateSky();
}

void WindowModel::takeSkyMarks() {
  if (!channel_.ActivateCad()) {
    ui_.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  bool taken = false;
  {
    CommandScope scope(*this);
    ui_.minimise();
    DxfTables found;
    const SelectionExport target{files_.exchange, found, ui_};
    const long exported = SelectAndExport(channel_, target, kExportPause);
    // Back in front whatever the person did in the CAD: an empty or cancelled selection
    // would otherwise leave the window minimised with nothing to tell why.
    ui_.restore();
    if (exported > 0) tempPoints_ = TempPointsFromMarks(found.EntityCircles, found.EntityTexts);
    taken = exported > 0 && !tempPoints_.empty();
    if (taken) {
      controls_.change("StringGrid1", [&](Control& c) {
        TempPointsToSG(tempPoints_, c.cells);
        c.row = c.cells.size() > 1 ? 1 : 0;
      });
    }
  }
  ui_.pumpEvents();
  if (taken) recalculateSky();
}

void WindowModel::skyBatchA() { skyBatch(kSkyTypeA); }
void WindowModel::skyBatchB() { skyBatch(kSkyTypeB); }

// The maps of all rows are written into one file placed from the picked base point, the
// same file the command line writes for the grid, and inserted whole: a run that fails
// halfway leaves no maps without their results in the drawing.
void WindowModel::skyBatch(int type) {
  outlineProgress_ = true;
  if (buildings_.BuildingLines.empty()) {
    ShowFailure(NoBuildingsFailure(), &ui_);
    return;
  }
  const SkyGrid grid = controls_["StringGrid1"].cells;
  if (grid.size() < 2 || !HasCoordinates(grid[1])) {
    ShowFailure(NoPointsFailure(), &ui_);
    return;
  }
  const SettingsValues values = SettingsFromControls(controls_);
  if (const auto refused = RefuseUnwritableBatchNames(values, grid)) {
    ShowFailure(*refused, &ui_);
    return;
  }
  {
    CommandScope scope(*this);
    ui_.minimise();
    channel_.Pause(kMinimisePause);
    TAcadPoint base;
    const int picked = PickPoint(channel_, "", base);
    ui_.restore();
    if (picked != kWaitIdle) return;
    UnstoppableRunHooks hooks(*this);
    const SkyBatchResult batch = SkyBatchFiles(buildings_.BuildingLines, grid, values, type,
                                               TAcadPoint{}, buildings_.exportedText, hooks);
    if (batch.failure) {
      ShowFailure(*batch.failure, &ui_);
      return;
    }
    for (const std::string& failure : batch.failures) ui_.message(failure, kApplicationTitle);
    fields_.IDPOINT2 = base;
    SaveAndInsert(channel_, files_.exchange, batch.items, InsertFeature::BatchResults,
                  {base, 0.0L}, ui_);
  }
  ui_.pumpEvents();
}

}  // namespace umbra
