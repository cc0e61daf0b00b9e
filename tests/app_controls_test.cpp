// tests/app_controls_test.cpp — the window's small handlers: key filters and Enter, the grid
// edits and the grid menu, the place list, the area target, and the settings file holding
// every control across a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

#include "app/control_settings.h"
#include "app/settings.h"
#include "app/window_controls.h"
#include "app_fixture.h"
#include "settings_values.h"

namespace umbra {
namespace {

using test::ModelSetup;

// The form's names are the window's identifiers: each names one control, and a table that
// lacks a control or holds one twice is refused when it is made, not at a lookup.
TEST(WindowControls, EachControlHasOneFormNameAndTheTableHoldsEachOnce) {
  // The set shows up duplicates: insert gives second = false for a name that is already in it, so
  // two controls sharing a form name fail on the later of the two.
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const auto id = static_cast<ControlId>(i);
    SCOPED_TRACE(FormName(id));
    // The name must lead back to the id it came from, so both directions of the mapping are held
    // to each other for every value below kControlCount.
    EXPECT_EQ(ControlNamed(FormName(id)), id);
    EXPECT_TRUE(names.insert(FormName(id)).second);
  }
  // A name that belongs to no control gives nullopt instead of throwing, so the caller has to look
  // at the result. The lower-case spelling is likewise no match.
  EXPECT_EQ(ControlNamed("Edit99"), std::nullopt);
  EXPECT_EQ(ControlNamed("edit38"), std::nullopt);

  EXPECT_NO_THROW(ControlTable{MainWindowControls()});
  // The full list less its last entry: exactly one control is lacking and nothing else is wrong
  // with it.
  std::vector<Control> missing = MainWindowControls();
  missing.pop_back();
  EXPECT_THROW(ControlTable{missing}, std::logic_error);
  std::vector<Control> twice = MainWindowControls();
  // Every control is still present here, so the refusal can come only from the repeated first
  // entry and not from a missing one.
  twice.push_back(twice.front());
  EXPECT_THROW(ControlTable{twice}, std::logic_error);
}

// A first run shows one set of values: what the controls hold before any settings file is
// read is what a first run's settings give them, and what the command line starts from.
TEST(WindowControls, TheFirstRunValuesAreTheSettingsOwn) {
  const ControlTable first = FirstRunControls();
  EXPECT_EQ(SettingsFromControls(first), SettingsValues{});
  EXPECT_EQ(first[ControlId::DrawingScale].text, "200");
  EXPECT_EQ(first[ControlId::TextHeightA].text, "3.0");
  EXPECT_EQ(first[ControlId::BatchB].text, "300");
  EXPECT_EQ(first[ControlId::SmoothingText].text, "4");
  // The same values must also come out of a window that was really opened, with no settings file
  // written beforehand, and not only out of the bare table.
  ModelSetup s("first_run");
  EXPECT_EQ(SettingsFromControls(s.open().controls()), SettingsValues{});
}

TEST(WindowControls, KeysAreFilteredPerBoxAndEnterMovesTheFocus) {
  // Each case starts from an emptied box, so the text afterwards comes from the typed keys alone
  // and shows which of them the box let through.
  struct Case {
    ControlId box;
    const char* keys;
    const char* text;   // the box's text afterwards, typed into an emptied box
    KeyTarget focus;    // where the focus is afterwards
  };
  // A refused key is dropped and the rest go on: "3a6" leaves "36", and "1/200" leaves "1200".
  // Backspace works on what was typed: "123", two backspaces and "4" give "14". Enter leads from
  // degrees to minutes to seconds, and from true north through the times to the plane height,
  // where the focus stays. Tab adds no character and moves nothing.
  const Case cases[] = {
      {ControlId::TrueNorth, "-12.5", "-12.5", ControlId::TrueNorth},
      {ControlId::PlaneHeight, "-12.5", "12.5", ControlId::PlaneHeight},
      {ControlId::LatitudeDegrees, "3a6\r", "36", ControlId::LatitudeMinutes},
      {ControlId::LatitudeMinutes, "x4\r", "4", ControlId::LatitudeSeconds},
      {ControlId::TrueNorth, "90\r", "90", ControlId::StartTime},
      {ControlId::StartTime, "8.5\r", "8.5", ControlId::EndTime},
      {ControlId::EndTime, "16\r", "16", ControlId::TimeStep},
      {ControlId::TimeStep, "1\r", "1", ControlId::PlaneHeight},
      {ControlId::PlaneHeight, "4\r", "4", ControlId::PlaneHeight},
      {ControlId::PointsPlane, "1.5-", "1.5", ControlId::PointsPlane},
      {ControlId::SkyHeight, "-0.5\r", "-0.5", ControlId::SkyHeight},
      {ControlId::RadiusA, "2.5", "25", ControlId::RadiusA},
      {ControlId::DrawingScale, "1/200", "1200", ControlId::DrawingScale},
      {ControlId::HatchB, "-3", "3", ControlId::HatchB},
      {ControlId::LatitudeDegrees, "123\b\b4", "14", ControlId::LatitudeDegrees},
      {ControlId::TimeLayer, "層 A-1.\r", "層 A-1.", ControlId::TimeLayer},
      {ControlId::LatitudeSeconds, "5″\t", "5″", ControlId::LatitudeSeconds},
      {ControlId::PointNumber, "P-1", "P-1", ControlId::PointNumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FormName(c.box)) + " <- " + c.keys);
    // Each case gets a window of its own, so neither the focus nor the text left by one case
    // reaches the next.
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
  // Only the first box needs backspaces, because typing there goes on after the text it already
  // has. The boxes reached by Enter take "40" and "12" without any, since their old text is
  // replaced; otherwise the digits would join it.
  ASSERT_TRUE(m.typeKeys(ControlId::LatitudeDegrees, "\b\b35\r40\r12"));
  EXPECT_EQ(m[ControlId::LatitudeDegrees].text, "35");
  EXPECT_EQ(m[ControlId::LatitudeMinutes].text, "40");
  EXPECT_EQ(m[ControlId::LatitudeSeconds].text, "12");
  EXPECT_FALSE(m.typeKeys(ControlId::SmoothingText, "7"));  // read-only, moved by its up-down only
  // 25 is beyond the upper end, so the text shows 20. The step down then gives 19 and not 24,
  // which shows that the position itself is held at 20 and not merely the text.
  ASSERT_TRUE(m.setPosition(ControlId::SmoothingFactor, 25));
  EXPECT_EQ(m[ControlId::SmoothingText].text, "20");
  ASSERT_TRUE(m.pressArrow(ControlId::SmoothingFactor, false));
  EXPECT_EQ(m[ControlId::SmoothingText].text, "19");
  const SettingsValues before = SettingsFromControls(m.controls());
  // Keys sent to the window itself are accepted, so the call returns true, but they must not reach
  // any box: the settings read from the controls stay equal to the copy taken just before.
  EXPECT_TRUE(m.typeKeys(kWindowItself, "1.5\r"));
  EXPECT_EQ(SettingsFromControls(m.controls()), before);
}

// A grid of rows numbered from 1 with coordinates, on the page that shows it.
void FillRows(WindowModel& m, ControlId grid, int rows) {
  // The edit goes through change() and keeps row 0, the headings, which must already be there with
  // at least three columns because it sets the width of the new rows. Row 2 becomes "2", "2000",
  // "4000", and its further columns stay empty. The selection is row 1, or 0 when there are no
  // data rows.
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

// The heading cell comes first in the result, so expected lists begin with it and an empty grid
// still gives one entry.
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
  // Six rows change places in three pairs; with five, row 3 keeps its place. With no data rows
  // only the heading is left, and it must not be moved.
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
    const ControlId grid = c.page == kPointsPage ? ControlId::PointsGrid : ControlId::SkyGrid;
    // The grid of the other page is filled as well, with three rows, so that a menu acting on the
    // wrong grid would be seen in its first column.
    const ControlId other = c.page == kPointsPage ? ControlId::SkyGrid : ControlId::PointsGrid;
    FillRows(m, grid, c.rows);
    FillRows(m, other, 3);
    ASSERT_TRUE(m.choose(ControlId::Pages, c.page));
    ASSERT_TRUE(m.rightClick(grid));
    // The right click records which grid the menu is for, and the menu items then work on that
    // grid.
    EXPECT_EQ(m.sg(), grid);
    ASSERT_TRUE(m.chooseMenuItem(ControlId::GridMenu, 0));
    EXPECT_EQ(FirstColumn(m[grid]), c.reversed);
    EXPECT_EQ(FirstColumn(m[other]), (std::vector<std::string>{"番号", "1", "2", "3"}));
    EXPECT_FALSE(
        m.chooseMenuItem(ControlId::GridMenu, 2));  // the menu closed with the first choice
    // The menu has to be opened again before each choice. Without this click the refusal below
    // could come from a closed menu and would say nothing about the separator.
    ASSERT_TRUE(m.rightClick(grid));
    EXPECT_FALSE(m.chooseMenuItem(ControlId::GridMenu, 1));  // the separator
    ASSERT_TRUE(m.rightClick(grid));
    ASSERT_TRUE(m.chooseMenuItem(ControlId::GridMenu, 2));
    // The expected text is built from the grid as it now stands, after the reversal: cells joined
    // by tabs, headings included, and a line end after every row, the last one too.
    std::string want;
    for (const auto& row : m[grid].cells) {
      for (std::size_t i = 0; i < row.size(); ++i) want += (i ? "\t" : "") + row[i];
      want += "\r\n";
    }
    EXPECT_EQ(s.ui.clipboard, want);
  }
  // A grid that was never filled copies its heading row alone, with the spaces inside the headings
  // kept.
  ModelSetup s("grid_menu_empty");
  WindowModel& m = s.open();
  ASSERT_TRUE(m.rightClick(ControlId::SkyGrid));
  ASSERT_TRUE(m.chooseMenuItem(ControlId::GridMenu, 2));
  EXPECT_EQ(s.ui.clipboard, "番号\t X座標\t Y座標\t 測定点\t 測定面\t 内接\t 外接\r\n");
}

TEST(WindowControls, CorrectionBoxesWriteIntoTheSelectedRowOfAPoint) {
  ModelSetup s("grid_edit");
  WindowModel& m = s.open();
  FillRows(m, ControlId::PointsGrid, 2);
  FillRows(m, ControlId::SkyGrid, 3);
  m.controls().change(ControlId::SkyGrid, [](Control& c) { c.cells[2][2] = ""; });  // no y

  // The correction boxes act on the row selected in their grid, so the selection has to come
  // first. The number goes to column 3 of row 2, and row 1 must stay as it was.
  ASSERT_TRUE(m.selectRow(ControlId::PointsGrid, 2));
  ASSERT_TRUE(m.setText(ControlId::PointNumber, "P7"));
  EXPECT_EQ(m[ControlId::PointsGrid].cells[2][3], "P7");
  EXPECT_EQ(m[ControlId::PointsGrid].cells[1][3], "");
  // The grid was filled with two rows, so 3 is past the end and the selection is refused.
  EXPECT_FALSE(m.selectRow(ControlId::PointsGrid, 3));  // no such row

  ASSERT_TRUE(m.selectRow(ControlId::SkyGrid, 1));
  ASSERT_TRUE(m.setText(ControlId::SkyPointNumber, "A1"));
  EXPECT_EQ(m[ControlId::SkyGrid].cells[1][3], "A1");
  // The four buttons are switched on by hand so that the checks below can tell a height that was
  // refused, which leaves them on, from one that was written, which turns them off.
  for (ControlId b :
       {ControlId::DrawSkyRowA, ControlId::DrawSkyRowB, ControlId::SkyBatchA, ControlId::SkyBatchB})
    m.controls().setEnabled(b, true);
  // A row without its y takes no height, and the drawing buttons stay.
  ASSERT_TRUE(m.selectRow(ControlId::SkyGrid, 2));
  ASSERT_TRUE(m.setText(ControlId::SkyPlane, "1.5"));
  EXPECT_EQ(m[ControlId::SkyGrid].cells[2][4], "");
  EXPECT_TRUE(m[ControlId::DrawSkyRowA].enabled);
  // Enter on the last row writes the trimmed height, goes back to row 1 and to Edit10.
  ASSERT_TRUE(m.selectRow(ControlId::SkyGrid, 3));
  // The box is emptied first so that the keys alone make up the height, "2.5".
  ASSERT_TRUE(m.setText(ControlId::SkyPlane, ""));
  ASSERT_TRUE(m.typeKeys(ControlId::SkyPlane, "2.5\r"));
  EXPECT_EQ(m[ControlId::SkyGrid].cells[3][4], "2.5");
  EXPECT_EQ(m[ControlId::SkyGrid].row, 1);
  EXPECT_EQ(m.focus(), ControlId::SkyPointNumber);
  // A height written into the grid makes what these buttons would draw out of date, so all four
  // must be off, not just those for single rows.
  for (ControlId b : {ControlId::DrawSkyRowA, ControlId::DrawSkyRowB, ControlId::SkyBatchA,
                      ControlId::SkyBatchB}) {
    SCOPED_TRACE(FormName(b));
    EXPECT_FALSE(m[b].enabled);
  }
  // Typing the specific points' height makes their texts stale.
  ASSERT_TRUE(m[ControlId::WritePointTexts].enabled);
  // One typed character is enough; the button goes off without waiting for Enter.
  ASSERT_TRUE(m.typeKeys(ControlId::PointsPlane, "1"));
  EXPECT_FALSE(m[ControlId::WritePointTexts].enabled);
}

TEST(WindowControls, ThePlaceListFillsTheLatitude) {
  struct Case {
    const char* file;  // kage_ido.txt in CP932, or nullptr for none
    int item;
    std::vector<std::string> latitude;
    std::size_t items;
  };
  // Without a file there are 48 places, so 47 is the last. The file's first line has only 43 and
  // 04, and the seconds become "00"; the second has no latitude and falls back to 36, 00, 00. The
  // blank third line still counts as an item, hence 3. The literal is split before "04" because a
  // hex escape would otherwise take in those digits.
  const Case cases[] = {
      {nullptr, 47, {"26", "12", "00"}, 48},
      {nullptr, 0, {"36", "00", "00"}, 48},
      {"\x8e\x44\x96\x79,43\x81\x8b" "04\x81\x8c\r\nX,\r\n\r\n", 0, {"43", "04", "00"}, 3},
      {"\x8e\x44\x96\x79,43\x81\x8b" "04\x81\x8c\r\nX,\r\n\r\n", 1, {"36", "00", "00"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ModelSetup s("places");
    // The file must exist before open(), which fills the list. Binary mode keeps the CP932 bytes
    // and the line ends exactly as written.
    if (c.file) std::ofstream(s.files().placeList, std::ios::binary) << c.file;
    WindowModel& m = s.open();
    EXPECT_EQ(m[ControlId::PlaceList].items.size(), c.items);
    EXPECT_EQ(m[ControlId::PlaceList].text, "都市参照");
    ASSERT_TRUE(m.choose(ControlId::PlaceList, c.item));
    EXPECT_EQ((std::vector<std::string>{m[ControlId::LatitudeDegrees].text,
                                        m[ControlId::LatitudeMinutes].text,
                                        m[ControlId::LatitudeSeconds].text}),
              c.latitude);
  }
}

TEST(WindowControls, TheAreaTargetKeepsBothGroupsEqualAndTheTableBoxesFollow) {
  ModelSetup s("area_target");
  WindowModel& m = s.open();
  // A first run: "AREA" restored, so the table boxes cannot be ticked.
  EXPECT_EQ(m[ControlId::SkyAreaTarget].itemIndex, 0);
  EXPECT_FALSE(m[ControlId::AreaTableA].enabled);
  // A click on a disabled box is refused and reported as false; the same click succeeds further
  // down, once the target has been changed.
  EXPECT_FALSE(m.click(ControlId::PositionTableB));
  // The choice is made in one group only; the other group has to follow it, and all four table
  // boxes become available whichever group was used.
  ASSERT_TRUE(m.choose(ControlId::SkyAreaTarget, 2));
  EXPECT_EQ(m[ControlId::AreaTarget].itemIndex, 2);
  for (ControlId box : {ControlId::AreaTableA, ControlId::PositionTableA, ControlId::AreaTableB,
                        ControlId::PositionTableB}) {
    SCOPED_TRACE(FormName(box));
    EXPECT_TRUE(m[box].enabled);
  }
  ASSERT_TRUE(m.click(ControlId::PositionTableB));
  EXPECT_FALSE(m[ControlId::PositionTableB].checked);
}

TEST(WindowControls, ThePageChangeClearsTheOutlineProgressAndShowsTheMeshSize) {
  ModelSetup s("page_change");
  WindowModel& m = s.open();
  // The flag is set by hand so that the page change has something to clear.
  m.setOutlineProgress(true);
  ASSERT_TRUE(m.choose(ControlId::Pages, kEqualTimePage));
  EXPECT_FALSE(m.OutlineProgress());
  EXPECT_EQ(m[ControlId::EqualMeshSize].caption, "");  // no buildings: "等時間日影" is disabled
  ASSERT_TRUE(s.acquireWalls());
  // Going to another page and back makes a real page change, which is when the caption is written,
  // now with buildings taken.
  ASSERT_TRUE(m.choose(ControlId::Pages, kTimePage));
  ASSERT_TRUE(m.choose(ControlId::Pages, kEqualTimePage));
  EXPECT_TRUE(m[ControlId::EqualMeshSize].caption.starts_with("ﾒｯｼｭｻｲｽﾞ : "))
      << m[ControlId::EqualMeshSize].caption;
}

TEST(WindowControls, ThePreviewIsPaintedForBuildingsOnlyAndItsArrowsTurnIt) {
  ModelSetup s("preview_paint");
  WindowModel& m = s.open();
  // The hook counts paintings, so the test can tell a changed angle from an image that was drawn
  // again.
  int paints = 0;
  m.hooks.previewPainted = [&] { ++paints; };
  // The image is 148 by 148 pixels with three bytes each, and it has this size even before there
  // is anything to show.
  ASSERT_EQ(m.preview().size(), 148u * 148u * 3u);
  // A value other than zero, so that the reset by the click is visible: with no buildings there is
  // no figure to fit, and the scale goes to 0.
  m.fields().GB_cvsc = 2.5;
  ASSERT_TRUE(m.click(ControlId::PreviewBelow));
  EXPECT_EQ(m.fields().GB_cvsc, 0.0);
  ASSERT_TRUE(m.pressArrow(ControlId::PreviewElevation, true));
  EXPECT_EQ(paints, 0);  // nothing taken yet: the angle turns, the image stays
  EXPECT_EQ(m.fields().GB_Draw3dVdeg, 65);
  // Both angles are now off their starting values, 100 and 65, so taking the buildings must be
  // seen to put them back to 315 and 60.
  m.fields().GB_Draw3dHdeg = 100;
  ASSERT_TRUE(s.acquireWalls());
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(m.fields().GB_Draw3dHdeg, 315);
  EXPECT_EQ(m.fields().GB_Draw3dVdeg, 60);
  const double fitted = m.fields().GB_cvsc;
  EXPECT_GT(fitted, 0.0);
  // One arrow step is five degrees: 315 goes up to 320 and 60 down to 55. Each step paints once,
  // which brings the count from 1 to 3.
  ASSERT_TRUE(m.pressArrow(ControlId::PreviewAzimuth, true));
  ASSERT_TRUE(m.pressArrow(ControlId::PreviewElevation, false));
  EXPECT_EQ(paints, 3);
  EXPECT_EQ(m.fields().GB_Draw3dHdeg, 320);
  EXPECT_EQ(m.fields().GB_Draw3dVdeg, 55);
  EXPECT_EQ(m.fields().GB_cvsc, fitted);  // a turn keeps the zoom
  // The arrow control stands at 500 although the angle has moved, so the angle must be read from
  // its field and not from this position.
  EXPECT_EQ(m[ControlId::PreviewAzimuth].position, 500);
  ASSERT_TRUE(m.click(ControlId::PreviewBelow));
  EXPECT_EQ(paints, 4);
  EXPECT_GT(m.fields().GB_cvsc, 0.0);  // fitted again to the new figure
}

// The view refreshes only what it is told of: every control whose record changed in a
// step of the person's session must have been named.
TEST(WindowControls, EveryChangeOfAControlIsToldToTheView) {
  ModelSetup s("change_told");
  WindowModel& m = s.open();
  std::set<ControlId> told;
  // The hook is set after open(), so what opening the window changes is not recorded.
  m.controls().onChange = [&](ControlId id) { told.emplace(id); };
  // The steps run in this order in one window, each on the state the last one left; the buildings
  // taken first are there for the later ones. Their return values are not looked at: a step that
  // did nothing is caught by the count of changed controls.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"acquire", [&] { s.acquireWalls(); }},
      {"time shadows", [&] { m.click(ControlId::DrawTimeShadows); }},
      {"place", [&] { m.choose(ControlId::PlaceList, 5); }},
      {"keys", [&] { m.typeKeys(ControlId::TrueNorth, "\b\b5\r1"); }},
      {"area target", [&] { m.choose(ControlId::AreaTarget, 1); }},
      {"page", [&] { m.choose(ControlId::Pages, kSky2Page); }},
      {"smoothing", [&] { m.pressArrow(ControlId::SmoothingFactor, true); }},
      {"menu", [&] { m.rightClick(ControlId::Acquire); }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    // This has to be a copy. A reference would show the records after the step, and no difference
    // would ever be found.
    const std::vector<Control> before = m.controls().all();
    // Emptied before each step, so that a control named in an earlier step does not excuse one
    // left unnamed in this step.
    told.clear();
    step();
    const std::vector<Control>& after = m.controls().all();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      // Only the missing notice is an error; naming a control whose record stayed the same is
      // allowed.
      if (after[i] == before[i]) continue;
      ++changed;
      EXPECT_TRUE(told.contains(after[i].id)) << FormName(after[i].id);
    }
    // Without this a step that changed nothing would pass, since the loop would have had nothing
    // to check.
    EXPECT_GT(changed, 0);
  }
}

TEST(WindowControls, EveryControlOfTheSettingsFileComesBackAfterARestart) {
  const SettingsValues v = test::ChangedSettingsValues();
  ModelSetup s("settings_round_trip");
  // The settings are saved before the window opens, because opening is what puts them into the
  // controls.
  ASSERT_TRUE(SaveSettings(s.files().settings, v).ok());
  WindowModel& m = s.open();
  SettingsValues shown = SettingsFromControls(m.controls());
  // The window's place is held by the model and not by a control, so it is filled in by hand
  // before the whole set is compared.
  shown.left = m.left;
  shown.top = m.top;
  EXPECT_EQ(shown, v);
  EXPECT_EQ(m[ControlId::SkyAreaTarget].itemIndex, 2);
  EXPECT_EQ(m[ControlId::SmoothingText].text, std::to_string(v.tyokusen));
  EXPECT_EQ(m.fields().GB_kisetu, v.kisetsu);

  // Closing ends the session, and the file read afterwards must still give every value, the
  // window's place included.
  m.close();
  const SettingsLoadResult saved = LoadSettings(s.files().settings);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.values, v);
}

}  // namespace
}  // namespace umbra
