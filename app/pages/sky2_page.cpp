// app/pages/sky2_page.cpp — the page "天空２": the sky measuring points and their grid.
#include "app/page_list.h"

#include "app/page_controls.h"
#include "app/sky_grid.h"

namespace umbra {

namespace {

using namespace page_controls;

// Appends the controls of the second sky page: buttons that take measuring points, draw single
// rows or batches of type A and B, and recalculate, then the fields that correct a point, and the
// grid of points. The point number and height are made by Edit with their first text given here,
// unlike the boxes made by Setting on other pages.
void Sky2Page(std::vector<Control>& c) {
  const int p = kSky2Page;
  Buttons(c, p,
          {{ControlId::PickSkyPoints, "測定点連続指示"},
           {ControlId::TakeSkyMarks, "測定点一括取得"},
           {ControlId::DrawSkyRowA, "作図(A)"},
           {ControlId::DrawSkyRowB, "作図(B)"},
           {ControlId::SkyBatchA, "一括(A)"},
           {ControlId::SkyBatchB, "一括(B)"},
           {ControlId::RecalculateSky, "再計算"}});
  c.push_back(Choice(ControlId::SkyAreaTarget, p, {}, {"AREA", "計画", "適合"}));
  c.push_back(Edit(ControlId::SkyPointNumber, p, "1", "番号修正"));
  c.push_back(Edit(ControlId::SkyPlane, p, "0", "高さ修正"));
  c.push_back(Check(ControlId::NextRow, p, "↓"));
  // One width per column, in column order, so a change to the columns of NewSkyGrid needs one here
  // too. They add up to 295, which fits the grid's width of 318 in kPlacements.
  c.push_back(Grid(ControlId::SkyGrid, p, NewSkyGrid(), {27, 44, 44, 50, 50, 40, 40}));
}

// RecalculateSky is appended last of the buttons but stands in the first row, beside the two that
// take points.
constexpr Placement kPlacements[] = {
    {ControlId::PickSkyPoints, {8, 30, 100, 22}},
    {ControlId::TakeSkyMarks, {112, 30, 100, 22}},
    {ControlId::RecalculateSky, {216, 30, 60, 22}},
    {ControlId::DrawSkyRowA, {8, 56, 60, 22}},
    {ControlId::DrawSkyRowB, {72, 56, 60, 22}},
    {ControlId::SkyBatchA, {136, 56, 60, 22}},
    {ControlId::SkyBatchB, {200, 56, 60, 22}},
    {ControlId::SkyAreaTarget, {8, 80, 160, 28}},
    {ControlId::SkyPointNumber, {232, 88, 36, 18}, {180, 90, 50, 14}},
    {ControlId::SkyPlane, {58, 112, 36, 18}, {8, 114, 48, 14}},
    {ControlId::NextRow, {140, 113, 30, 16}},
    {ControlId::SkyGrid, {8, 134, 318, 110}},
};

constexpr Decoration kDecorations[] = {
    {kSky2Page, false, "ﾒｰﾄﾙ", {98, 114, 30, 14}},
};

}  // namespace

extern const Page kSky2PageRecord = {
    .caption = "天空２",
    .addControls = Sky2Page,
    .placements = kPlacements,
    .decorations = kDecorations,
};

}  // namespace umbra
