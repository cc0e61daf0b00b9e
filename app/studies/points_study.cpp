// app/studies/points_study.cpp — the specific-points page: points picked one by one or
// taken from their marks, the shadow times computed for the grid's points (and stopped by
// the page's own button), and the table of texts placed in the drawing.
#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/points_grid.h"
#include "app/points_inputs.h"
#include "app/result_insertion.h"
#include "app/study_list.h"
#include "app/temp_points.h"
#include "app/typed_names.h"
#include "cadlink/picking.h"
#include "dxf/number_format.h"
#include "geom/point.h"

namespace umbra {

namespace {

constexpr const char* kRecalculate = "再計算";
constexpr const char* kStopCaption = "中止";
// Half the side of the square around a picked point in which its name is looked for.
constexpr long double kNameReach = 1000.0L;

constexpr InputField kPointsLayerBox{"画層 (特定点)", "points layer"};

// GetTokuteiJikan over the grid's points. The grid keeps what a stopped run found; true
// when the run went to its end.
bool ComputePoints(StudyContext& c) {
  const SettingsValues values = SettingsFromControls(c.controls);
  const PointsReading reading =
      ReadPoints(PointsTextsFrom(values, c.controls[ControlId::TenthEvaluation].checked));
  if (reading.failure) {
    ShowFailure(*reading.failure, &c.ui);
    return false;
  }
  const PointsSetup& setup = *reading.setup;
  KeepRunInputs(c.fields, setup.sun, setup.planeHeight, setup.start, setup.end);
  TextGrid grid = c.controls[ControlId::PointsGrid].cells;
  PointsRunResult result;
  {
    CommandScope scope(c, ControlId::RecomputePoints);
    // The equal-time page's stop stops this run too.
    c.controls.setEnabled(ControlId::StopEqualTime, true);
    c.controls.setCaption(ControlId::RecomputePoints, kStopCaption);
    struct CaptionBack {
      ControlTable& controls;
      ~CaptionBack() { controls.setCaption(ControlId::RecomputePoints, kRecalculate); }
    } captionBack{c.controls};
    ModelRunHooks hooks(c);
    result = GetTokuteiJikan(c.buildings.BuildingLines, setup, grid, hooks);
    if (!c.run.runFlag) result.stopped = true;
  }
  if (result.ran)
    c.controls.change(ControlId::PointsGrid, [&](Control& g) { g.cells = std::move(grid); });
  return result.ran && !result.stopped;
}

// The picks as the grid's rows, in their order; a name found beside a pick kept.
void PicksIntoGrid(StudyContext& c, TextGrid grid) {
  const std::vector<TTempPoint>& picks = c.pages.tempPoints;
  grid.resize(picks.size() + 1, std::vector<std::string>(kPointsColumns));
  for (std::size_t q = 0; q < picks.size(); ++q) {
    std::vector<std::string>& row = grid[q + 1];
    row.resize(kPointsColumns);
    const TAcadPoint& p = picks[q].pt;
    row[kPointNumber] = FormatInt(static_cast<long>(q + 1));
    row[kPointX] = FormatGeneral(p.x);
    row[kPointY] = FormatGeneral(p.y);
    row[kPointTotal] = FormatGeneral(p.z / 1000.0L);
    for (int col = kPointIn1; col <= kPointOut2; ++col) row[col].clear();
  }
  c.controls.change(ControlId::PointsGrid, [&](Control& g) {
    g.cells = std::move(grid);
    g.row = 1;
  });
}

// "特定点連続指示": the person picks points until Escape; a text crossing the square around
// a pick names its point. The grid then holds the picks in their order, and is computed.
void PickPoints(StudyContext& c) {
  if (!c.channel.ActivateCad()) return;
  TextGrid grid = c.controls[ControlId::PointsGrid].cells;
  {
    CommandScope scope(c);
    std::vector<TTempPoint>& picks = c.pages.tempPoints;
    picks.clear();
    MinimisedWindow window(c.ui);
    for (TAcadPoint p; PickPoint(c.channel, "", p) == kWaitIdle;) {
      const std::size_t a = picks.size();
      picks.push_back({0, p, ""});
      DxfTables near;
      const SelectionExport target{c.files.exchange, near, c.ui};
      const TAcadPoint low{p.x - kNameReach, p.y - kNameReach, p.z};
      const TAcadPoint high{p.x + kNameReach, p.y + kNameReach, p.z};
      if (SelectCrossing(c.channel, target, low, high, kExportPause) < 1) continue;
      // The crossing's first text names the point.
      if (!near.EntityTexts.empty()) {
        if (grid.size() < a + 2) grid.resize(a + 2, std::vector<std::string>(kPointsColumns));
        grid[a + 1][kPointName] = near.EntityTexts.front().str;
      }
    }
    window.restore();
    c.ui.pumpEvents();
    if (picks.empty()) return;
    PicksIntoGrid(c, std::move(grid));
  }
  ComputePoints(c);
}

// "特定点一括取得": the person selects the marks (a circle per point, a text naming it).
void TakeMarkedPoints(StudyContext& c) {
  if (!c.channel.ActivateCad()) return;
  {
    CommandScope scope(c);
    MinimisedWindow window(c.ui);
    c.channel.Pause(kMinimisePause);
    DxfTables marks;
    const SelectionExport target{c.files.exchange, marks, c.ui};
    if (SelectAndExport(c.channel, target, kExportPause) < 1) return;
    window.restore();
    c.ui.pumpEvents();
    c.pages.tempPoints = TempPointsFromMarks(marks.EntityCircles, marks.EntityTexts);
    if (c.pages.tempPoints.empty()) return;
    TextGrid grid = c.controls[ControlId::PointsGrid].cells;
    TempPointsToSG(c.pages.tempPoints, grid);
    c.controls.change(ControlId::PointsGrid, [&](Control& g) { g.cells = std::move(grid); });
  }
  ComputePoints(c);
}

// "再計算", which reads "中止" while the shadow times are computed and then stops them.
void RecomputePoints(StudyContext& c) {
  if (c.controls[ControlId::RecomputePoints].caption != kRecalculate) {
    c.run.runFlag = false;
    return;
  }
  if (const auto refused =
          CheckPointsRun(c.buildings.BuildingLines, c.controls[ControlId::PointsGrid].cells)) {
    ShowFailure(*refused, &c.ui);
    return;
  }
  if (ComputePoints(c)) c.controls.setEnabled(ControlId::WritePointTexts, true);
}

// "作成": the grid as a table of texts, placed by the person.
void WritePointTexts(StudyContext& c) {
  if (const auto refused =
          CheckPointsRun(c.buildings.BuildingLines, c.controls[ControlId::PointsGrid].cells)) {
    ShowFailure(*refused, &c.ui);
    return;
  }
  const SettingsValues values = SettingsFromControls(c.controls);
  if (const auto refused = RefuseUnwritableName(kPointsLayerBox, values.layer.nini)) {
    ShowFailure(*refused, &c.ui);
    return;
  }
  TextGrid grid = c.controls[ControlId::PointsGrid].cells;
  const NiniTextResult texts =
      DrawNiniText(grid, NiniTextInputFrom(values, c.buildings.exportedText));
  if (texts.failure) {
    ShowFailure(*texts.failure, &c.ui);
    return;
  }
  c.controls.change(ControlId::PointsGrid, [&](Control& g) { g.cells = std::move(grid); });
  if (!c.channel.ActivateCad()) return;
  CommandScope scope(c);
  MinimisedWindow window(c.ui);
  c.channel.Pause(kMinimisePause);
  SaveAndInsert(c.channel, c.files.exchange, texts.items, InsertFeature::SpecificPointTexts, {},
                c.ui);
}

void TextChanged(StudyContext& c, ControlId box) {
  if (box == ControlId::PointNumber) {
    GridTextChanged(c.controls, ControlId::PointsGrid, box, kPointName, false);
  }
  // The texts are stale once the height is typed.
  if (box == ControlId::PointsPlane) c.controls.setEnabled(ControlId::WritePointTexts, false);
}

// A row of the grid chosen: its name into the box that renames it.
void Chosen(StudyContext& c, ControlId control) {
  if (control != ControlId::PointsGrid) return;
  const Control& grid = c.controls[ControlId::PointsGrid];
  const std::vector<std::string>& cells = grid.cells[static_cast<std::size_t>(grid.row)];
  if (cells.size() > kPointName && !cells[kPointX].empty()) {
    c.controls.setText(ControlId::PointNumber, cells[kPointName]);
  }
}

constexpr StudyButton kButtons[] = {
    {ControlId::PickPoints, PickPoints},
    {ControlId::TakeMarkedPoints, TakeMarkedPoints},
    {ControlId::RecomputePoints, RecomputePoints},
    {ControlId::WritePointTexts, WritePointTexts},
};
constexpr ControlId kHidden[] = {ControlId::HiddenPointsButton};
constexpr SettingRow kSettings[] = {
    TextRow(ControlId::PointsPlane, &SettingsValues::tokuteiTakasa),
    ChoiceRow(ControlId::PointsSampling, &SettingsValues::toujiKankaku),
    LayerRow(ControlId::PointsLayer, &LayerNames::nini),
};
constexpr InsertFeature kInsertions[] = {InsertFeature::SpecificPointTexts};

}  // namespace

const Study kPointsStudy{
    .name = "specific points",
    .page = kPointsPage,
    .buttons = kButtons,
    .enabledByBuildings = kHidden,
    .hidden = kHidden,
    .settings = kSettings,
    .insertions = kInsertions,
    .handlers = {.textChanged = TextChanged, .chosen = Chosen},
};

}  // namespace umbra
