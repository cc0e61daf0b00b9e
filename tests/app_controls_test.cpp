// tests/app_controls_test.cpp — the window's small handlers: key filters and Enter, the grid
// edits and the grid menu, the place list, the area target, and the settings file holding
// every control across a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "app/control_settings.h"
#include "app/settings.h"
#include "app/window_controls.h"
#include "app_fixture.h"
#include "settings_values.h"

namespace umbra {
namespace {

using test::ModelSetup;

TEST(WindowControls, KeysAreFilteredPerBoxAndEnterMovesTheFocus) {
  struct Case {
    const char* box;
    const char* keys;
    const char* text;   // the box's text afterwards, typed into an emptied box
    const char* focus;  // where the focus is afterwards
  };
  const Case cases[] = {
      {"Edit12", "-12.5", "-12.5", "Edit12"},
      {"Edit4", "-12.5", "12.5", "Edit4"},
      {"Edit3", "3a6\r", "36", "Edit5"},
      {"Edit5", "x4\r", "4", "Edit23"},
      {"Edit12", "90\r", "90", "Edit2"},
      {"Edit2", "8.5\r", "8.5", "Edit7"},
      {"Edit7", "16\r", "16", "Edit11"},
      {"Edit11", "1\r", "1", "Edit4"},
      {"Edit4", "4\r", "4", "Edit4"},
      {"Edit6", "1.5-", "1.5", "Edit6"},
      {"Edit17", "-0.5\r", "-0.5", "Edit17"},
      {"Edit15", "2.5", "25", "Edit15"},
      {"Edit19", "1/200", "1200", "Edit19"},
      {"Edit25", "-3", "3", "Edit25"},
      {"Edit3", "123\b\b4", "14", "Edit3"},
      {"Edit27", "層 A-1.\r", "層 A-1.", "Edit27"},
      {"Edit23", "5″\t", "5″", "Edit23"},
      {"Edit41", "P-1", "P-1", "Edit41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " <- " + c.keys);
    ModelSetup s("filters");
    WindowModel& m = s.open();
    ASSERT_TRUE(m.setText(c.box, ""));
    ASSERT_TRUE(m.typeKeys(c.box, c.keys));
    EXPECT_EQ(m[c.box].text, c.text);
    EXPECT_EQ(m.focus(), c.focus);
  }
}

TEST(WindowControls, ABoxReachedByEnterHasItsTextReplacedAndTheWindowTakesNoText) {
  ModelSetup s("filters_enter");
  WindowModel& m = s.open();
  ASSERT_TRUE(m.typeKeys("Edit3", "\b\b35\r40\r12"));
  EXPECT_EQ(m["Edit3"].text, "35");
  EXPECT_EQ(m["Edit5"].text, "40");
  EXPECT_EQ(m["Edit23"].text, "12");
  EXPECT_FALSE(m.typeKeys("Edit9", "7"));  // read-only, moved by its up-down only
  ASSERT_TRUE(m.setPosition("UpDown5", 25));
  EXPECT_EQ(m["Edit9"].text, "20");
  ASSERT_TRUE(m.pressArrow("UpDown5", false));
  EXPECT_EQ(m["Edit9"].text, "19");
  const SettingsValues before = SettingsFromControls(m.controls());
  EXPECT_TRUE(m.typeKeys("", "1.5\r"));
  EXPECT_EQ(SettingsFromControls(m.controls()), before);
}

// A grid of rows numbered from 1 with coordinates, on the page that shows it.
void FillRows(WindowModel& m, const std::string& grid, int rows) {
  m.controls().change(grid, [&](Control& c) {
    c.cells.resize(1);
    for (int r = 1; r <= rows; ++r) {
      std::vector<std::string> row(c.cells[0].size());
      row[0] = std::to_string(r);
      row[1] = std::to_string(r * 1000);
      row[2] = std::to_string(r * 2000);
      c.cells.push_back(row);
    }
    c.row = rows > 0 ? 1 : 0;
  });
}

std::vector<std::string> FirstColumn(const Control& grid) {
  std::vector<std::string> column;
  for (const auto& row : grid.cells) column.push_back(row[0]);
  return column;
}

TEST(WindowControls, TheGridMenuReversesAndCopiesTheGridOfThePageShown) {
  struct Case {
    const char* name;
    int page;
    int rows;
    std::vector<std::string> reversed;  // column 0 after "順位を反転"
  };
  const Case cases[] = {
      {"six rows of specific points", kPointsPage, 6, {"番号", "6", "5", "4", "3", "2", "1"}},
      {"five rows: the middle one stays", kPointsPage, 5, {"番号", "5", "4", "3", "2", "1"}},
      {"five measurement points", kSky2Page, 5, {"番号", "5", "4", "3", "2", "1"}},
      {"an empty grid", kSky2Page, 0, {"番号"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("grid_menu");
    WindowModel& m = s.open();
    const std::string grid = c.page == kPointsPage ? "StringGrid2" : "StringGrid1";
    const std::string other = c.page == kPointsPage ? "StringGrid1" : "StringGrid2";
    FillRows(m, grid, c.rows);
    FillRows(m, other, 3);
    ASSERT_TRUE(m.choose("PageControl1", c.page));
    ASSERT_TRUE(m.rightClick(grid));
    EXPECT_EQ(m.sg(), grid);
    ASSERT_TRUE(m.chooseMenuItem("PopupMenu1", 0));
    EXPECT_EQ(FirstColumn(m[grid]), c.reversed);
    EXPECT_EQ(FirstColumn(m[other]), (std::vector<std::string>{"番号", "1", "2", "3"}));
    EXPECT_FALSE(m.chooseMenuItem("PopupMenu1", 2));  // the menu closed with the first choice
    ASSERT_TRUE(m.rightClick(grid));
    EXPECT_FALSE(m.chooseMenuItem("PopupMenu1", 1));  // the separator
    ASSERT_TRUE(m.rightClick(grid));
    ASSERT_TRUE(m.chooseMenuItem("PopupMenu1", 2));
    std::string want;
    for (const auto& row : m[grid].cells) {
      for (std::size_t i = 0; i < row.size(); ++i) want += (i ? "\t" : "") + row[i];
      want += "\r\n";
    }
    EXPECT_EQ(s.ui.clipboard, want);
  }
  ModelSetup s("grid_menu_empty");
  WindowModel& m = s.open();
  ASSERT_TRUE(m.rightClick("StringGrid1"));
  ASSERT_TRUE(m.chooseMenuItem("PopupMenu1", 2));
  EXPECT_EQ(s.ui.clipboard, "番号\t X座標\t Y座標\t 測定点\t 測定面\t 内接\t 外接\r\n");
}

TEST(WindowControls, CorrectionBoxesWriteIntoTheSelectedRowOfAPoint) {
  ModelSetup s("grid_edit");
  WindowModel& m = s.open();
  FillRows(m, "StringGrid2", 2);
  FillRows(m, "StringGrid1", 3);
  m.controls().change("StringGrid1", [](Control& c) { c.cells[2][2] = ""; });  // no y

  ASSERT_TRUE(m.selectRow("StringGrid2", 2));
  ASSERT_TRUE(m.setText("Edit41", "P7"));
  EXPECT_EQ(m["StringGrid2"].cells[2][3], "P7");
  EXPECT_EQ(m["StringGrid2"].cells[1][3], "");
  EXPECT_FALSE(m.selectRow("StringGrid2", 3));  // no such row

  ASSERT_TRUE(m.selectRow("StringGrid1", 1));
  ASSERT_TRUE(m.setText("Edit10", "A1"));
  EXPECT_EQ(m["StringGrid1"].cells[1][3], "A1");
  for (const char* b : {"Button13", "Button14", "Button18", "Button24"}) m.controls().setEnabled(b, true);
  // A row without its y takes no height, and the drawing buttons stay.
  ASSERT_TRUE(m.selectRow("StringGrid1", 2));
  ASSERT_TRUE(m.setText("Edit26", "1.5"));
  EXPECT_EQ(m["StringGrid1"].cells[2][4], "");
  EXPECT_TRUE(m["Button13"].enabled);
  // Enter on the last row writes the trimmed height, goes back to row 1 and to Edit10.
  ASSERT_TRUE(m.selectRow("StringGrid1", 3));
  ASSERT_TRUE(m.setText("Edit26", ""));
  ASSERT_TRUE(m.typeKeys("Edit26", "2.5\r"));
  EXPECT_EQ(m["StringGrid1"].cells[3][4], "2.5");
  EXPECT_EQ(m["StringGrid1"].row, 1);
  EXPECT_EQ(m.focus(), "Edit10");
  for (const char* b : {"Button13", "Button14", "Button18", "Button24"}) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(m[b].enabled);
  }
  // Typing the specific points' height makes their texts stale.
  ASSERT_TRUE(m["Button15"].enabled);
  ASSERT_TRUE(m.typeKeys("Edit6", "1"));
  EXPECT_FALSE(m["Button15"].enabled);
}

TEST(WindowControls, ThePlaceListFillsTheLatitude) {
  struct Case {
    const char* file;  // kage_ido.txt in CP932, or nullptr for none
    int item;
    std::vector<std::string> latitude;
    std::size_t items;
  };
  const Case cases[] = {
      {nullptr, 47, {"26", "12", "00"}, 48},
      {nullptr, 0, {"36", "00", "00"}, 48},
      {"\x8e\x44\x96\x79,43\x81\x8b" "04\x81\x8c\r\nX,\r\n\r\n", 0, {"43", "04", "00"}, 3},
      {"\x8e\x44\x96\x79,43\x81\x8b" "04\x81\x8c\r\nX,\r\n\r\n", 1, {"36", "00", "00"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ModelSetup s("places");
    if (c.file) std::ofstream(s.files().placeList, std::ios::binary) << c.file;
    WindowModel& m = s.open();
    EXPECT_EQ(m["ComboBox1"].items.size(), c.items);
    EXPECT_EQ(m["ComboBox1"].text, "都市参照");
    ASSERT_TRUE(m.choose("ComboBox1", c.item));
    EXPECT_EQ((std::vector<std::string>{m["Edit3"].text, m["Edit5"].text, m["Edit23"].text}),
              c.latitude);
  }
}

TEST(WindowControls, TheAreaTargetKeepsBothGroupsEqualAndTheTableBoxesFollow) {
  ModelSetup s("area_target");
  WindowModel& m = s.open();
  // A first run: "AREA" restored, so the table boxes cannot be ticked.
  EXPECT_EQ(m["RadioGroup4"].itemIndex, 0);
  EXPECT_FALSE(m["CheckBox3"].enabled);
  EXPECT_FALSE(m.click("CheckBox7"));
  ASSERT_TRUE(m.choose("RadioGroup4", 2));
  EXPECT_EQ(m["RadioGroup2"].itemIndex, 2);
  for (const char* box : {"CheckBox3", "CheckBox5", "CheckBox6", "CheckBox7"}) {
    SCOPED_TRACE(box);
    EXPECT_TRUE(m[box].enabled);
  }
  ASSERT_TRUE(m.click("CheckBox7"));
  EXPECT_FALSE(m["CheckBox7"].checked);
}

TEST(WindowControls, ThePageChangeClearsTheOutlineProgressAndShowsTheMeshSize) {
  ModelSetup s("page_change");
  WindowModel& m = s.open();
  m.setOutlineProgress(true);
  ASSERT_TRUE(m.choose("PageControl1", kEqualTimePage));
  EXPECT_FALSE(m.OutlineProgress());
  EXPECT_EQ(m["Label22"].caption, "");  // no buildings: "等時間日影" is disabled
  ASSERT_TRUE(s.acquireWalls());
  ASSERT_TRUE(m.choose("PageControl1", kTimePage));
  ASSERT_TRUE(m.choose("PageControl1", kEqualTimePage));
  EXPECT_TRUE(m["Label22"].caption.starts_with("ﾒｯｼｭｻｲｽﾞ : ")) << m["Label22"].caption;
}

TEST(WindowControls, ThePreviewIsPaintedForBuildingsOnlyAndItsArrowsTurnIt) {
  ModelSetup s("preview_paint");
  WindowModel& m = s.open();
  int paints = 0;
  m.hooks.previewPainted = [&] { ++paints; };
  ASSERT_EQ(m.preview().size(), 148u * 148u * 3u);
  m.fields().GB_cvsc = 2.5;
  ASSERT_TRUE(m.click("CheckBox1"));
  EXPECT_EQ(m.fields().GB_cvsc, 0.0);
  ASSERT_TRUE(m.pressArrow("UpDown4", true));
  EXPECT_EQ(paints, 0);  // nothing taken yet: the angle turns, the image stays
  EXPECT_EQ(m.fields().GB_Draw3dVdeg, 65);
  m.fields().GB_Draw3dHdeg = 100;
  ASSERT_TRUE(s.acquireWalls());
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(m.fields().GB_Draw3dHdeg, 315);
  EXPECT_EQ(m.fields().GB_Draw3dVdeg, 60);
  const double fitted = m.fields().GB_cvsc;
  EXPECT_GT(fitted, 0.0);
  ASSERT_TRUE(m.pressArrow("UpDown3", true));
  ASSERT_TRUE(m.pressArrow("UpDown4", false));
  EXPECT_EQ(paints, 3);
  EXPECT_EQ(m.fields().GB_Draw3dHdeg, 320);
  EXPECT_EQ(m.fields().GB_Draw3dVdeg, 55);
  EXPECT_EQ(m.fields().GB_cvsc, fitted);  // a turn keeps the zoom
  EXPECT_EQ(m["UpDown3"].position, 500);
  ASSERT_TRUE(m.click("CheckBox1"));
  EXPECT_EQ(paints, 4);
  EXPECT_GT(m.fields().GB_cvsc, 0.0);  // fitted again to the new figure
}

// The view refreshes only what it is told of: every control whose record changed in a
// step of the person's session must have been named.
TEST(WindowControls, EveryChangeOfAControlIsToldToTheView) {
  ModelSetup s("change_told");
  WindowModel& m = s.open();
  std::set<std::string> told;
  m.controls().onChange = [&](std::string_view name) { told.emplace(name); };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"acquire", [&] { s.acquireWalls(); }},
      {"time shadows", [&] { m.click("Button3"); }},
      {"place", [&] { m.choose("ComboBox1", 5); }},
      {"keys", [&] { m.typeKeys("Edit12", "\b\b5\r1"); }},
      {"area target", [&] { m.choose("RadioGroup2", 1); }},
      {"page", [&] { m.choose("PageControl1", kSky2Page); }},
      {"smoothing", [&] { m.pressArrow("UpDown5", true); }},
      {"menu", [&] { m.rightClick("Button2"); }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    const std::vector<Control> before = m.controls().all();
    told.clear();
    step();
    const std::vector<Control>& after = m.controls().all();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] == before[i]) continue;
      ++changed;
      EXPECT_TRUE(told.contains(after[i].name)) << after[i].name;
    }
    EXPECT_GT(changed, 0);
  }
}

TEST(WindowControls, EveryControlOfTheSettingsFileComesBackAfterARestart) {
  const SettingsValues v = test::ChangedSettingsValues();
  ModelSetup s("settings_round_trip");
  ASSERT_TRUE(SaveSettings(s.files().settings, v).ok());
  WindowModel& m = s.open();
  SettingsValues shown = SettingsFromControls(m.controls());
  shown.left = m.left;
  shown.top = m.top;
  EXPECT_EQ(shown, v);
  EXPECT_EQ(m["RadioGroup4"].itemIndex, 2);
  EXPECT_EQ(m["Edit9"].text, std::to_string(v.tyokusen));
  EXPECT_EQ(m.fields().GB_kisetu, v.kisetsu);

  m.close();
  const SettingsLoadResult saved = LoadSettings(s.files().settings);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.values, v);
}

}  // namespace
}  // namespace umbra
