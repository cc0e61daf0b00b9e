// app/pages/sky_check_page.cpp — the page "天空率": the zone, the floor-area ratio, the shadow
// regulation, the site and the roads beside it picked in the CAD, a site lower than its
// neighbours or higher than the road, and the comparison's buttons.
#include "app/page_list.h"

#include "app/page_controls.h"
#include "app/sky_check_inputs.h"

namespace umbra {

namespace {

using namespace page_controls;

// Appends the inputs of the sky-factor comparison and the buttons that run and stop it. The inputs
// are the zone, the floor-area ratio, the shadow-regulation flag, the picked site and roads, and
// two height differences. Each pick button is followed by a label that shows what has been picked
// and starts in the nothing-picked state. Hints are set through c.back(), so each has to follow
// the push of its own control directly.
void SkyCheckPage(std::vector<Control>& c) {
  const int p = kSkyCheckPage;
  // The fourth argument, the caption, is empty and the fifth is the prompt shown as the box's
  // text. The hint and items are set before the push, which copies the control.
  Control zone = Make(K::ComboBox, ControlId::SkyCheckZone, p, {}, "用途地域を選択");
  zone.hint = "斜線制限（道路・隣地・北側）の用途地域";
  zone.items = SlantZoneItems();
  c.push_back(zone);
  c.push_back(Setting(ControlId::SkyCheckFar, p, "容積率"));
  c.back().hint = "道路斜線の適用距離を決める容積率";
  c.push_back(Check(ControlId::SkyCheckShadowRegulated, p, "日影規制あり"));
  c.back().hint = "中高層住居専用地域で日影規制があれば北側斜線は適用されない";
  c.push_back(Make(K::Button, ControlId::PickSkyCheckSite, p, "敷地指示"));
  c.back().hint = "敷地の外形（閉じた１つの図形）を選択";
  c.push_back(Make(K::Label, ControlId::SkyCheckSiteState, p, "未指示"));
  c.push_back(Make(K::Button, ControlId::PickSkyCheckRoads, p, "道路指示"));
  c.back().hint = "敷地に接する道路の外形（閉じた図形）を選択";
  c.push_back(Make(K::Label, ControlId::SkyCheckRoadCount, p, "0 件"));
  c.push_back(Setting(ControlId::SkyCheckSiteLower, p, "敷地の低さ"));
  c.push_back(Setting(ControlId::SkyCheckSiteAboveRoad, p, "道路からの高さ"));
  c.push_back(Make(K::Label, ControlId::SkyCheckStatus, p));
  c.push_back(Make(K::Button, ControlId::RunSkyCheck, p, "判定"));
  c.back().hint = "取得した建物と適合建築物の天空率を測定点ごとに比較し、検討図を作成";
  c.push_back(Make(K::Button, ControlId::StopSkyCheck, p, "中止"));
}

// The zone box is 300 high although the next row starts at y 56, since a combo box's height takes
// in its dropped list. The status label is 28 high, twice the 14 of the other labels, which leaves
// room for two lines.
constexpr Placement kPlacements[] = {
    {ControlId::SkyCheckZone, {60, 30, 266, 300}},
    {ControlId::SkyCheckFar, {60, 56, 40, 18}, {8, 59, 50, 14}},
    {ControlId::SkyCheckShadowRegulated, {176, 58, 120, 16}},
    {ControlId::PickSkyCheckSite, {8, 86, 80, 22}},
    {ControlId::SkyCheckSiteState, {94, 90, 232, 14}},
    {ControlId::PickSkyCheckRoads, {8, 112, 80, 22}},
    {ControlId::SkyCheckRoadCount, {94, 116, 232, 14}},
    {ControlId::SkyCheckSiteLower, {94, 140, 40, 18}, {8, 142, 84, 14}},
    {ControlId::SkyCheckSiteAboveRoad, {94, 164, 40, 18}, {8, 166, 84, 14}},
    {ControlId::SkyCheckStatus, {8, 190, 318, 28}},
    {ControlId::RunSkyCheck, {136, kButtonRow, 60, 22}},
    {ControlId::StopSkyCheck, {200, kButtonRow, 60, 22}},
};

// The two height boxes have their labels on the left, from kPlacements. The units here also name
// what each height is measured from: the neighbouring site for the first, the centre of the road
// for the second.
constexpr Decoration kDecorations[] = {
    {kSkyCheckPage, false, "用途地域", {8, 33, 50, 14}},
    {kSkyCheckPage, false, "％", {104, 59, 20, 14}},
    {kSkyCheckPage, false, "ﾒｰﾄﾙ（隣地より）", {138, 142, 120, 14}},
    {kSkyCheckPage, false, "ﾒｰﾄﾙ（道路中心より）", {138, 166, 140, 14}},
};

}  // namespace

extern const Page kSkyCheckPageRecord = {
    .caption = "天空率",
    .addControls = SkyCheckPage,
    .placements = kPlacements,
    .decorations = kDecorations,
};

}  // namespace umbra
