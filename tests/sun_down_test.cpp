// tests/sun_down_test.cpp — an instant whose sun is at or below the horizon casts nothing in
// any study: the time diagram names it once, the mesh, the points and the wall skip it.
#include <gtest/gtest.h>

#include <memory>

#include "box_edges.h"
#include "duration/points.h"
#include "duration/shadow_counts.h"
#include "duration/wall_equal_time.h"
#include "recorded_run.h"
#include "shadow/time_shadow.h"
#include "shadow/wall_shadow.h"

namespace umbra {
namespace {

using test::Box;
using test::Edge;
using test::Messages;
using test::Recorded;

// 60 degrees north at the winter solstice: the sun rises at about 9:15 and sets at about
// 14:45 solar time, so 8:00, 9:00, 15:00 and 16:00 have no sun.
SunSetup Far() {
  SunInput input;
  input.latitudeDegrees = "60";
  return *PrepareSun(input).setup;
}

// A 10 m box with its walls, and points round it on every side, 5 m out.
std::vector<TLineEnt> Block() {
  std::vector<TLineEnt> edges = Box(0, 0, 10000, 10000, 10000);
  for (const auto& [x, y] : {std::pair{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}})
    edges.push_back(Edge(x, y, 0, x, y, 10000));
  return edges;
}
const std::vector<TAcadPoint> kAround = {
    {5000, -5000, 0}, {15000, 5000, 0}, {5000, 15000, 0}, {-5000, 5000, 0},
    {-5000, -5000, 0}, {15000, -5000, 0}, {15000, 15000, 0}, {-5000, 15000, 0}};

TEST(SunDown, TheTimeDiagramDrawsOnlyTheSunsTimesAndNamesTheOthersOnce) {
  TimeShadowSetup setup;
  setup.sun = Far();
  setup.start = 8;
  setup.end = 16;
  setup.interval = 1;
  setup.planeHeight = 0;
  Recorded hooks;
  Messages messages;
  const TimeShadowResult r = DrawKageLine(Block(), setup, hooks, &messages);
  EXPECT_EQ(r.sunDown, (std::vector<double>{8, 9, 15, 16}));
  EXPECT_EQ(r.outlines, 5);  // 10:00 to 14:00
  EXPECT_TRUE(r.failures.empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, SunDownMessage({8, 9, 15, 16}));
  EXPECT_EQ(messages.shown[0].second, kApplicationTitle);

  // A day with no sun at all draws nothing.
  setup.start = 8;
  setup.end = 9;
  const TimeShadowResult none = DrawKageLine(Block(), setup, hooks);
  EXPECT_EQ(none.outlines, 0);
  EXPECT_EQ(none.sunDown, (std::vector<double>{8, 9}));
  // And its extent holds the footprints only, never a shadow thrown toward the sun.
  const std::optional<PlanBox<double>> extent = GetKageHani(Block(), setup);
  ASSERT_TRUE(extent.has_value());
  EXPECT_EQ(extent->minX, 0);
  EXPECT_EQ(extent->minY, 0);
  EXPECT_EQ(extent->maxX, 10000);
  EXPECT_EQ(extent->maxY, 10000);
}

TEST(SunDown, NoStudyCountsAShadowWhileTheSunIsDown) {
  const SunSetup sun = Far();
  const std::vector<TLineEnt> block = Block();
  struct Case {
    double t;
    bool down;
  };
  const Case cases[] = {{8.0, true}, {8.5, true}, {9.0, true}, {12.0, false}, {15.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // The mesh.
    const DurationMesh mesh{200, 1000.0, -100000.0, -100000.0};
    std::vector<CellSpan> spans;
    CellBox box;
    ASSERT_TRUE(RasterizeShadows(block, mesh, 0.0, sun, c.t, spans, box));
    EXPECT_EQ(spans.empty(), c.down);
    // The points: the fast tester and the full outline loop; a sun below the horizon would
    // have thrown the block's shadow south, toward it.
    std::vector<char> fast, full;
    PointsShadowTester tester(block, 0.0, sun);
    tester.shaded(c.t, kAround, fast);
    ShadedPointsByFullLoop(block, 0.0, sun, c.t, kAround, full);
    EXPECT_EQ(fast, full);
    if (c.down) {
      EXPECT_EQ(fast, std::vector<char>(kAround.size(), 0));
    } else {
      EXPECT_EQ(fast[2], 1);  // north of the block at noon
    }
    OutlineModel model;
    EXPECT_EQ(ShadowOutlineAt(block, 0.0, sun, c.t, model), !c.down);
    // The wall of a building to the north of the block.
    const WallLine wall = *OrientWall(MakePoint(-20000, 20000, 30000), MakePoint(30000, 20000, 30000),
                                      block).wall;
    EXPECT_EQ(WallShadowFigure(block, wall, sun, c.t).empty(), c.down);
    std::vector<CellSpan> wallSpans;
    const DurationMesh wallMesh{200, 500.0, -50000.0, -50000.0};
    RasterizeWallShadows(block, wall, wallMesh, sun, c.t, wallSpans, box);
    if (c.down) {
      EXPECT_TRUE(wallSpans.empty());
    }
  }
  // A whole morning before sunrise counts nothing.
  auto counts = std::make_unique<ShadowCounts>();
  Recorded hooks;
  ASSERT_EQ(AccumulateShadowCounts(block, DurationMesh{200, 1000.0, -100000.0, -100000.0}, 1.0, 8.0,
                                   9.2, 0.0, sun, *counts, hooks),
            AccumulateOutcome::kDone);
  long total = 0;
  for (int r = 0; r < 200; ++r)
    for (int col = 0; col < 200; ++col) total += counts->at(r, col);
  EXPECT_EQ(total, 0);
  // And the points' day begins at sunrise.
  PointsSetup day;
  day.sun = sun;
  const PointsDay points = ShadowTimesAtPoints(block, day, {kAround[2]}, hooks, 1);
  ASSERT_EQ(points.points.size(), 1u);
  ASSERT_FALSE(points.points[0].stretches.empty());
  EXPECT_GT(PointsInstant(day, points.points[0].stretches[0].entry), 9.24L);
}

}  // namespace
}  // namespace umbra
