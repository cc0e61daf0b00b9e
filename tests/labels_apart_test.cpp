// tests/labels_apart_test.cpp — the labels of the diagrams do not overlap: the time and the
// equal-time diagram of the example town and of a generated town, outlines whose northernmost
// vertices coincide, and the study's contour and worst-point labels; labels that were free
// keep their places.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "box_edges.h"
#include "duration/equal_time.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "failure_text.h"
#include "label_boxes.h"
#include "recorded_run.h"
#include "refs/town.h"
#include "regulation/check.h"
#include "regulation/study.h"
#include "regulation/zone_table.h"
#include "shadow/time_shadow.h"

namespace umbra {
namespace {

std::vector<TLineEnt> ExampleTown() {
  DxfTables t;
  ReadDxf(std::string(UMBRA_SOURCE_DIR) + "/examples/town.dxf", t);
  KeepEntitiesOnLayers(t, {"建物"});
  FlattenEntities(t, kChordsPerTurn, true);
  return CopyBuildingLines(t.EntityLines);
}

TimeShadowSetup HalfHours() {
  TimeShadowTexts texts;
  texts.interval = "0.5";
  const TimeShadowReading reading = ReadTimeShadow(texts);
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  return *reading.setup;
}

EqualTimeSetup EveryDuration() {
  const EqualTimeReading reading = ReadEqualTime(EqualTimeTexts{});
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  EqualTimeSetup setup = *reading.setup;
  setup.checked.fill(true);
  return setup;
}

TEST(LabelsApart, DiagramsOfTowns) {
  struct Case { const char* name; std::vector<TLineEnt> buildings; };
  const Case kCases[] = {
      {"example town", ExampleTown()},
      {"a hundred buildings", refs::MakeTown({.buildings = 100}).edges},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.buildings.empty());
    RunHooks hooks;
    const TimeShadowResult time = DrawKageLine(c.buildings, HalfHours(), hooks);
    ASSERT_TRUE(time.failures.empty());
    EXPECT_GT(test::LabelBoxesOf(time.items).size(), 20u);
    EXPECT_EQ(test::OverlapsText(time.items), "") << "time shadow diagram";

    auto counts = std::make_unique<ShadowCounts>();
    const EqualTimeResult equal =
        DrawToujikan5A(c.buildings, EveryDuration(), {}, *counts, hooks, nullptr, 2);
    EXPECT_GT(test::LabelBoxesOf(equal.items).size(), 20u);
    EXPECT_EQ(test::OverlapsText(equal.items), "") << "equal-time diagram";
  }
}

// A building a millimetre higher than the measurement plane casts a sliver round its
// footprint: every hour's outline is the footprint give or take a few millimetres, and every
// label stood at the same northern corner.
TEST(LabelsApart, OutlinesSharingTheirNorthernmostVertex) {
  TimeShadowSetup setup = HalfHours();
  const std::vector<TLineEnt> low = test::Box(0, 0, 10000, 10000, setup.planeHeight + 1);
  setup.interval = 1.0;
  RunHooks hooks;
  const TimeShadowResult r = DrawKageLine(low, setup, hooks);
  ASSERT_TRUE(r.failures.empty());
  DxfTables t;
  ReadDxfBytes(DxfFileBytes(r.items), "result", t);
  std::vector<TAcadPoint> at;
  const std::vector<LabelText> labels = test::LabelsOfFile(t, &at);
  ASSERT_EQ(labels.size(), 9u);  // 8:00 to 16:00
  EXPECT_EQ(test::OverlapsText(r.items), "");
  // The first keeps the vertex; every one stands on the footprint.
  constexpr long double kSliver = 10;  // the sliver's width at the lowest sun, and more
  EXPECT_NEAR(at.front().y, 10000, kSliver);
  for (size_t i = 0; i < at.size(); ++i) {
    SCOPED_TRACE(labels[i].text);
    const auto near = [&](long double v, long double side) { return std::fabs(v - side) <= kSliver; };
    const bool onSide = near(at[i].x, 0) || near(at[i].x, 10000) || near(at[i].y, 0) || near(at[i].y, 10000);
    EXPECT_TRUE(onSide) << at[i].x << ", " << at[i].y;
  }
}

CheckSetup TokyoCheck() {
  const RegulationReading regulation =
      ChooseRegulation(*BuiltInZoneTable().table, {"mid-high-1", 2, "", false});
  EXPECT_TRUE(regulation.regulation.has_value()) << test::LineOf(regulation.failure);
  CheckTexts texts;
  texts.sun.latitudeDegrees = "35";
  texts.sun.latitudeMinutes = "40";
  const CheckReading reading = ReadCheck(texts, *regulation.regulation);
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  return *reading.setup;
}

// Two contours that meet at their one northern point, and the two lines' worst points a
// text height apart: every label stood over another.
TEST(LabelsApart, StudyContoursMeetingAndWorstPointsTogether) {
  const CheckSetup setup = TokyoCheck();
  CheckResult result;
  result.stepSeconds = 30;
  result.verdicts.resize(2);
  result.contours[0] = {{MakePoint(-3000, 2000), MakePoint(3000, 2000), MakePoint(0, 10000)}};
  result.contours[1] = {{MakePoint(-5000, 0), MakePoint(5000, 0), MakePoint(0, 10000)}};
  const long double h = 300;
  const TAcadPoint worst[2] = {MakePoint(20000, 5000), MakePoint(20500, 5000 + h)};
  for (int j = 0; j < 2; ++j) {
    result.verdicts[j].distance = 5000.0 * (j + 1);
    result.verdicts[j].worst = worst[j];
    result.verdicts[j].pass = j == 0;
  }
  for (const bool caption : {true, false}) {
    SCOPED_TRACE(caption ? "study" : "report's plan");
    DxfItems items;
    BeginDxfWithHidden2(items);
    AddStudyEntities(items, result, setup, caption);
    EndDxf(items);
    EXPECT_EQ(test::OverlapsText(items), "");
    DxfTables t;
    ReadDxfBytes(DxfFileBytes(items), "result", t);
    std::vector<TAcadPoint> at;
    const std::vector<LabelText> labels = test::LabelsOfFile(t, &at);
    ASSERT_GE(labels.size(), 4u);
    // Each worst point's label stays beside its own mark: as far right of it as ever, and
    // within a few text heights up or down.
    for (size_t i = 0, j = 0; i < labels.size(); ++i) {
      if (labels[i].text.find("ライン") == std::string::npos || labels[i].text.find("最大") == std::string::npos)
        continue;
      ASSERT_LT(j, 2u);
      SCOPED_TRACE(labels[i].text);
      EXPECT_EQ(at[i].x, worst[j].x + 1.5L * h);
      EXPECT_LE(std::fabs(at[i].y - (worst[j].y + 0.5L * h)), 4 * h);
      ++j;
    }
  }
}

}  // namespace
}  // namespace umbra
