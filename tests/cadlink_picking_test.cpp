// tests/cadlink_picking_test.cpp — picks, selection counts and selection exports against
// the simulated CAD, with the strings typed compared character by character.
#include <gtest/gtest.h>

#include "cadlink/picking.h"
#include "cadsim_fixture.h"
#include "dxf/reader.h"
#include "fixture_path.h"

namespace umbra {
namespace {

using test::CadSetup;

// Picks and selections are recognised by a planted value: this string sets LASTPOINT to an
// unlikely point, the person acts, and kLastPoint then reads the variable back. If the sentinel is
// still there, no point was given. Selections go on to kCount and, when something was selected, to
// a DXF export that is read into tables. The tests join these pieces into the exact keystrokes
// expected, so the order of the steps is checked along with their results.
constexpr const char* kPlant = "\x1b\x1bLASTPOINT 123,456,789 ";
constexpr const char* kLastPoint = "'SETVAR LASTPOINT\r\x1b";
// "SELECT P" makes the previous selection current again so that the palette shows it; the Escapes
// before and after leave the CAD without a running command.
constexpr const char* kCount = "\x1b\x1bSELECT P\r\r\x1b\x1b";

TEST(PickPoint, OutcomesAndTheStringsTyped) {
  struct Case {
    const char* name;
    std::function<void(sim::Cad&)> person;
    int want;
    TAcadPoint point;
    std::string typed;
  };
  const std::string id = std::string(kPlant) + "_iD\r";
  // The typed strings show where each path stops. Escape ends the pick before LASTPOINT is read;
  // Enter ends the command normally, so the variable is read and found unchanged. In the last row
  // the CAD vanishes at the word "'SETVAR", and the missing answer must not pass for a pick at (0,
  // 0, 0).
  const Case cases[] = {
      {"picked",
       [](sim::Cad& c) {
         c.Idle(400).Pick({1234.5L, -678.25L, 0});
       },
       kWaitIdle,
       {1234.5L, -678.25L, 0},
       id + kLastPoint},
      {"Escape leaves the sentinel",
       [](sim::Cad& c) { c.Idle(400).PressEscape(); },
       kWaitCancelled,
       {},
       id},
      {"Enter picks nothing", [](sim::Cad& c) { c.PressEnter(); }, kWaitCancelled, kPickSentinel,
       id + kLastPoint},
      {"the CAD closes", [](sim::Cad& c) { c.Idle(400).CloseCad(); }, kWaitFailed, {}, id},
      {"the CAD goes while asked for the point: no pick at the origin",
       [](sim::Cad& c) {
         c.Pick({1, 2, 0}).CloseOnWord("'SETVAR");
       },
       kWaitFailed,
       {},
       id + "'SETVAR "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CadSetup s;
    c.person(s.cad);
    TAcadPoint point;
    EXPECT_EQ(PickPoint(s.channel, "", point), c.want);
    // After a failure the point has no meaning and is not compared. After a cancel it may be
    // untouched or hold the sentinel, so callers have to decide by the result and not by the
    // point.
    if (c.want != kWaitFailed) {
      EXPECT_EQ(point, c.point);
    }
    EXPECT_EQ(s.cad.received(), c.typed);
    if (c.want == kWaitCancelled) {
      EXPECT_EQ(s.cad.lastPoint(), kPickSentinel);
    }
    EXPECT_TRUE(s.cad.unknown().empty());
  }
}

// The count is read from text in the CAD's palette, which has three shapes: a phrase for nothing,
// the kind of a single object without a number, and a number in parentheses. With no palette the
// answer is 0 even though two walls are selected, so 0 does not prove an empty selection.
TEST(SelectionCount, ThePaletteDockedFloatingOrAbsent) {
  struct Case {
    const char* name;
    sim::PaletteMode palette;
    std::vector<std::string> selected;
    int want;
  };
  const Case cases[] = {
      {"nothing selected: 何も選択", sim::PaletteMode::Docked, {}, 0},
      {"one object: its kind, no count", sim::PaletteMode::Docked, {test::kWallA}, 1},
      {"a count in parentheses",
       sim::PaletteMode::Docked,
       {test::kWallA, test::kWallB, test::kLabel},
       3},
      {"floating palette", sim::PaletteMode::Floating, {test::kWallA, test::kWallB}, 2},
      {"no palette", sim::PaletteMode::None, {test::kWallA, test::kWallB}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CadSetup s({.palette = c.palette});
    s.cad.drawing().Load(test::WriteTown(test::ScratchDir("selection_count")));
    ASSERT_TRUE(s.channel.ActivateCad());
    if (!c.selected.empty()) {
      s.cad.Select(c.selected);
      s.channel.TypeCommand("SELECT ");
      // The simulated person needs some time to react, so the clock is moved past it; counting
      // sooner would find nothing selected.
      s.desktop.sleep(sim::kPersonReactionMs + 20);
    }
    const std::size_t from = s.mark();
    EXPECT_EQ(s.channel.SelectionCount(), c.want);
    // The keystrokes do not depend on the palette or on the number of objects.
    EXPECT_EQ(s.typedSince(from), kCount);
  }
}

TEST(SelectionCount, AnotherCadsFloatingPaletteIsNotRead) {
  CadSetup s({.palette = sim::PaletteMode::None});
  sim::Cad& other = s.desktop.AddCad({.palette = sim::PaletteMode::Floating});
  other.drawing().Load(test::WriteTown(test::ScratchDir("other_palette")));
  other.Select({test::kWallA, test::kWallB});
  // A second channel on the same desktop. Which CAD a channel binds to depends on the window on
  // top when it activates, hence the Raise before each ActivateCad.
  WindowCadChannel otherChannel(s.desktop, s.hooks);
  s.desktop.Raise(other.mainWindow());
  ASSERT_TRUE(otherChannel.ActivateCad());
  otherChannel.TypeCommand("SELECT ");
  s.desktop.sleep(sim::kPersonReactionMs + 20);
  otherChannel.TypeCommand("SELECT P\r\r");
  s.desktop.Raise(s.cad.mainWindow());
  ASSERT_TRUE(s.channel.ActivateCad());
  // Makes sure that there is a count of 2 on the screen to be misread; without it the 0 below
  // would prove little.
  EXPECT_EQ(other.paletteText(), "すべて (2)");
  EXPECT_EQ(s.channel.SelectionCount(), 0);
}

// target is built with the setup's own tables and messages, so the tests look for exported
// entities in tables and for refusals in messages. Both have to be initialised before target.
struct ExportSetup : CadSetup {
  std::filesystem::path dir;
  DxfTables tables;
  SelectionExport target;
  explicit ExportSetup(const std::string& name, std::filesystem::path exchange = {})
      : dir(test::ScratchDir(name)),
        target{exchange.empty() ? dir / "Umbrafell.dxf" : dir / exchange, tables, messages} {
    cad.drawing().Load(test::WriteTown(dir));
    channel.ActivateCad();
  }
  std::string path() const {
    const std::u8string p = target.exchange.u8string();
    return std::string(p.begin(), p.end());
  }
};

// The order typed matters: LASTPOINT is read before the export, and FILEDIA is 0 while DXFOUT runs
// so that the path is taken from the command line instead of a dialog. It is set back to 1 at the
// end, since the person's own commands depend on it.
TEST(SelectAndExport, TheSelectionComesBackAsAFile) {
  ExportSetup s("select_export", "交換 file.dxf");  // a blank is typed as it stands
  s.cad.Idle(500).Select({test::kWallA, test::kOutline}, TAcadPoint{5, 5, 0});
  EXPECT_EQ(SelectAndExport(s.channel, s.target, kExportPause), 2);
  EXPECT_EQ(s.cad.received(), std::string(kPlant) + "SELECT " + kCount + kLastPoint +
                                  "FILEDIA 0 DXFOUT " + s.path() + "\rO P \rV 2000 16\r" +
                                  "FILEDIA 1 ");
  EXPECT_TRUE(s.cad.unknown().empty());
  EXPECT_EQ(s.cad.variable("FILEDIA"), "1");
  ASSERT_EQ(s.tables.EntityLines.size(), 1u);
  EXPECT_EQ(s.tables.EntityLines[0].ed, (TAcadPoint{10000, 0, 0}));
  EXPECT_EQ(s.tables.EntityLines[0].atsumi, 10000.0);
  EXPECT_EQ(s.tables.EntityLines[0].layer, "建物");
  ASSERT_EQ(s.tables.EntityPolylines.size(), 1u);
  EXPECT_EQ(s.tables.EntityVertices.size(), 4u);
}

// The rows leave the sequence at three places: Escape stops before the count, Enter gives a count
// of 0 and stops before LASTPOINT, and the unchanged sentinel stops after it. No path reaches
// DXFOUT, so no file may appear.
TEST(SelectAndExport, NothingIsExportedWhenNothingWasSelected) {
  struct Case {
    const char* name;
    std::function<void(sim::Cad&)> person;
    std::string typed;
  };
  const std::string select = std::string(kPlant) + "SELECT ";
  const Case cases[] = {
      {"the sentinel left in LASTPOINT", [](sim::Cad& c) { c.Select({test::kWallA}); },
       select + kCount + kLastPoint},
      {"Escape", [](sim::Cad& c) { c.Idle(300).PressEscape(); }, select},
      {"Enter without objects: 何も選択", [](sim::Cad& c) { c.PressEnter(); }, select + kCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportSetup s("select_nothing");
    c.person(s.cad);
    EXPECT_EQ(SelectAndExport(s.channel, s.target, kExportPause), 0);
    EXPECT_EQ(s.cad.received(), c.typed);
    EXPECT_FALSE(std::filesystem::exists(s.target.exchange));
  }
}

// Not even the sentinel is typed for such a path. The check comes first so that the person is not
// asked for a selection that could not be exported anyway.
TEST(SelectAndExport, APathTheCadWouldSplitIsRefusedBeforeTyping) {
  for (const char* name : {"two\nlines.dxf", "escape\x1b.dxf", "emoji🙂.dxf", "café.dxf"}) {
    SCOPED_TRACE(name);
    ExportSetup s("refused_path", name);
    s.cad.Select({test::kWallA}, TAcadPoint{1, 1, 0});
    EXPECT_EQ(SelectAndExport(s.channel, s.target, kExportPause), 0);
    EXPECT_EQ(s.cad.received(), "");
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].second, "Penumbrix");
  }
}

// Object snaps could pull the typed corners onto nearby geometry, so OSMODE is read, set to 0 for
// the crossing and given its old value 37 again before the export begins. The corners are written
// with sixteen decimals; 10000.5 has an exact binary form and shows no rounding.
TEST(SelectCrossing, SnapsOffForTheCornersAndBackAfter) {
  ExportSetup s("select_crossing");
  EXPECT_EQ(
      SelectCrossing(s.channel, s.target, {-1000, -1000, 0}, {10000.5L, 1000, 0}, kExportPause), 2);
  const std::string corners =
      "-1000.0000000000000000,-1000.0000000000000000 10000.5000000000000000,1000.0000000000000000";
  EXPECT_EQ(s.cad.received(),
            "'SETVAR OSMODE\r\x1b"
            "\x1bOSMODE 0 "
            "\x1bSELECT CROSS " +
                corners + "\r\r" + kCount + "\x1bOSMODE 37\r" + "FILEDIA 0 DXFOUT " + s.path() +
                "\rO P \rV 2000 16\rFILEDIA 1 ");
  EXPECT_EQ(s.cad.variable("OSMODE"), "37");
  EXPECT_EQ(s.tables.EntityLines.size(), 2u);
  EXPECT_TRUE(s.cad.unknown().empty());
}

TEST(SelectCrossing, AnEmptyCrossingIsNotTakenForThePreviousSelection) {
  // The person selected the wall first; "SELECT P" after a crossing that found nothing
  // selects it again, and the CAD exports it.
  struct Case {
    const char* name;
    TAcadPoint corner1, corner2;
    long want;
  };
  // The wall picked earlier must not turn up in the first two rows. The second window holds the
  // circle's rim at (50500, 50000) but not its centre, and the third holds the wall's end at
  // (10000, 0).
  const Case cases[] = {
      {"nothing in the window", {80000, 80000, 0}, {81000, 81000, 0}, 0},
      {"the marker's rim in the window", {50400, 49900, 0}, {50600, 50100, 0}, 1},
      {"the wall's end in the window", {9900, -100, 0}, {10100, 100, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportSetup s("select_crossing_empty");
    // Creates the previous selection that the crossing could be confused with; without it the
    // first row would pass trivially.
    s.cad.Select({test::kWallA}, TAcadPoint{1, 1, 0});
    ASSERT_EQ(SelectAndExport(s.channel, s.target, kExportPause), 1);
    // Cleared so that the entities counted below come from the crossing and not from this first
    // export.
    s.tables.clear();
    EXPECT_EQ(SelectCrossing(s.channel, s.target, c.corner1, c.corner2, kExportPause), c.want);
    EXPECT_EQ(ExportedEntityCount(s.tables), c.want);
    EXPECT_EQ(s.cad.variable("OSMODE"), "37");
    EXPECT_TRUE(s.cad.unknown().empty());
  }
}

// If the old OSMODE cannot be read, it could not be put back after being set to 0. The crossing is
// therefore given up after the attempt to read it, and the person's snaps stay at 37.
TEST(SelectCrossing, AnUnreadableSnapSettingIsLeftAlone) {
  ExportSetup s("select_crossing_busy");
  s.cad.SetBusy(1000);  // the command line shows nothing
  EXPECT_EQ(SelectCrossing(s.channel, s.target, {0, 0, 0}, {1, 1, 0}, kExportPause), 0);
  EXPECT_EQ(s.cad.received(), "'SETVAR OSMODE\r\x1b");
  EXPECT_EQ(s.cad.variable("OSMODE"), "37");
}

// SINGLE ends the selection after one object, and the export uses it too: "O SINGLE P " needs no
// extra return before V, unlike "O P \rV" for a selection of several. The pick point is handed
// back because the caller may need to know where on the object the person clicked, here on the
// circle's rim.
TEST(SelectSingle, OneObjectAndItsPickPoint) {
  ExportSetup s("select_single");
  s.cad.Idle(200).Select({test::kMarker}, TAcadPoint{50000, 50500, 0});
  TAcadPoint point;
  EXPECT_EQ(SelectSingle(s.channel, s.target, point, kExportPause), 1);
  EXPECT_EQ(point, (TAcadPoint{50000, 50500, 0}));
  EXPECT_EQ(s.cad.received(), std::string(kPlant) + "SELECT SINGLE " + kCount + kLastPoint +
                                  "FILEDIA 0 DXFOUT " + s.path() + "\rO SINGLE P V 2000 16\r" +
                                  "FILEDIA 1 ");
  ASSERT_EQ(s.tables.EntityCircles.size(), 1u);
  EXPECT_EQ(s.tables.EntityCircles[0].hankei, 500.0);
  EXPECT_TRUE(s.cad.unknown().empty());
}

}  // namespace
}  // namespace umbra
