// app/pages/time_page.cpp — the page " 時刻": the place, the times, the preview, the shadows.
#include "app/page_list.h"

#include "app/page_controls.h"
#include "shadow/cities.h"

namespace umbra {

namespace {

using namespace page_controls;

// Appends the controls of the time page: the place with its latitude and true north, the season
// and times, the preview with its two sliders, and the buttons that acquire buildings, animate and
// draw the shadows. Most of the values are settings boxes with no text given here; the preview
// controls get their first state in this function. Layout and fixed words are kept in the tables
// below, matched to the controls by id and page.
void TimePage(std::vector<Control>& c) {
  const int p = kTimePage;
  Control places = Make(K::ComboBox, ControlId::PlaceList, p, {}, std::string(kCityListPrompt));
  places.hint = std::string(kCityListHint);
  // emplace_back is needed because the entries are string views: std::string's constructor from a
  // view is explicit, so push_back would not compile.
  for (std::string_view entry : CityPresets()) places.items.emplace_back(entry);
  c.push_back(places);
  c.push_back(Setting(ControlId::LatitudeDegrees, p, "緯度"));
  c.push_back(Setting(ControlId::LatitudeMinutes, p, "分"));
  c.push_back(Setting(ControlId::LatitudeSeconds, p));
  c.push_back(Setting(ControlId::TrueNorth, p, "真北"));
  Control north = Make(K::SpeedButton, ControlId::PickTrueNorth, p, "...");
  north.hint = "２点指示で真北を設定";
  c.push_back(north);
  // The item index follows this order: 0 is the winter solstice, 1 the equinoxes, 2 the summer
  // solstice. Reordering the captions changes the meaning of an index.
  c.push_back(Choice(ControlId::Season, p, {}, {"冬至", "秋春", "夏至"}));
  c.push_back(Setting(ControlId::StartTime, p, "時刻"));
  c.push_back(Setting(ControlId::EndTime, p, "～"));
  c.push_back(Setting(ControlId::TimeStep, p, "間隔"));
  c.push_back(Setting(ControlId::PlaneHeight, p, "測定面の高さ"));
  c.push_back(Make(K::Image, ControlId::Preview, p));
  // Both preview ranges run from 0 to 1000 and start at 500, the middle of the range.
  c.push_back(Range(ControlId::PreviewAzimuth, p, 0, 1000, 500));
  c.push_back(Range(ControlId::PreviewElevation, p, 0, 1000, 500));
  c.push_back(Check(ControlId::PreviewBelow, p, "直下", true));
  c.push_back(Make(K::SpeedButton, ControlId::PreviewDraw, p, "作図"));
  c.push_back(Make(K::Button, ControlId::Acquire, p, "取得"));
  // The menu is named by its id only and is not built on this page.
  c.back().popupMenu = ControlId::AcquisitionMenu;
  c.push_back(Make(K::Button, ControlId::Animate, p, "ｱﾆﾒ"));
  c.push_back(Make(K::Button, ControlId::DrawTimeShadows, p, "時刻"));
  c.back().hint = "時刻日影図を作成";
  c.push_back(Make(K::Button, ControlId::StopTimeShadows, p, "中止"));
}

// The preview fits its panel in kDecorations with a margin of 2 on each side: the panel starts at
// 160, 28 and is 152 square, the image starts at 162, 30 and is 148 square. The elevation control
// begins at the panel's right edge, 160 + 152 = 312, and the azimuth control at its lower edge, 28
// + 152 = 180. Moving the preview means moving all four.
constexpr Placement kPlacements[] = {
    {ControlId::PlaceList, {8, 30, 148, 300}},
    {ControlId::LatitudeDegrees, {38, 56, 26, 18}, {8, 58, 28, 14}},
    {ControlId::LatitudeMinutes, {78, 56, 22, 18}},
    {ControlId::LatitudeSeconds, {114, 56, 26, 18}},
    {ControlId::TrueNorth, {38, 80, 50, 18}, {8, 82, 28, 14}},
    {ControlId::PickTrueNorth, {90, 80, 22, 18}},
    {ControlId::Season, {8, 102, 148, 34}},
    {ControlId::StartTime, {38, 142, 34, 18}, {8, 144, 28, 14}},
    {ControlId::EndTime, {88, 142, 34, 18}, {76, 144, 12, 14}},
    {ControlId::TimeStep, {38, 166, 34, 18}, {8, 168, 28, 14}},
    {ControlId::PlaneHeight, {88, 190, 34, 18}, {8, 192, 78, 14}},
    {ControlId::Preview, {162, 30, 148, 148}},
    {ControlId::PreviewElevation, {312, 30, 16, 148}},
    {ControlId::PreviewAzimuth, {162, 180, 148, 16}},
    {ControlId::PreviewBelow, {162, 200, 56, 16}},
    {ControlId::PreviewDraw, {270, 198, 40, 20}},
    {ControlId::Acquire, {8, kButtonRow, 60, 22}},
    {ControlId::Animate, {72, kButtonRow, 60, 22}},
    {ControlId::DrawTimeShadows, {136, kButtonRow, 60, 22}},
    {ControlId::StopTimeShadows, {200, kButtonRow, 60, 22}},
};

// The units stand just right of their boxes: the degrees box ends at 38 + 26 = 64 and its unit
// starts at 66.
constexpr Decoration kDecorations[] = {
    {kTimePage, false, "度", {66, 58, 12, 14}},    {kTimePage, false, "分", {102, 58, 12, 14}},
    {kTimePage, false, "秒", {142, 58, 14, 14}},   {kTimePage, false, "時", {124, 144, 14, 14}},
    {kTimePage, false, "時間", {74, 168, 30, 14}}, {kTimePage, false, "ﾒｰﾄﾙ", {124, 192, 30, 14}},
    {kTimePage, true, "", {160, 28, 152, 152}},  // the preview's panel
};

}  // namespace

extern const Page kTimePageRecord = {
    .caption = " 時刻",
    .addControls = TimePage,
    .placements = kPlacements,
    .decorations = kDecorations,
};

}  // namespace umbra
