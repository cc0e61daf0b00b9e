// tests/app_sky_test.cpp — the person's sessions on the sky pages against the simulated CAD:
// measurement points picked in a row or taken from their marks, the grid recalculated, the
// maps of all rows laid out from a picked base point, and what each refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/control_settings.h"
#include "app/sky_batch.h"
#include "app/sky_grid.h"
#include "app/sky_inputs.h"
#include "app_fixture.h"
#include "dxf/save_dxf.h"
#include "dxf/number_format.h"
#include "dxf/reader.h"

namespace umbra {
namespace {

using test::ModelSetup;
using test::kNoCad;
using test::kNoBuildings;
using test::kNoPoints;

constexpr ControlId kDrawingButtons[] = {ControlId::DrawSkyRowA, ControlId::DrawSkyRowB,
                                         ControlId::SkyBatchA, ControlId::SkyBatchB};

// Two points picked in a row on either side of the walls, the first beside the town's label;
// the person waits for the name of the second to be looked for before pressing Escape.
void PickTwoPoints(sim::Cad& cad) {
  cad.Pick({5000, 5000, 0}).Pick({5000, -8000, 1500}).Idle(3000).PressEscape();
}

// The walls taken and the two points picked in a row into the grid.
bool TakeWallsAndTwoPoints(ModelSetup& s) {
  if (!s.acquireWalls()) return false;
  PickTwoPoints(s.cad);
  return s.m().click(ControlId::PickSkyPoints);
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
  ASSERT_TRUE(m.choose(ControlId::Pages, 4));
  const std::size_t before = s.mark();
  PickTwoPoints(s.cad);
  ASSERT_TRUE(m.click(ControlId::PickSkyPoints));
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

  const SkyGrid& grid = m[ControlId::SkyGrid].cells;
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
  EXPECT_EQ(m[ControlId::SkyGrid].row, 2);  // the last row computed
  for (ControlId name : kDrawingButtons) EXPECT_TRUE(m[name].enabled) << FormName(name);
  EXPECT_FALSE(m.busy());
}

TEST(SkySession, MarksSelectedInOneGoBecomeRowsAndAreRecalculated) {
  ModelSetup s("sky_marks");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  const std::size_t edges = m.buildings().BuildingLines.size();
  s.cad.Idle(300).Select({test::kMarker, test::kLabel}, TAcadPoint{1, 1, 0});
  ASSERT_TRUE(m.click(ControlId::TakeSkyMarks));
  const SkyGrid& grid = m[ControlId::SkyGrid].cells;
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
    ControlId button;
    std::function<void(sim::Cad&)> person;
  };
  const Case cases[] = {
      {"first point of a row", ControlId::PickSkyPoints,
       [](sim::Cad& c) { c.Idle(300).PressEscape(); }},
      {"selection of marks", ControlId::TakeSkyMarks,
       [](sim::Cad& c) { c.Idle(300).PressEscape(); }},
      {"marks selection without a circle", ControlId::TakeSkyMarks,
       [](sim::Cad& c) {
         c.Idle(300).Select({test::kLabel}, TAcadPoint{1, 1, 0});
       }},
      {"base point of a batch", ControlId::SkyBatchA,
       [](sim::Cad& c) { c.Idle(300).PressEscape(); }},
      {"point of a map", ControlId::PickSkyMapA, [](sim::Cad& c) { c.Idle(300).PressEscape(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("sky_escape");
    WindowModel& m = s.open();
    ASSERT_TRUE(TakeWallsAndTwoPoints(s));
    const SkyGrid grid = m[ControlId::SkyGrid].cells;
    const std::size_t entities = s.cad.drawing().entities().size();
    const int minimised = s.ui.minimised;
    const std::size_t before = s.mark();
    c.person(s.cad);
    ASSERT_TRUE(m.click(c.button));
    EXPECT_EQ(m[ControlId::SkyGrid].cells, grid);
    EXPECT_EQ(s.cad.drawing().entities().size(), entities);
    EXPECT_EQ(s.typedSince(before).find("INseRT"), std::string::npos);
    EXPECT_EQ(s.ui.minimised, minimised + 1);
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_TRUE(s.ui.shown.empty());
    EXPECT_TRUE(m[ControlId::Acquire].enabled);
    EXPECT_TRUE(m[ControlId::RecalculateSky].enabled);
    EXPECT_FALSE(m.busy());
  }
}

// A text of a sky drawing where it stands in the drawing.
struct PlacedText {
  long double x = 0, y = 0;
  std::string text;
};

// The texts starting with prefix, in the order they stand in: on the CAD's drawing, and in
// the file the command line writes for the same points.
std::vector<PlacedText> TextsIn(const std::vector<TTextBlk>& texts, std::string_view prefix) {
  std::vector<PlacedText> found;
  for (const TTextBlk& t : texts) {
    if (t.str.starts_with(prefix)) found.push_back({t.pt11.x, t.pt11.y, t.str});
  }
  return found;
}
std::vector<PlacedText> DrawingTexts(const ModelSetup& s, std::string_view prefix) {
  std::vector<TTextBlk> texts;
  for (const sim::Entity& e : s.cad.drawing().entities()) {
    if (const auto* t = std::get_if<TTextBlk>(&e.geometry)) texts.push_back(*t);
  }
  return TextsIn(texts, prefix);
}
std::vector<PlacedText> FileTexts(const ModelSetup& s, const DxfItems& items,
                                  std::string_view prefix) {
  const std::filesystem::path path = s.dir / "command_line.dxf";
  EXPECT_TRUE(SaveDxf(path, items).ok());
  DxfTables tables;
  EXPECT_TRUE(ReadDxf(path, tables).ok());
  return TextsIn(tables.EntityTexts, prefix);
}

// The sky factor a text states: "天空率 = 63.125%".
double StatedFactor(const std::string& text) {
  return std::stod(text.substr(text.find('=') + 1));
}

// The texts stand where the command line puts them; their sky factors agree to within
// tolerance (0 for the triangle modes, which both compute; the CAD's reply for the AREA mode
// is rounded to its unit precision).
void ExpectSameFactors(const std::vector<PlacedText>& drawn, const std::vector<PlacedText>& want,
                       double tolerance) {
  ASSERT_EQ(drawn.size(), want.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(want[i].text);
    EXPECT_NEAR(static_cast<double>(drawn[i].x), static_cast<double>(want[i].x), 1e-6);
    EXPECT_NEAR(static_cast<double>(drawn[i].y), static_cast<double>(want[i].y), 1e-6);
    if (tolerance == 0) {
      EXPECT_EQ(drawn[i].text, want[i].text);
    }
    EXPECT_NEAR(StatedFactor(drawn[i].text), StatedFactor(want[i].text), tolerance);
  }
}

// The circles of radius r on a layer: where the maps landed.
std::vector<TAcadPoint> MapCentres(const ModelSetup& s, const std::string& layer, double r) {
  std::vector<TAcadPoint> centres;
  for (const sim::Entity* e : s.onLayer(layer)) {
    const auto* c = std::get_if<TCircleBlk>(&e->geometry);
    if (c && std::fabs(c->hankei - r) < 1e-6) centres.push_back(c->center);
  }
  return centres;
}

TEST(SkySession, TheBatchInsertsEachRowsMapAlongTheRowWithTheValuesTheCommandLineWrites) {
  struct Case {
    ControlId button;
    int type;
    ControlId pitchBox;
    ControlId radiusBox;
    int mode;  // 求積対象
  };
  const Case cases[] = {
      {ControlId::SkyBatchA, kSkyTypeA, ControlId::BatchA, ControlId::RadiusA, 1},
      {ControlId::SkyBatchB, kSkyTypeB, ControlId::BatchB, ControlId::RadiusB, 2},
      {ControlId::SkyBatchA, kSkyTypeA, ControlId::BatchA, ControlId::RadiusA, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FormName(c.button)) + " mode " + std::to_string(c.mode));
    ModelSetup s("sky_batch");
    WindowModel& m = s.open();
    ASSERT_TRUE(TakeWallsAndTwoPoints(s));
    ASSERT_TRUE(m.choose(ControlId::AreaTarget, c.mode));
    const std::size_t before = s.mark();
    s.cad.Idle(300).Pick({70000, 5000, 0});
    ASSERT_TRUE(m.click(c.button));
    EXPECT_TRUE(s.ui.shown.empty());
    EXPECT_TRUE(s.cad.unknown().empty());
    const double scale = std::stod(m[ControlId::DrawingScale].text);
    const double pitch = std::stod(m[c.pitchBox].text) * scale;
    // Each map exploded at its place, turned by the map turn (none at true north 90).
    const std::string typed = s.typedSince(before);
    const std::string path = test::PathText8(s.files().exchange);
    for (double x : {70000.0, 70000.0 + pitch}) {
      EXPECT_NE(typed.find("\x1b_-INseRT *" + path + "\r" + FormatFixed(x, 12) +
                           ",5000.000000000000\r1.0 0.000000000000\r"),
                std::string::npos)
          << x;
    }
    const std::string results = c.mode == 0 ? "\x1b" "aREa O LAST " : "(command \"-INSERT\"";
    EXPECT_NE(typed.find(results), typed.rfind(results));  // once per map
    const SettingsValues values = SettingsFromControls(m.controls());
    const std::vector<TAcadPoint> centres =
        MapCentres(s, values.layer.tenku, std::stod(m[c.radiusBox].text) * scale);
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_EQ(centres[1].x - centres[0].x, pitch);
    EXPECT_EQ(m.fields().IDPOINT2.x, 70000.0L + pitch);

    RunHooks quiet;
    const SkyBatchResult want =
        SkyBatchFiles(m.buildings().BuildingLines, m[ControlId::SkyGrid].cells, values, c.type,
                      {70000, 5000, 0}, m.buildings().exportedText, quiet);
    ASSERT_EQ(want.maps, 2);
    ExpectSameFactors(DrawingTexts(s, "天空率 = "), FileTexts(s, want.items, "天空率 = "),
                      c.mode == 0 ? 0.002 : 0.0);
    EXPECT_EQ(DrawingTexts(s, "測定点 ").size(), 2u);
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

TEST(SkySession, APickedPointsMapIsPlacedTurnedToTrueNorthWithItsValuesAndTables) {
  ModelSetup s("sky_pick_map");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  ASSERT_TRUE(m.setText(ControlId::TrueNorth, "120"));  // true north: the map turns by 30 degrees
  ASSERT_TRUE(m.choose(ControlId::AreaTarget, 1));      // chord triangles
  const std::size_t before = s.mark();
  // The point beside the town's label; then the map, the triangle table and the position
  // table placed one after the other.
  s.cad.Idle(300).Pick({5000, 5000, 0}).Place({60000, 0, 0}).Place({90000, 0, 0}).Place({120000, 0, 0});
  ASSERT_TRUE(m.click(ControlId::PickSkyMapB));
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_TRUE(s.cad.unknown().empty());
  const std::string typed = s.typedSince(before);
  const std::string path = test::PathText8(s.files().exchange);
  const std::string steps[] = {
      "\x1bSELECT CROSS 4000.0000000000000000,4000.0000000000000000 ",
      "\x1b-INSert " + path + "\rS 1 R 30.000000000000\r",
      "\x1b" "EXPLODE SINGLE LAST ",
      "LASTPOINT",
      "(command \"-INSERT\" \"*" + path + "\" (getvar \"LASTPOINT\") 1.0 0.0)\r",
      "\x1b-iNSERt " + path + "\rS 1 R 0 ",
      "\x1b-INserT " + path + "\rS 1 R 0 "};
  std::size_t at = 0;
  for (const std::string& step : steps) {
    SCOPED_TRACE(step);
    at = typed.find(step, at);
    ASSERT_NE(at, std::string::npos) << typed;
  }
  const SettingsValues values = SettingsFromControls(m.controls());
  const std::vector<TAcadPoint> centres = MapCentres(
      s, values.layer.tenku,
      std::stod(m[ControlId::RadiusB].text) * std::stod(m[ControlId::DrawingScale].text));
  ASSERT_EQ(centres.size(), 1u);
  EXPECT_EQ(centres[0].x, 60000.0L);
  EXPECT_EQ(m.fields().IDPOINT2.x, 60000.0L);
  EXPECT_EQ(m.fields().IDPOINT1.x, 5000.0L);

  // Named by the label beside it; the next point of the type is number 2.
  EXPECT_EQ(m.fields().GB_TenMeiB, "A棟");
  EXPECT_EQ(m[ControlId::NumberB].text, "2");
  EXPECT_EQ(m[ControlId::NumberBArrows].position, 2);
  ASSERT_EQ(DrawingTexts(s, "測定点 ").size(), 1u);
  EXPECT_EQ(DrawingTexts(s, "測定点 ")[0].text, "測定点 A棟");

  // The values are those the command line writes for the same point at the same place.
  SkyGrid grid(2, std::vector<std::string>(kSkyGridColumns));
  grid[1] = {"1", "5000", "5000", "A棟", "0", "1", "1"};
  RunHooks quiet;
  const SkyBatchResult want = SkyBatchFiles(m.buildings().BuildingLines, grid, values, kSkyTypeB,
                                            {60000, 0, 0}, m.buildings().exportedText, quiet);
  ExpectSameFactors(DrawingTexts(s, "天空率 = "), FileTexts(s, want.items, "天空率 = "), 0.0);
  // The triangles and their table, the position marks and their table.
  EXPECT_FALSE(s.onLayer(values.layer.tsansya).empty());
  EXPECT_EQ(DrawingTexts(s, "建物位置確認表").size(), 1u);
  EXPECT_EQ(DrawingTexts(s, "三斜計算").size(), 2u);  // the title and the formula's line
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
  EXPECT_FALSE(m.busy());
}

TEST(SkySession, ARowsMapInTheAreaModeTakesTheAreaTheCadMeasuresAndTheSelectionMovesOn) {
  ModelSetup s("sky_row_area");
  WindowModel& m = s.open();
  ASSERT_TRUE(TakeWallsAndTwoPoints(s));
  ASSERT_TRUE(m.choose(ControlId::SkyAreaTarget, 0));
  ASSERT_TRUE(m.setChecked(ControlId::NextRow, true));
  ASSERT_TRUE(m.selectRow(ControlId::SkyGrid, 2));
  const std::size_t before = s.mark();
  s.cad.Idle(300).Place({60000, 0, 0});
  ASSERT_TRUE(m.click(ControlId::DrawSkyRowA));
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_TRUE(s.cad.unknown().empty());
  const std::string typed = s.typedSince(before);
  const std::string path = test::PathText8(s.files().exchange);
  const std::string outline = "\x1b-iNSERt *" + path + "\r60000,0\r1 0\r";
  const std::string area = "\x1b" "aREa O LAST ";
  const std::string texts = "\x1b-InSeRT *" + path + "\r60000,0\r1 0\r";
  ASSERT_NE(typed.find(outline), std::string::npos);
  EXPECT_LT(typed.find(outline), typed.find(area));
  EXPECT_LT(typed.find(area), typed.find(texts));
  EXPECT_EQ(typed.find("(command"), std::string::npos);

  SkyGrid grid = m[ControlId::SkyGrid].cells;
  grid.erase(grid.begin() + 1);  // the second row alone
  RunHooks quiet;
  const SkyBatchResult want =
      SkyBatchFiles(m.buildings().BuildingLines, grid, SettingsFromControls(m.controls()),
                    kSkyTypeA, {60000, 0, 0}, m.buildings().exportedText, quiet);
  ExpectSameFactors(DrawingTexts(s, "天空率 = "), FileTexts(s, want.items, "天空率 = "), 0.002);
  // "↓" on the last row: back to the first.
  EXPECT_EQ(m[ControlId::SkyGrid].row, 1);
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
}

TEST(SkySession, RefusalsAreShownBeforeAnythingIsAskedOfTheCad) {
  struct Case {
    const char* name;
    bool acquire;
    bool points;
    std::function<void(WindowModel&)> setUp;
    ControlId button;
    std::string message;
  };
  const Case cases[] = {
      {"recalculation without buildings", false, false, nullptr, ControlId::RecalculateSky,
       kNoBuildings},
      {"batch without buildings", false, false, nullptr, ControlId::SkyBatchA, kNoBuildings},
      {"batch without points", true, false, nullptr, ControlId::SkyBatchB, kNoPoints},
      {"a row's map without a row", true, false, nullptr, ControlId::DrawSkyRowB,
       "測定点データが選択されていません．"},
      {"a picked point's map without buildings", false, false, nullptr, ControlId::PickSkyMapA,
       kNoBuildings},
      {"recalculation with a radius of 0", true, true,
       [](WindowModel& m) { m.setText(ControlId::RadiusB, "0"); }, ControlId::RecalculateSky,
       "半径"},
      {"recalculation with a drawing scale of 0", true, true,
       [](WindowModel& m) { m.setText(ControlId::DrawingScale, "0"); }, ControlId::RecalculateSky,
       "図面の尺度"},
      {"batch onto a layer the code page lacks", true, true,
       [](WindowModel& m) { m.setText(ControlId::SkyMapLayer, "天\xF0\x9F\x98\x80"); },
       ControlId::SkyBatchA, "画層 (天空図)：Shift-JIS で書けない文字があります．"},
      {"batch of a point name the code page lacks", true, true,
       [](WindowModel& m) {
         m.selectRow(ControlId::SkyGrid, 1);
         m.setText(ControlId::SkyPointNumber, "A\xE2\x82\xAC");
       },
       ControlId::SkyBatchA, "番号修正：Shift-JIS で書けない文字があります．"},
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
      ASSERT_TRUE(m.click(ControlId::PickSkyPoints));
    }
    if (c.setUp) c.setUp(m);
    const SkyGrid grid = m[ControlId::SkyGrid].cells;
    const std::size_t before = s.mark();
    const int minimised = s.ui.minimised;
    ASSERT_TRUE(m.click(c.button));
    ASSERT_EQ(s.ui.shown.size(), 1u);
    EXPECT_NE(s.ui.shown[0].first.find(c.message), std::string::npos) << s.ui.shown[0].first;
    EXPECT_EQ(s.ui.shown[0].second, "Penumbrix");
    EXPECT_EQ(s.typedSince(before), "");
    EXPECT_EQ(s.ui.minimised, minimised);
    EXPECT_EQ(m[ControlId::SkyGrid].cells.size(), grid.size());
    EXPECT_FALSE(m.busy());
  }
}

TEST(SkySession, WithoutACadThePickingCommandsSaySo) {
  for (ControlId button : {ControlId::PickSkyPoints, ControlId::TakeSkyMarks}) {
    SCOPED_TRACE(FormName(button));
    ModelSetup s("sky_no_cad");
    s.cad.CloseCad();
    s.desktop.sleep(10);
    WindowModel& m = s.open();
    ASSERT_TRUE(m.click(button));
    EXPECT_EQ(s.ui.texts(), std::vector<std::string>{kNoCad});
    EXPECT_EQ(s.ui.minimised, 0);
    EXPECT_EQ(m[ControlId::SkyGrid].cells.size(), 1u);
  }
}

TEST(SkySession, ACorrectedHeightHoldsTheDrawingButtonsUntilTheNextRecalculation) {
  ModelSetup s("sky_height");
  WindowModel& m = s.open();
  ASSERT_TRUE(TakeWallsAndTwoPoints(s));
  const std::string before = m[ControlId::SkyGrid].cells[1][kSkyInscribed];
  ASSERT_TRUE(m.selectRow(ControlId::SkyGrid, 1));
  ASSERT_TRUE(m.setText(ControlId::SkyPlane, "5"));
  for (ControlId name : kDrawingButtons) EXPECT_FALSE(m[name].enabled) << FormName(name);
  EXPECT_FALSE(m.click(ControlId::SkyBatchA));

  // During the recalculation nothing else can start, and the grid is the window's again after.
  std::vector<bool> clicked;
  s.ui.onPump = [&] {
    if (!m.busy() || !clicked.empty()) return;
    EXPECT_FALSE(m[ControlId::RecalculateSky].enabled);
    for (ControlId name : {ControlId::Acquire, ControlId::RecalculateSky, ControlId::PickSkyPoints,
                           ControlId::TakeSkyMarks, ControlId::DrawTimeShadows})
      clicked.push_back(m.click(name));
  };
  ASSERT_TRUE(m.click(ControlId::RecalculateSky));
  EXPECT_EQ(clicked, std::vector<bool>(5, false));
  const SkyGrid& grid = m[ControlId::SkyGrid].cells;
  EXPECT_EQ(grid[1][kSkyPlane], "5");
  // Halfway up the walls the point sees more sky than on the ground.
  ASSERT_FALSE(grid[1][kSkyInscribed].empty());
  EXPECT_GT(std::stod(grid[1][kSkyInscribed]), std::stod(before));
  EXPECT_EQ(grid, Recalculated(m, grid));
  for (ControlId name : kDrawingButtons) EXPECT_TRUE(m[name].enabled) << FormName(name);
  EXPECT_EQ(m[ControlId::Progress].position, 0);
}

}  // namespace
}  // namespace umbra
