// app/window_sky_commands.cpp — the commands of the sky pages: measurement points picked in
// a row or taken from their marks into the grid, the sky factors of every grid row
// recalculated, one point's map drawn where the person puts it, and the maps of all rows
// laid out side by side in the drawing.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/result_insertion.h"
#include "app/run_messages.h"
#include "app/sky_grid.h"
#include "app/sky_inputs.h"
#include "app/sky_point_drawing.h"
#include "app/typed_names.h"
#include "app/window_model.h"
#include "cadlink/cad_values.h"
#include "cadlink/picking.h"
#include "dxf/save_dxf.h"
#include "dxf/number_format.h"
#include "geom/point.h"
#include "geom/text.h"
#include "sky/sky_factor.h"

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

// The name of a picked point: the first text of the crossing around it, if any.
std::string FirstText(const std::vector<TTextBlk>& texts) {
  return texts.empty() ? std::string() : texts.front().str;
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

// The names a map run writes into its files: the layers of the maps and their results, and
// the point names, typed in "測定点No." or "番号修正" or found beside the points.
constexpr InputField kSkyLayerBox{"画層 (天空図)", "sky map layer"};
constexpr InputField kSkyScaleLayerBox{"画層 (目盛)", "sky map scale layer"};
constexpr InputField kSkyHatchLayerBox{"画層 (ﾊｯﾁ)", "sky map hatch layer"};
constexpr InputField kSkyTriangleLayerBox{"画層 (三斜)", "sky triangle layer"};
constexpr InputField kSkyPositionLayerBox{"画層 (位置)", "sky position layer"};
constexpr InputField kSkyRowNameBox{"番号修正", "point name"};
constexpr InputField kSkyPointNumberBox{"測定点No.", "point name"};

std::optional<Failure> RefuseUnwritableSkyNames(const SettingsValues& values,
                                                const InputField& nameBox,
                                                const std::vector<std::string>& pointNames) {
  const std::pair<const InputField*, const std::string*> layers[] = {
      {&kSkyLayerBox, &values.layer.tenku},
      {&kSkyScaleLayerBox, &values.layer.tmemori},
      {&kSkyHatchLayerBox, &values.layer.thatch},
      {&kSkyTriangleLayerBox, &values.layer.tsansya},
      {&kSkyPositionLayerBox, &values.layer.ttateiti}};
  for (const auto& [box, name] : layers) {
    if (auto refused = RefuseUnwritableName(*box, *name)) return refused;
  }
  for (const std::string& name : pointNames) {
    if (auto refused = RefuseUnwritableName(nameBox, name)) return refused;
  }
  return std::nullopt;
}

// The style of the map type, or nothing when it or a name the run writes is refused; the
// person has been told why.
std::optional<SkyMapStyle> UsableSkyStyle(const SettingsValues& values, int type,
                                          const InputField& nameBox,
                                          const std::vector<std::string>& names,
                                          MessageSink& messages) {
  const SkyStyleReading reading = SkyMapStyleFrom(values, type);
  if (!reading.style) {
    ShowFailure(*reading.failure, &messages);
    return std::nullopt;
  }
  if (const auto refused = RefuseUnwritableSkyNames(values, nameBox, names)) {
    ShowFailure(*refused, &messages);
    return std::nullopt;
  }
  return reading.style;
}

// The point names of the grid's rows that a batch draws: from the first row up to the first
// without coordinates.
std::vector<std::string> RowNames(const SkyGrid& grid) {
  std::vector<std::string> names;
  for (size_t r = 1; r < grid.size() && HasCoordinates(grid[r]); ++r)
    names.push_back(grid[r][kSkyName]);
  return names;
}

// The type's "測定点No." box and its up-down.
ControlId PointNumberBox(int type) {
  return type == kSkyTypeA ? ControlId::NumberA : ControlId::NumberB;
}
ControlId PointNumberUpDown(int type) {
  return type == kSkyTypeA ? ControlId::NumberAArrows : ControlId::NumberBArrows;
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
    SkyGrid grid = controls_[ControlId::SkyGrid].cells;
    const SkyRecalcResult result =
        RecalculateSkyGrid(buildings_.BuildingLines, *input, grid, hooks, &ui_);
    controls_.change(ControlId::SkyGrid, [&](Control& c) {
      c.cells = std::move(grid);
      if (result.selectedRow > 0) c.row = result.selectedRow;
    });
  }
  // The grid's values hold again for the drawing buttons, a corrected height included.
  for (ControlId name : {ControlId::RecalculateSky, ControlId::DrawSkyRowA, ControlId::DrawSkyRowB,
                         ControlId::SkyBatchA, ControlId::SkyBatchB})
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
      names.push_back(exported ? FirstText(found.EntityTexts) : std::string());
    }
    ui_.restore();
    picked = !tempPoints_.empty();
    if (picked) {
      controls_.change(ControlId::SkyGrid, [&](Control& c) {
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
      controls_.change(ControlId::SkyGrid, [&](Control& c) {
        TempPointsToSG(tempPoints_, c.cells);
        c.row = c.cells.size() > 1 ? 1 : 0;
      });
    }
  }
  ui_.pumpEvents();
  if (taken) recalculateSky();
}

void WindowModel::pickSkyMapA() { pickSkyMap(kSkyTypeA); }
void WindowModel::pickSkyMapB() { pickSkyMap(kSkyTypeB); }

// "測定点指示": one point picked in the CAD, named by a text beside it when there is one, and
// its map drawn where the person puts it; the type's point number moves on to the next.
void WindowModel::pickSkyMap(int type) {
  outlineProgress_ = true;
  std::string& name = type == kSkyTypeA ? fields_.GB_TenMeiA : fields_.GB_TenMeiB;
  fields_.MENTAKA = controls_[ControlId::SkyHeight].text;
  name = controls_[PointNumberBox(type)].text;
  if (buildings_.BuildingLines.empty()) {
    ShowFailure(NoBuildingsFailure(), &ui_);
    return;
  }
  if (!channel_.ActivateCad()) {
    ui_.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  const SettingsValues values = SettingsFromControls(controls_);
  const std::optional<SkyMapStyle> usable =
      UsableSkyStyle(values, type, kSkyPointNumberBox, {name}, ui_);
  if (!usable) return;
  {
    CommandScope scope(*this);
    tempPoints_.clear();
    ui_.minimise();
    channel_.Pause(kMinimisePause);
    TAcadPoint p;
    if (PickPoint(channel_, "", p) == kWaitIdle) {
      fields_.IDPOINT1 = p;
      DxfTables found;
      const SelectionExport target{files_.exchange, found, ui_};
      if (SelectCrossing(channel_, target, OffsetPoint(p, -kNameReach, -kNameReach, 0),
                         OffsetPoint(p, kNameReach, kNameReach, 0), kExportPause) > 0) {
        // A text of the drawing comes decoded from its code page, so it can be written back.
        if (std::string beside = FirstText(found.EntityTexts); !beside.empty()) {
          name = std::move(beside);
          controls_.setText(PointNumberBox(type), name);
        }
      }
      SkyMapStyle style = *usable;
      style.pointName = name;
      drawSkyMap(type, p, style, values);
      const ControlId upDown = PointNumberUpDown(type);
      const Control& counter = controls_[upDown];
      const int next = std::min(counter.position + 1, counter.maximum);
      controls_.setPosition(upDown, next);
      controls_.setText(PointNumberBox(type), std::to_string(next));
    }
    ui_.restore();
  }
  ui_.pumpEvents();
}

// A grid row's point name and plane height become the current ones of the type, and the
// map's; an empty height cell keeps the current height.
SkyMapStyle WindowModel::takeSkyRow(int type, SkyMapStyle style,
                                    const std::vector<std::string>& row) {
  (type == kSkyTypeA ? fields_.GB_TenMeiA : fields_.GB_TenMeiB) = row[kSkyName];
  style.pointName = row[kSkyName];
  if (!row[kSkyPlane].empty()) {
    fields_.MENTAKA = row[kSkyPlane];
    style.planeHeight = row[kSkyPlane];
  }
  return style;
}

void WindowModel::drawSkyRowA() { drawSkyRow(kSkyTypeA); }
void WindowModel::drawSkyRowB() { drawSkyRow(kSkyTypeB); }

// "作図(A)" / "作図(B)": the map of the grid's selected row; with "↓" ticked the selection
// moves on to the next row, or back to the first after the last.
void WindowModel::drawSkyRow(int type) {
  outlineProgress_ = true;
  if (buildings_.BuildingLines.empty()) {
    ShowFailure(NoBuildingsFailure(), &ui_);
    return;
  }
  const Control& grid = controls_[ControlId::SkyGrid];
  const int selected = grid.row;
  if (selected < 1 || selected >= static_cast<int>(grid.cells.size())) {
    ShowFailure(NoRowSelectedFailure(), &ui_);
    return;
  }
  const std::vector<std::string> row = grid.cells[static_cast<size_t>(selected)];
  const auto x = ParseReal(row[kSkyX]);
  const auto y = ParseReal(row[kSkyY]);
  if (!HasCoordinates(row) || !x || !y) {
    ShowFailure(NoPointsFailure(), &ui_);
    return;
  }
  const SettingsValues values = SettingsFromControls(controls_);
  const std::optional<SkyMapStyle> usable =
      UsableSkyStyle(values, type, kSkyRowNameBox, {row[kSkyName]}, ui_);
  if (!usable) return;
  if (!channel_.ActivateCad()) {
    ui_.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  fields_.IDPOINT1 = {*x, *y, 0};
  const SkyMapStyle style = takeSkyRow(type, *usable, row);
  {
    CommandScope scope(*this);
    ui_.minimise();
    channel_.Pause(kMinimisePause);
    drawSkyMap(type, fields_.IDPOINT1, style, values);
    ui_.restore();
  }
  focus_ = ControlId::SkyGrid;
  if (controls_[ControlId::NextRow].checked) {
    const int rows = static_cast<int>(controls_[ControlId::SkyGrid].cells.size());
    controls_.change(ControlId::SkyGrid,
                     [&](Control& c) { c.row = selected + 1 < rows ? selected + 1 : 1; });
  }
  ui_.pumpEvents();
}

// The map of one point drawn on request, the window minimised: placed by the person, turned
// to true north, and exploded; then its results at the point where it landed, which the CAD
// keeps as its last point.
void WindowModel::drawSkyMap(int type, const TAcadPoint& point, const SkyMapStyle& style,
                             const SettingsValues& values) {
  const std::optional<SkyRecalcInput> radii = SkyRecalcInputFrom(values);
  if (!radii) return;  // the style read the same radii as numbers
  UnstoppableRunHooks hooks(*this);
  const SkyPointRun run{type, values.menseki, radii->radiusA, radii->radiusB, true};
  const SkyPointDrawing drawing = DrawSkyPoint(buildings_.BuildingLines, style, point, run,
                                               buildings_.exportedText, hooks);
  if (SaveAndInsert(channel_, files_.exchange, drawing.files.map, InsertFeature::SkyMap,
                    {{}, style.turn}, ui_) != kWaitIdle)
    return;  // not placed: the block was purged, and no results follow
  TAcadPoint at;
  if (!ParseAcadPoint(channel_.GetCadVariable("LASTPOINT"), at)) return;
  fields_.IDPOINT2 = at;
  insertSkyResults(drawing, style, values.menseki, true);
}

// The results at the map's insertion point IDPOINT2. The AREA mode inserts the outline of
// the hidden sky, has the CAD measure it and writes the texts from the area it reports; the
// triangle modes insert their results at the CAD's last point (the map's), then, drawn on
// request, the triangle table and the position table where the person puts them.
void WindowModel::insertSkyResults(const SkyPointDrawing& drawing, const SkyMapStyle& style,
                                   int mode, bool drawings) {
  const InsertPlacement atMap{fields_.IDPOINT2, 0.0L};
  if (mode == 0) {
    if (drawing.areaOutline.empty()) return;
    if (SaveAndInsert(channel_, files_.exchange, drawing.areaOutline,
                      InsertFeature::SkyProjectionExploded, atMap, ui_) != kWaitIdle)
      return;
    const std::optional<double> area = ParseAreaReply(MeasureLastObjectArea(channel_));
    if (!area) return;  // no area in the CAD's reply: nothing is written
    SaveAndInsert(channel_, files_.exchange,
                  DrawTenkuText(*area, style, buildings_.exportedText),
                  InsertFeature::SkyFactorTexts, atMap, ui_);
    return;
  }
  if (drawing.files.results.empty()) return;  // no triangle: no values to write
  if (const FileResult saved = SaveDxf(files_.exchange, drawing.files.results); !saved.ok()) {
    ui_.message("結果のファイルを保存できません．\n" + saved.error, kApplicationTitle);
    return;
  }
  channel_.Pause(kMinimisePause);
  if (!channel_.ActivateCad() ||
      InsertResultAtLastPoint(channel_, files_.exchange, ui_) != kWaitIdle || !drawings)
    return;
  if (!drawing.files.triangleTable.empty()) {
    SaveAndInsert(channel_, files_.exchange, drawing.files.triangleTable,
                  InsertFeature::SkyProjectionPlaced, {}, ui_);
  }
  if (!drawing.files.positionTable.empty()) {
    SaveAndInsert(channel_, files_.exchange, drawing.files.positionTable,
                  InsertFeature::PositionTable, {}, ui_);
  }
}

void WindowModel::skyBatchA() { skyBatch(kSkyTypeA); }
void WindowModel::skyBatchB() { skyBatch(kSkyTypeB); }

// "一括(A)" / "一括(B)": the maps of the rows from the first up to the first without
// coordinates, each inserted exploded and turned at its place along x from a picked base
// point, the pitch apart, with its values but without tables. Escape at an insertion, or the
// CAD gone, ends the row of maps there.
void WindowModel::skyBatch(int type) {
  outlineProgress_ = true;
  if (buildings_.BuildingLines.empty()) {
    ShowFailure(NoBuildingsFailure(), &ui_);
    return;
  }
  const SkyGrid grid = controls_[ControlId::SkyGrid].cells;
  if (grid.size() < 2 || !HasCoordinates(grid[1])) {
    ShowFailure(NoPointsFailure(), &ui_);
    return;
  }
  const SettingsValues values = SettingsFromControls(controls_);
  const std::optional<SkyMapStyle> usable =
      UsableSkyStyle(values, type, kSkyRowNameBox, RowNames(grid), ui_);
  // The style has read the radii and the drawing scale as numbers.
  const std::optional<SkyRecalcInput> radii = SkyRecalcInputFrom(values);
  if (!usable || !radii) return;
  {
    CommandScope scope(*this);
    ui_.minimise();
    channel_.Pause(kMinimisePause);
    TAcadPoint base;
    const int picked = PickPoint(channel_, "", base);
    ui_.restore();
    const std::optional<double> pitch = SkyBatchPitch(values, type);
    if (picked != kWaitIdle || !pitch || *pitch == 0) return;
    UnstoppableRunHooks hooks(*this);
    const SkyPointRun run{type, values.menseki, radii->radiusA, radii->radiusB, false};
    for (size_t r = 1; r < grid.size() && HasCoordinates(grid[r]); ++r) {
      const std::vector<std::string>& row = grid[r];
      const auto x = ParseReal(row[kSkyX]);
      const auto y = ParseReal(row[kSkyY]);
      if (!x || !y) break;
      fields_.IDPOINT1 = {*x, *y, 0};
      const SkyMapStyle style = takeSkyRow(type, *usable, row);
      const SkyPointDrawing drawing = DrawSkyPoint(buildings_.BuildingLines, style,
                                                   fields_.IDPOINT1, run, buildings_.exportedText,
                                                   hooks);
      if (SaveAndInsert(channel_, files_.exchange, drawing.files.map,
                        InsertFeature::BatchResults, {base, style.turn}, ui_) != kWaitIdle)
        break;
      fields_.IDPOINT2 = base;
      insertSkyResults(drawing, style, values.menseki, false);
      base.x += *pitch;
    }
  }
  ui_.pumpEvents();
}

}  // namespace umbra
