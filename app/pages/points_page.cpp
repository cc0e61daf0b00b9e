// app/pages/points_page.cpp — the page "特定点": taking the specific points, and their grid.
#include "app/page_list.h"

#include "app/page_controls.h"
#include "app/points_grid.h"
#include "duration/evaluation.h"

namespace umbra {

namespace {

using namespace page_controls;

// Appends the buttons, boxes and grid with which specific points are taken, numbered and
// recomputed, and lays them out. The grid starts with the header row from NewPointsGrid alone; its
// data rows are added and filled by the functions of points_grid.cpp.
void PointsPage(std::vector<Control>& c) {
  const int p = kPointsPage;
  Buttons(c, p,
          {{ControlId::PickPoints, "特定点連続指示"},
           {ControlId::TakeMarkedPoints, "特定点一括取得"},
           {ControlId::WritePointTexts, "作成"},
           {ControlId::RecomputePoints, "再計算"},
           {ControlId::HiddenPointsButton, "特定点"}});
  c.push_back(Edit(ControlId::PointNumber, p, "1", "番号修正"));
  c.push_back(Setting(ControlId::PointsPlane, p, "ﾒｰﾄﾙ"));
  c.push_back(Choice(ControlId::PointsSampling, p, {}, EvaluationCaptions()));
  // The count is kPointsColumns, the row size that points_grid.cpp also uses, so the widths follow
  // a change of columns. The first column holds just the point's number and is narrowed to 30.
  std::vector<int> widths(kPointsColumns, 64);
  widths[0] = 30;
  c.push_back(Grid(ControlId::PointsGrid, p, NewPointsGrid(), widths));
}

// PointNumber has a second rectangle, left of its box, for its label. PointsPlane has none, and
// its unit is drawn from kDecorations instead.
constexpr Placement kPlacements[] = {
    {ControlId::PickPoints, {8, 30, 100, 22}},
    {ControlId::TakeMarkedPoints, {112, 30, 100, 22}},
    {ControlId::WritePointTexts, {216, 30, 50, 22}},
    {ControlId::RecomputePoints, {270, 30, 56, 22}},
    {ControlId::HiddenPointsButton, {270, 56, 56, 22}},
    {ControlId::PointNumber, {58, 58, 28, 18}, {8, 60, 50, 14}},
    {ControlId::PointsPlane, {114, 58, 28, 18}},
    {ControlId::PointsSampling, {172, 52, 154, 28}},
    {ControlId::PointsGrid, {8, 84, 318, 160}},
};

constexpr Decoration kDecorations[] = {
    {kPointsPage, false, "高さ", {90, 60, 24, 14}},
    {kPointsPage, false, "ﾒｰﾄﾙ", {144, 60, 26, 14}},
};

}  // namespace

extern const Page kPointsPageRecord = {
    .caption = "特定点",
    .addControls = PointsPage,
    .placements = kPlacements,
    .decorations = kDecorations,
};

}  // namespace umbra
