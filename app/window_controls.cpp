// app/window_controls.cpp — the table of the main window's controls, page by page.
#include "app/window_controls.h"

#include <initializer_list>

#include "app/control_settings.h"
#include "app/points_grid.h"
#include "app/sky_grid.h"
#include "duration/evaluation.h"
#include "shadow/cities.h"

namespace umbra {

namespace {

using K = ControlKind;

Control Make(K kind, ControlId id, int page, std::string caption = {}, std::string text = {}) {
  Control c;
  c.kind = kind;
  c.id = id;
  c.page = page;
  c.caption = std::move(caption);
  c.text = std::move(text);
  return c;
}

Control Edit(ControlId id, int page, std::string text, std::string label = {}) {
  return Make(K::Edit, id, page, std::move(label), std::move(text));
}

// A box whose text the settings file keeps: its first-run text is the settings' own
// (SettingsValues), written there once; FirstRunControls() puts it in.
Control Setting(ControlId id, int page, std::string label = {}) {
  return Make(K::Edit, id, page, std::move(label));
}

// A choice without an item index is one the settings file keeps: its first-run choice is the
// settings' own.
Control Choice(ControlId id, int page, std::string caption, std::vector<std::string> items,
               int index = -1) {
  Control c = Make(K::RadioGroup, id, page, std::move(caption));
  c.items = std::move(items);
  c.itemIndex = index;
  return c;
}

// A check box without a state is one the settings file keeps.
Control Check(ControlId id, int page, std::string caption, bool checked = false) {
  Control c = Make(K::CheckBox, id, page, std::move(caption));
  c.checked = checked;
  return c;
}

Control Range(ControlId id, int page, int minimum, int maximum, int position) {
  Control c = Make(K::UpDown, id, page);
  c.minimum = minimum;
  c.maximum = maximum;
  c.position = position;
  return c;
}

Control Grid(ControlId id, int page, TextGrid headers, std::vector<int> widths) {
  Control c = Make(K::StringGrid, id, page);
  c.cells = std::move(headers);
  c.columnWidths = std::move(widths);
  c.hint = "右クリックで順位反転";
  c.popupMenu = ControlId::GridMenu;
  return c;
}

Control Menu(ControlId id, std::vector<std::string> items) {
  Control c = Make(K::PopupMenu, id, kNoPage);
  c.itemEnabled.assign(items.size(), true);
  c.items = std::move(items);
  return c;
}

struct Caption {
  ControlId id;
  const char* caption;
};

// Buttons of one page, in their order.
void Buttons(std::vector<Control>& c, int page, std::initializer_list<Caption> buttons) {
  for (const Caption& b : buttons) c.push_back(Make(K::Button, b.id, page, b.caption));
}

const std::vector<std::string> kSamplingItems = EvaluationCaptions();

void TimePage(std::vector<Control>& c) {
  const int p = kTimePage;
  Control places = Make(K::ComboBox, ControlId::PlaceList, p, {}, std::string(kCityListPrompt));
  places.hint = std::string(kCityListHint);
  for (std::string_view entry : CityPresets()) places.items.emplace_back(entry);
  c.push_back(places);
  c.push_back(Setting(ControlId::LatitudeDegrees, p, "緯度"));
  c.push_back(Setting(ControlId::LatitudeMinutes, p, "分"));
  c.push_back(Setting(ControlId::LatitudeSeconds, p));
  c.push_back(Setting(ControlId::TrueNorth, p, "真北"));
  Control north = Make(K::SpeedButton, ControlId::PickTrueNorth, p, "...");
  north.hint = "２点指示で真北を設定";
  c.push_back(north);
  c.push_back(Choice(ControlId::Season, p, {}, {"冬至", "秋春", "夏至"}));
  c.push_back(Setting(ControlId::StartTime, p, "時刻"));
  c.push_back(Setting(ControlId::EndTime, p, "～"));
  c.push_back(Setting(ControlId::TimeStep, p, "間隔"));
  c.push_back(Setting(ControlId::PlaneHeight, p, "測定面の高さ"));
  c.push_back(Make(K::Image, ControlId::Preview, p));
  c.push_back(Range(ControlId::PreviewAzimuth, p, 0, 1000, 500));
  c.push_back(Range(ControlId::PreviewElevation, p, 0, 1000, 500));
  c.push_back(Check(ControlId::PreviewBelow, p, "直下", true));
  c.push_back(Make(K::SpeedButton, ControlId::PreviewDraw, p, "作図"));
  c.push_back(Make(K::Button, ControlId::Acquire, p, "取得"));
  c.back().popupMenu = ControlId::AcquisitionMenu;
  c.push_back(Make(K::Button, ControlId::Animate, p, "ｱﾆﾒ"));
  c.push_back(Make(K::Button, ControlId::DrawTimeShadows, p, "時刻"));
  c.back().hint = "時刻日影図を作成";
  c.push_back(Make(K::Button, ControlId::StopTimeShadows, p, "中止"));
}

void EqualTimePage(std::vector<Control>& c) {
  const int p = kEqualTimePage;
  Control durations = Make(K::CheckListBox, ControlId::Durations, p);
  for (int i = 0; i < 14; ++i) {
    const int tenths = 15 + 5 * i;
    durations.items.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "Hr");
  }
  durations.itemChecks.assign(durations.items.size(), false);
  c.push_back(durations);
  c.push_back(Choice(ControlId::EqualEvaluation, p, "評価時間", kSamplingItems));
  c.push_back(Make(K::Label, ControlId::EqualMeshSize, p));
  c.push_back(Make(K::Label, ControlId::EqualStatus, p));
  c.push_back(Check(ControlId::DrawOnWallLine, p, "壁線上に描く"));
  c.push_back(Choice(ControlId::WallEvaluation, p, "評価時間", kSamplingItems));
  c.push_back(Make(K::Label, ControlId::WallMeshSize, p));
  c.push_back(Make(K::Label, ControlId::WallStatus, p));
  Buttons(c, p,
          {{ControlId::DrawEqualTime, "等時間日影"},
           {ControlId::DrawWalls, "壁面/壁面等時間"},
           {ControlId::StopEqualTime, "中止"}});
}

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
  c.push_back(Choice(ControlId::PointsSampling, p, {}, kSamplingItems));
  std::vector<int> widths(kPointsColumns, 64);
  widths[0] = 30;
  c.push_back(Grid(ControlId::PointsGrid, p, NewPointsGrid(), widths));
}

void Sky1Page(std::vector<Control>& c) {
  const int p = kSky1Page;
  c.push_back(Setting(ControlId::DrawingScale, p, "図面の尺度"));
  Control scale = Make(K::SpeedButton, ControlId::ReadDrawingScale, p, "...");
  scale.hint = "DIMSCALEを取得";
  c.push_back(scale);
  c.push_back(Setting(ControlId::SkyHeight, p, "ﾒｰﾄﾙ"));
  c.push_back(Choice(ControlId::AreaTarget, p, "求積対象", {"AREA", "計画建物", "適合建物"}));
  c.push_back(Check(ControlId::AreaTableA, p, "求積表"));
  c.push_back(Check(ControlId::PositionTableA, p, "位置表"));
  c.push_back(Edit(ControlId::NumberA, p, "1"));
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
  c.push_back(Check(ControlId::RotateSkyMap, p, "天空図回転"));
  c.push_back(Make(K::Button, ControlId::PickSkyMapA, p, "測定点指示"));
  c.push_back(Make(K::Button, ControlId::PickSkyMapB, p, "測定点指示"));
}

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
  c.push_back(Grid(ControlId::SkyGrid, p, NewSkyGrid(), {27, 44, 44, 50, 50, 40, 40}));
}

void Settings1Page(std::vector<Control>& c) {
  const int p = kSettings1Page;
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
  c.back().readOnly = true;
  c.push_back(Range(ControlId::SmoothingFactor, p, kSmoothingMin, kSmoothingMax, kSmoothingMin));
}

void Settings2Page(std::vector<Control>& c) {
  const int p = kSettings2Page;
  c.push_back(Check(ControlId::TenthEvaluation, p, "評価時間を 1/10 に", false));
  c.push_back(Check(ControlId::TimesOnly, p, "時刻のみ記入（方位角不要）"));
  c.push_back(Make(K::Button, ControlId::BoundaryLines, p, "境界線作成"));
  c.push_back(Make(K::Label, ControlId::ProductLabel, p, "Umbrafell.exe for IJCAD 2020"));
  c.push_back(Make(K::Label, ControlId::BuildLabel, p, "Build 2020.12.06"));
}

}  // namespace

std::vector<Control> MainWindowControls() {
  std::vector<Control> c;
  Control pages = Make(K::Pages, ControlId::Pages, kNoPage);
  pages.items = {" 時刻", "等時間", "特定点", "天空１", "天空２", " 設定１", "設定２"};
  pages.itemIndex = kTimePage;
  c.push_back(pages);
  TimePage(c);
  EqualTimePage(c);
  PointsPage(c);
  Sky1Page(c);
  Sky2Page(c);
  Settings1Page(c);
  Settings2Page(c);
  Control progress = Make(K::ProgressBar, ControlId::Progress, kNoPage);
  progress.maximum = 100;
  c.push_back(progress);
  c.push_back(Menu(ControlId::GridMenu, {"順位を反転", "-", "すべてをクリップボードにコピー"}));
  c.push_back(
      Menu(ControlId::AcquisitionMenu,
           {"直前に取得した図形を採用", "その１つ前に取得した図形を採用", "-", "取り消し"}));
  return c;
}

ControlTable FirstRunControls() {
  ControlTable controls(MainWindowControls());
  SettingsToControls(SettingsValues{}, controls);
  return controls;
}

}  // namespace umbra
