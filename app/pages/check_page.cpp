// app/pages/check_page.cpp — the page "日影規制": the zone, its option and plane, Hokkaido, the
// site and the strips beside it picked in the CAD, a lower site, the envelope's grid, and the
// buttons of the check and of the envelope.
#include "app/page_list.h"

#include "app/check_page_inputs.h"
#include "app/page_controls.h"

namespace umbra {

namespace {

using namespace page_controls;

void CheckPage(std::vector<Control>& c) {
  const int p = kCheckPage;
  Control zone = Make(K::ComboBox, ControlId::CheckZone, p, {}, "用途地域を選択");
  zone.hint = "日影規制の対象区域（別表第４）";
  if (const ZoneTableReading& table = BuiltInZoneTable(); table.table)
    zone.items = ZoneItems(*table.table);
  c.push_back(zone);
  // The option's and the plane's items follow the zone chosen (the study fills them).
  c.push_back(Make(K::ComboBox, ControlId::CheckOption, p));
  c.push_back(Make(K::ComboBox, ControlId::CheckPlane, p));
  c.push_back(Check(ControlId::CheckHokkaido, p, "北海道"));
  c.back().hint = "9時～15時、北海道の規制時間";
  c.push_back(Make(K::Button, ControlId::PickCheckSite, p, "敷地指示"));
  c.back().hint = "敷地の外形（閉じた１つの図形）を選択";
  c.push_back(Make(K::Label, ControlId::CheckSiteState, p, "未指示"));
  c.push_back(Make(K::Button, ControlId::PickCheckStrips, p, "道路等指示"));
  c.back().hint = "敷地に接する道路・水面・線路の外形（閉じた図形）を選択";
  c.push_back(Make(K::Label, ControlId::CheckStripCount, p, "0 件"));
  c.push_back(Setting(ControlId::CheckSiteLower, p, "敷地の低さ"));
  c.push_back(Make(K::ComboBox, ControlId::EnvelopeGridSize, p));
  c.back().items = {"1", "0.5"};  // the order of kEnvelopeGridItems
  c.back().hint = "逆日影の高さを求める格子の大きさ";
  c.push_back(Make(K::Label, ControlId::CheckStatus, p));
  c.push_back(Make(K::Button, ControlId::RunCheck, p, "判定"));
  c.back().hint = "取得した建物の日影規制を判定し、検討図を作成";
  c.push_back(Make(K::Button, ControlId::StopCheck, p, "中止"));
  c.push_back(Make(K::Button, ControlId::RunEnvelope, p, "逆日影"));
  c.back().hint = "敷地に建てられる高さの限度を求め、等高線と立体面を作図";
}

constexpr Placement kPlacements[] = {
    {ControlId::CheckZone, {60, 30, 266, 300}},
    {ControlId::CheckOption, {60, 56, 60, 200}},
    {ControlId::CheckPlane, {176, 56, 50, 200}},
    {ControlId::CheckHokkaido, {262, 58, 64, 16}},
    {ControlId::PickCheckSite, {8, 86, 80, 22}},
    {ControlId::CheckSiteState, {94, 90, 232, 14}},
    {ControlId::PickCheckStrips, {8, 112, 80, 22}},
    {ControlId::CheckStripCount, {94, 116, 232, 14}},
    {ControlId::CheckSiteLower, {94, 140, 40, 18}, {8, 142, 84, 14}},
    {ControlId::EnvelopeGridSize, {94, 164, 40, 200}},
    {ControlId::CheckStatus, {8, 190, 318, 28}},
    {ControlId::RunCheck, {136, kButtonRow, 60, 22}},
    {ControlId::StopCheck, {200, kButtonRow, 60, 22}},
    {ControlId::RunEnvelope, {264, kButtonRow, 62, 22}},
};

constexpr Decoration kDecorations[] = {
    {kCheckPage, false, "用途地域", {8, 33, 50, 14}},
    {kCheckPage, false, "号", {8, 59, 50, 14}},
    {kCheckPage, false, "測定面", {130, 59, 44, 14}},
    {kCheckPage, false, "ﾒｰﾄﾙ", {228, 59, 30, 14}},
    {kCheckPage, false, "ﾒｰﾄﾙ（周囲より）", {138, 142, 120, 14}},
    {kCheckPage, false, "逆日影の格子", {8, 167, 84, 14}},
    {kCheckPage, false, "ﾒｰﾄﾙ", {138, 167, 30, 14}},
};

}  // namespace

extern const Page kCheckPageRecord = {
    .caption = "日影規制",
    .addControls = CheckPage,
    .placements = kPlacements,
    .decorations = kDecorations,
};

}  // namespace umbra
