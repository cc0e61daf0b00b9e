// tests/app_study_test.cpp — an architect's whole study of the example town in one session
// with the window: every page's command in turn on the same acquisition, each result landing
// on its own layer of the CAD's drawing, and the window ready for the next at every step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/control_settings.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "fixture_path.h"

namespace umbra {
namespace {

using test::HandlesOn;
using test::ModelSetup;

TEST(StudySession, EveryPageOfTheWindowStudiesTheExampleTownInOneSession) {
  ModelSetup s("study_town");
  ASSERT_TRUE(s.cad.drawing().Load(std::string(UMBRA_SOURCE_DIR) + "/examples/town.dxf"));
  WindowModel& m = s.open();
  const std::vector<std::string> buildings = HandlesOn(s.cad, "建物");
  const std::vector<std::string> site = HandlesOn(s.cad, "敷地");
  const std::vector<std::string> marks = HandlesOn(s.cad, "測定点");
  ASSERT_EQ(buildings.size(), 5u);
  ASSERT_EQ(site.size(), 1u);
  ASSERT_EQ(marks.size(), 6u);  // three circles and their names
  const LayerNames layers = SettingsFromControls(m.controls()).layer;

  struct Step {
    const char* what;
    ControlId button;
    std::function<void(sim::Cad&)> person;
    std::vector<std::string> layers;  // where the step's result lands
    std::function<void(WindowModel&)> before = nullptr;  // what the person set first
  };
  const Step steps[] = {
      {"acquisition",
       ControlId::Acquire,
       [&](sim::Cad& c) {
         c.Idle(300).Select(buildings, TAcadPoint{1, 1, 0});
       },
       {}},
      {"time shadows", ControlId::DrawTimeShadows, nullptr, {layers.jikoku}},
      {"equal-time shadows", ControlId::DrawEqualTime, nullptr, {layers.touji}},
      // The south face of the low building, in the shadow of the 12 m block before it; the
      // building itself stays among the acquired ones.
      {"a building's south face as the wall",
       ControlId::DrawWalls,
       [&](sim::Cad& c) {
         c.Idle(300).Select({buildings[4]}, TAcadPoint{48000, 30000, 0});
       },
       {layers.hekimen, layers.hwaku}},
      {"specific points from their marks",
       ControlId::TakeMarkedPoints,
       [&](sim::Cad& c) {
         c.Idle(300).Select(marks, TAcadPoint{1, 1, 0});
       },
       {}},
      {"their texts",
       ControlId::WritePointTexts,
       [](sim::Cad& c) {
         c.Idle(300).Place({-40000, 0, 0});
       },
       {layers.nini}},
      {"boundary lines",
       ControlId::BoundaryLines,
       [&](sim::Cad& c) {
         c.Idle(300).Select(site, TAcadPoint{1, 1, 0});
       },
       {}},
      {"measurement points from their marks",
       ControlId::TakeSkyMarks,
       [&](sim::Cad& c) {
         c.Idle(300).Select(marks, TAcadPoint{1, 1, 0});
       },
       {}},
      // Each map drawn on request is placed, then its triangle table and its position table.
      {"the selected point's map A",
       ControlId::DrawSkyRowA,
       [](sim::Cad& c) {
         c.Idle(300).Place({100000, 0, 0}).Place({140000, 0, 0}).Place({180000, 0, 0});
       },
       {layers.tenku, layers.tsansya, layers.ttateiti},
       [](WindowModel& w) { w.choose(ControlId::AreaTarget, 1); }},
      {"a picked point's map B",
       ControlId::PickSkyMapB,
       [](sim::Cad& c) {
         c.Idle(300).Pick({32000, -6000, 0}).Place({100000, -60000, 0});
       },
       {layers.thatch, layers.tmemori},
       [](WindowModel& w) { w.choose(ControlId::SkyAreaTarget, 0); }},  // the CAD measures the area
      {"all maps B in a row",
       ControlId::SkyBatchB,
       [](sim::Cad& c) {
         c.Idle(300).Pick({100000, 100000, 0});
       },
       {}},
      {"the preview's figure",
       ControlId::PreviewDraw,
       [](sim::Cad& c) {
         c.Idle(300).Place({-80000, 0, 0});
       },
       {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t entities = s.cad.drawing().entities().size();
    if (step.before) step.before(m);
    if (step.person) step.person(s.cad);
    ASSERT_TRUE(m.click(step.button));
    EXPECT_TRUE(s.ui.shown.empty()) << s.ui.shown[0].first;
    EXPECT_TRUE(s.cad.unknown().empty());
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_FALSE(m.busy());
    EXPECT_TRUE(m[ControlId::Acquire].enabled);
    for (const std::string& layer : step.layers) EXPECT_FALSE(s.onLayer(layer).empty()) << layer;
    if (step.button != ControlId::Acquire && step.button != ControlId::TakeMarkedPoints &&
        step.button != ControlId::TakeSkyMarks) {
      EXPECT_GT(s.cad.drawing().entities().size(), entities);  // something was drawn
    }
  }
  // Five maps carry their sky factor: A and B, then the three of the row.
  int factors = 0;
  for (const sim::Entity& e : s.cad.drawing().entities()) {
    const auto* text = std::get_if<TTextBlk>(&e.geometry);
    factors += text && text->layer == layers.tenku && text->str.starts_with("天空率 = ");
  }
  EXPECT_EQ(factors, 5);
  // The grids hold the three marks.
  EXPECT_EQ(m[ControlId::SkyGrid].cells.size(), 4u);
  EXPECT_EQ(m[ControlId::PointsGrid].cells.size(), 4u);
  for (size_t r = 1; r < 4; ++r) EXPECT_FALSE(m[ControlId::SkyGrid].cells[r][5].empty()) << r;
}

}  // namespace
}  // namespace umbra
