// app/pages/settings1_page.cpp — the page " 設定１": the layers, the text height and the smoothing.
#include "app/page_list.h"

#include "app/control_settings.h"
#include "app/page_controls.h"

namespace umbra {

namespace {

using namespace page_controls;

// Appends the settings boxes for the drawing layers, the text height and the smoothing, and lays
// them out in three frames. The layer boxes differ only in id and label, so one loop makes them
// from a table; a new layer needs a row there and another in kPlacements. Most boxes are made by
// Setting and get no text here.
void Settings1Page(std::vector<Control>& c) {
  const int p = kSettings1Page;
  // Pairs each layer's id with its label. The order is the order in which the controls are
  // appended; where they stand on the page comes from kPlacements.
  const std::pair<ControlId, const char*> layers[] = {{ControlId::TimeLayer, "時刻"},
                                                      {ControlId::EqualTimeLayer, "等時間"},
                                                      {ControlId::WallLayer, "壁面"},
                                                      {ControlId::WallFrameLayer, "(枠)"},
                                                      {ControlId::WallEqualTimeLayer, "(等時)"},
                                                      {ControlId::PointsLayer, "特定点"},
                                                      {ControlId::SkyMapLayer, "天空図"},
                                                      {ControlId::SkyScaleLayer, "(目盛)"},
                                                      {ControlId::TriangleLayer, "(三斜)"},
                                                      {ControlId::SkyHatchLayer, "(ﾊｯﾁ)"},
                                                      {ControlId::PositionLayer, "(位置)"}};
  for (auto [id, label] : layers) c.push_back(Setting(id, p, label));
  c.push_back(Setting(ControlId::TextHeight, p, "(実寸)"));
  c.push_back(Check(ControlId::Smoothing, p, "ｽﾑｰｼﾞﾝｸﾞ係数"));
  c.push_back(Setting(ControlId::SmoothingText, p));
  // Applies to the control pushed last, so it has to stay directly after the push of
  // SmoothingText. The box shows the factor, and the up-down control below carries its range.
  c.back().readOnly = true;
  // kSmoothingMin is passed twice, as the lower bound and as the first position, so the control
  // starts within its range even if the bounds change.
  c.push_back(Range(ControlId::SmoothingFactor, p, kSmoothingMin, kSmoothingMax, kSmoothingMin));
}

// The layer boxes stand in two columns with rows 22 apart, six on the left and five on the right.
// SmoothingText ends at x 272 + 24 = 296, just where SmoothingFactor begins, so the arrows touch
// their box; move the two together.
constexpr Placement kPlacements[] = {
    {ControlId::TimeLayer, {60, 44, 104, 18}, {16, 46, 44, 14}},
    {ControlId::EqualTimeLayer, {60, 66, 104, 18}, {16, 68, 44, 14}},
    {ControlId::WallLayer, {60, 88, 104, 18}, {16, 90, 44, 14}},
    {ControlId::WallFrameLayer, {60, 110, 104, 18}, {16, 112, 44, 14}},
    {ControlId::WallEqualTimeLayer, {60, 132, 104, 18}, {16, 134, 44, 14}},
    {ControlId::PointsLayer, {60, 154, 104, 18}, {16, 156, 44, 14}},
    {ControlId::SkyMapLayer, {214, 44, 106, 18}, {170, 46, 44, 14}},
    {ControlId::SkyScaleLayer, {214, 66, 106, 18}, {170, 68, 44, 14}},
    {ControlId::TriangleLayer, {214, 88, 106, 18}, {170, 90, 44, 14}},
    {ControlId::SkyHatchLayer, {214, 110, 106, 18}, {170, 112, 44, 14}},
    {ControlId::PositionLayer, {214, 132, 106, 18}, {170, 134, 44, 14}},
    {ControlId::TextHeight, {56, 202, 46, 18}, {106, 204, 40, 14}},
    {ControlId::Smoothing, {174, 202, 96, 16}},
    {ControlId::SmoothingText, {272, 202, 24, 18}},
    {ControlId::SmoothingFactor, {296, 202, 14, 18}},
};

// The text height has words on both sides: this table puts its name on the left, while the
// control's own label, placed by kPlacements, stands on the right.
constexpr Decoration kDecorations[] = {
    {kSettings1Page, true, "画層", {8, 28, 318, 152}},
    {kSettings1Page, true, "共通", {8, 186, 154, 40}},
    {kSettings1Page, false, "文字高", {16, 204, 38, 14}},
    {kSettings1Page, true, "等時間・壁面等時間", {168, 186, 158, 40}},
};

}  // namespace

extern const Page kSettings1PageRecord = {
    .caption = " 設定１",
    .addControls = Settings1Page,
    .placements = kPlacements,
    .decorations = kDecorations,
};

}  // namespace umbra
