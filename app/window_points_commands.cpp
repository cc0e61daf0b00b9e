// app/window_points_commands.cpp — the specific-points page: points picked one by one or
// taken from their marks, the shadow times computed for the grid's points (and stopped by
// the page's own button), and the table of texts placed in the drawing.
#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/points_grid.h"
#include "app/points_inputs.h"
#include "app/result_insertion.h"
#include "app/temp_points.h"
#include "app/typed_names.h"
#include "app/window_model.h"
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

// The window minimised while the person works in the CAD, and always given back.
class Minimised {
 public:
  explicit Minimised(Ui& ui) : ui_(ui) { ui_.minimise(); }
  ~Minimised() { restore(); }
  void restore() {
    if (!minimised_) return;
    minimised_ = false;
    ui_.restore();
  }

 private:
  Ui& ui_;
  bool minimised_ = true;
};

}  // namespace

// "特定点連続指示": the person picks points until Escape; a text crossing the square around
// a pick names its point. The grid then holds the picks in their order, and is computed.
void WindowModel::pickPoints() {
  if (!channel_.ActivateCad()) return;
  TextGrid grid = controls_[ControlId::PointsGrid].cells;
  {
    CommandScope scope(*this);
    tempPoints_.clear();
    Minimised window(ui_);
    for (TAcadPoint p; PickPoint(channel_, "", p) == kWaitIdle;) {
      const std::size_t a = tempPoints_.size();
      tempPoints_.push_back({0, p, ""});
      DxfTables near;
      const SelectionExport target{files_.exchange, near, ui_};
      const TAcadPoint reach{kNameReach, kNameReach, 0.0L};
      const TAcadPoint low{p.x - reach.x, p.y - reach.y, p.z};
      const TAcadPoint high{p.x + reach.x, p.y + reach.y, p.z};
      if (SelectCrossing(channel_, target, low, high, kExportPause) < 1) continue;
      // The crossing's first text names the point.
      if (!near.EntityTexts.empty()) {
        if (grid.size() < a + 2) grid.resize(a + 2, std::vector<std::string>(kPointsColumns));
        grid[a + 1][kPointName] = near.EntityTexts.front().str;
      }
    }
    window.restore();
    ui_.pumpEvents();
    if (tempPoints_.empty()) return;
    grid.resize(tempPoints_.size() + 1, std::vector<std::string>(kPointsColumns));
    for (std::size_t q = 0; q < tempPoints_.size(); ++q) {
      std::vector<std::string>& row = grid[q + 1];
      row.resize(kPointsColumns);
      const TAcadPoint& p = tempPoints_[q].pt;
      row[kPointNumber] = FormatInt(static_cast<long>(q + 1));
      row[kPointX] = FormatGeneral(p.x);
      row[kPointY] = FormatGeneral(p.y);
      row[kPointTotal] = FormatGeneral(p.z / 1000.0L);
      for (int c = kPointIn1; c <= kPointOut2; ++c) row[c].clear();
    }
    controls_.change(ControlId::PointsGrid, [&](Control& c) {
      c.cells = std::move(grid);
      c.row = 1;
    });
  }
  computePoints();
}

// "特定点一括取得": the person selects the marks (a circle per point, a text naming it).
void WindowModel::takeMarkedPoints() {
  if (!channel_.ActivateCad()) return;
  {
    CommandScope scope(*this);
    Minimised window(ui_);
    channel_.Pause(kMinimisePause);
    DxfTables marks;
    const SelectionExport target{files_.exchange, marks, ui_};
    if (SelectAndExport(channel_, target, kExportPause) < 1) return;
    window.restore();
    ui_.pumpEvents();
    tempPoints_ = TempPointsFromMarks(marks.EntityCircles, marks.EntityTexts);
    if (tempPoints_.empty()) return;
    TextGrid grid = controls_[ControlId::PointsGrid].cells;
    TempPointsToSG(tempPoints_, grid);
    controls_.change(ControlId::PointsGrid, [&](Control& c) { c.cells = std::move(grid); });
  }
  computePoints();
}

// "再計算", which reads "中止" while the shadow times are computed and then stops them.
void WindowModel::recomputePoints() {
  if (controls_[ControlId::RecomputePoints].caption != kRecalculate) {
    runFlag_ = false;
    return;
  }
  if (const auto refused =
          CheckPointsRun(buildings_.BuildingLines, controls_[ControlId::PointsGrid].cells)) {
    ShowFailure(*refused, &ui_);
    return;
  }
  if (computePoints()) controls_.setEnabled(ControlId::WritePointTexts, true);
}

// GetTokuteiJikan over the grid's points. The grid keeps what a stopped run found; true
// when the run went to its end.
bool WindowModel::computePoints() {
  const SettingsValues values = SettingsFromControls(controls_);
  const PointsReading reading =
      ReadPoints(PointsTextsFrom(values, controls_[ControlId::TenthEvaluation].checked));
  if (reading.failure) {
    ShowFailure(*reading.failure, &ui_);
    return false;
  }
  const PointsSetup& setup = *reading.setup;
  keepRunInputs(setup.sun, setup.planeHeight, setup.start, setup.end);
  TextGrid grid = controls_[ControlId::PointsGrid].cells;
  PointsRunResult result;
  {
    CommandScope scope(*this, ControlId::RecomputePoints);
    controls_.setEnabled(ControlId::StopEqualTime,
                         true);  // the equal-time page's stop stops this run too
    controls_.setCaption(ControlId::RecomputePoints, kStopCaption);
    struct CaptionBack {
      ControlTable& controls;
      ~CaptionBack() { controls.setCaption(ControlId::RecomputePoints, kRecalculate); }
    } captionBack{controls_};
    ModelRunHooks hooks(*this);
    result = GetTokuteiJikan(buildings_.BuildingLines, setup, grid, hooks);
    if (!runFlag_) result.stopped = true;
  }
  if (result.ran)
    controls_.change(ControlId::PointsGrid, [&](Control& c) { c.cells = std::move(grid); });
  return result.ran && !result.stopped;
}

// "作成": the grid as a table of texts, placed by the person.
void WindowModel::writePointTexts() {
  if (const auto refused =
          CheckPointsRun(buildings_.BuildingLines, controls_[ControlId::PointsGrid].cells)) {
    ShowFailure(*refused, &ui_);
    return;
  }
  const SettingsValues values = SettingsFromControls(controls_);
  if (const auto refused = RefuseUnwritableName(kPointsLayerBox, values.layer.nini)) {
    ShowFailure(*refused, &ui_);
    return;
  }
  TextGrid grid = controls_[ControlId::PointsGrid].cells;
  const NiniTextResult texts = DrawNiniText(grid, NiniTextInputFrom(values, buildings_.exportedText));
  if (texts.failure) {
    ShowFailure(*texts.failure, &ui_);
    return;
  }
  controls_.change(ControlId::PointsGrid, [&](Control& c) { c.cells = std::move(grid); });
  if (!channel_.ActivateCad()) return;
  CommandScope scope(*this);
  Minimised window(ui_);
  channel_.Pause(kMinimisePause);
  SaveAndInsert(channel_, files_.exchange, texts.items, InsertFeature::SpecificPointTexts, {}, ui_);
}

// A row of the grid chosen: its name into the box that renames it.
void WindowModel::pointRowChosen(int row) {
  const std::vector<std::string>& cells = controls_[ControlId::PointsGrid].cells[row];
  if (cells.size() > kPointName && !cells[kPointX].empty()) {
    controls_.setText(ControlId::PointNumber, cells[kPointName]);
  }
}

}  // namespace umbra
