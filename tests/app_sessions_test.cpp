// tests/app_sessions_test.cpp — the person's sessions with the window against the simulated
// CAD: what can be clicked before anything is taken, taking the buildings and drawing the
// time shadows, a stop in the middle, Escape at every pick, the CAD going away, and taking
// an earlier acquisition again after a restart.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/acquisition.h"
#include "app/run_inputs.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "dxf/writer.h"
#include "support/file_saving.h"
#include "shadow/time_shadow.h"

namespace umbra {
namespace {

using test::ModelSetup;
using test::kNoCad;


// The time shadow file the command line writes for these buildings and the settings of a
// first run.
TimeShadowResult FirstRunTimeShadow(const std::vector<TLineEnt>& buildings) {
  // A default-constructed SettingsValues gives the values of a first run, so this result equals
  // the window's only in tests that have not changed a box the time shadows read. The hooks are
  // left empty because nothing here watches or stops the drawing.
  const TimeShadowReading reading = ReadTimeShadow(TimeShadowTextsFrom(SettingsValues{}));
  EXPECT_TRUE(reading.setup);
  RunHooks quiet;
  return DrawKageLine(buildings, *reading.setup, quiet);
}

// The keystrokes of one whole insertion: Escape, the command with an asterisk before the path,
// which makes AutoCAD insert the contents as separate entities, then base point 0,0, scale 1 and
// rotation 0. Comparisons are case-sensitive, and the row of sky maps spells its command
// "_-INseRT", so a search for "InSERT" does not match that one.
std::string TimeInsertion(const ModelSetup& s) {
  return "\x1b-InSERT *" + test::PathText8(s.files().exchange) + "\r0,0 1 0\r";
}

TEST(WindowSession, BeforeAnyAcquisitionTheRunsCannotBeStarted) {
  ModelSetup s("session_before");
  WindowModel& m = s.open();
  EXPECT_TRUE(s.ui.onTop);
  EXPECT_TRUE(m.onTop());
  for (ControlId name : {ControlId::DrawTimeShadows, ControlId::DrawEqualTime, ControlId::DrawWalls,
                         ControlId::Animate, ControlId::StopTimeShadows, ControlId::StopEqualTime,
                         ControlId::HiddenPointsButton}) {
    SCOPED_TRACE(FormName(name));
    // A click returns false when the window refuses it. A command that starts and then ends in a
    // message or a cancelled pick still returns true, as the clicks further down show, so this
    // return value tells refusal apart from failure.
    EXPECT_FALSE(m.click(name));
  }
  EXPECT_FALSE(m[ControlId::HiddenPointsButton].visible);
  EXPECT_TRUE(m[ControlId::Acquire].enabled);
  EXPECT_EQ(s.cad.received(), "");

  // Nothing kept yet: the menu of "取得" offers nothing to take again.
  ASSERT_TRUE(m.rightClick(ControlId::Acquire));
  // Entry 0 takes the last acquisition again, entry 1 the one before it, and entry 3 closes the
  // menu, which is why entry 3 is available even with nothing kept.
  EXPECT_EQ(m[ControlId::AcquisitionMenu].itemEnabled,
            (std::vector<bool>{false, false, false, true}));
  EXPECT_FALSE(m.chooseMenuItem(ControlId::AcquisitionMenu, 0));

  // The drawing scale only comes from a CAD that a command has found, running or not.
  s.cad.setVariable("DIMSCALE", "50");
  EXPECT_TRUE(m.click(ControlId::ReadDrawingScale));
  EXPECT_EQ(s.ui.texts(), std::vector<std::string>{kNoCad});
  EXPECT_EQ(s.ui.shown[0].second, "Penumbrix");
  // The failed reading leaves the box at its first-run value instead of clearing it.
  EXPECT_EQ(m[ControlId::DrawingScale].text, "200");
  // What the person does is queued before the click, because the click returns only when the
  // command has ended. This acquisition is there for its side effect: it finds the CAD, and the
  // cancelled selection does not undo that.
  s.cad.Idle(300).PressEscape();
  EXPECT_TRUE(m.click(ControlId::Acquire));
  EXPECT_TRUE(m.click(ControlId::ReadDrawingScale));
  // The variable was set as "50"; the four decimals come from the window's own formatting of the
  // number it read.
  EXPECT_EQ(m[ControlId::DrawingScale].text, "50.0000");
  EXPECT_FALSE(m[ControlId::DrawTimeShadows].enabled);  // the selection was cancelled
}

TEST(WindowSession, WithoutACadEveryCommandThatNeedsOneSaysSo) {
  for (ControlId button :
       {ControlId::Acquire, ControlId::PickTrueNorth, ControlId::ReadDrawingScale}) {
    SCOPED_TRACE(FormName(button));
    ModelSetup s("session_no_cad");
    s.cad.CloseCad();
    s.desktop.sleep(10);
    WindowModel& m = s.open();
    EXPECT_TRUE(m.click(button));
    EXPECT_EQ(s.ui.texts(), std::vector<std::string>{kNoCad});
    // With no CAD to pick in, the window never steps aside, whereas a command that reaches a pick
    // minimises it once and restores it once.
    EXPECT_EQ(s.ui.minimised, 0);
    EXPECT_EQ(m[ControlId::TrueNorth].text, "90.0");
    EXPECT_TRUE(m[ControlId::Acquire].enabled);
  }
}

TEST(WindowSession, AcquireThenTimeShadowsLandInTheDrawingAsTheCommandLineWritesThem) {
  ModelSetup s("session_time");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  // Sentinel, selection, its count in the palette, LASTPOINT read back, the export.
  EXPECT_EQ(s.cad.received(),
            "\x1b\x1bLASTPOINT 123,456,789 SELECT \x1b\x1bSELECT P\r\r\x1b\x1b'SETVAR LASTPOINT\r\x1b"
            "FILEDIA 0 DXFOUT " + test::PathText8(s.files().exchange) +
                "\rO P \rV 2000 16\rFILEDIA 1 ");
  EXPECT_EQ(s.ui.minimised, 1);
  EXPECT_EQ(s.ui.restored, 1);
  ASSERT_FALSE(m.buildings().BuildingLines.empty());
  for (ControlId name :
       {ControlId::DrawTimeShadows, ControlId::PickSkyMapA, ControlId::PickSkyMapB,
        ControlId::RecalculateSky, ControlId::DrawWalls, ControlId::DrawEqualTime}) {
    SCOPED_TRACE(FormName(name));
    EXPECT_TRUE(m[name].enabled);
  }
  // Having buildings is not enough for the animation, so its button must stay off while the others
  // come on.
  EXPECT_FALSE(m[ControlId::Animate].enabled);
  EXPECT_FALSE(m[ControlId::HiddenPointsButton].visible);

  // The mark cuts off what the acquisition typed, so the comparison below covers the drawing run
  // alone and proves that it types one insertion and nothing more.
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::DrawTimeShadows));
  const std::string typed = s.typedSince(before);
  EXPECT_EQ(typed, TimeInsertion(s));
  EXPECT_EQ(typed.find("KAGE_JIKOKU"), std::string::npos);  // names go into files only
  EXPECT_TRUE(s.cad.unknown().empty());
  EXPECT_TRUE(s.ui.shown.empty());

  const TimeShadowResult want = FirstRunTimeShadow(m.buildings().BuildingLines);
  // Without this an empty drawing would satisfy the file comparison and both counts of zero.
  ASSERT_GT(want.outlines, 0);
  // The acquisition exported to this same path, so equality also shows that the run replaced that
  // export with its result.
  EXPECT_EQ(test::FileBytes(s.files().exchange), DxfFileBytes(want.items));
  int polylines = 0, labels = 0;
  // Each outline must arrive as one polyline, of either kind, and one text. If 10 outlines are
  // wanted, both counts must be 10; a label lost in the insertion would leave 9 against 10.
  for (const sim::Entity* e : s.onLayer("KAGE_JIKOKU")) {
    polylines += sim::KindOf(*e) == "POLYLINE" || sim::KindOf(*e) == "LWPOLYLINE";
    labels += sim::KindOf(*e) == "TEXT";
  }
  EXPECT_EQ(polylines, want.outlines);
  EXPECT_EQ(labels, want.outlines);

  // The run is over: its buttons are back, the bar is empty.
  EXPECT_TRUE(m[ControlId::Acquire].enabled);
  EXPECT_TRUE(m[ControlId::DrawTimeShadows].enabled);
  EXPECT_FALSE(m[ControlId::StopTimeShadows].enabled);
  EXPECT_EQ(m[ControlId::Progress].position, 0);
  EXPECT_FALSE(m.busy());
}

TEST(WindowSession, AStopInTheMiddleOfTheTimeShadowsWritesNothingAndTheNextRunWorks) {
  ModelSetup s("session_stop");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  // At this point the file holds the acquisition's export. It is the reference for showing that a
  // stopped run did not touch it.
  const std::string exchangeBefore = test::FileBytes(s.files().exchange);
  int pumpsInRun = 0;
  std::vector<std::pair<std::string, bool>> clicksDuringRun;
  s.ui.onPump = [&] {
    if (!m.busy()) return;
    // Only pumps while a command is busy are counted, and the body runs once: pumps 1 to 4 return
    // here, the fifth goes on, and later ones return again. The clicks therefore land inside the
    // run and not at its start.
    if (++pumpsInRun != 5) return;
    EXPECT_TRUE(m[ControlId::StopTimeShadows].enabled);
    for (ControlId name : {ControlId::Acquire, ControlId::DrawTimeShadows, ControlId::PickTrueNorth,
                           ControlId::ReadDrawingScale, ControlId::DrawEqualTime}) {
      clicksDuringRun.emplace_back(FormName(name), m.click(name));
    }
    // A view that shows a starter enabled by mistake still cannot start a second command.
    m.controls().setEnabled(ControlId::DrawTimeShadows, true);
    clicksDuringRun.emplace_back("Button3 shown enabled", m.click(ControlId::DrawTimeShadows));
    EXPECT_FALSE(m.rightClick(ControlId::Acquire));
    // The window may not be closed under a running command either; the stop button is what ends
    // the run.
    EXPECT_FALSE(m.close());
    EXPECT_TRUE(m.click(ControlId::StopTimeShadows));
  };
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::DrawTimeShadows));
  for (const auto& [name, clicked] : clicksDuringRun) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(clicked);
  }
  // Five clicks from the loop and one on the button shown enabled. The count also proves that the
  // fifth pump was reached; otherwise the list would be empty and the loop above would pass
  // without checking anything.
  EXPECT_EQ(clicksDuringRun.size(), 6u);
  EXPECT_EQ(s.typedSince(before).find("InSERT"), std::string::npos);
  EXPECT_EQ(test::FileBytes(s.files().exchange), exchangeBefore);
  EXPECT_TRUE(s.onLayer("KAGE_JIKOKU").empty());
  EXPECT_TRUE(m[ControlId::Acquire].enabled);
  EXPECT_TRUE(m[ControlId::DrawTimeShadows].enabled);
  EXPECT_FALSE(m[ControlId::StopTimeShadows].enabled);
  EXPECT_FALSE(m.runFlag());

  s.ui.onPump = nullptr;
  // The stop must not carry over: this run has to finish and write the same bytes as one that was
  // never interrupted.
  ASSERT_TRUE(m.click(ControlId::DrawTimeShadows));
  EXPECT_EQ(test::FileBytes(s.files().exchange),
            DxfFileBytes(FirstRunTimeShadow(m.buildings().BuildingLines).items));
  EXPECT_FALSE(s.onLayer("KAGE_JIKOKU").empty());
}

TEST(WindowSession, EscapeAtEachPickChangesNothingAndGivesTheWindowBack) {
  struct Case {
    const char* name;
    std::function<void(sim::Cad&)> person;
    ControlId button;
    const char* trueNorth;  // Edit12 afterwards
    bool taken;             // buildings taken
  };
  // The first three cases cancel and must leave the first-run "90.0" and no buildings. The last
  // two complete their picks, which shows that the same checks do notice a change.
  const Case cases[] = {
      {"Escape while selecting the buildings", [](sim::Cad& c) { c.Idle(300).PressEscape(); },
       ControlId::Acquire, "90.0", false},
      {"Escape at the base point of true north", [](sim::Cad& c) { c.Idle(300).PressEscape(); },
       ControlId::PickTrueNorth, "90.0", false},
      {"Escape at the north point",
       [](sim::Cad& c) {
         // One point gives no direction, so a cancel after it must leave the angle as it was.
         c.Pick({1000, 1000, 0}).Idle(300).PressEscape();
       },
       ControlId::PickTrueNorth, "90.0", false},
      {"both points picked",
       [](sim::Cad& c) {
         // From the first point to the second is (0 - 1000, 1000 - 1000) = (-1000, 0), which
         // points along negative x and so gives 180 degrees.
         c.Pick({1000, 1000, 0}).Pick({0, 1000, 0});
       },
       ControlId::PickTrueNorth, "180.0000", false},
      {"buildings selected",
       [](sim::Cad& c) {
         c.Idle(300).Select({test::kWallA}, TAcadPoint{1, 1, 0});
       },
       ControlId::Acquire, "90.0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("session_escape");
    WindowModel& m = s.open();
    c.person(s.cad);
    ASSERT_TRUE(m.click(c.button));
    EXPECT_EQ(m[ControlId::TrueNorth].text, c.trueNorth);
    EXPECT_EQ(!m.buildings().BuildingLines.empty(), c.taken);
    EXPECT_EQ(m[ControlId::DrawTimeShadows].enabled, c.taken);
    // Once for the whole command, even where two points are asked for: the window does not come
    // back between picks.
    EXPECT_EQ(s.ui.minimised, 1);
    EXPECT_EQ(s.ui.restored, 1);
    EXPECT_TRUE(m[ControlId::Acquire].enabled);
    EXPECT_TRUE(m[ControlId::PickTrueNorth].enabled);
    EXPECT_FALSE(m.busy());
    EXPECT_TRUE(s.ui.shown.empty());
    if (c.button == ControlId::PickTrueNorth) {
      // The unit precision is put back however the picks ended.
      EXPECT_TRUE(s.cad.received().ends_with("\x1b(setvar \"LUPREC\" luprecORG)\r"));
      // The line above checks that the restoring expression was the last thing typed; this one
      // checks that it took effect in the CAD.
      EXPECT_EQ(s.cad.variable("LUPREC"), "4");
    }
  }
}

TEST(WindowSession, TrueNorthPicksAreKept) {
  ModelSetup s("session_north");
  WindowModel& m = s.open();
  s.cad.Pick({1000, 2000, 0}).Pick({1000, 9000, 0});
  ASSERT_TRUE(m.click(ControlId::PickTrueNorth));
  // The direction is (0, 7000), which is 90 degrees. The value equals the first-run one, but its
  // text was "90.0", so the four decimals prove that the picks wrote the box.
  EXPECT_EQ(m[ControlId::TrueNorth].text, "90.0000");
  EXPECT_EQ(m.fields().IDPOINT1.y, 2000.0L);
  EXPECT_EQ(m.fields().IDPOINT2.y, 9000.0L);
}

TEST(WindowSession, TheCadClosingDuringAWaitEndsTheCommandQuietly) {
  struct Case {
    const char* name;
    bool acquireFirst;
    std::function<void(sim::Cad&)> person;
    ControlId button;
  };
  // The CAD is closed in two ways. Where the command waits for the person, it closes after an idle
  // time; where the command is typing, it closes on a given word. "0,0" comes after the path in
  // the insertion, so the CAD disappears with the command half entered.
  const Case cases[] = {
      {"while the buildings are selected", false, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       ControlId::Acquire},
      {"while a true-north point is picked", false, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       ControlId::PickTrueNorth},
      {"while the time shadows are inserted", true, [](sim::Cad& c) { c.CloseOnWord("0,0"); },
       ControlId::DrawTimeShadows},
      {"while specific points are picked", false, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       ControlId::PickPoints},
      {"while the site is selected", false, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       ControlId::BoundaryLines},
      {"while the wall is picked", true, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       ControlId::DrawWalls},
      {"while the preview's figure is placed", true, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       ControlId::PreviewDraw},
      {"while a sky map is placed", true,
       [](sim::Cad& c) {
         // The pick answers the first question, so the closing falls later in the command and not
         // at its first prompt.
         c.Pick({5000, -8000, 0}).Idle(3000).CloseCad();
       },
       ControlId::PickSkyMapA},
      {"while a row of sky maps is inserted", true,
       [](sim::Cad& c) {
         c.Idle(300).Pick({70000, 0, 0}).CloseOnWord("_-INseRT");
       },
       ControlId::SkyBatchA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("session_close");
    WindowModel& m = s.open();
    if (c.acquireFirst) {
      // The cases marked so use buttons that need buildings; without an acquisition their click
      // would be refused and the wait never reached.
      ASSERT_TRUE(s.acquireWalls());
    }
    if (c.button == ControlId::SkyBatchA) {
      // The row of maps needs measurement points in the grid first.
      s.cad.Pick({5000, 5000, 0}).Pick({5000, -8000, 0}).Idle(3000).PressEscape();
      ASSERT_TRUE(m.click(ControlId::PickSkyPoints));
    }
    c.person(s.cad);
    ASSERT_TRUE(m.click(c.button));
    EXPECT_TRUE(s.cad.closed());
    EXPECT_TRUE(s.ui.shown.empty());
    // Compared with each other and not with 1, because the acquisition and the point picks that
    // some cases make first minimise the window as well.
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_TRUE(m[ControlId::Acquire].enabled);
    // Buildings already taken outlive the CAD, so the button depends only on whether they were
    // acquired.
    EXPECT_EQ(m[ControlId::DrawTimeShadows].enabled, c.acquireFirst);
    EXPECT_FALSE(m.busy());
    // With the CAD gone, "取得" says so.
    EXPECT_TRUE(m.click(ControlId::Acquire));
    // The list holds one message, from the click just made; the interrupted command itself must
    // have added none.
    EXPECT_EQ(s.ui.texts(), std::vector<std::string>{kNoCad});
  }
}

TEST(WindowSession, AfterARestartTheSettingsAndTheLastAcquisitionComeBack) {
  ModelSetup s("session_restart");
  WindowModel& first = s.open();
  ASSERT_TRUE(s.acquireWalls());
  // A copy, so that the buildings read back after the restart are compared with what the first
  // window held.
  const std::vector<TLineEnt> taken = first.buildings().BuildingLines;
  ASSERT_TRUE(first.setText(ControlId::TrueNorth, "75.5"));
  ASSERT_TRUE(first.choose(ControlId::Season, 2));
  first.left = 120;
  first.top = 80;

  WindowModel& m = s.restart();
  EXPECT_EQ(m[ControlId::TrueNorth].text, "75.5");
  EXPECT_EQ(m[ControlId::Season].itemIndex, 2);
  EXPECT_EQ(m.fields().GB_kisetu, 2);
  EXPECT_EQ(m.left, 120);
  // A restart brings back the settings but not the buildings, which stay on file until the menu is
  // used.
  EXPECT_FALSE(m[ControlId::DrawTimeShadows].enabled);
  ASSERT_TRUE(m.rightClick(ControlId::Acquire));
  EXPECT_EQ(m[ControlId::AcquisitionMenu].itemEnabled,
            (std::vector<bool>{true, false, false, true}));
  ASSERT_TRUE(m.chooseMenuItem(ControlId::AcquisitionMenu, 0));
  // An ASSERT, because the loop indexes both lists by the size of one.
  ASSERT_EQ(m.buildings().BuildingLines.size(), taken.size());
  for (std::size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(m.buildings().BuildingLines[i].st, taken[i].st);
    EXPECT_EQ(m.buildings().BuildingLines[i].ed, taken[i].ed);
  }
  EXPECT_TRUE(m[ControlId::DrawTimeShadows].enabled);
  EXPECT_TRUE(m[ControlId::DrawEqualTime].enabled);
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::DrawTimeShadows));
  // Searched for and not compared whole, so that this run may type other text around the
  // insertion.
  EXPECT_NE(s.typedSince(before).find(TimeInsertion(s)), std::string::npos);
  // Two acquisitions in a row leave a current and a previous file. Reading one back must not count
  // as a new acquisition, so after a single one no previous file may appear.
  EXPECT_FALSE(std::filesystem::exists(s.files().previousAcquisition));  // no rotation
}

TEST(WindowSession, TheAcquisitionBeforeTheLastIsTakenAgainWithoutRotatingTheFiles) {
  ModelSetup s("session_previous");
  WindowModel& m = s.open();
  s.cad.Idle(300).Select({test::kWallA}, TAcadPoint{1, 1, 0});
  ASSERT_TRUE(m.click(ControlId::Acquire));
  const std::vector<TLineEnt> first = m.buildings().BuildingLines;
  // A different selection from the first on purpose. The sizes must differ, as asserted below, or
  // the test could not tell which acquisition the menu brought back.
  s.cad.Idle(300).Select({test::kWallB, test::kOutline}, TAcadPoint{1, 1, 0});
  ASSERT_TRUE(m.click(ControlId::Acquire));
  const std::string current = test::FileBytes(s.files().currentAcquisition);
  const std::string previous = test::FileBytes(s.files().previousAcquisition);
  ASSERT_NE(m.buildings().BuildingLines.size(), first.size());
  ASSERT_TRUE(m.rightClick(ControlId::Acquire));
  EXPECT_EQ(m[ControlId::AcquisitionMenu].itemEnabled, (std::vector<bool>{true, true, true, true}));
  ASSERT_TRUE(m.chooseMenuItem(ControlId::AcquisitionMenu, 1));
  ASSERT_EQ(m.buildings().BuildingLines.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(m.buildings().BuildingLines[i].st, first[i].st);
  }
  // The window now holds the first acquisition while the current file still holds the second.
  // Swapping them would make the same menu entry give something else the next time.
  EXPECT_EQ(test::FileBytes(s.files().currentAcquisition), current);
  EXPECT_EQ(test::FileBytes(s.files().previousAcquisition), previous);
  // "取り消し" only closes the menu.
  ASSERT_TRUE(m.rightClick(ControlId::Acquire));
  EXPECT_TRUE(m.chooseMenuItem(ControlId::AcquisitionMenu, 3));
  EXPECT_EQ(m.buildings().BuildingLines.size(), first.size());
}

TEST(WindowSession, NamesTheCodePageLacksAreRefusedNamingTheBox) {
  struct Case {
    const char* layer;
    bool refused;
  };
  // The accepted name also contains the first character of the two refused ones, so the refusal
  // must come from what follows it: one character the code page lacks is enough.
  const Case cases[] = {{"影\xF0\x9F\x98\x80", true}, {"影\xE2\x82\xAC", true}, {"日影・時刻", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    ModelSetup s("session_layer");
    WindowModel& m = s.open();
    ASSERT_TRUE(s.acquireWalls());
    ASSERT_TRUE(m.setText(ControlId::TimeLayer, c.layer));
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click(ControlId::DrawTimeShadows));
    // Both directions are checked at once: an insertion is missing exactly when the name is
    // refused.
    EXPECT_EQ(s.typedSince(before).find("InSERT") == std::string::npos, c.refused);
    EXPECT_EQ(s.typedSince(before).find(c.layer), std::string::npos);
    if (c.refused) {
      EXPECT_EQ(s.ui.texts(),
                std::vector<std::string>{"画層 (時刻)：Shift-JIS で書けない文字があります．"});
    } else {
      EXPECT_TRUE(s.ui.shown.empty());
      // The accepted name must come through the conversion intact, since the entities are looked
      // up by the very text put in the box.
      EXPECT_FALSE(s.onLayer(c.layer).empty());
    }
  }
}

TEST(WindowSession, AResultThatCannotBeSavedIsNotInserted) {
  ModelSetup s("session_unsaved");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  // The exchange file's place is taken by a folder: the result cannot be renamed there.
  std::filesystem::remove(s.files().exchange);
  std::filesystem::create_directory(s.files().exchange);
  // A folder with something in it cannot be deleted by a plain remove, so the place stays taken
  // even if the saving code tries to clear the target.
  std::ofstream(s.files().exchange / "keep") << "x";
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::DrawTimeShadows));
  EXPECT_EQ(s.typedSince(before).find("InSERT"), std::string::npos);
  ASSERT_EQ(s.ui.shown.size(), 1u);
  // rfind from position 0 is a test for a prefix; whatever follows the first sentence of the
  // message is left open.
  EXPECT_EQ(s.ui.shown[0].first.rfind("結果のファイルを保存できません．", 0), 0u);
  EXPECT_TRUE(m[ControlId::DrawTimeShadows].enabled);
}

TEST(WindowSession, ACommandThatFailsUnforeseenIsToldAndGivesTheButtonsBack) {
  ModelSetup s("session_throw");
  WindowModel& m = s.open();
  bool busyInside = false;
  s.ui.onPump = [&] {
    if (!m.busy()) return;
    busyInside = true;
    // Removed before the throw so that the failure happens once; pumps after it, while the command
    // is being wound up, find no hook.
    s.ui.onPump = nullptr;
    throw std::runtime_error("disk full");
  };
  // The exception must not escape from the click: it returns true as usual, and the exception's
  // text reaches the person as the message checked below.
  ASSERT_TRUE(m.click(ControlId::PickTrueNorth));
  EXPECT_TRUE(busyInside);
  EXPECT_EQ(s.ui.texts(), std::vector<std::string>{"disk full"});
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m[ControlId::Acquire].enabled);
  EXPECT_TRUE(m[ControlId::PickTrueNorth].enabled);
}

}  // namespace
}  // namespace umbra
