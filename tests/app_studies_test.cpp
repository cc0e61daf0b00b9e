// tests/app_studies_test.cpp — the window as its studies make it: the buttons that start a
// command and the stop buttons read from the list of studies, each insertion row owned by one
// study, the window opened only once the view shows it, and the window given back after a
// command that fails while the person works in the CAD.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "app/command_scope.h"
#include "app/study_list.h"
#include "app/window_controls.h"
#include "app_fixture.h"

namespace umbra {
namespace {

using test::ModelSetup;

// The buttons of the window that start nothing: "ｱﾆﾒ" is never enabled, "特定点" never shown.
const std::set<ControlId> kInertButtons = {ControlId::Animate, ControlId::HiddenPointsButton};

TEST(WindowStudies, EveryButtonStartsACommandOrStopsOneAndEachStartsOnce) {
  const std::vector<ControlId> starters = CommandStarters();
  const std::vector<ControlId> stops = StopButtons();
  const std::set<ControlId> starterSet(starters.begin(), starters.end());
  EXPECT_EQ(starterSet.size(), starters.size());
  std::map<ControlId, int> commands;
  ForEachPart([&](const Study& study) {
    for (const StudyButton& b : study.buttons) {
      ++commands[b.button];
      EXPECT_NE(b.run, nullptr) << study.name;
    }
  });
  for (const Control& c : MainWindowControls()) {
    if (c.kind != ControlKind::Button && c.kind != ControlKind::SpeedButton) continue;
    SCOPED_TRACE(FormName(c.id));
    const bool stop = std::ranges::find(stops, c.id) != stops.end();
    EXPECT_EQ(commands[c.id], starterSet.contains(c.id) ? 1 : 0);
    EXPECT_EQ(starterSet.contains(c.id) + stop + kInertButtons.contains(c.id), 1);
  }
}

TEST(WindowStudies, EveryInsertionRowBelongsToOneStudy) {
  for (const InsertCommand& row : InsertCommands()) {
    int owners = 0;
    ForEachPart([&](const Study& study) {
      owners += static_cast<int>(std::ranges::count(study.insertions, row.feature));
    });
    EXPECT_EQ(owners, 1) << static_cast<int>(row.feature);
  }
}

TEST(WindowStudies, EachControlIsSavedByOneSettingsRow) {
  std::map<ControlId, int> saved;
  ForEachPart([&](const Study& study) {
    for (const SettingRow& row : study.settings) saved[row.control] += row.loadOnly ? 0 : 1;
  });
  for (const auto& [control, rows] : saved) EXPECT_LE(rows, 1) << FormName(control);
}

// While a run goes every starter is disabled and its stop button enabled; afterwards each
// starter has its state from before the run back.
TEST(WindowStudies, ARunDisablesEveryStarterAndGivesEachItsStateBack) {
  ModelSetup s("studies_starters");
  WindowModel& m = s.open();
  ASSERT_TRUE(s.acquireWalls());
  std::map<ControlId, bool> before;
  for (ControlId id : CommandStarters()) before[id] = m[id].enabled;
  bool seen = false;
  s.ui.onPump = [&] {
    if (!m.busy() || seen) return;
    seen = true;
    for (ControlId id : CommandStarters()) EXPECT_FALSE(m[id].enabled) << FormName(id);
    EXPECT_TRUE(m[ControlId::StopTimeShadows].enabled);
    EXPECT_FALSE(m[ControlId::StopEqualTime].enabled);
  };
  ASSERT_TRUE(m.click(ControlId::DrawTimeShadows));
  EXPECT_TRUE(seen);
  for (ControlId id : CommandStarters()) EXPECT_EQ(m[id].enabled, before[id]) << FormName(id);
  for (ControlId id : StopButtons()) EXPECT_FALSE(m[id].enabled) << FormName(id);
}

// The view attaches its screen between making the model and opening it: nothing may reach
// the screen before, neither the window on top nor a message box without an owner.
TEST(WindowOpening, NothingReachesTheScreenBeforeTheWindowIsOpened) {
  ModelSetup s("opening");
  std::filesystem::create_directories(s.files().settings / "inside");  // unreadable
  WindowCadChannel channel(s.desktop, s.pumping);
  WindowModel model(s.ui, channel, s.files());
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_FALSE(s.ui.onTop);
  EXPECT_FALSE(model.onTop());
  EXPECT_EQ(s.ui.pumps + s.ui.minimised + s.ui.restored, 0);
  EXPECT_EQ(model.caption(), "Umbrafell ver.2020.12.06 Beta");
  EXPECT_EQ(model[ControlId::PreviewDraw].caption, "作図");

  model.open();
  EXPECT_TRUE(s.ui.onTop);
  EXPECT_TRUE(model.onTop());
  ASSERT_EQ(s.ui.shown.size(), 1u);
  EXPECT_EQ(s.ui.shown[0].second, "Penumbrix");
  EXPECT_FALSE(model[ControlId::AreaTableA].enabled);  // the area target's handler ran
}

// A command that fails unforeseen while the window is minimised for a pick in the CAD: the
// person is told, and the window is back at its size with its buttons.
TEST(WindowCommands, ACommandThatThrowsWhileMinimisedGivesTheWindowBack) {
  struct Case {
    ControlId button;
    bool acquireFirst;
  };
  const Case cases[] = {
      {ControlId::PickTrueNorth, false},    {ControlId::Acquire, false},
      {ControlId::BoundaryLines, false},    {ControlId::PickPoints, false},
      {ControlId::TakeMarkedPoints, false}, {ControlId::PickSkyPoints, false},
      {ControlId::TakeSkyMarks, false},     {ControlId::DrawWalls, true},
      {ControlId::PickSkyMapA, true},       {ControlId::PreviewDraw, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormName(c.button));
    ModelSetup s("studies_throw");
    WindowModel& m = s.open();
    if (c.acquireFirst) {
      ASSERT_TRUE(s.acquireWalls());
    }
    bool thrown = false;
    s.ui.onPump = [&] {
      if (!m.busy() || s.ui.minimised == s.ui.restored) return;
      thrown = true;
      s.ui.onPump = nullptr;
      throw std::runtime_error("disk full");
    };
    ASSERT_TRUE(m.click(c.button));
    EXPECT_TRUE(thrown);
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_EQ(s.ui.texts(), std::vector<std::string>{"disk full"});
    EXPECT_FALSE(m.busy());
    EXPECT_TRUE(m[ControlId::Acquire].enabled);
  }
}

}  // namespace
}  // namespace umbra
