// app/studies/wall_study.cpp — "壁面/壁面等時間": the wall line picked in the CAD, the wall
// shadow lines drawn as its elevation, then the wall equal-time diagram on the same wall,
// each inserted along the wall line or where the person places the elevation.
#include <optional>
#include <string>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/result_insertion.h"
#include "app/study_list.h"
#include "app/typed_names.h"
#include "app/wall_inputs.h"
#include "cadlink/picking.h"
#include "duration/equal_time.h"
#include "dxf/flatten.h"
#include "dxf/number_format.h"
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

// The person's single selection, flattened; its first segment oriented against the
// buildings. Nothing when the selection was cancelled or holds no usable segment.
std::optional<WallLine> PickWall(StudyContext& c) {
  DxfTables picked;
  TAcadPoint at;
  if (SelectSingle(c.channel, {c.files.exchange, picked, c.ui}, at, kExportPause) <= 0) {
    return std::nullopt;
  }
  FlattenEntities(picked, kChordsPerTurn, false);
  if (picked.EntityLines.empty()) {
    c.ui.message(kNoWallLineMessage, kApplicationTitle);
    return std::nullopt;
  }
  const TAcadLineBlk& first = picked.EntityLines.front();
  const WallOrientation oriented = OrientWall(first.st, first.ed, c.buildings.BuildingLines);
  if (!oriented.wall && oriented.error != WallLineError::kNoBuildings) {
    c.ui.message(WallLineMessage(oriented.error), kApplicationTitle);
  }
  return oriented.wall;
}

// The mesh size shows under the group as soon as the run has chosen it.
class WallRunHooks : public LabelRunHooks {
 public:
  using LabelRunHooks::LabelRunHooks;
  void meshChosen(double cellSize) override {
    context_.controls.setCaption(ControlId::WallMeshSize, "ﾒｯｼｭｻｲｽﾞ :" + FormatFixed(cellSize, 1));
  }
};

void WallEqualTime(StudyContext& c, const WallEqualTimeSetup& setup, InsertFeature feature,
                   const InsertPlacement& placement) {
  // The diagram's run asks for its own stop: a click on "中止" while the elevation was
  // drawn (which cannot be stopped) does not end it.
  c.run.runFlag = true;
  WallRunHooks hooks(c, ControlId::WallStatus);
  const WallLine& wall = c.pages.wallLine;
  const WallEqualTimeResult result =
      DrawKabeTouji(c.buildings.BuildingLines, wall, setup, c.buildings.exportedText,
                    c.pages.mesh.get(), hooks, &c.ui, TwoThreadCount(0));
  if (result.mesh.c > 0.0)
    c.controls.setCaption(ControlId::WallMeshSize, MeshSizeLabel(result.mesh.c));
  // Stopped, or nothing on the wall: nothing saved, nothing inserted.
  if (result.stopped || !c.run.runFlag || !result.written) return;
  SaveAndInsert(c.channel, c.files.exchange, result.items, feature, placement, c.ui);
}

// The elevation, then the equal-time diagram: along the wall line, or where the person
// placed the elevation (only when the placement completed).
void DrawWall(StudyContext& c, const WallShadowSetup& shadows, const WallEqualTimeSetup& equal) {
  const WallLine& wall = c.pages.wallLine;
  ModelRunHooks hooks(c);
  const WallShadowResult elevation = DrawKabeLine(c.buildings.BuildingLines, wall, shadows, hooks);
  if (shadows.onWall) {
    SaveAndInsert(c.channel, c.files.exchange, elevation.items, InsertFeature::WallShadowOnWall,
                  AlongWall(wall), c.ui);
    WallEqualTime(c, equal, InsertFeature::WallEqualOnWall, AlongWall(wall));
    return;
  }
  int placed = 0;
  {
    MinimisedWindow minimised(c.ui);
    c.channel.Pause(kMinimisePause);
    placed = SaveAndInsert(c.channel, c.files.exchange, elevation.items,
                           InsertFeature::WallShadowPlaced, {}, c.ui);
  }
  c.channel.Pause(kMinimisePause);
  if (placed != kWaitIdle) return;
  if (!ParseAcadPoint(c.channel.GetCadVariable("LASTPOINT"), c.fields.IDPOINT2)) return;
  WallEqualTime(c, equal, InsertFeature::WallEqualAtPoint, {c.fields.IDPOINT2, 0.0L});
}

// The layer names and the inputs, read before the pick, so that a text the run cannot use
// is told before the person picks.
std::optional<TimeShadowSetup> ReadWallInputs(StudyContext& c, const SettingsValues& values) {
  for (const auto& [box, name] : {std::pair{kWallLayerBox, values.layer.hekimen},
                                  std::pair{kFrameLayerBox, values.layer.hwaku}}) {
    if (const auto refused = RefuseUnwritableName(box, name)) {
      ShowFailure(*refused, &c.ui);
      return std::nullopt;
    }
  }
  const TimeShadowReading reading = ReadTimeShadow(WallTimeTextsFrom(values));
  if (reading.failure) {
    ShowFailure(*reading.failure, &c.ui);
    return std::nullopt;
  }
  return *reading.setup;
}

void DrawWalls(StudyContext& c) {
  c.run.outlineProgress = false;
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  const SettingsValues values = SettingsFromControls(c.controls);
  const std::optional<TimeShadowSetup> time = ReadWallInputs(c, values);
  if (!time) return;
  KeepRunInputs(c.fields, time->sun, time->planeHeight, time->start, time->end);
  WallEqualTimeSetup equal = WallEqualTimeSetupFrom(values, *time);
  equal.tenth = c.controls[ControlId::TenthEvaluation].checked;

  CommandScope scope(c, ControlId::StopEqualTime);
  MinimisedWindow minimised(c.ui);
  c.channel.Pause(kMinimisePause);
  if (const std::optional<WallLine> wall = PickWall(c)) {
    c.pages.wallLine = *wall;
    DrawWall(c, WallShadowSetupFrom(values, *time), equal);
  }
}

constexpr StudyButton kButtons[] = {{ControlId::DrawWalls, DrawWalls}};
constexpr ControlId kStop[] = {ControlId::StopEqualTime};
constexpr ControlId kDisabledAtStart[] = {ControlId::DrawWalls};
constexpr ControlId kEnabledByBuildings[] = {ControlId::DrawWalls};
constexpr SettingRow kSettings[] = {
    CheckRow(ControlId::DrawOnWallLine, &SettingsValues::senjou),
    ChoiceRow(ControlId::WallEvaluation, &SettingsValues::kankaku3),
    LayerRow(ControlId::WallLayer, &LayerNames::hekimen),
    LayerRow(ControlId::WallFrameLayer, &LayerNames::hwaku),
    LayerRow(ControlId::WallEqualTimeLayer, &LayerNames::htouji),
};
constexpr InsertFeature kInsertions[] = {
    InsertFeature::WallShadowOnWall, InsertFeature::WallShadowPlaced,
    InsertFeature::WallEqualOnWall, InsertFeature::WallEqualAtPoint};

}  // namespace

const Study kWallStudy{
    .name = "wall",
    .page = kEqualTimePage,
    .buttons = kButtons,
    .stopButtons = kStop,
    .disabledAtStart = kDisabledAtStart,
    .enabledByBuildings = kEnabledByBuildings,
    .settings = kSettings,
    .insertions = kInsertions,
};

}  // namespace umbra
