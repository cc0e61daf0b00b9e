// app/pages/equal_time_page.cpp — the page "等時間": the equal-time shadows and the walls.
#include "app/page_list.h"

#include "app/page_controls.h"
#include "app/settings.h"
#include "duration/evaluation.h"

namespace umbra {

namespace {

using namespace page_controls;

// Appends the controls of the equal-time page to the list it is given, and describes their layout
// in two constant tables. The page record ties the function and the tables together, and kPages
// reaches the page through that record. The controls form two groups, equal-time shadows and
// walls, each with its own evaluation choice, mesh label and status label. Each control appended
// here has one row in kPlacements under the same ControlId, so the two are changed together.
void EqualTimePage(std::vector<Control>& c) {
  const int p = kEqualTimePage;
  Control durations = Make(K::CheckListBox, ControlId::Durations, p);
  for (int i = 0; i < kDurationItems; ++i) {
    // Counted in whole tenths of an hour, so the caption needs no floating-point formatting: i = 0
    // gives 15 and "1.5Hr", i = 1 gives 20 and "2.0Hr".
    const int tenths = 15 + 5 * i;
    durations.items.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
                              "Hr");
  }
  // Sized after the loop, so that each duration gets its own flag, unchecked at first.
  durations.itemChecks.assign(durations.items.size(), false);
  c.push_back(durations);
  c.push_back(Choice(ControlId::EqualEvaluation, p, "評価時間", EvaluationCaptions()));
  c.push_back(Make(K::Label, ControlId::EqualMeshSize, p));
  c.push_back(Make(K::Label, ControlId::EqualStatus, p));
  c.push_back(Check(ControlId::DrawOnWallLine, p, "壁線上に描く"));
  c.push_back(Choice(ControlId::WallEvaluation, p, "評価時間", EvaluationCaptions()));
  c.push_back(Make(K::Label, ControlId::WallMeshSize, p));
  c.push_back(Make(K::Label, ControlId::WallStatus, p));
  Buttons(c, p,
          {{ControlId::DrawEqualTime, "等時間日影"},
           {ControlId::DrawWalls, "壁面/壁面等時間"},
           {ControlId::StopEqualTime, "中止"}});
}

constexpr Placement kPlacements[] = {
    {ControlId::Durations, {8, 30, 150, 130}},
    {ControlId::EqualEvaluation, {164, 28, 162, 38}},
    {ControlId::EqualMeshSize, {166, 74, 160, 14}},
    {ControlId::EqualStatus, {166, 92, 160, 14}},
    {ControlId::DrawOnWallLine, {16, 180, 120, 16}},
    {ControlId::WallEvaluation, {156, 172, 164, 34}},
    {ControlId::WallMeshSize, {16, 200, 70, 14}},
    {ControlId::WallStatus, {86, 200, 70, 14}},
    {ControlId::DrawEqualTime, {8, kButtonRow, 90, 22}},
    {ControlId::DrawWalls, {102, kButtonRow, 120, 22}},
    {ControlId::StopEqualTime, {226, kButtonRow, 60, 22}},
};

// The frame runs from y 162 to 218 and so encloses the wall controls, which lie between y 172 and
// 214.
constexpr Decoration kDecorations[] = {
    {kEqualTimePage, true, "壁面/壁面等時間", {8, 162, 318, 56}},
};

}  // namespace

extern const Page kEqualTimePageRecord = {
    .caption = "等時間",
    .addControls = EqualTimePage,
    .placements = kPlacements,
    .decorations = kDecorations,
};

}  // namespace umbra
