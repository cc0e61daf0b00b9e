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
  const TimeShadowReading reading = ReadTimeShadow(TimeShadowTextsFrom(SettingsValues{}));
  EXPECT_TRUE(reading.setup);
  RunHooks quiet;
  return DrawKageLine(buildings, *reading.setup, quiet);
}

std::string TimeInsertion(const ModelSetup& s) {
  return "\x1b-InSERT *" + test::PathText8(s.files().exchange) + "\r0,0 1 0\r";
}

TEST(WindowSession, BeforeAnyAcquisitionTheRunsCannotBeStarted) {
  ModelSetup s("session_before");
  WindowModel& m = s.open();
  EXPECT_TRUE(s.ui.onTop);
  for (const char* name : {"Button3", "Button6", "Button5", "Button17", "Button10", "Button7", "Button4"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(m.click(name));
  }
  EXPECT_FALSE(m["Button4"].visible);
  EXPECT_TRUE(m["Button2"].enabled);
  EXPECT_EQ(s.cad.received(), "");

  // Nothing kept yet: the menu of "取得" offers nothing to take again.
  ASSERT_TRUE(m.rightClick("Button2"));
  EXPECT_EQ(m["PopupMenu2"].itemEnabled, (std::vector<bool>{false, false, false, true}));
  EXPECT_FALSE(m.chooseMenuItem("PopupMenu2", 0));

  // The drawing scale only comes from a CAD that a command has found, running or not.
  s.cad.setVariable("DIMSCALE", "50");
  EXPECT_TRUE(m.click("SpeedButton8"));
  EXPECT_EQ(s.ui.texts(), std::vector<std::string>{kNoCad});
  EXPECT_EQ(s.ui.shown[0].second, "Penumbrix");
  EXPECT_EQ(m["Edit19"].text, "200");
  s.cad.Idle(300).PressEscape();
  EXPECT_TRUE(m.click("Button2"));
  EXPECT_TRUE(m.click("SpeedButton8"));
  EXPECT_EQ(m["Edit19"].text, "50.0000");
  EXPECT_FALSE(m["Button3"].enabled);  // the selection was cancelled
}

TEST(WindowSession, WithoutACadEveryCommandThatNeedsOneSaysSo) {
  for (const char* button : {"Button2", "SpeedButton1", "SpeedButton8"}) {
    SCOPED_TRACE(button);
    ModelSetup s("session_no_cad");
    s.cad.CloseCad();
    s.desktop.sleep(10);
    WindowModel& m = s.open();
    EXPECT_TRUE(m.click(button));
    EXPECT_EQ(s.ui.texts(), std::vector<std::string>{kNoCad});
    EXPECT_EQ(s.ui.minimised, 0);
    EXPECT_EQ(m["Edit12"].text, "90.0");
    EXPECT_TRUE(m["Button2"].enabled);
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
  for (const char* name : {"Button3", "Button8", "Button11", "Button9", "Button5", "Button6"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(m[name].enabled);
  }
  EXPECT_FALSE(m["Button17"].enabled);
  EXPECT_FALSE(m["Button4"].visible);

  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click("Button3"));
  const std::string typed = s.typedSince(before);
  EXPECT_EQ(typed, TimeInsertion(s));
  EXPECT_EQ(typed.find("KAGE_JIKOKU"), std::string::npos);  // names go into files only
  EXPECT_TRUE(s.cad.unknown().empty());
  EXPECT_TRUE(s.ui.shown.empty());

  const TimeShadowResult want = FirstRunTimeShadow(m.buildings().BuildingLines);
  ASSERT_GT(want.outlines, 0);
  EXPECT_EQ(test::FileBytes(s.files().exchange), DxfFileBytes(want.items));
  int polylines = 0, labels = 0;
  for (const sim::Entity* e : s.onLayer("KAGE_JIKOKU")) {
    polylines += sim::KindOf(*e) == "POLYLINE" || sim::KindOf(*e) == "LWPOLYLINE";
    labels += sim::KindOf(*e) == "TEXT";
  }
  EXPECT_EQ(polylines, want.outlines);
  EXPECT_EQ(labels, want.outlines);

  // The run is over: its buttons are back, the bar is empty.
  EXPECT_TRUE(m["Button2"].enabled);
  EXPECT_TRUE(m["Button3"].enabled);
  EXPECT_FALSE(m["Button10"].enabled);
  EXPECT_EQ(m["ProgressBar1"].position, 0);
  EXPECT_FALSE(m.busy());
}

TEST(WindowSession, AStopInTheMiddleOfTheTimeShadowsWritesNothingAndTheNextRunWorks) {
  ModelSetup s("session_stop");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  const std::string exchangeBefore = test::FileBytes(s.files().exchange);
  int pumpsInRun = 0;
  std::vector<std::pair<std::string, bool>> clicksDuringRun;
  s.ui.onPump = [&] {
    if (!m.busy()) return;
    if (++pumpsInRun != 5) return;
    EXPECT_TRUE(m["Button10"].enabled);
    for (const char* name : {"Button2", "Button3", "SpeedButton1", "SpeedButton8", "Button6"}) {
      clicksDuringRun.emplace_back(name, m.click(name));
    }
    // A view that shows a starter enabled by mistake still cannot start a second command.
    m.controls().setEnabled("Button3", true);
    clicksDuringRun.emplace_back("Button3 shown enabled", m.click("Button3"));
    EXPECT_FALSE(m.rightClick("Button2"));
    EXPECT_FALSE(m.close());
    EXPECT_TRUE(m.click("Button10"));
  };
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click("Button3"));
  for (const auto& [name, clicked] : clicksDuringRun) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(clicked);
  }
  EXPECT_EQ(clicksDuringRun.size(), 6u);
  EXPECT_EQ(s.typedSince(before).find("InSERT"), std::string::npos);
  EXPECT_EQ(test::FileBytes(s.files().exchange), exchangeBefore);
  EXPECT_TRUE(s.onLayer("KAGE_JIKOKU").empty());
  EXPECT_TRUE(m["Button2"].enabled);
  EXPECT_TRUE(m["Button3"].enabled);
  EXPECT_FALSE(m["Button10"].enabled);
  EXPECT_FALSE(m.runFlag());

  s.ui.onPump = nullptr;
  ASSERT_TRUE(m.click("Button3"));
  EXPECT_EQ(test::FileBytes(s.files().exchange),
            DxfFileBytes(FirstRunTimeShadow(m.buildings().BuildingLines).items));
  EXPECT_FALSE(s.onLayer("KAGE_JIKOKU").empty());
}

TEST(WindowSession, EscapeAtEachPickChangesNothingAndGivesTheWindowBack) {
  struct Case {
    const char* name;
    std::function<void(sim::Cad&)> person;
    const char* button;
    const char* trueNorth;  // Edit12 afterwards
    bool taken;             // buildings taken
  };
  const Case cases[] = {
      {"Escape while selecting the buildings", [](sim::Cad& c) { c.Idle(300).PressEscape(); },
       "Button2", "90.0", false},
      {"Escape at the base point of true north", [](sim::Cad& c) { c.Idle(300).PressEscape(); },
       "SpeedButton1", "90.0", false},
      {"Escape at the north point",
       [](sim::Cad& c) { c.Pick({1000, 1000, 0}).Idle(300).PressEscape(); }, "SpeedButton1",
       "90.0", false},
      {"both points picked", [](sim::Cad& c) { c.Pick({1000, 1000, 0}).Pick({0, 1000, 0}); },
       "SpeedButton1", "180.0000", false},
      {"buildings selected", [](sim::Cad& c) { c.Idle(300).Select({test::kWallA}, TAcadPoint{1, 1, 0}); },
       "Button2", "90.0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("session_escape");
    WindowModel& m = s.open();
    c.person(s.cad);
    ASSERT_TRUE(m.click(c.button));
    EXPECT_EQ(m["Edit12"].text, c.trueNorth);
    EXPECT_EQ(!m.buildings().BuildingLines.empty(), c.taken);
    EXPECT_EQ(m["Button3"].enabled, c.taken);
    EXPECT_EQ(s.ui.minimised, 1);
    EXPECT_EQ(s.ui.restored, 1);
    EXPECT_TRUE(m["Button2"].enabled);
    EXPECT_TRUE(m["SpeedButton1"].enabled);
    EXPECT_FALSE(m.busy());
    EXPECT_TRUE(s.ui.shown.empty());
    if (std::string_view(c.button) == "SpeedButton1") {
      // The unit precision is put back however the picks ended.
      EXPECT_TRUE(s.cad.received().ends_with("\x1b(setvar \"LUPREC\" luprecORG)\r"));
      EXPECT_EQ(s.cad.variable("LUPREC"), "4");
    }
  }
}

TEST(WindowSession, TrueNorthPicksAreKept) {
  ModelSetup s("session_north");
  WindowModel& m = s.open();
  s.cad.Pick({1000, 2000, 0}).Pick({1000, 9000, 0});
  ASSERT_TRUE(m.click("SpeedButton1"));
  EXPECT_EQ(m["Edit12"].text, "90.0000");
  EXPECT_EQ(m.fields().IDPOINT1.y, 2000.0L);
  EXPECT_EQ(m.fields().IDPOINT2.y, 9000.0L);
}

TEST(WindowSession, TheCadClosingDuringAWaitEndsTheCommandQuietly) {
  struct Case {
    const char* name;
    bool acquireFirst;
    std::function<void(sim::Cad&)> person;
    const char* button;
  };
  const Case cases[] = {
      {"while the buildings are selected", false, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       "Button2"},
      {"while a true-north point is picked", false, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       "SpeedButton1"},
      {"while the time shadows are inserted", true,
       [](sim::Cad& c) { c.CloseOnWord("0,0"); }, "Button3"},
      {"while specific points are picked", false, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       "Button21"},
      {"while the site is selected", false, [](sim::Cad& c) { c.Idle(300).CloseCad(); },
       "Button20"},
      {"while the wall is picked", true, [](sim::Cad& c) { c.Idle(300).CloseCad(); }, "Button5"},
      {"while the preview's figure is placed", true,
       [](sim::Cad& c) { c.Idle(300).CloseCad(); }, "SpeedButton2"},
      {"while a sky map is placed", true,
       [](sim::Cad& c) { c.Pick({5000, -8000, 0}).Idle(3000).CloseCad(); }, "Button8"},
      {"while a row of sky maps is inserted", true,
       [](sim::Cad& c) { c.Idle(300).Pick({70000, 0, 0}).CloseOnWord("_-INseRT"); },
       "Button18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("session_close");
    WindowModel& m = s.open();
    if (c.acquireFirst) {
      ASSERT_TRUE(s.acquireWalls());
    }
    if (c.button == std::string("Button18")) {
      // The row of maps needs measurement points in the grid first.
      s.cad.Pick({5000, 5000, 0}).Pick({5000, -8000, 0}).Idle(3000).PressEscape();
      ASSERT_TRUE(m.click("Button12"));
    }
    c.person(s.cad);
    ASSERT_TRUE(m.click(c.button));
    EXPECT_TRUE(s.cad.closed());
    EXPECT_TRUE(s.ui.shown.empty());
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_TRUE(m["Button2"].enabled);
    EXPECT_EQ(m["Button3"].enabled, c.acquireFirst);
    EXPECT_FALSE(m.busy());
    // With the CAD gone, "取得" says so.
    EXPECT_TRUE(m.click("Button2"));
    EXPECT_EQ(s.ui.texts(), std::vector<std::string>{kNoCad});
  }
}

TEST(WindowSession, AfterARestartTheSettingsAndTheLastAcquisitionComeBack) {
  ModelSetup s("session_restart");
  WindowModel& first = s.open();
  ASSERT_TRUE(s.acquireWalls());
  const std::vector<TLineEnt> taken = first.buildings().BuildingLines;
  ASSERT_TRUE(first.setText("Edit12", "75.5"));
  ASSERT_TRUE(first.choose("RadioGroup1", 2));
  first.left = 120;
  first.top = 80;

  WindowModel& m = s.restart();
  EXPECT_EQ(m["Edit12"].text, "75.5");
  EXPECT_EQ(m["RadioGroup1"].itemIndex, 2);
  EXPECT_EQ(m.fields().GB_kisetu, 2);
  EXPECT_EQ(m.left, 120);
  EXPECT_FALSE(m["Button3"].enabled);
  ASSERT_TRUE(m.rightClick("Button2"));
  EXPECT_EQ(m["PopupMenu2"].itemEnabled, (std::vector<bool>{true, false, false, true}));
  ASSERT_TRUE(m.chooseMenuItem("PopupMenu2", 0));
  ASSERT_EQ(m.buildings().BuildingLines.size(), taken.size());
  for (std::size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(m.buildings().BuildingLines[i].st, taken[i].st);
    EXPECT_EQ(m.buildings().BuildingLines[i].ed, taken[i].ed);
  }
  EXPECT_TRUE(m["Button3"].enabled);
  EXPECT_TRUE(m["Button6"].enabled);
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click("Button3"));
  EXPECT_NE(s.typedSince(before).find(TimeInsertion(s)), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(s.files().previousAcquisition));  // no rotation
}

TEST(WindowSession, TheAcquisitionBeforeTheLastIsTakenAgainWithoutRotatingTheFiles) {
  ModelSetup s("session_previous");
  WindowModel& m = s.open();
  s.cad.Idle(300).Select({test::kWallA}, TAcadPoint{1, 1, 0});
  ASSERT_TRUE(m.click("Button2"));
  const std::vector<TLineEnt> first = m.buildings().BuildingLines;
  s.cad.Idle(300).Select({test::kWallB, test::kOutline}, TAcadPoint{1, 1, 0});
  ASSERT_TRUE(m.click("Button2"));
  const std::string current = test::FileBytes(s.files().currentAcquisition);
  const std::string previous = test::FileBytes(s.files().previousAcquisition);
  ASSERT_NE(m.buildings().BuildingLines.size(), first.size());
  ASSERT_TRUE(m.rightClick("Button2"));
  EXPECT_EQ(m["PopupMenu2"].itemEnabled, (std::vector<bool>{true, true, true, true}));
  ASSERT_TRUE(m.chooseMenuItem("PopupMenu2", 1));
  ASSERT_EQ(m.buildings().BuildingLines.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(m.buildings().BuildingLines[i].st, first[i].st);
  }
  EXPECT_EQ(test::FileBytes(s.files().currentAcquisition), current);
  EXPECT_EQ(test::FileBytes(s.files().previousAcquisition), previous);
  // "取り消し" only closes the menu.
  ASSERT_TRUE(m.rightClick("Button2"));
  EXPECT_TRUE(m.chooseMenuItem("PopupMenu2", 3));
  EXPECT_EQ(m.buildings().BuildingLines.size(), first.size());
}

TEST(WindowSession, NamesTheCodePageLacksAreRefusedNamingTheBox) {
  struct Case {
    const char* layer;
    bool refused;
  };
  const Case cases[] = {{"影\xF0\x9F\x98\x80", true}, {"影\xE2\x82\xAC", true}, {"日影・時刻", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    ModelSetup s("session_layer");
    WindowModel& m = s.open();
    ASSERT_TRUE(s.acquireWalls());
    ASSERT_TRUE(m.setText("Edit27", c.layer));
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click("Button3"));
    EXPECT_EQ(s.typedSince(before).find("InSERT") == std::string::npos, c.refused);
    EXPECT_EQ(s.typedSince(before).find(c.layer), std::string::npos);
    if (c.refused) {
      EXPECT_EQ(s.ui.texts(),
                std::vector<std::string>{"画層 (時刻)：Shift-JIS で書けない文字があります．"});
    } else {
      EXPECT_TRUE(s.ui.shown.empty());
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
  std::ofstream(s.files().exchange / "keep") << "x";
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click("Button3"));
  EXPECT_EQ(s.typedSince(before).find("InSERT"), std::string::npos);
  ASSERT_EQ(s.ui.shown.size(), 1u);
  EXPECT_EQ(s.ui.shown[0].first.rfind("結果のファイルを保存できません．", 0), 0u);
  EXPECT_TRUE(m["Button3"].enabled);
}

TEST(WindowSession, ACommandThatFailsUnforeseenIsToldAndGivesTheButtonsBack) {
  ModelSetup s("session_throw");
  WindowModel& m = s.open();
  bool busyInside = false;
  s.ui.onPump = [&] {
    if (!m.busy()) return;
    busyInside = true;
    s.ui.onPump = nullptr;
    throw std::runtime_error("disk full");
  };
  ASSERT_TRUE(m.click("SpeedButton1"));
  EXPECT_TRUE(busyInside);
  EXPECT_EQ(s.ui.texts(), std::vector<std::string>{"disk full"});
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m["Button2"].enabled);
  EXPECT_TRUE(m["SpeedButton1"].enabled);
}

}  // namespace
}  // namespace umbra
