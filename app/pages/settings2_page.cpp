// app/pages/settings2_page.cpp — the page "設定２": the evaluation, the time texts, the boundary.
#include "app/page_list.h"

#include "app/page_controls.h"

namespace umbra {

namespace {

using namespace page_controls;

void Settings2Page(std::vector<Control>& c) {
  const int p = kSettings2Page;
  c.push_back(Check(ControlId::TenthEvaluation, p, "評価時間を 1/10 に", false));
  c.push_back(Check(ControlId::TimesOnly, p, "時刻のみ記入（方位角不要）"));
  c.push_back(Make(K::Button, ControlId::BoundaryLines, p, "境界線作成"));
  c.push_back(Make(K::Label, ControlId::ProductLabel, p, "Umbrafell.exe for IJCAD 2020"));
  c.push_back(Make(K::Label, ControlId::BuildLabel, p, "Build 2020.12.06"));
}

constexpr Placement kPlacements[] = {
    {ControlId::TenthEvaluation, {16, 46, 200, 16}},  // in the frame "等時間"
    {ControlId::TimesOnly, {16, 94, 220, 16}},        // in the frame "時刻日影図"
    {ControlId::BoundaryLines, {8, 126, 100, 24}},
    {ControlId::ProductLabel, {60, 176, 250, 16}},  // in the information panel
    {ControlId::BuildLabel, {60, 196, 250, 16}},
};

constexpr Decoration kDecorations[] = {
    {kSettings2Page, true, "等時間", {8, 28, 318, 40}},
    {kSettings2Page, true, "時刻日影図", {8, 76, 318, 40}},
    {kSettings2Page, true, "", {8, 160, 318, 60}},  // the information panel
};

}  // namespace

extern const Page kSettings2PageRecord = {
    .caption = "設定２",
    .addControls = Settings2Page,
    .placements = kPlacements,
    .decorations = kDecorations,
};

}  // namespace umbra
