// tests/app_points_test.cpp — the person's sessions on the specific-points page, the boundary
// lines and the 3-D preview against the simulated CAD: the strings the CAD receives, what
// lands in the drawing, the grid against the command line's computation, the page's button
// that stops a run, Escape at every pick and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "app/points_grid.h"
#include "app/points_inputs.h"
#include "app/settings.h"
#include "app/window_controls.h"
#include "app_fixture.h"
#include "dxf/writer.h"
#include "support/file_saving.h"
#include "shadow/preview3d.h"

namespace umbra {
namespace {

using test::ModelSetup;
using test::kNoCad;
using test::kNoBuildings;
using test::kNoPoints;


// The placed insertion of the exchange file, exploded when placed, its block purged always.
std::string PlacedInsertion(const ModelSetup& s, std::string_view insert, bool placed) {
  // Without a star before the path the file comes in as one block. Scale and rotation are answered
  // ahead through the S and R options, which leaves only the insertion point open for the person
  // to pick.
  std::string typed = std::string(insert) + test::PathText8(s.files().exchange) + "\rS 1 R 0 ";
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, the E of EXPLODE would become part of the escape.
  if (placed) typed += "\x1b" "EXPLODE SINGLE LAST ";
  // The Escape ends a placement that may still be pending. EXPLODE leaves the block's definition
  // in the drawing, so it is purged in both cases; N declines the question for each name.
  return typed + "\x1b-PURGE B Umbrafell\rN \x1b";
}

// The grid the command line computes for these points with a first run's settings.
TextGrid CommandLineGrid(const std::vector<TLineEnt>& buildings,
                         const std::vector<TAcadPoint>& points,
                         const std::vector<std::string>& names) {
  TextGrid grid = NewPointsGrid();
  AppendGivenPoints(grid, points, names);
  // Default settings stand for a first run, so the result matches the window only while a session
  // leaves the page's boxes at their starting values or at equal ones.
  const PointsReading reading = ReadPoints(PointsTextsFrom(SettingsValues{}));
  EXPECT_TRUE(reading.setup);
  RunHooks quiet;
  // Fills the result cells of the grid in place; the rows must have been appended before.
  GetTokuteiJikan(buildings, *reading.setup, grid, quiet);
  return grid;
}

// The two walls of the fixture's town with marks: circles on "印", each named by a text
// beside it but the last; two circles share a centre.
void LoadMarkedTown(ModelSetup& s) {
  DxfItems items;
  BeginDxfWithHidden2(items);
  test::AddTownWalls(items);
  // The first two circles coincide, to be merged into one row. The last one has no text near it,
  // so its row has to take its number as a name.
  for (auto [x, y] : {std::pair{"5000", "5000"}, {"5000", "5000"}, {"6000", "30000"}, {"4000", "60000"}}) {
    AddCircle(items, {.layer = "印", .x = x, .y = y, .radius = "500"});
  }
  // Each text lies a little off its circle's centre, here by 300 in x and y and for the next one
  // by 500, so a name can only be found by nearness and not by an equal position.
  AddText(items, {.layer = "印", .x = "5300", .y = "5300", .height = "300", .text = "北1"});
  AddText(items, {.layer = "印", .x = "6500", .y = "30500", .height = "300", .text = "北2"});
  EndDxf(items);
  const std::filesystem::path path = s.dir / "marked.dxf";
  test::WriteItems(path, items);
  // Replaces the town that the fixture's constructor loaded, so this has to run before the session
  // selects anything. ASSERT needs a function returning void, which is why the town goes into the
  // setup and is not returned.
  ASSERT_TRUE(s.cad.drawing().Load(path));
}

// The handles of the drawing's entities of these kinds, in drawing order.
std::vector<std::string> HandlesOf(sim::Cad& cad, std::initializer_list<std::string> kinds) {
  // The result follows the drawing and not the order of the kinds asked for: circles and texts
  // come out mixed if the drawing holds them so.
  std::vector<std::string> handles;
  for (const sim::Entity& e : cad.drawing().entities()) {
    if (std::find(kinds.begin(), kinds.end(), sim::KindOf(e)) != kinds.end()) {
      handles.push_back(e.handle);
    }
  }
  return handles;
}

std::vector<std::string> Column(const Control& grid, int column) {
  std::vector<std::string> cells;
  // Row 0 holds the headings, so the cells start at row 1.
  for (std::size_t r = 1; r < grid.cells.size(); ++r) cells.push_back(grid.cells[r][column]);
  return cells;
}

TEST(PointsSession, PickedPointsAreNamedByNearTextsComputedAsTheCommandLineDoesAndWritten) {
  ModelSetup s("points_picked");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  // A text stands beside the first pick; nothing beside the second.
  s.cad.Pick({5000, 5000, 0}).Pick({5000, 40000, 0}).Idle(300).PressEscape();
  // The person's picks are queued before the click, because click() returns only when the whole
  // picking, up to the Escape, is over.
  const std::size_t before = s.mark();
  const int minimised = s.ui.minimised;
  ASSERT_TRUE(m.click(ControlId::PickPoints));
  const std::string typed = s.typedSince(before);
  // The search for a name is a crossing selection 1000 to each side of the pick: 5000 gives 4000
  // and 6000 on both axes.
  EXPECT_NE(typed.find("\x1bSELECT CROSS 4000.0000000000000000,4000.0000000000000000 "
                       "6000.0000000000000000,6000.0000000000000000\r\r"),
            std::string::npos);
  EXPECT_TRUE(s.cad.unknown().empty());
  // Compared with the count before the click, since taking the walls also minimises the window.
  // Equal totals of minimised and restored then mean that the person got the window back each
  // time.
  EXPECT_EQ(s.ui.minimised, minimised + 1);
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
  EXPECT_TRUE(s.ui.shown.empty());

  const TextGrid want = CommandLineGrid(m.buildings().BuildingLines,
                                        {{5000, 5000, 0}, {5000, 40000, 0}}, {"A棟", ""});
  EXPECT_EQ(m[ControlId::PointsGrid].cells, want);
  EXPECT_EQ(m[ControlId::PointsGrid].row, 1);
  EXPECT_FALSE(want[1][kPointIn1].empty());  // the first point lies in the wall's shadow
  EXPECT_EQ(m[ControlId::RecomputePoints].caption, "再計算");
  EXPECT_FALSE(m.busy());

  // The row's name into the box, and the box's text back into the row.
  ASSERT_TRUE(m.selectRow(ControlId::PointsGrid, 1));
  EXPECT_EQ(m[ControlId::PointNumber].text, "A棟");
  ASSERT_TRUE(m.setText(ControlId::PointNumber, "南"));
  EXPECT_EQ(m[ControlId::PointsGrid].cells[1][kPointName], "南");

  s.cad.Idle(300).Place({1000, 2000, 0});
  const std::size_t beforeTexts = s.mark();
  ASSERT_TRUE(m.click(ControlId::WritePointTexts));
  EXPECT_EQ(s.typedSince(beforeTexts), PlacedInsertion(s, "\x1b-iNsErT ", true));
  // Copied after the click, when the missing name is already filled in, so the expected texts are
  // drawn from the same names as the window's.
  TextGrid named = m[ControlId::PointsGrid].cells;
  EXPECT_EQ(named[2][kPointName], "2");  // the nameless row takes its number
  const NiniTextResult texts =
      DrawNiniText(named, NiniTextInputFrom(SettingsValues{}, m.buildings().exportedText));
  EXPECT_EQ(test::FileBytes(s.files().exchange), DxfFileBytes(texts.items));
  const auto placed = s.onLayer("KAGE_NINI");
  ASSERT_EQ(placed.size(), 3u);  // the heading and a line per point
  for (const sim::Entity* e : placed) EXPECT_EQ(sim::KindOf(*e), "TEXT");
  // The heading sits at the block's own origin, so it lands exactly on the picked point. Whole
  // numbers at scale 1 and rotation 0 allow an exact comparison.
  EXPECT_EQ(std::get<TTextBlk>(placed[0]->geometry).pt10.x, 1000.0L);
  EXPECT_EQ(std::get<TTextBlk>(placed[0]->geometry).pt10.y, 2000.0L);
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
}

TEST(PointsSession, MarksAreTakenOneRowPerPlaceSortedAlongTheirSpreadAndComputed) {
  ModelSetup s("points_marks");
  LoadMarkedTown(s);
  WindowModel& m = s.open();
  // Only the lines are selected as buildings; the circles and texts stay out until the marks are
  // taken.
  s.cad.Idle(300).Select(HandlesOf(s.cad, {"LINE"}), TAcadPoint{1, 1, 0});
  ASSERT_TRUE(m.click(ControlId::Acquire));
  // A copy and not a reference, so that it keeps the state from before the second selection.
  const std::vector<TLineEnt> buildings = m.buildings().BuildingLines;
  s.cad.Idle(300).Select(HandlesOf(s.cad, {"CIRCLE", "TEXT"}), TAcadPoint{1, 1, 0});
  ASSERT_TRUE(m.click(ControlId::TakeMarkedPoints));
  EXPECT_TRUE(s.cad.unknown().empty());
  const Control& grid = m[ControlId::PointsGrid];
  // Spread wider in y than in x: by y; the two circles at one centre are one row.
  EXPECT_EQ(Column(grid, kPointName), (std::vector<std::string>{"北1", "北2", "3"}));
  // The numbers are given after sorting. The places spread over 2000 in x (4000 to 6000) but over
  // 55000 in y (5000 to 60000); sorted by x, the unnamed mark at 4000 would have come first.
  EXPECT_EQ(Column(grid, kPointNumber), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(grid.cells, CommandLineGrid(m.buildings().BuildingLines,
                                        {{5000, 5000, 0}, {6000, 30000, 0}, {4000, 60000, 0}},
                                        {"北1", "北2", "3"}));
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
  // The buildings are the acquired ones still: the marks went into tables of their own.
  EXPECT_EQ(m.buildings().BuildingLines.size(), buildings.size());
}

TEST(PointsSession, EitherStopButtonEndsTheRunKeepingWhatWasFoundAndTheNextRunWorks) {
  // The page's own "再計算", reading "中止" while the run lasts, and the equal-time page's.
  for (ControlId stopButton : {ControlId::RecomputePoints, ControlId::StopEqualTime}) {
    SCOPED_TRACE(FormName(stopButton));
    ModelSetup s("points_stop");
    WindowModel& m = s.open();
    ASSERT_TRUE(s.acquireWalls());
    s.cad.Pick({5000, 5000, 0}).Idle(300).PressEscape();
    ASSERT_TRUE(m.click(ControlId::PickPoints));
    // The complete table is the reference twice: for the part a stopped run keeps and for the full
    // run after it.
    const TextGrid computed = m[ControlId::PointsGrid].cells;
    ASSERT_TRUE(
        m.setText(ControlId::PointsPlane, "0.0"));  // a height typed again: the table is stale
    EXPECT_FALSE(m[ControlId::WritePointTexts].enabled);

    int pumps = 0;
    std::vector<std::pair<ControlId, bool>> during;
    s.ui.onPump = [&] {
      // Idle pumps are not counted, because the busy test comes first. The hook acts on pump 300
      // alone, so the clicks below happen once.
      if (!m.busy() || ++pumps != 300) return;  // past 8:00, where the point is in shadow
      EXPECT_EQ(m[ControlId::RecomputePoints].caption, "中止");
      EXPECT_TRUE(m[ControlId::RecomputePoints].enabled);
      EXPECT_TRUE(m[ControlId::StopEqualTime].enabled);
      for (ControlId name :
           {ControlId::Acquire, ControlId::PickPoints, ControlId::TakeMarkedPoints,
            ControlId::WritePointTexts, ControlId::BoundaryLines, ControlId::PreviewDraw}) {
        // The results are collected here and checked after the run, where each can be reported
        // under its button's name. No click may succeed, since each would start a second action
        // inside the running one.
        during.emplace_back(name, m.click(name));
      }
      EXPECT_TRUE(m.click(stopButton));
    };
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click(ControlId::RecomputePoints));
    for (const auto& [name, clicked] : during) {
      SCOPED_TRACE(FormName(name));
      EXPECT_FALSE(clicked);
    }
    // Six entries prove that the run lasted to pump 300 and that the hook acted there once; with
    // an empty list the loop above would check nothing.
    EXPECT_EQ(during.size(), 6u);
    EXPECT_EQ(s.typedSince(before), "");
    const std::vector<std::string>& row = m[ControlId::PointsGrid].cells[1];
    EXPECT_EQ(row[kPointTotal], "");  // the total is only written at the last instant
    // The first interval was already complete when the stop came, so it equals the one of the full
    // run.
    EXPECT_EQ(row[kPointIn1], computed[1][kPointIn1]);
    EXPECT_EQ(m[ControlId::RecomputePoints].caption, "再計算");
    EXPECT_FALSE(m[ControlId::StopEqualTime].enabled);
    EXPECT_FALSE(m[ControlId::WritePointTexts].enabled);
    EXPECT_TRUE(m[ControlId::PickPoints].enabled);
    EXPECT_FALSE(m.busy());
    EXPECT_FALSE(m.runFlag());

    s.ui.onPump = nullptr;
    ASSERT_TRUE(m.click(ControlId::RecomputePoints));
    // The height typed as 0.0 made the table stale without changing its value, so the new run must
    // give the very same cells.
    EXPECT_EQ(m[ControlId::PointsGrid].cells, computed);
    EXPECT_TRUE(m[ControlId::WritePointTexts].enabled);
  }
}

TEST(PointsSession, PointsPickedBeforeAnyAcquisitionFillTheGridWithoutAComputation) {
  ModelSetup s("points_no_buildings");
  WindowModel& m = s.open();
  s.cad.Pick({1000, 2000, 0}).Idle(300).PressEscape();
  ASSERT_TRUE(m.click(ControlId::PickPoints));
  // The heading row and one row with its number and the picked coordinates; the result cells stay
  // empty because there are no buildings to cast a shadow.
  const TextGrid want = {NewPointsGrid()[0], {"1", "1000", "2000", "", "0", "", "", "", "", "", ""}};
  EXPECT_EQ(m[ControlId::PointsGrid].cells, want);
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_FALSE(m.busy());
}

TEST(PointsSession, RefusalsAreToldAndNothingReachesTheCad) {
  struct Case {
    const char* name;
    bool acquire;
    bool closeCad;
    ControlId button;
    // All the messages expected, in order. An empty list means that the click is refused without a
    // word.
    std::vector<std::string> shown;
  };
  // Picking points and taking marks without a CAD stay silent while the boundary lines name the
  // missing CAD; the table pins that difference. The cases without points take the walls first,
  // since otherwise the missing buildings would be reported instead.
  const Case cases[] = {
      {"recompute before any acquisition",
       false,
       false,
       ControlId::RecomputePoints,
       {kNoBuildings}},
      {"texts before any acquisition", false, false, ControlId::WritePointTexts, {kNoBuildings}},
      {"recompute without points", true, false, ControlId::RecomputePoints, {kNoPoints}},
      {"texts without points", true, false, ControlId::WritePointTexts, {kNoPoints}},
      {"continuous picking without a CAD", false, true, ControlId::PickPoints, {}},
      {"marks without a CAD", false, true, ControlId::TakeMarkedPoints, {}},
      {"boundary without a CAD", false, true, ControlId::BoundaryLines, {kNoCad}},
      {"preview drawn without buildings", false, false, ControlId::PreviewDraw, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("points_refused");
    WindowModel& m = s.open();
    if (c.acquire) {
      ASSERT_TRUE(s.acquireWalls());
    }
    // Closed only now, after the window was opened on a CAD that was there, so the click itself
    // has to notice the loss.
    if (c.closeCad) {
      s.cad.CloseCad();
      s.desktop.sleep(10);
    }
    const std::size_t before = s.mark();
    const int minimised = s.ui.minimised;
    ASSERT_TRUE(m.click(c.button));
    EXPECT_EQ(s.ui.texts(), c.shown);
    if (!s.ui.shown.empty()) {
      EXPECT_EQ(s.ui.shown[0].second, "Penumbrix");
    }
    EXPECT_EQ(s.typedSince(before), "");
    // The window is not minimised for an action that cannot start.
    EXPECT_EQ(s.ui.minimised, minimised);
    // Only the heading row is there: a refusal adds no point.
    EXPECT_EQ(m[ControlId::PointsGrid].cells.size(), 1u);
    EXPECT_TRUE(m[ControlId::Acquire].enabled);
    EXPECT_FALSE(m.busy());
  }
}

TEST(PointsSession, ALayerNameTheCodePageLacksIsRefusedNamingTheBox) {
  ModelSetup s("points_layer");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  s.cad.Pick({5000, 5000, 0}).Idle(300).PressEscape();
  // A point has to be in the grid, or the click would be refused for missing points before the
  // layer name mattered.
  ASSERT_TRUE(m.click(ControlId::PickPoints));
  ASSERT_TRUE(m.setText(ControlId::PointsLayer, "影\u00e9"));
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::WritePointTexts));
  EXPECT_EQ(s.typedSince(before), "");
  ASSERT_EQ(s.ui.shown.size(), 1u);
  // The message has to name the box, so that the person knows which text to change.
  EXPECT_NE(s.ui.shown[0].first.find("画層 (特定点)"), std::string::npos);
}

TEST(PointsSession, EscapeAtEachPickChangesNothingAndGivesTheWindowBack) {
  struct Case {
    const char* name;
    std::function<void(sim::Cad&)> person;
    ControlId button;
    // Compared with the end of everything received, so it also proves that nothing was typed after
    // the Escape, above all no insertion.
    std::string typedEnd;  // the last command the CAD received
  };
  // ID stores a picked point in LASTPOINT. The value set just before it therefore stays in place
  // when the person presses Escape.
  const Case cases[] = {
      {"Escape at the first point", [](sim::Cad& c) { c.Idle(300).PressEscape(); },
       ControlId::PickPoints, "LASTPOINT 123,456,789 _iD\r"},
      {"Escape while selecting the marks", [](sim::Cad& c) { c.Idle(300).PressEscape(); },
       ControlId::TakeMarkedPoints, "SELECT "},
      {"Escape while selecting the site", [](sim::Cad& c) { c.Idle(300).PressEscape(); },
       ControlId::BoundaryLines, "SELECT "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("points_escape");
    WindowModel& m = s.open();
    ASSERT_TRUE(s.acquireWalls());
    const std::size_t entities = s.cad.drawing().entities().size();
    const int minimised = s.ui.minimised;
    // Queues the Escape for the prompt that the click is about to raise.
    c.person(s.cad);
    ASSERT_TRUE(m.click(c.button));
    EXPECT_TRUE(s.cad.received().ends_with(c.typedEnd)) << s.cad.received();
    EXPECT_EQ(m[ControlId::PointsGrid].cells.size(), 1u);
    EXPECT_EQ(s.cad.drawing().entities().size(), entities);
    // Unlike a refusal, a pick does minimise the window, once, and the Escape must still bring it
    // back.
    EXPECT_EQ(s.ui.minimised, minimised + 1);
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_TRUE(s.ui.shown.empty());
    EXPECT_TRUE(m[ControlId::PickPoints].enabled);
    EXPECT_FALSE(m.busy());
  }
}

TEST(PointsSession, APlacementCancelledIsNotExplodedButItsBlockIsPurged) {
  struct Case {
    const char* name;
    ControlId button;
    // The capitals differ from command to command and are compared exactly, although the CAD
    // itself ignores case in command names.
    const char* insert;
  };
  const Case cases[] = {
      {"the table of texts", ControlId::WritePointTexts, "\x1b-iNsErT "},
      {"the preview's figure", ControlId::PreviewDraw, "\x1b-iNSERt "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("points_unplaced");
    WindowModel& m = s.open();
    ASSERT_TRUE(s.acquireWalls());
    s.cad.Pick({5000, 5000, 0}).Idle(300).PressEscape();
    // The table of texts needs a point in the grid, or the click would end in a refusal and never
    // reach the placement. The preview case goes through the same preparation.
    ASSERT_TRUE(m.click(ControlId::PickPoints));
    const std::size_t entities = s.cad.drawing().entities().size();
    // This Escape answers the prompt for the insertion point; the one queued earlier was used up
    // by the picking.
    s.cad.Idle(300).PressEscape();
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click(c.button));
    // With nothing placed, EXPLODE SINGLE LAST would hit the last entity that the drawing already
    // had, so it must not be typed.
    EXPECT_EQ(s.typedSince(before), PlacedInsertion(s, c.insert, false));
    EXPECT_EQ(s.cad.drawing().entities().size(), entities);
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_FALSE(m.busy());
  }
}

TEST(BoundarySession, TheSitesLinesGiveTwoRoundedLinesInsertedAtTheOrigin) {
  ModelSetup s("boundary_site");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  const std::vector<TLineEnt> buildings = m.buildings().BuildingLines;
  s.cad.Idle(300).Select({test::kOutline}, TAcadPoint{1, 1, 0});
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::BoundaryLines));
  const std::string typed = s.typedSince(before);
  // The star inserts separate entities, and the origin with scale 1 and rotation 0 keeps the
  // coordinates of the file, so the lines fall in place around the site.
  const std::string insert = "\x1b-INsert *" + test::PathText8(s.files().exchange) + "\r0,0 1 0\r";
  // Only the end is compared, because the selection of the site is typed before it.
  EXPECT_TRUE(typed.ends_with(insert)) << typed;
  EXPECT_TRUE(s.cad.unknown().empty());
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_EQ(s.ui.restored, s.ui.minimised);

  // The square 20000..30000: the lines 5 m and 10 m outside, each rounded at four corners.
  const auto lines = s.onLayer("0");
  ASSERT_EQ(lines.size(), 2u);
  // In the order in which the lines are drawn: the nearer one comes first.
  const long double distances[] = {5000.0L, 10000.0L};
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE(j);
    const auto& line = std::get<sim::Polyline>(lines[j]->geometry);
    EXPECT_TRUE(line.head.code70 & kPolylineClosed);
    // Starting values far outside the drawing, so the first vertex replaces all four.
    long double minX = 1e30L, maxX = -1e30L, minY = 1e30L, maxY = -1e30L;
    int rounded = 0;
    for (const TLwpEle& v : line.vertices) {
      minX = std::min(minX, v.code10.x);
      maxX = std::max(maxX, v.code10.x);
      minY = std::min(minY, v.code10.y);
      maxY = std::max(maxY, v.code10.y);
      // A bulge is the tangent of a quarter of the arc's angle. A rounded right angle turns by 90
      // degrees, and tan(22.5°) = 0.41421356..., so this counts quarter circles.
      rounded += std::abs(v.code42 - 0.41421356237309503) < 1e-12;
    }
    // The near line runs from 15000 to 35000 and the far one from 10000 to 40000. The vertices
    // alone reach these limits, because each corner arc begins and ends on a straight side.
    EXPECT_NEAR(static_cast<double>(minX), 20000.0 - distances[j], 1e-6);
    EXPECT_NEAR(static_cast<double>(maxX), 30000.0 + distances[j], 1e-6);
    EXPECT_NEAR(static_cast<double>(minY), 20000.0 - distances[j], 1e-6);
    EXPECT_NEAR(static_cast<double>(maxY), 30000.0 + distances[j], 1e-6);
    EXPECT_EQ(rounded, 4);
  }
  // The site was read apart from the buildings, which stay as taken.
  EXPECT_EQ(m.buildings().BuildingLines.size(), buildings.size());
  EXPECT_TRUE(m[ControlId::DrawTimeShadows].enabled);
  EXPECT_FALSE(m.busy());
}

TEST(BoundarySession, LinesThatDoNotCloseDrawNothing) {
  ModelSetup s("boundary_open");
  WindowModel& m = s.open();
  // Two separate walls form no closed outline, so they can be selected but have no outside to
  // offset to.
  s.cad.Idle(300).Select({test::kWallA, test::kWallB}, TAcadPoint{1, 1, 0});
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::BoundaryLines));
  // The selection still types something, so only the insertion is looked for. The search is
  // case-sensitive and has to keep the capitals that the boundary command uses.
  EXPECT_EQ(s.typedSince(before).find("INsert"), std::string::npos);
  EXPECT_TRUE(s.onLayer("0").empty());
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_TRUE(m[ControlId::BoundaryLines].enabled);
}

// The colours of the preview's image at every pixel, counted.
struct PreviewColours {
  // Black, the background, is counted nowhere; any colour beyond the four expected ones ends up in
  // other.
  int red = 0, silver = 0, grey = 0, other = 0;
};
PreviewColours CountColours(const std::vector<std::uint8_t>& bytes) {
  PreviewColours n;
  // Three bytes make a pixel; the bound on i + 2 keeps the last read inside the buffer.
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    const Rgb c{bytes[i], bytes[i + 1], bytes[i + 2]};
    if (c == kPreviewRed) ++n.red;
    else if (c == kPreviewSilver) ++n.silver;
    else if (c == kPreviewGrey) ++n.grey;
    else if (!(c == kPreviewBlack)) ++n.other;
  }
  return n;
}

TEST(PreviewSession, TheImageShowsTheTakenBuildingsAndTheDrawButtonPlacesTheShownFigure) {
  ModelSetup s("preview_draw");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  // The walls at the start view: red edges, silver footprints, grey verticals.
  const PreviewColours start = CountColours(m.preview());
  EXPECT_GT(start.red, 0);
  EXPECT_GT(start.silver, 0);
  EXPECT_GT(start.grey, 0);
  EXPECT_EQ(start.other, 0);
  // Switches off the footprints and verticals, leaving the red edges.
  ASSERT_TRUE(m.click(ControlId::PreviewBelow));
  const PreviewColours plain = CountColours(m.preview());
  EXPECT_GT(plain.red, 0);
  // Counts are never negative, so a sum of zero means that each of the three is zero.
  EXPECT_EQ(plain.silver + plain.grey + plain.other, 0);
  // Switched on again, because the expected projection below is asked for with these lines
  // included.
  ASSERT_TRUE(m.click(ControlId::PreviewBelow));

  ASSERT_TRUE(m.pressArrow(ControlId::PreviewAzimuth, false));  // 310 degrees
  // Kept as a copy of the picture before the drawing, to be compared after the window was
  // minimised and restored.
  const std::vector<std::uint8_t> shown = m.preview();
  s.cad.Idle(300).Place({100, 200, 0});
  const std::size_t before = s.mark();
  const int minimised = s.ui.minimised;
  ASSERT_TRUE(m.click(ControlId::PreviewDraw));
  EXPECT_EQ(s.typedSince(before), PlacedInsertion(s, "\x1b-iNSERt ", true));
  EXPECT_EQ(s.ui.minimised, minimised + 1);
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
  EXPECT_EQ(m.preview(), shown);  // drawing repaints the same view

  // One arrow press has changed the first angle; 60 is the second angle, which the session never
  // touches.
  const PreviewProjection want =
      ProjectPreview(m.buildings().BuildingLines, true, PreviewAngles{310, 60});
  EXPECT_EQ(test::FileBytes(s.files().exchange),
            DxfFileBytes(PreviewFigure(want, m.buildings().exportedText)));
  const auto lines = s.onLayer("0");
  // Every item of the projection becomes one entity on layer 0, and nothing else may lie there.
  ASSERT_EQ(lines.size(), want.items.size());
  long double minX = 1e30L, minY = 1e30L;
  int edges = 0, footprints = 0, verticals = 0;
  for (const sim::Entity* e : lines) {
    const auto& line = std::get<TAcadLineBlk>(e->geometry);
    // Both ends are looked at, as a line can run in either direction.
    minX = std::min({minX, line.st.x, line.ed.x});
    minY = std::min({minY, line.st.y, line.ed.y});
    edges += line.color == 1;
    footprints += line.color == 9 && line.ltype == "HIDDEN2";
    verticals += line.color == 8 && line.ltype == "HIDDEN2";
  }
  EXPECT_NEAR(static_cast<double>(minX), 100.0, 1e-9);  // lower-left at the picked point
  EXPECT_NEAR(static_cast<double>(minY), 200.0, 1e-9);
  // The three kinds differ in colour, so no line is counted twice, and an equal total means that
  // each line is one of them.
  EXPECT_EQ(edges + footprints + verticals, static_cast<int>(lines.size()));
  EXPECT_GT(footprints, 0);
  EXPECT_GT(verticals, 0);
}

TEST(PreviewSession, TheDrawButtonWithoutACadSaysSo) {
  ModelSetup s("preview_no_cad");
  WindowModel& m = s.open();
  // The walls are needed here: without buildings the button does nothing and gives no message, so
  // the missing CAD would never be reported.
  ASSERT_TRUE(s.acquireWalls());
  s.cad.CloseCad();
  s.desktop.sleep(10);
  ASSERT_TRUE(m.click(ControlId::PreviewDraw));
  EXPECT_EQ(s.ui.texts(), std::vector<std::string>{kNoCad});
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
  EXPECT_TRUE(m[ControlId::PreviewDraw].enabled);
}

}  // namespace
}  // namespace umbra
