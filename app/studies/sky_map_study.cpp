// app/studies/sky_map_study.cpp — the sky pages' maps: measurement points picked in a row or
// taken from their marks into the grid, the sky factors of every grid row recalculated, and
// one point's map drawn where the person puts it (a picked point, or the grid's row).
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/result_insertion.h"
#include "app/run_messages.h"
#include "app/studies/sky_maps.h"
#include "app/study_list.h"
#include "cadlink/picking.h"
#include "dxf/number_format.h"
#include "geom/point.h"
#include "geom/text.h"
#include "sky/sky_factor.h"

namespace umbra {

namespace {

// Half the side of the square around a picked point in which its name is looked for.
constexpr long double kNameReach = 1000.0L;
constexpr InputField kSkyPointNumberBox{"測定点No.", "point name"};
// The drawing buttons of the sky pages that a corrected height makes stale.
constexpr ControlId kSkyDrawingButtons[] = {ControlId::DrawSkyRowA, ControlId::DrawSkyRowB,
                                            ControlId::SkyBatchA, ControlId::SkyBatchB};
// The boxes of the position table and area table, meaningless for the "AREA" target.
constexpr ControlId kTableChecks[] = {ControlId::AreaTableA, ControlId::PositionTableA,
                                      ControlId::AreaTableB, ControlId::PositionTableB};

// The name of a picked point: the first text of the crossing around it, if any.
std::string FirstText(const std::vector<TTextBlk>& texts) {
  return texts.empty() ? std::string() : texts.front().str;
}

// The name of the text beside a picked point; empty where there is none.
std::string NameBeside(StudyContext& c, const TAcadPoint& p) {
  DxfTables found;
  const SelectionExport target{c.files.exchange, found, c.ui};
  const bool exported =
      SelectCrossing(c.channel, target, OffsetPoint(p, -kNameReach, -kNameReach, 0),
                     OffsetPoint(p, kNameReach, kNameReach, 0), kExportPause) > 0;
  return exported ? FirstText(found.EntityTexts) : std::string();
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

// The type's "測定点No." box and its up-down.
ControlId PointNumberBox(int type) {
  return type == kSkyTypeA ? ControlId::NumberA : ControlId::NumberB;
}
ControlId PointNumberUpDown(int type) {
  return type == kSkyTypeA ? ControlId::NumberAArrows : ControlId::NumberBArrows;
}

void RecalculateSky(StudyContext& c) {
  c.run.outlineProgress = true;
  const SettingsValues values = SettingsFromControls(c.controls);
  const std::optional<SkyRecalcInput> input = SkyRecalcInputFrom(values);
  // A radius or drawing scale of 0 would divide every area by 0: refused as the map styles
  // refuse it, naming the field. The styles' other fields do not matter to the values.
  if (!input || !(input->radiusA > 0) || !(input->radiusB > 0) || !(input->scale > 0)) {
    if (const auto refused = SkySettingsRefusal(values)) ShowFailure(*refused, &c.ui);
    return;
  }
  {
    CommandScope scope(c);
    UnstoppableRunHooks hooks(c);
    SkyGrid grid = c.controls[ControlId::SkyGrid].cells;
    const SkyRecalcResult result =
        RecalculateSkyGrid(c.buildings.BuildingLines, *input, grid, hooks, &c.ui);
    c.controls.change(ControlId::SkyGrid, [&](Control& g) {
      g.cells = std::move(grid);
      if (result.selectedRow > 0) g.row = result.selectedRow;
    });
  }
  // The grid's values hold again for the drawing buttons, a corrected height included.
  c.controls.setEnabled(ControlId::RecalculateSky, true);
  for (ControlId name : kSkyDrawingButtons) c.controls.setEnabled(name, true);
  c.ui.pumpEvents();
}

// The picks as the grid's rows; a row keeps its earlier name where none was found.
void PicksIntoSkyGrid(StudyContext& c, const std::vector<std::string>& names) {
  const std::vector<TTempPoint>& picks = c.pages.tempPoints;
  c.controls.change(ControlId::SkyGrid, [&](Control& g) {
    g.cells.resize(picks.size() + 1, std::vector<std::string>(kSkyGridColumns));
    for (size_t i = 0; i < picks.size(); ++i) {
      std::vector<std::string>& row = g.cells[i + 1];
      const TAcadPoint& at = picks[i].pt;
      row[kSkyNumber] = std::to_string(i + 1);
      row[kSkyX] = FormatGeneral(at.x);
      row[kSkyY] = FormatGeneral(at.y);
      if (!names[i].empty()) row[kSkyName] = names[i];
      row[kSkyPlane] = FormatGeneral(at.z / 1000.0L);
      row[kSkyInscribed].clear();
      row[kSkyCircumscribed].clear();
    }
    g.row = 1;
  });
}

void PickSkyPoints(StudyContext& c) {
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  bool picked = false;
  {
    CommandScope scope(c);
    c.pages.tempPoints.clear();
    MinimisedWindow minimised(c.ui);
    c.channel.Pause(kMinimisePause);
    // The names found beside the points, by the point's index; empty where none was found.
    std::vector<std::string> names;
    TAcadPoint p;
    while (PickPoint(c.channel, "", p) == kWaitIdle) {
      c.pages.tempPoints.push_back({0, p, ""});
      names.push_back(NameBeside(c, p));
    }
    minimised.restore();
    picked = !c.pages.tempPoints.empty();
    if (picked) PicksIntoSkyGrid(c, names);
  }
  c.ui.pumpEvents();
  if (picked) RecalculateSky(c);
}

void TakeSkyMarks(StudyContext& c) {
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  bool taken = false;
  {
    CommandScope scope(c);
    MinimisedWindow minimised(c.ui);
    DxfTables found;
    const SelectionExport target{c.files.exchange, found, c.ui};
    const long exported = SelectAndExport(c.channel, target, kExportPause);
    // Back in front whatever the person did in the CAD: an empty or cancelled selection
    // would otherwise leave the window minimised with nothing to tell why.
    minimised.restore();
    std::vector<TTempPoint>& marks = c.pages.tempPoints;
    if (exported > 0) marks = TempPointsFromMarks(found.EntityCircles, found.EntityTexts);
    taken = exported > 0 && !marks.empty();
    if (taken) {
      c.controls.change(ControlId::SkyGrid, [&](Control& g) {
        TempPointsToSG(marks, g.cells);
        g.row = g.cells.size() > 1 ? 1 : 0;
      });
    }
  }
  c.ui.pumpEvents();
  if (taken) RecalculateSky(c);
}

// The map of one point drawn on request, the window minimised: placed by the person, turned
// to true north, and exploded; then its results at the point where it landed, which the CAD
// keeps as its last point.
void DrawSkyMap(StudyContext& c, int type, const TAcadPoint& point, const SkyMapStyle& style,
                const SettingsValues& values) {
  const std::optional<SkyRecalcInput> radii = SkyRecalcInputFrom(values);
  if (!radii) return;  // the style read the same radii as numbers
  UnstoppableRunHooks hooks(c);
  const SkyPointRun run{type, values.menseki, radii->radiusA, radii->radiusB, true};
  const SkyPointDrawing drawing =
      DrawSkyPoint(c.buildings.BuildingLines, style, point, run, c.buildings.exportedText, hooks);
  if (SaveAndInsert(c.channel, c.files.exchange, drawing.files.map, InsertFeature::SkyMap,
                    {{}, style.turn}, c.ui) != kWaitIdle)
    return;  // not placed: the block was purged, and no results follow
  TAcadPoint at;
  if (!ParseAcadPoint(c.channel.GetCadVariable("LASTPOINT"), at)) return;
  c.fields.IDPOINT2 = at;
  InsertSkyResults(c, drawing, style, values.menseki, true);
}

// A picked point's map, named by a text beside it when there is one; the type's point
// number moves on to the next.
void DrawPickedMap(StudyContext& c, int type, std::string& name, SkyMapStyle style,
                   const SettingsValues& values) {
  TAcadPoint p;
  if (PickPoint(c.channel, "", p) != kWaitIdle) return;
  c.fields.IDPOINT1 = p;
  // A text of the drawing comes decoded from its code page, so it can be written back.
  if (std::string beside = NameBeside(c, p); !beside.empty()) {
    name = std::move(beside);
    c.controls.setText(PointNumberBox(type), name);
  }
  style.pointName = name;
  DrawSkyMap(c, type, p, style, values);
  const ControlId upDown = PointNumberUpDown(type);
  const Control& counter = c.controls[upDown];
  const int next = std::min(counter.position + 1, counter.maximum);
  c.controls.setPosition(upDown, next);
  c.controls.setText(PointNumberBox(type), std::to_string(next));
}

// "測定点指示": one point picked in the CAD and its map drawn where the person puts it.
void PickSkyMap(StudyContext& c, int type) {
  c.run.outlineProgress = true;
  std::string& name = type == kSkyTypeA ? c.fields.GB_TenMeiA : c.fields.GB_TenMeiB;
  c.fields.MENTAKA = c.controls[ControlId::SkyHeight].text;
  name = c.controls[PointNumberBox(type)].text;
  if (c.buildings.BuildingLines.empty()) {
    ShowFailure(NoBuildingsFailure(), &c.ui);
    return;
  }
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  const SettingsValues values = SettingsFromControls(c.controls);
  const std::optional<SkyMapStyle> usable =
      UsableSkyStyle(values, type, kSkyPointNumberBox, {name}, c.ui);
  if (!usable) return;
  {
    CommandScope scope(c);
    c.pages.tempPoints.clear();
    MinimisedWindow minimised(c.ui);
    c.channel.Pause(kMinimisePause);
    DrawPickedMap(c, type, name, *usable, values);
  }
  c.ui.pumpEvents();
}

void PickSkyMapA(StudyContext& c) { PickSkyMap(c, kSkyTypeA); }
void PickSkyMapB(StudyContext& c) { PickSkyMap(c, kSkyTypeB); }

// The grid's selected row when it holds a point; the person has been told otherwise.
std::optional<std::vector<std::string>> SelectedSkyRow(StudyContext& c) {
  const Control& grid = c.controls[ControlId::SkyGrid];
  const int selected = grid.row;
  if (selected < 1 || selected >= static_cast<int>(grid.cells.size())) {
    ShowFailure(NoRowSelectedFailure(), &c.ui);
    return std::nullopt;
  }
  const std::vector<std::string>& row = grid.cells[static_cast<size_t>(selected)];
  if (!HasCoordinates(row) || !ParseReal(row[kSkyX]) || !ParseReal(row[kSkyY])) {
    ShowFailure(NoPointsFailure(), &c.ui);
    return std::nullopt;
  }
  return row;
}

// "作図(A)" / "作図(B)": the map of the grid's selected row; with "↓" ticked the selection
// moves on to the next row, or back to the first after the last.
void DrawSkyRow(StudyContext& c, int type) {
  c.run.outlineProgress = true;
  if (c.buildings.BuildingLines.empty()) {
    ShowFailure(NoBuildingsFailure(), &c.ui);
    return;
  }
  const int selected = c.controls[ControlId::SkyGrid].row;
  const std::optional<std::vector<std::string>> row = SelectedSkyRow(c);
  if (!row) return;
  const SettingsValues values = SettingsFromControls(c.controls);
  const std::optional<SkyMapStyle> usable =
      UsableSkyStyle(values, type, kSkyRowNameBox, {(*row)[kSkyName]}, c.ui);
  if (!usable) return;
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  c.fields.IDPOINT1 = {*ParseReal((*row)[kSkyX]), *ParseReal((*row)[kSkyY]), 0};
  const SkyMapStyle style = TakeSkyRow(c.fields, type, *usable, *row);
  {
    CommandScope scope(c);
    MinimisedWindow minimised(c.ui);
    c.channel.Pause(kMinimisePause);
    DrawSkyMap(c, type, c.fields.IDPOINT1, style, values);
  }
  c.focus.focus = ControlId::SkyGrid;
  if (c.controls[ControlId::NextRow].checked) {
    const int rows = static_cast<int>(c.controls[ControlId::SkyGrid].cells.size());
    c.controls.change(ControlId::SkyGrid,
                      [&](Control& g) { g.row = selected + 1 < rows ? selected + 1 : 1; });
  }
  c.ui.pumpEvents();
}

void DrawSkyRowA(StudyContext& c) { DrawSkyRow(c, kSkyTypeA); }
void DrawSkyRowB(StudyContext& c) { DrawSkyRow(c, kSkyTypeB); }

void TextChanged(StudyContext& c, ControlId box) {
  if (box == ControlId::SkyPointNumber) {
    GridTextChanged(c.controls, ControlId::SkyGrid, box, kSkyName, false);
  }
  if (box == ControlId::SkyPlane &&
      GridTextChanged(c.controls, ControlId::SkyGrid, box, kSkyPlane, true)) {
    for (ControlId button : kSkyDrawingButtons) c.controls.setEnabled(button, false);
  }
}

// Enter in "高さ修正": the height into the selected row, and on to the next row's name.
void Entered(StudyContext& c, ControlId box) {
  if (box != ControlId::SkyPlane) return;
  const Control& g = c.controls[ControlId::SkyGrid];
  const int row = g.row;
  if (row < 1 || row >= static_cast<int>(g.cells.size())) return;
  if (g.cells[row][1].empty() || g.cells[row][2].empty()) return;
  const std::string height(Trim(c.controls[ControlId::SkyPlane].text));
  c.controls.change(ControlId::SkyGrid, [&](Control& grid) {
    if (!height.empty()) grid.cells[row][kSkyPlane] = height;
    grid.row = row + 1 < static_cast<int>(grid.cells.size()) ? row + 1 : 1;
  });
  c.focus.focus = ControlId::SkyPointNumber;
  c.focus.replaceOnType = true;
}

// The two area-target groups show one choice; the table boxes follow it.
void AreaTargetChanged(StudyContext& c, ControlId group) {
  const int target = c.controls[group].itemIndex;
  c.controls.setItemIndex(
      group == ControlId::AreaTarget ? ControlId::SkyAreaTarget : ControlId::AreaTarget, target);
  for (ControlId box : kTableChecks) c.controls.setEnabled(box, target != 0);
}

void Chosen(StudyContext& c, ControlId control) {
  if (control == ControlId::AreaTarget || control == ControlId::SkyAreaTarget) {
    AreaTargetChanged(c, control);
  }
  for (int type : {kSkyTypeA, kSkyTypeB}) {
    if (control != PointNumberUpDown(type)) continue;
    c.controls.setText(PointNumberBox(type), std::to_string(c.controls[control].position));
  }
}

constexpr StudyButton kButtons[] = {
    {ControlId::PickSkyMapA, PickSkyMapA},       {ControlId::PickSkyMapB, PickSkyMapB},
    {ControlId::RecalculateSky, RecalculateSky}, {ControlId::PickSkyPoints, PickSkyPoints},
    {ControlId::TakeSkyMarks, TakeSkyMarks},     {ControlId::DrawSkyRowA, DrawSkyRowA},
    {ControlId::DrawSkyRowB, DrawSkyRowB},
};
constexpr ControlId kEnabledByBuildings[] = {ControlId::PickSkyMapA, ControlId::PickSkyMapB,
                                             ControlId::RecalculateSky};
constexpr SettingRow kSettings[] = {
    TextRow(ControlId::SkyHeight, &SettingsValues::tenkuTakasa),
    ChoiceRow(ControlId::AreaTarget, &SettingsValues::menseki),
    ChoiceRow(ControlId::SkyAreaTarget, &SettingsValues::menseki, true),
    TextRow(ControlId::RadiusA, &SettingsValues::hankei),
    CheckRow(ControlId::AreaTableA, &SettingsValues::kyuseki),
    TextRow(ControlId::TextHeightA, &SettingsValues::moji),
    CheckRow(ControlId::PositionTableA, &SettingsValues::tateiti),
    TextRow(ControlId::RadiusB, &SettingsValues::hankeiB),
    CheckRow(ControlId::NextRow, &SettingsValues::nextRow),
    TextRow(ControlId::ScaleStepB, &SettingsValues::memoriB),
    TextRow(ControlId::HatchB, &SettingsValues::hatchB),
    TextRow(ControlId::ScaleStepA, &SettingsValues::memori),
    TextRow(ControlId::HatchA, &SettingsValues::hatch),
    CheckRow(ControlId::AreaTableB, &SettingsValues::kyusekiB),
    TextRow(ControlId::TextHeightB, &SettingsValues::mojiB),
    CheckRow(ControlId::PositionTableB, &SettingsValues::tateitiB),
    CheckRow(ControlId::RotateSkyMap, &SettingsValues::kaiten),
    LayerRow(ControlId::SkyMapLayer, &LayerNames::tenku),
    LayerRow(ControlId::SkyScaleLayer, &LayerNames::tmemori),
    LayerRow(ControlId::SkyHatchLayer, &LayerNames::thatch),
    LayerRow(ControlId::TriangleLayer, &LayerNames::tsansya),
    LayerRow(ControlId::PositionLayer, &LayerNames::ttateiti),
};
constexpr InsertFeature kInsertions[] = {
    InsertFeature::SkyMap, InsertFeature::SkyProjectionExploded, InsertFeature::SkyFactorTexts,
    InsertFeature::SkyProjectionPlaced, InsertFeature::PositionTable};

}  // namespace

const Study kSkyMapStudy{
    .name = "sky map",
    .page = kSky1Page,
    .buttons = kButtons,
    .enabledByBuildings = kEnabledByBuildings,
    .settings = kSettings,
    .insertions = kInsertions,
    .handlers = {.textChanged = TextChanged, .entered = Entered, .chosen = Chosen},
};

}  // namespace umbra
