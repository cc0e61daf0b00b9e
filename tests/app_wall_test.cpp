// tests/app_wall_test.cpp — sessions with "壁面/壁面等時間" against the simulated CAD: the
// wall picked, its elevation and its equal-time diagram inserted along the wall or where the
// person places them, Escape at each pick, refusals, and a stop in the middle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/run_inputs.h"
#include "app/settings.h"
#include "app/wall_inputs.h"
#include "app/control_settings.h"
#include "app_fixture.h"
#include "duration/equal_time.h"
#include "dxf/writer.h"
#include "support/file_saving.h"
#include "dxf/number_format.h"

namespace umbra {
namespace {

using test::ModelSetup;

// The two thick walls of the town, a wall line north of them and a text, in the order the
// drawing holds them (lines first, then texts).
enum TownEntity { kThickSouth = 0, kThickEast = 1, kWallLine = 2, kText = 3 };
// The wall runs 35 m west to east at y 12000, 2 m beyond the north end of the east building wall
// at y 10000. The frame counts and the typed insertion point below follow from these numbers, so
// moving an end means recounting them.
constexpr TAcadPoint kWest{-10000, 12000, 0}, kEast{25000, 12000, 0};
// No helper here sets these two layers, so the tests rely on the window opening with them as its
// settings.
constexpr const char* kWallLayer = "KAGE_HEKIMEN";
constexpr const char* kFrameLayer = "KAGE_HWAKU";
// The position of the choice in the list, passed to choose(), not a number of seconds.
constexpr int kSixtySeconds = 2;

// The handle the drawing gave the entity: handles go on from the drawing loaded before.
std::string Handle(const ModelSetup& s, TownEntity entity) {
  // The enum value is the entity's place in the drawing, so the order in which
  // LoadTownWithWallLine adds entities and the order of TownEntity must change together. at()
  // throws when the drawing holds fewer entities.
  return s.cad.drawing().entities().at(entity).handle;
}

// Writes the town as a DXF file in the test's own directory and loads it into the simulated CAD.
// It returns void because ASSERT_TRUE can only leave a void function; OpenOnWallTown returns a
// reference and so uses EXPECT_TRUE.
void LoadTownWithWallLine(ModelSetup& s, TAcadPoint from, TAcadPoint to) {
  DxfItems items;
  BeginDxfWithHidden2(items);
  for (auto [a, b] : {std::pair{TAcadPoint{0, 0, 0}, TAcadPoint{10000, 0, 0}},
                      std::pair{TAcadPoint{10000, 0, 0}, TAcadPoint{10000, 10000, 0}}}) {
    AddLine(items, LineBetween("建物", a, b));
    // Group 39 is the thickness of a DXF entity and belongs to the line added just before, so it
    // has to follow AddLine directly. It makes each building wall 10 m high.
    items.push_back(Pair(39, "10000.0"));
  }
  // This line gets no thickness: it only marks where the studied wall stands, and its direction is
  // the caller's choice.
  AddLine(items, LineBetween("壁", from, to));
  AddText(items, {.layer = "文字", .x = "5000", .y = "5000", .height = "300", .text = "A棟"});
  EndDxf(items);
  const std::filesystem::path path = s.dir / "wall_town.dxf";
  test::WriteItems(path, items);
  ASSERT_TRUE(s.cad.drawing().Load(path));
}

// Opened on that town with the thick walls taken and the wall group's "60秒" chosen.
WindowModel& OpenOnWallTown(ModelSetup& s, TAcadPoint from = kWest, TAcadPoint to = kEast) {
  LoadTownWithWallLine(s, from, to);
  WindowModel& m = s.open();
  // The person's selection is queued before the click, because the command runs to its end inside
  // click(). The handles exist only once the town is loaded.
  s.cad.Idle(300).Select({Handle(s, kThickSouth), Handle(s, kThickEast)}, TAcadPoint{1, 1, 0});
  EXPECT_TRUE(m.click(ControlId::Acquire));
  EXPECT_FALSE(m.buildings().BuildingLines.empty());
  EXPECT_TRUE(m.choose(ControlId::WallEvaluation, kSixtySeconds));
  return m;
}

// What the command line computes for the same buildings, wall line and settings.
struct Expected {
  WallShadowResult elevation;
  WallEqualTimeResult diagram;
};

// Takes buildings and settings from the window itself, so it must be called after the acquisition
// and after the last change to a control. The wall is given as kWest to kEast whichever way the
// drawing holds it, so one expectation serves both directions; a wall elsewhere cannot be compared
// with it.
Expected ComputedAlone(const WindowModel& m) {
  const SettingsValues values = SettingsFromControls(m.controls());
  const TimeShadowReading reading = ReadTimeShadow(WallTimeTextsFrom(values));
  EXPECT_TRUE(reading.setup);
  const std::vector<TLineEnt>& buildings = m.buildings().BuildingLines;
  const WallOrientation oriented = OrientWall(kWest, kEast, buildings);
  EXPECT_TRUE(oriented.wall);
  RunHooks quiet;
  auto counts = std::make_unique<ShadowCounts>();
  Expected e;
  e.elevation = DrawKabeLine(buildings, *oriented.wall, WallShadowSetupFrom(values, *reading.setup), quiet);
  e.diagram = DrawKabeTouji(buildings, *oriented.wall, WallEqualTimeSetupFrom(values, *reading.setup),
                            m.buildings().exportedText, *counts, quiet);
  return e;
}

struct Counted {
  int lines = 0, polylines = 0, texts = 0;
};
// Adds one for each entity of a matching kind. Both polyline kinds count as polylines, and an
// entity of another kind on the layer is passed over.
Counted CountOn(const ModelSetup& s, const char* layer) {
  Counted c;
  for (const sim::Entity* e : s.onLayer(layer)) {
    c.lines += sim::KindOf(*e) == "LINE";
    c.polylines += sim::KindOf(*e) == "POLYLINE" || sim::KindOf(*e) == "LWPOLYLINE";
    c.texts += sim::KindOf(*e) == "TEXT";
  }
  return c;
}

// Runs the same study with the wall line drawn each way and expects identical typing, file and
// drawing: the result depends on which side the buildings lie, not on the order of the line's
// ends.
TEST(WallSession, AlongTheWallBothDiagramsLandOnTheWallLineWhicheverWayItWasDrawn) {
  for (const auto& [from, to] : {std::pair{kWest, kEast}, std::pair{kEast, kWest}}) {
    SCOPED_TRACE(from.x);
    ModelSetup s("wall_on_wall");
    WindowModel& m = OpenOnWallTown(s, from, to);
    const Expected want = ComputedAlone(m);
    // Without these two checks an empty result would let the counts further down agree as 0 and 0.
    ASSERT_FALSE(want.elevation.chains.empty());
    ASSERT_TRUE(want.diagram.written);

    s.cad.Idle(300).Select({Handle(s, kWallLine)}, TAcadPoint{0, 12000, 0});
    // Marked after the acquisition, so the text read back holds only what this command typed.
    const std::size_t before = s.mark();
    // The mesh size shows while the durations are counted, before the time taken does.
    std::string meshDuringRun;
    s.ui.onPump = [&] {
      if (m[ControlId::WallStatus].caption.starts_with("時間："))
        meshDuringRun = m[ControlId::WallMeshSize].caption;
    };
    ASSERT_TRUE(m.click(ControlId::DrawWalls));
    // The hook holds a reference to a local of this loop pass, so it is taken off as soon as the
    // run is over.
    s.ui.onPump = nullptr;
    EXPECT_EQ(meshDuringRun, "ﾒｯｼｭｻｲｽﾞ :" + FormatFixed(want.diagram.mesh.c, 1));
    const std::string typed = s.typedSince(before);
    const std::string path = test::PathText8(s.files().exchange);
    // W1 is the west end (the buildings lie south, to the right of W1->W2), angle 0.
    EXPECT_TRUE(typed.ends_with("\x1b-INSeRT *" + path + "\r-10000,12000\r1 0\r" +
                                "\x1b-INSErT *" + path + "\r-10000,12000\r1 0\r"))
        << typed;
    EXPECT_NE(typed.find("SELECT SINGLE "), std::string::npos);
    EXPECT_EQ(typed.find(kWallLayer), std::string::npos);
    EXPECT_TRUE(s.cad.unknown().empty());
    EXPECT_TRUE(s.ui.shown.empty());
    // Both insertions read the same exchange file. The diagram is written last, so its items are
    // what remains after a full run.
    EXPECT_EQ(test::FileBytes(s.files().exchange), DxfFileBytes(want.diagram.items));

    // 50 m high (z 0): lines at 1 m ... 50 m, and every 5 m along 35 m plus the end.
    const Counted frame = CountOn(s, kFrameLayer);
    // The 50 horizontal lines are joined by 8 uprights at 0, 5, ... 35 m and one more for the end,
    // although the end also falls on 35 m: 59 in all.
    EXPECT_EQ(frame.lines, 50 + 8 + 1);
    const Counted wall = CountOn(s, kWallLayer);
    // Each chain of the elevation and each line of the diagram arrives as one polyline with one
    // text, so a single number checks both kinds.
    const int pieces = static_cast<int>(want.elevation.chains.size() + want.diagram.lines.size());
    EXPECT_EQ(wall.polylines, pieces);
    EXPECT_EQ(wall.texts, pieces);
    // The elevation stands on the wall line: a frame line rises from W1.
    bool fromW1 = false;
    for (const sim::Entity* e : s.onLayer(kFrameLayer)) {
      const auto* line = std::get_if<TAcadLineBlk>(&e->geometry);
      if (!line) continue;
      const TAcadPoint a = line->st, b = line->ed;
      // Looks for an upright: both ends at the west end's x, starting on the wall line and rising
      // towards greater y.
      fromW1 = fromW1 || (a.x == kWest.x && a.y == kWest.y && b.x == kWest.x && b.y > kWest.y);
    }
    EXPECT_TRUE(fromW1);

    EXPECT_EQ(m[ControlId::WallMeshSize].caption, MeshSizeLabel(want.diagram.mesh.c));
    EXPECT_TRUE(m[ControlId::WallStatus].caption.starts_with("所要時間 : "));
    EXPECT_EQ(s.ui.minimised, 2);  // the acquisition, the pick
    EXPECT_EQ(s.ui.restored, 2);
    for (ControlId name : {ControlId::Acquire, ControlId::DrawTimeShadows, ControlId::DrawWalls,
                           ControlId::DrawEqualTime}) {
      SCOPED_TRACE(FormName(name));
      EXPECT_TRUE(m[name].enabled);
    }
    EXPECT_FALSE(m[ControlId::StopEqualTime].enabled);
    EXPECT_FALSE(m.busy());
  }
}

// With the diagrams set apart from the wall, the elevation goes in as a block the person places,
// is exploded and its definition purged. The diagram then reuses the placed point without asking
// again. Escape at the placement leaves nothing drawn, but the block is still purged.
TEST(WallSession, PlacedApartTheDiagramFollowsTheElevationOnlyWhenItWasPlaced) {
  struct Case {
    const char* name;
    std::function<void(sim::Cad&)> placement;
    bool placed;
  };
  const Case cases[] = {
      {"placed", [](sim::Cad& c) { c.Place({100000, 50000, 0}); }, true},
      {"Escape at the placement", [](sim::Cad& c) { c.Idle(300).PressEscape(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("wall_placed");
    WindowModel& m = OpenOnWallTown(s);
    // This click switches from drawing along the wall to placing apart. It comes before
    // ComputedAlone, which reads the controls as they stand.
    ASSERT_TRUE(m.click(ControlId::DrawOnWallLine));
    const Expected want = ComputedAlone(m);
    s.cad.Idle(300).Select({Handle(s, kWallLine)}, TAcadPoint{0, 12000, 0});
    // Queued after the wall selection, since the command asks for the wall first and the placement
    // second.
    c.placement(s.cad);
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click(ControlId::DrawWalls));
    const std::string typed = s.typedSince(before);
    const std::string path = test::PathText8(s.files().exchange);
    const std::string placing = "\x1b-iNSErT " + path + "\rS 1 R 0 ";
    ASSERT_NE(typed.find(placing), std::string::npos) << typed;
    // Only the text after the placing command is searched, so the explode and the purge are shown
    // to follow the insertion and not merely to occur somewhere.
    const std::string after = typed.substr(typed.find(placing) + placing.size());
    EXPECT_EQ(after.find("EXPLODE SINGLE LAST ") != std::string::npos, c.placed);
    EXPECT_NE(after.find("\x1b-PURGE B Umbrafell\rN \x1b"), std::string::npos);
    const std::string atPoint = "\x1b-INSERt *" + path + "\r100000,50000\r1 0 ";
    EXPECT_EQ(typed.ends_with(atPoint), c.placed) << typed;
    // The placed point is kept in this field, and it is what the diagram's insertion types:
    // 100000,50000. After Escape it is still zero.
    EXPECT_EQ(m.fields().IDPOINT2.x, c.placed ? 100000.0L : 0.0L);

    // The frame line at height 0 is drawn when the elevation stands apart.
    EXPECT_EQ(CountOn(s, kFrameLayer).lines, c.placed ? 51 + 8 + 1 : 0);
    EXPECT_EQ(CountOn(s, kWallLayer).polylines,
              c.placed ? static_cast<int>(want.elevation.chains.size() + want.diagram.lines.size())
                       : 0);
    EXPECT_TRUE(s.cad.drawing().blocks().empty());
    // The acquisition, the pick, the placement; each given back.
    EXPECT_EQ(s.ui.minimised, 3);
    EXPECT_EQ(s.ui.restored, 3);
    EXPECT_TRUE(s.ui.shown.empty());
    EXPECT_TRUE(m[ControlId::DrawWalls].enabled);
    EXPECT_FALSE(m.busy());
  }
}

// Escape is the person's own choice and passes without a message, while a picked entity that is no
// line is reported. Either way no insertion is typed and both layers stay empty.
TEST(WallSession, APickThatGivesNoWallTypesNothingMoreAndGivesTheWindowBack) {
  struct Case {
    const char* name;
    std::function<void(ModelSetup&)> person;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"Escape at the wall pick", [](ModelSetup& s) { s.cad.Idle(300).PressEscape(); }, {}},
      {"a text picked",
       [](ModelSetup& s) { s.cad.Idle(300).Select({Handle(s, kText)}, TAcadPoint{5000, 5000, 0}); },
       {"壁面線分(LINE, POLYLINE) 取得失敗"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("wall_no_pick");
    WindowModel& m = OpenOnWallTown(s);
    c.person(s);
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click(ControlId::DrawWalls));
    // Both spellings used along the wall, INSeRT and INSErT, begin with these capitals, so one
    // search rules out both.
    EXPECT_EQ(s.typedSince(before).find("INS"), std::string::npos);
    EXPECT_EQ(s.ui.texts(), c.shown);
    EXPECT_TRUE(s.onLayer(kWallLayer).empty());
    EXPECT_TRUE(s.onLayer(kFrameLayer).empty());
    EXPECT_EQ(s.ui.minimised, s.ui.restored);
    EXPECT_TRUE(m[ControlId::DrawWalls].enabled);
    EXPECT_FALSE(m.busy());
  }
}

// Bad input or a lost CAD has to be reported before the window is minimised and before a selection
// is typed, so the person is not sent to the CAD for a pick that leads nowhere.
TEST(WallSession, RefusalsComeBeforeThePick) {
  struct Case {
    const char* name;
    std::function<void(ModelSetup&)> before;
    std::string message;
  };
  const Case cases[] = {
      {"no CAD any more",
       [](ModelSetup& s) {
         s.cad.CloseCad();
         s.desktop.sleep(10);
       },
       "有効な IJCAD が見つかりません．"},
      {"an interval that is no number",
       [](ModelSetup& s) { s.m().controls().setText(ControlId::TimeStep, "0.5.5"); }, "間隔："},
      {"a wall layer the result file cannot hold",
       [](ModelSetup& s) { s.m().controls().setText(ControlId::WallLayer, "壁\x01"); },
       "画層 (壁面)"},
      {"a frame layer the result file cannot hold",
       [](ModelSetup& s) {
         s.m().controls().setText(ControlId::WallFrameLayer, "枠\xF0\x9F\x98\x80");
       },
       "画層 (枠)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("wall_refused");
    WindowModel& m = OpenOnWallTown(s);
    // Spoilt only now, because opening the town needs a working CAD and its acquisition has to
    // succeed first.
    c.before(s);
    // The acquisition has already minimised the window, so the count is compared with this value
    // and not with zero.
    const int minimisedBefore = s.ui.minimised;
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click(ControlId::DrawWalls));
    ASSERT_EQ(s.ui.shown.size(), 1u);
    EXPECT_TRUE(s.ui.shown[0].first.starts_with(c.message)) << s.ui.shown[0].first;
    EXPECT_EQ(s.typedSince(before).find("SELECT"), std::string::npos);
    EXPECT_EQ(s.ui.minimised, minimisedBefore);
    EXPECT_TRUE(m[ControlId::DrawWalls].enabled);
    EXPECT_FALSE(m.busy());
  }
}

// A stop pressed too early does not carry over into the diagram, while one pressed during the
// diagram drops it and keeps the elevation already inserted. A second run in the same session then
// has to deliver the whole diagram.
TEST(WallSession, OnlyAStopDuringTheDiagramEndsItAndTheNextRunWorks) {
  struct Case {
    const char* name;
    std::function<bool(const WindowModel&)> stopNow;
    bool diagramInserted;
  };
  const Case cases[] = {
      // The elevation cannot be stopped; the diagram after it asks for its own stop.
      {"before the diagram starts (the pick, the elevation)",
       [](const WindowModel& m) { return m[ControlId::WallStatus].caption.empty() && m.runFlag(); },
       true},
      {"while the wall mesh is counted",
       [](const WindowModel& m) { return m[ControlId::WallStatus].caption.starts_with("時刻"); },
       false},
      {"while the durations are traced",
       [](const WindowModel& m) { return m[ControlId::WallStatus].caption.starts_with("時間："); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("wall_stop");
    WindowModel& m = OpenOnWallTown(s);
    const Expected want = ComputedAlone(m);
    bool stopped = false;
    s.ui.onPump = [&] {
      // Tried at each pump until the stop button takes the click, then never again, so each case
      // gives exactly one stop at its chosen moment.
      if (!m.busy() || stopped || !c.stopNow(m)) return;
      // The click arrives from inside the running command, and the start button must turn it down
      // while the run goes on.
      EXPECT_FALSE(m.click(ControlId::DrawWalls));
      stopped = m.click(ControlId::StopEqualTime);
    };
    s.cad.Idle(300).Select({Handle(s, kWallLine)}, TAcadPoint{0, 12000, 0});
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click(ControlId::DrawWalls));
    ASSERT_TRUE(stopped);
    const std::string typed = s.typedSince(before);
    EXPECT_NE(typed.find("\x1b-INSeRT *"), std::string::npos);  // the elevation
    EXPECT_EQ(typed.find("\x1b-INSErT *") != std::string::npos, c.diagramInserted);
    // A stopped diagram never reaches the exchange file, which therefore still holds the
    // elevation's items.
    EXPECT_EQ(test::FileBytes(s.files().exchange),
              DxfFileBytes(c.diagramInserted ? want.diagram.items : want.elevation.items));
    EXPECT_TRUE(m[ControlId::DrawWalls].enabled);
    EXPECT_FALSE(m[ControlId::StopEqualTime].enabled);
    EXPECT_FALSE(m.runFlag());

    s.ui.onPump = nullptr;
    // The first selection was used up by the stopped run, so the second run needs one of its own.
    s.cad.Idle(300).Select({Handle(s, kWallLine)}, TAcadPoint{0, 12000, 0});
    const std::size_t again = s.mark();
    ASSERT_TRUE(m.click(ControlId::DrawWalls));
    EXPECT_NE(s.typedSince(again).find("\x1b-INSErT *"), std::string::npos);
    EXPECT_EQ(test::FileBytes(s.files().exchange), DxfFileBytes(want.diagram.items));
  }
}

// Once the elevation has been sent, the diagram can still fall away: because no shadow lasts long
// enough on a wall 200 m to the north, which is reported, or because the CAD is gone, which passes
// without a message. In both cases the window must be ready again.
TEST(WallSession, AfterTheElevationTheDiagramIsRefusedOrLostWithoutHarm) {
  struct Case {
    const char* name;
    TAcadPoint from, to;                     // the wall line
    std::function<void(sim::Cad&)> cad;      // what the CAD does after the pick
    std::vector<std::string> shown;
    bool closed;
  };
  const Case cases[] = {
      {"no shadow reaches the wall for an hour", {-10000, 200000, 0}, {25000, 200000, 0},
       [](sim::Cad&) {}, {"壁面等時間は作成できません．"}, false},
      {"the CAD closes while the elevation is inserted", kWest, kEast,
       [](sim::Cad& c) { c.CloseOnWord("-10000,12000"); }, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("wall_after_elevation");
    WindowModel& m = OpenOnWallTown(s, c.from, c.to);
    // The pick point takes its y from the case, so that it lies on the wall line wherever that was
    // drawn.
    s.cad.Idle(300).Select({Handle(s, kWallLine)}, TAcadPoint{0, c.from.y, 0});
    // For the closing case this arms the CAD to close on the elevation's insertion point, so
    // INSeRT has been typed by then and the diagram's INSErT never follows.
    c.cad(s.cad);
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click(ControlId::DrawWalls));
    const std::string typed = s.typedSince(before);
    EXPECT_NE(typed.find("\x1b-INSeRT *"), std::string::npos);
    EXPECT_EQ(typed.find("\x1b-INSErT *"), std::string::npos);
    EXPECT_EQ(s.ui.texts(), c.shown);
    EXPECT_EQ(s.cad.closed(), c.closed);
    for (const auto& [text, caption] : s.ui.shown) EXPECT_EQ(caption, "Kage");
    EXPECT_EQ(s.ui.minimised, s.ui.restored);
    EXPECT_TRUE(m[ControlId::DrawWalls].enabled);
    EXPECT_FALSE(m[ControlId::StopEqualTime].enabled);
    EXPECT_FALSE(m.busy());
  }
}

}  // namespace
}  // namespace umbra
