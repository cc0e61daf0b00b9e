// app/pages/sky1_page.cpp — the page "天空１": the drawing scale and the sky maps of types A and B.
#include "app/page_list.h"

#include "app/page_controls.h"

namespace umbra {

namespace {

using namespace page_controls;

// Appends the controls of the first sky page: the drawing scale, the height and the area target at
// the top, and below them two sets of sky-map controls, type A and type B. The sets have the same
// members, told apart by their ids: two table check boxes, a number with arrows, five settings
// boxes and a pick button. Their boxes are made without labels because kDecorations supplies the
// words beside them. A control added to one set usually needs its twin, a placement and a
// decoration as well.
void Sky1Page(std::vector<Control>& c) {
  const int p = kSky1Page;
  c.push_back(Setting(ControlId::DrawingScale, p, "図面の尺度"));
  // Held in a local until its hint is set, because push_back copies it; a later change to the
  // local would not reach the list.
  Control scale = Make(K::SpeedButton, ControlId::ReadDrawingScale, p, "...");
  scale.hint = "DIMSCALEを取得";
  c.push_back(scale);
  c.push_back(Setting(ControlId::SkyHeight, p, "ﾒｰﾄﾙ"));
  c.push_back(Choice(ControlId::AreaTarget, p, "求積対象", {"AREA", "計画建物", "適合建物"}));
  c.push_back(Check(ControlId::AreaTableA, p, "求積表"));
  c.push_back(Check(ControlId::PositionTableA, p, "位置表"));
  c.push_back(Edit(ControlId::NumberA, p, "1"));
  // The arrows start at position 1 to agree with the text "1" given to NumberA above. The two
  // first values are written separately, so they have to be changed together; NumberB and its
  // arrows follow the same pattern.
  c.push_back(Range(ControlId::NumberAArrows, p, 1, 9999, 1));
  c.push_back(Setting(ControlId::RadiusA, p));
  c.push_back(Setting(ControlId::ScaleStepA, p));
  c.push_back(Setting(ControlId::TextHeightA, p));
  c.push_back(Setting(ControlId::HatchA, p));
  c.push_back(Setting(ControlId::BatchA, p));
  c.push_back(Check(ControlId::AreaTableB, p, "求積表"));
  c.push_back(Check(ControlId::PositionTableB, p, "位置表"));
  c.push_back(Edit(ControlId::NumberB, p, "1"));
  c.push_back(Range(ControlId::NumberBArrows, p, 1, 9999, 1));
  c.push_back(Setting(ControlId::RadiusB, p));
  c.push_back(Setting(ControlId::ScaleStepB, p));
  c.push_back(Setting(ControlId::TextHeightB, p));
  c.push_back(Setting(ControlId::HatchB, p));
  c.push_back(Setting(ControlId::BatchB, p));
  // Appended after both sets although it is placed in the top row, at y 31: the order in the list
  // and the position on the page are independent.
  c.push_back(Check(ControlId::RotateSkyMap, p, "天空図回転"));
  c.push_back(Make(K::Button, ControlId::PickSkyMapA, p, "測定点指示"));
  c.push_back(Make(K::Button, ControlId::PickSkyMapB, p, "測定点指示"));
}

// The type B controls repeat the type A rows 160 further right, for example NumberA at x 40 and
// NumberB at x 200. Each arrow control begins where its number box ends, 40 + 26 = 66 and 200 + 26
// = 226.
constexpr Placement kPlacements[] = {
    {ControlId::DrawingScale, {72, 30, 38, 18}, {8, 32, 64, 14}},
    {ControlId::ReadDrawingScale, {112, 30, 22, 18}},
    {ControlId::SkyHeight, {172, 30, 32, 18}},
    {ControlId::RotateSkyMap, {244, 31, 84, 16}},
    {ControlId::AreaTarget, {8, 52, 318, 28}},
    {ControlId::AreaTableA, {16, 98, 60, 16}},
    {ControlId::PositionTableA, {82, 98, 60, 16}},
    {ControlId::NumberA, {40, 120, 26, 18}},
    {ControlId::NumberAArrows, {66, 120, 14, 18}},
    {ControlId::RadiusA, {118, 120, 36, 18}},
    {ControlId::ScaleStepA, {40, 142, 40, 18}},
    {ControlId::TextHeightA, {118, 142, 36, 18}},
    {ControlId::HatchA, {40, 164, 40, 18}},
    {ControlId::BatchA, {118, 164, 36, 18}},
    {ControlId::PickSkyMapA, {16, 190, 138, 24}},
    {ControlId::AreaTableB, {176, 98, 60, 16}},
    {ControlId::PositionTableB, {242, 98, 60, 16}},
    {ControlId::NumberB, {200, 120, 26, 18}},
    {ControlId::NumberBArrows, {226, 120, 14, 18}},
    {ControlId::RadiusB, {278, 120, 40, 18}},
    {ControlId::ScaleStepB, {200, 142, 40, 18}},
    {ControlId::TextHeightB, {278, 142, 40, 18}},
    {ControlId::HatchB, {200, 164, 40, 18}},
    {ControlId::BatchB, {278, 164, 40, 18}},
    {ControlId::PickSkyMapB, {176, 190, 142, 24}},
};

// The words of type B are also shifted by 160, from x 14 and 90 to x 174 and 250. Each word is 26
// wide, so the first one ends at 14 + 26 = 40, the left edge of its box.
constexpr Decoration kDecorations[] = {
    {kSky1Page, false, "高さ", {142, 32, 28, 14}},
    {kSky1Page, false, "ﾒｰﾄﾙ", {206, 32, 30, 14}},
    {kSky1Page, true, "type A ", {8, 84, 154, 136}},
    {kSky1Page, true, "type B ", {168, 84, 158, 136}},
    {kSky1Page, false, "番号", {14, 122, 26, 14}},
    {kSky1Page, false, "半径", {90, 122, 26, 14}},
    {kSky1Page, false, "目盛", {14, 144, 26, 14}},
    {kSky1Page, false, "文字", {90, 144, 26, 14}},
    {kSky1Page, false, "ﾊｯﾁ", {14, 166, 26, 14}},
    {kSky1Page, false, "一括", {90, 166, 26, 14}},
    {kSky1Page, false, "番号", {174, 122, 26, 14}},
    {kSky1Page, false, "半径", {250, 122, 26, 14}},
    {kSky1Page, false, "目盛", {174, 144, 26, 14}},
    {kSky1Page, false, "文字", {250, 144, 26, 14}},
    {kSky1Page, false, "ﾊｯﾁ", {174, 166, 26, 14}},
    {kSky1Page, false, "一括", {250, 166, 26, 14}},
};

}  // namespace

extern const Page kSky1PageRecord = {
    .caption = "天空１",
    .addControls = Sky1Page,
    .placements = kPlacements,
    .decorations = kDecorations,
};

}  // namespace umbra
