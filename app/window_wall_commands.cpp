// app/window_wall_commands.cpp — "壁面/壁面等時間": the wall line picked in the CAD, the
// wall shadow lines drawn as its elevation, then the wall equal-time diagram on the same
// wall, each inserted along the wall line or where the person places the elevation.
#include <optional>
#include <string>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/label_run_hooks.h"
#include "app/result_insertion.h"
#include "app/typed_names.h"
#include "app/wall_inputs.h"
#include "app/window_model.h"
#include "cadlink/picking.h"
#include "duration/equal_time.h"
#include "dxf/number_format.h"
#include "dxf/flatten.h"
#include "geom/tolerance.h"
#include "support/two_threads.h"

namespace umbra {

namespace {

constexpr InputField kWallLayerBox{"画層 (壁面)", "wall layer"};
constexpr InputField kFrameLayerBox{"画層 (枠)", "wall frame layer"};
constexpr const char* kNoWallLineMessage = "壁面線分(LINE, POLYLINE) 取得失敗";

// The elevation along the wall line: its origin at W1, its a axis along W1->W2.
InsertPlacement AlongWall(const WallLine& wall) {
  return {wall.w1, static_cast<long double>(wall.angle() * kRadToDeg)};
}

}  // namespace

void WindowModel::wallShadows() {
  outlineProgress_ = false;
  if (!channel_.ActivateCad()) {
    ui_.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  // Read before the pick, so that a text the run cannot use is told before the person picks.
  const SettingsValues values = SettingsFromControls(controls_);
  for (const auto& [box, name] : {std::pair{kWallLayerBox, values.layer.hekimen},
                                  std::pair{kFrameLayerBox, values.layer.hwaku}}) {
    if (const auto refused = RefuseUnwritableName(box, name)) {
      ShowFailure(*refused, &ui_);
      return;
    }
  }
  const TimeShadowReading reading = ReadTimeShadow(WallTimeTextsFrom(values));
  if (reading.failure) {
    ShowFailure(*reading.failure, &ui_);
    return;
  }
  const TimeShadowSetup& time = *reading.setup;
  keepRunInputs(time.sun, time.planeHeight, time.start, time.end);
  WallEqualTimeSetup equal = WallEqualTimeSetupFrom(values, time);
  equal.tenth = controls_[ControlId::TenthEvaluation].checked;

  CommandScope scope(*this, ControlId::StopEqualTime);
  ui_.minimise();
  channel_.Pause(kMinimisePause);
  if (const std::optional<WallLine> wall = pickWall()) {
    wallLine_ = *wall;
    drawWall(WallShadowSetupFrom(values, time), equal);
  }
  ui_.restore();
}

// The person's single selection, flattened; its first segment oriented against the
// buildings. Nothing when the selection was cancelled or holds no usable segment.
std::optional<WallLine> WindowModel::pickWall() {
  DxfTables picked;
  TAcadPoint at;
  if (SelectSingle(channel_, {files_.exchange, picked, ui_}, at, kExportPause) <= 0) {
    return std::nullopt;
  }
  FlattenEntities(picked, kChordsPerTurn, false);
  if (picked.EntityLines.empty()) {
    ui_.message(kNoWallLineMessage, kApplicationTitle);
    return std::nullopt;
  }
  const TAcadLineBlk& first = picked.EntityLines.front();
  const WallOrientation oriented = OrientWall(first.st, first.ed, buildings_.BuildingLines);
  if (!oriented.wall && oriented.error != WallLineError::kNoBuildings) {
    ui_.message(WallLineMessage(oriented.error), kApplicationTitle);
  }
  return oriented.wall;
}

// The elevation, then the equal-time diagram: along the wall line, or where the person
// placed the elevation (only when the placement completed).
void WindowModel::drawWall(const WallShadowSetup& shadows, const WallEqualTimeSetup& equal) {
  ModelRunHooks hooks(*this);
  const WallShadowResult elevation =
      DrawKabeLine(buildings_.BuildingLines, wallLine_, shadows, hooks);
  if (shadows.onWall) {
    SaveAndInsert(channel_, files_.exchange, elevation.items, InsertFeature::WallShadowOnWall,
                  AlongWall(wallLine_), ui_);
    wallEqualTime(equal, InsertFeature::WallEqualOnWall, AlongWall(wallLine_));
    return;
  }
  ui_.minimise();
  channel_.Pause(kMinimisePause);
  const int placed = SaveAndInsert(channel_, files_.exchange, elevation.items,
                                   InsertFeature::WallShadowPlaced, {}, ui_);
  ui_.restore();
  channel_.Pause(kMinimisePause);
  if (placed != kWaitIdle) return;
  if (!ParseAcadPoint(channel_.GetCadVariable("LASTPOINT"), fields_.IDPOINT2)) return;
  wallEqualTime(equal, InsertFeature::WallEqualAtPoint, {fields_.IDPOINT2, 0.0L});
}

void WindowModel::wallEqualTime(const WallEqualTimeSetup& setup, InsertFeature feature,
                                const InsertPlacement& placement) {
  // The diagram's run asks for its own stop: a click on "中止" while the elevation was
  // drawn (which cannot be stopped) does not end it.
  runFlag_ = true;
  // The mesh size shows under the group as soon as the run has chosen it.
  class WallRunHooks : public LabelRunHooks {
   public:
    using LabelRunHooks::LabelRunHooks;
    void meshChosen(double cellSize) override {
      model().controls().setCaption(ControlId::WallMeshSize,
                                    "ﾒｯｼｭｻｲｽﾞ :" + FormatFixed(cellSize, 1));
    }
  } hooks(*this, ControlId::WallStatus);
  const WallEqualTimeResult result =
      DrawKabeTouji(buildings_.BuildingLines, wallLine_, setup, buildings_.exportedText,
                    shadowCounts(), hooks, &ui_, TwoThreadCount(0));
  if (result.mesh.c > 0.0)
    controls_.setCaption(ControlId::WallMeshSize, MeshSizeLabel(result.mesh.c));
  // Stopped, or nothing on the wall: nothing saved, nothing inserted.
  if (result.stopped || !runFlag_ || !result.written) return;
  SaveAndInsert(channel_, files_.exchange, result.items, feature, placement, ui_);
}

}  // namespace umbra
