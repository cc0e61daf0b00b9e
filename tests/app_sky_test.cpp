// tests/app_sky_test.cpp — the person's sessions on the sky pages against the simulated CAD:
// measurement points picked in a row or taken from their marks, the grid recalculated, the
// maps of all rows laid out from a picked base point, and what each refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/control_settings.h"
#include "app/sky_batch.h"
#include "app/sky_grid.h"
#include "app/sky_inputs.h"
#include "app_fixture.h"
#include "dxf/files.h"

namespace umbra {
namespace {

using test::ModelSetup;

constexpr const char* kNoCad = "有効な IJCAD が見つかりません．";
constexpr const char* kNoBuildings = "建物データがありません．";
constexpr const char* kNoPoints = "測定点データがありません．";
constexpr const char* kDrawingButtons[] = {"Button13", "Button14", "Button18", "Button24"};

// Two points picked in a row on either side of the walls, the first beside the town's label;
// the person waits for the name of the second to be looked for before pressing Escape.
void PickTwoPoints(sim::Cad& cad) {
  cad.Pick({5000, 5000, 0}).Pick({5000, -8000, 1500}).Idle(3000).PressEscape();
}

// The walls taken and the two points picked in a row into the grid.
bool TakeWallsAndTwoPoints(ModelSetup& s) {
  if (!s.acquireWalls()) return false;
  PickTwoPoints(s.cad);
  return s.m().click("Button12");
}

// The grid as the command line recalculates it for the same buildings and settings.
SkyGrid Recalculated(const WindowModel& m, SkyGrid grid) {
  for (size_t r = 1; r < grid.size(); ++r) {
    grid[r][kSkyInscribed].clear();
    grid[r][kSkyCircumscribed].clear();
  }
  const std::optional<SkyRecalcInput> input = SkyRecalcInputFrom(SettingsFromControls(m.controls()));
  EXPECT_TRUE(input);
  RunHooks quiet;
  RecalculateSkyGrid(m.buildings().BuildingLines, *input, grid, quiet, nullptr);
  return grid;
}

TEST(SkySession, PointsPickedInARowFillTheGridNamedByTheTextBesideThemAndAreRecalculated) {
  ModelSetup s("sky_row");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  ASSERT_TRUE(m.choose("PageControl1", 4));
  const std::size_t before = s.mark();
  PickTwoPoints(s.cad);
  ASSERT_TRUE(m.click("Button12"));
  const std::string typed = s.typedSince(before);
  // The name is looked for in a square of 2000 around the point, with object snaps off.
  EXPECT_NE(typed.find("\x1bSELECT CROSS 4000.0000000000000000,4000.0000000000000000 "
                       "6000.0000000000000000,6000.0000000000000000\r\r"),
            std::string::npos);
  EXPECT_NE(typed.find("\x1bOSMODE 0 "), std::string::npos);
  EXPECT_EQ(typed.find("A棟"), std::string::npos);  // names are read, never typed
  EXPECT_EQ(s.ui.minimised, 2);
  EXPECT_EQ(s.ui.restored, 2);
  EXPECT_TRUE(s.ui.shown.empty());

  const SkyGrid& grid = m["StringGrid1"].cells;
  ASSERT_EQ(grid.size(), 3u);
  EXPECT_EQ(grid[1][kSkyName], "A棟");
  EXPECT_EQ(grid[2][kSkyName], "");
  EXPECT_EQ(grid[2][kSkyX], "5000");
  EXPECT_EQ(grid[2][kSkyY], "-8000");
  EXPECT_EQ(grid[2][kSkyPlane], "1.5");  // the picked z, metres
  for (size_t r = 1; r < grid.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_FALSE(grid[r][kSkyInscribed].empty());
    EXPECT_FALSE(grid[r][kSkyCircumscribed].empty());
  }
  EXPECT_EQ(grid, Recalculated(m, grid));
  EXPECT_EQ(m["StringGrid1"].row, 2);  // the last row computed
  for (const char* name : kDrawingButtons) EXPECT_TRUE(m[name].enabled) << name;
  EXPECT_FALSE(m.busy());
}

TEST(SkySession, MarksSelectedInOneGoBecomeRowsAndAreRecalculated) {
  ModelSetup s("sky_marks");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  const std::size_t edges = m.buildings().BuildingLines.size();
  s.cad.Idle(300).Select({test::kMarker, test::kLabel}, TAcadPoint{1, 1, 0});
  ASSERT_TRUE(m.click("Button16"));
  const SkyGrid& grid = m["StringGrid1"].cells;
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(grid[1][kSkyX], "50000");
  EXPECT_EQ(grid[1][kSkyY], "50000");
  EXPECT_EQ(grid[1][kSkyName], "1");  // the label stands too far away to name it
  EXPECT_FALSE(grid[1][kSkyInscribed].empty());
  EXPECT_EQ(grid, Recalculated(m, grid));
  EXPECT_EQ(s.ui.minimised, 2);
  EXPECT_EQ(s.ui.restored, 2);
  // The buildings stay those of the acquisition, not the marks' selection.
  EXPECT_EQ(m.buildings().BuildingLines.size(), edges);
}

TEST(SkySession, EscapeAtEachPickLeavesTheGridAndTheDrawingAndGivesTheWindowBack) {
  struct Case {
    const char* name;
    const char* button;
    std::function<void(sim::Cad&)> person;
  };
  const Case cases[] = {
      {"first point of a row", "Button12", [](sim::Cad& c) { c.Idle(300).PressEscape(); }},
      {"selection of marks", "Button16", [](sim::Cad& c) { c.Idle(300).PressEscape(); }},
      {"marks selection without a circle", "Button16",
       [](sim::Cad& c) { c.Idle(300).Select({test::kLabel}, TAcadPoint{1, 1, 0}); }},
      {"base point of a batch", "Button18", [](sim::Cad& c) { c.Idle(300).PressEscape(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("sky_escape");
    WindowModel& m = s.open();
    ASSERT_TRUE(TakeWallsAndTwoPoints(s));
    const SkyGrid grid = m["StringGrid1"].cells;
    const std::size_t entities = s.cad.drawing().entities().size();
    const int minimised = s.ui.minimised;
    const std::size_t before = s.mark();
    c.person(s.cad);
    ASSERT_TRUE(m.click(c.button));
    EXPECT_EQ(m["StringGrid1"].cells, grid);
    EXPECT_EQ(s.cad.drawing().entities().size(), entities);
    EXPECT_EQ(s.typedSince(before).find("INseRT"), std::string::npos);
    EXPECT_EQ(s.ui.minimised, minimised + 1);
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_TRUE(s.ui.shown.empty());
    EXPECT_TRUE(m["Button2"].enabled);
    EXPECT_TRUE(m["Button9"].enabled);
    EXPECT_FALSE(m.busy());
  }
}

TEST(SkySession, TheBatchLaysOutTheMapsOfAllRowsFromThePickedBaseAsTheCommandLineWritesThem) {
  struct Case {
    const char* button;
    int type;
    const char* pitchBox;
  };
  for (const Case& c : {Case{"Button18", kSkyTypeA, "Edit8"}, Case{"Button24", kSkyTypeB, "Edit40"}}) {
    SCOPED_TRACE(c.button);
    ModelSetup s("sky_batch");
    WindowModel& m = s.open();
    ASSERT_TRUE(TakeWallsAndTwoPoints(s));
    const std::size_t before = s.mark();
    s.cad.Idle(300).Pick({70000, 5000, 0});
    ASSERT_TRUE(m.click(c.button));
    EXPECT_TRUE(s.ui.shown.empty());
    // One file for all maps, exploded at the base without turning: the maps carry their turn.
    EXPECT_TRUE(s.typedSince(before).ends_with("\x1b_-INseRT *" + test::PathText8(s.files().exchange) +
                                               "\r70000,5000\r1.0 0\r"));
    RunHooks quiet;
    const SkyBatchResult want =
        SkyBatchFiles(m.buildings().BuildingLines, m["StringGrid1"].cells,
                      SettingsFromControls(m.controls()), c.type, TAcadPoint{},
                      m.buildings().exportedText, quiet);
    ASSERT_EQ(want.maps, 2);
    EXPECT_EQ(test::FileBytes(s.files().exchange), DxfFileBytes(want.items));
    EXPECT_FALSE(s.onLayer(SettingsFromControls(m.controls()).layer.tenku).empty());
    EXPECT_EQ(m.fields().IDPOINT2.x, 70000.0L);
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_TRUE(m[c.button].enabled);

    // A pitch of 0 lays nothing out, and says nothing.
    ASSERT_TRUE(m.setText(c.pitchBox, "0"));
    const std::size_t again = s.mark();
    s.cad.Idle(300).Pick({90000, 5000, 0});
    ASSERT_TRUE(m.click(c.button));
    EXPECT_EQ(s.typedSince(again).find("INseRT"), std::string::npos);
    EXPECT_TRUE(s.ui.shown.empty());
  }
}

TEST(SkySession, RefusalsAreShownBeforeAnythingIsAskedOfTheCad) {
  struct Case {
    const char* name;
    bool acquire;
    bool points;
    std::function<void(WindowModel&)> setUp;
    const char* button;
    std::string message;
  };
  const Case cases[] = {
      {"recalculation without buildings", false, false, nullptr, "Button9", kNoBuildings},
      {"batch without buildings", false, false, nullptr, "Button18", kNoBuildings},
      {"batch without points", true, false, nullptr, "Button24", kNoPoints},
      {"recalculation with a radius of 0", true, true,
       [](WindowModel& m) { m.setText("Edit21", "0"); }, "Button9", "半径"},
      {"recalculation with a drawing scale of 0", true, true,
       [](WindowModel& m) { m.setText("Edit19", "0"); }, "Button9", "図面の尺度"},
      {"batch onto a layer the code page lacks", true, true,
       [](WindowModel& m) { m.setText("Edit33", "天\xF0\x9F\x98\x80"); }, "Button18",
       "画層 (天空図)：Shift-JIS で書けない文字があります．"},
      {"batch of a point name the code page lacks", true, true,
       [](WindowModel& m) {
         m.selectRow("StringGrid1", 1);
         m.setText("Edit10", "A\xE2\x82\xAC");
       },
       "Button18", "番号修正：Shift-JIS で書けない文字があります．"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("sky_refusals");
    WindowModel& m = s.open();
    if (c.acquire) {
      ASSERT_TRUE(s.acquireWalls());
    }
    if (c.points) {
      PickTwoPoints(s.cad);
      ASSERT_TRUE(m.click("Button12"));
    }
    if (c.setUp) c.setUp(m);
    const SkyGrid grid = m["StringGrid1"].cells;
    const std::size_t before = s.mark();
    const int minimised = s.ui.minimised;
    ASSERT_TRUE(m.click(c.button));
    ASSERT_EQ(s.ui.shown.size(), 1u);
    EXPECT_NE(s.ui.shown[0].first.find(c.message), std::string::npos) << s.ui.shown[0].first;
    EXPECT_EQ(s.ui.shown[0].second, "Penumbrix");
    EXPECT_EQ(s.typedSince(before), "");
    EXPECT_EQ(s.ui.minimised, minimised);
    EXPECT_EQ(m["StringGrid1"].cells.size(), grid.size());
    EXPECT_FALSE(m.busy());
  }
}

TEST(SkySession, WithoutACadThePickingCommandsSaySo) {
  for (const char* button : {"Button12", "Button16"}) {
    SCOPED_TRACE(button);
    ModelSetup s("sky_no_cad");
    s.cad.CloseCad();
    s.desktop.sleep(10);
    WindowModel& m = s.open();
    ASSERT_TRUE(m.click(button));
    EXPECT_EQ(s.ui.texts(), std::vector<std::string>{kNoCad});
    EXPECT_EQ(s.ui.minimised, 0);
    EXPECT_EQ(m["StringGrid1"].cells.size(), 1u);
  }
}

TEST(SkySession, ACorrectedHeightHoldsTheDrawingButtonsUntilTheNextRecalculation) {
  ModelSetup s("sky_height");
  WindowModel& m = s.open();
  ASSERT_TRUE(TakeWallsAndTwoPoints(s));
  const std::string before = m["StringGrid1"].cells[1][kSkyInscribed];
  ASSERT_TRUE(m.selectRow("StringGrid1", 1));
  ASSERT_TRUE(m.setText("Edit26", "5"));
  for (const char* name : kDrawingButtons) EXPECT_FALSE(m[name].enabled) << name;
  EXPECT_FALSE(m.click("Button18"));

  // During the recalculation nothing else can start, and the grid is the window's again after.
  std::vector<bool> clicked;
  s.ui.onPump = [&] {
    if (!m.busy() || !clicked.empty()) return;
    EXPECT_FALSE(m["Button9"].enabled);
    for (const char* name : {"Button2", "Button9", "Button12", "Button16", "Button3"})
      clicked.push_back(m.click(name));
  };
  ASSERT_TRUE(m.click("Button9"));
  EXPECT_EQ(clicked, std::vector<bool>(5, false));
  const SkyGrid& grid = m["StringGrid1"].cells;
  EXPECT_EQ(grid[1][kSkyPlane], "5");
  // Halfway up the walls the point sees more sky than on the ground.
  ASSERT_FALSE(grid[1][kSkyInscribed].empty());
  EXPECT_GT(std::stod(grid[1][kSkyInscribed]), std::stod(before));
  EXPECT_EQ(grid, Recalculated(m, grid));
  for (const char* name : kDrawingButtons) EXPECT_TRUE(m[name].enabled) << name;
  EXPECT_EQ(m["ProgressBar1"].position, 0);
}

}  // namespace
}  // namespace umbra
