// app/window_controls.cpp — the table of the main window's controls, page by page.
#include "app/window_controls.h"

#include <initializer_list>

#include "app/points_grid.h"
#include "app/sky_grid.h"
#include "duration/evaluation.h"
#include "shadow/cities.h"

namespace umbra {

namespace {

using K = ControlKind;

Control Make(K kind, const char* name, int page, std::string caption = {}, std::string text = {}) {
  Control c;
  c.kind = kind;
  c.name = name;
  c.page = page;
  c.caption = std::move(caption);
  c.text = std::move(text);
  return c;
}

Control Edit(const char* name, int page, std::string text, std::string label = {}) {
  return Make(K::Edit, name, page, std::move(label), std::move(text));
}

Control Choice(const char* name, int page, std::string caption, std::vector<std::string> items,
               int index) {
  Control c = Make(K::RadioGroup, name, page, std::move(caption));
  c.items = std::move(items);
  c.itemIndex = index;
  return c;
}

Control Check(const char* name, int page, std::string caption, bool checked) {
  Control c = Make(K::CheckBox, name, page, std::move(caption));
  c.checked = checked;
  return c;
}

Control Range(const char* name, int page, int minimum, int maximum, int position) {
  Control c = Make(K::UpDown, name, page);
  c.minimum = minimum;
  c.maximum = maximum;
  c.position = position;
  return c;
}

Control Grid(const char* name, int page, TextGrid headers, std::vector<int> widths) {
  Control c = Make(K::StringGrid, name, page);
  c.cells = std::move(headers);
  c.columnWidths = std::move(widths);
  c.hint = "右クリックで順位反転";
  c.popupMenu = "PopupMenu1";
  return c;
}

Control Menu(const char* name, std::vector<std::string> items) {
  Control c = Make(K::PopupMenu, name, kNoPage);
  c.itemEnabled.assign(items.size(), true);
  c.items = std::move(items);
  return c;
}

struct Caption {
  const char* name;
  const char* caption;
};

// Buttons of one page, in their order.
void Buttons(std::vector<Control>& c, int page, std::initializer_list<Caption> buttons) {
  for (const Caption& b : buttons) c.push_back(Make(K::Button, b.name, page, b.caption));
}

const std::vector<std::string> kSamplingItems = EvaluationCaptions();

void TimePage(std::vector<Control>& c) {
  const int p = kTimePage;
  Control places = Make(K::ComboBox, "ComboBox1", p, {}, std::string(kCityListPrompt));
  places.hint = std::string(kCityListHint);
  for (std::string_view entry : CityPresets()) places.items.emplace_back(entry);
  c.push_back(places);
  c.push_back(Edit("Edit3", p, "36", "緯度"));
  c.push_back(Edit("Edit5", p, "0", "分"));
  c.push_back(Edit("Edit23", p, "0"));
  c.push_back(Edit("Edit12", p, "90.0", "真北"));
  Control north = Make(K::SpeedButton, "SpeedButton1", p, "...");
  north.hint = "２点指示で真北を設定";
  c.push_back(north);
  c.push_back(Choice("RadioGroup1", p, {}, {"冬至", "秋春", "夏至"}, 0));
  c.push_back(Edit("Edit2", p, "8.0", "時刻"));
  c.push_back(Edit("Edit7", p, "16.0", "～"));
  c.push_back(Edit("Edit11", p, "0.5", "間隔"));
  c.push_back(Edit("Edit4", p, "0.0", "測定面の高さ"));
  c.push_back(Make(K::Image, "Image2", p));
  c.push_back(Range("UpDown3", p, 0, 1000, 500));
  c.push_back(Range("UpDown4", p, 0, 1000, 500));
  c.push_back(Check("CheckBox1", p, "直下", true));
  c.push_back(Make(K::SpeedButton, "SpeedButton2", p));
  c.push_back(Make(K::Button, "Button2", p, "取得"));
  c.back().popupMenu = "PopupMenu2";
  c.push_back(Make(K::Button, "Button17", p, "ｱﾆﾒ"));
  c.push_back(Make(K::Button, "Button3", p, "時刻"));
  c.back().hint = "時刻日影図を作成";
  c.push_back(Make(K::Button, "Button10", p, "中止"));
}

void EqualTimePage(std::vector<Control>& c) {
  const int p = kEqualTimePage;
  Control durations = Make(K::CheckListBox, "CheckListBox1", p);
  for (int i = 0; i < 14; ++i) {
    const int tenths = 15 + 5 * i;
    durations.items.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "Hr");
  }
  durations.itemChecks.assign(durations.items.size(), false);
  durations.itemChecks[0] = true;
  c.push_back(durations);
  c.push_back(Choice("RadioGroup5", p, "評価時間", kSamplingItems, 2));
  c.push_back(Make(K::Label, "Label22", p));
  c.push_back(Make(K::Label, "Label2", p));
  c.push_back(Check("CheckBox4", p, "壁線上に描く", true));
  c.push_back(Choice("RadioGroup6", p, "評価時間", kSamplingItems, 2));
  c.push_back(Make(K::Label, "Label24", p));
  c.push_back(Make(K::Label, "Label26", p));
  Buttons(c, p, {{"Button6", "等時間日影"}, {"Button5", "壁面/壁面等時間"}, {"Button7", "中止"}});
}

void PointsPage(std::vector<Control>& c) {
  const int p = kPointsPage;
  Buttons(c, p, {{"Button21", "特定点連続指示"}, {"Button22", "特定点一括取得"}, {"Button15", "作成"},
                 {"Button23", "再計算"}, {"Button4", "特定点"}});
  c.push_back(Edit("Edit41", p, "1", "番号修正"));
  c.push_back(Edit("Edit6", p, "0", "ﾒｰﾄﾙ"));
  c.push_back(Choice("RadioGroup3", p, {}, kSamplingItems, 2));
  std::vector<int> widths(kPointsColumns, 64);
  widths[0] = 30;
  c.push_back(Grid("StringGrid2", p, NewPointsGrid(), widths));
}

void Sky1Page(std::vector<Control>& c) {
  const int p = kSky1Page;
  c.push_back(Edit("Edit19", p, "100.0", "図面の尺度"));
  Control scale = Make(K::SpeedButton, "SpeedButton8", p, "...");
  scale.hint = "DIMSCALEを取得";
  c.push_back(scale);
  c.push_back(Edit("Edit17", p, "0", "ﾒｰﾄﾙ"));
  c.push_back(Choice("RadioGroup2", p, "求積対象", {"AREA", "計画建物", "適合建物"}, 1));
  c.push_back(Check("CheckBox3", p, "求積表", false));
  c.push_back(Check("CheckBox5", p, "位置表", false));
  c.push_back(Edit("Edit16", p, "1"));
  c.push_back(Range("UpDown2", p, 1, 9999, 1));
  c.push_back(Edit("Edit15", p, "25"));
  c.push_back(Edit("Edit13", p, "30"));
  c.push_back(Edit("Edit20", p, "1.5"));
  c.push_back(Edit("Edit18", p, "20"));
  c.push_back(Edit("Edit8", p, "50"));
  c.push_back(Check("CheckBox6", p, "求積表", true));
  c.push_back(Check("CheckBox7", p, "位置表", true));
  c.push_back(Edit("Edit14", p, "1"));
  c.push_back(Range("UpDown6", p, 1, 9999, 1));
  c.push_back(Edit("Edit21", p, "250"));
  c.push_back(Edit("Edit24", p, "30"));
  c.push_back(Edit("Edit22", p, "15"));
  c.push_back(Edit("Edit25", p, "20"));
  c.push_back(Edit("Edit40", p, "500"));
  c.push_back(Check("CheckBox10", p, "天空図回転", true));
  c.push_back(Make(K::Button, "Button8", p, "測定点指示"));
  c.push_back(Make(K::Button, "Button11", p, "測定点指示"));
}

void Sky2Page(std::vector<Control>& c) {
  const int p = kSky2Page;
  Buttons(c, p, {{"Button12", "測定点連続指示"}, {"Button16", "測定点一括取得"}, {"Button13", "作図(A)"},
                 {"Button14", "作図(B)"}, {"Button18", "一括(A)"}, {"Button24", "一括(B)"},
                 {"Button9", "再計算"}});
  c.push_back(Choice("RadioGroup4", p, {}, {"AREA", "計画", "適合"}, 1));
  c.push_back(Edit("Edit10", p, "1", "番号修正"));
  c.push_back(Edit("Edit26", p, "0", "高さ修正"));
  c.push_back(Check("CheckBox9", p, "↓", false));
  c.push_back(Grid("StringGrid1", p, NewSkyGrid(), {27, 44, 44, 50, 50, 40, 40}));
}

void Settings1Page(std::vector<Control>& c) {
  const int p = kSettings1Page;
  const std::pair<const char*, const char*> layers[] = {
      {"Edit27", "時刻"},   {"Edit28", "等時間"}, {"Edit29", "壁面"},   {"Edit30", "(枠)"},
      {"Edit31", "(等時)"}, {"Edit32", "特定点"}, {"Edit33", "天空図"}, {"Edit34", "(目盛)"},
      {"Edit36", "(三斜)"}, {"Edit35", "(ﾊｯﾁ)"}, {"Edit37", "(位置)"}};
  for (auto [name, label] : layers) c.push_back(Edit(name, p, {}, label));
  c.push_back(Edit("Edit38", p, "300", "(実寸)"));
  c.push_back(Check("CheckBox8", p, "ｽﾑｰｼﾞﾝｸﾞ係数", false));
  c.push_back(Edit("Edit9", p, "4"));
  c.back().readOnly = true;
  c.push_back(Range("UpDown5", p, 2, 20, 4));
}

void Settings2Page(std::vector<Control>& c) {
  const int p = kSettings2Page;
  c.push_back(Check("CheckBox2", p, "評価時間を 1/10 に", false));
  c.push_back(Check("CheckBox11", p, "時刻のみ記入（方位角不要）", true));
  c.push_back(Make(K::Button, "Button20", p, "境界線作成"));
  c.push_back(Make(K::Label, "LabelProduct", p, "Umbrafell.exe for IJCAD 2020"));
  c.push_back(Make(K::Label, "LabelBuild", p, "Build 2020.12.06"));
}

}  // namespace

std::vector<Control> MainWindowControls() {
  std::vector<Control> c;
  Control pages = Make(K::Pages, "PageControl1", kNoPage);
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
  Control progress = Make(K::ProgressBar, "ProgressBar1", kNoPage);
  progress.maximum = 100;
  c.push_back(progress);
  c.push_back(Menu("PopupMenu1", {"順位を反転", "-", "すべてをクリップボードにコピー"}));
  c.push_back(Menu("PopupMenu2",
                   {"直前に取得した図形を採用", "その１つ前に取得した図形を採用", "-", "取り消し"}));
  return c;
}

}  // namespace umbra
