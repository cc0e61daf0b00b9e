// tests/wall_equal_test.cpp — the wall equal-time diagram: the wall's counts against a plain
// cell-by-cell raster, the coarse rectangle, contours cut by the wall frame into labelled
// open polylines, runs that draw nothing, a stop, and the result file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "app/exported_text.h"
#include "box_edges.h"
#include "duration/wall_equal_time.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "fixture_buildings.h"
#include "failure_text.h"
#include "fixture_path.h"
#include "geom/tolerance.h"
#include "golden.h"
#include "recorded_run.h"
#include "refs/wall_reference.h"

namespace umbra {
namespace {

using test::Box;

WallEqualTimeSetup RunSetup(int evaluation = 2, const std::string& start = "8.0",
                            const std::string& end = "16.0") {
  TimeShadowTexts texts;
  texts.start = start;
  texts.end = end;
  texts.plane = "0.0";
  texts.textHeight = "300";
  const TimeShadowReading reading = ReadTimeShadow(texts);
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  WallEqualTimeSetup setup;
  setup.time = *reading.setup;
  setup.evaluation = evaluation;
  return setup;
}

using test::Messages;
using test::Recorded;

std::vector<TLineEnt> Yard() {
  DxfTables t;
  ReadDxf(test::Fixture("wall_shadow_yard.dxf"), t);
  FlattenEntities(t, kChordsPerTurn, true);
  return CopyBuildingLines(t.EntityLines);
}

// The yard's 12 m wall, 10 m high, with the buildings to its south.
WallLine YardWall(const std::vector<TLineEnt>& yard) {
  const WallOrientation o =
      OrientWall(MakePoint(0, 20000, 10000), MakePoint(12000, 20000, 10000), yard);
  EXPECT_TRUE(o.wall.has_value());
  return o.wall.value_or(WallLine{});
}

// --- counting ------------------------------------------------------------------------------

TEST(AccumulateWallShadowCounts, SameAsTheCellByCellRasterOnRandomYards) {
  std::mt19937 random(20261215);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  auto counts = std::make_unique<ShadowCounts>();
  long shadowedThrough = 0;
  // The first yards stand in front of the wall; in the later ones the wall line runs
  // through the yard, with boxes behind it and across it.
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool through = round >= 12;
    std::vector<TLineEnt> buildings;
    const int boxes = 1 + round % 4;
    for (int b = 0; b < boxes; ++b) {
      for (const TLineEnt& e : Box(uniform(-15000, 15000), uniform(-15000, 5000), uniform(1000, 9000),
                                   uniform(1000, 9000), uniform(3000, 30000)))
        buildings.push_back(e);
    }
    // A sloping edge with one end on the ground, and one wholly on it.
    buildings.push_back(test::Edge(uniform(-9000, 9000), uniform(-9000, 0), 0, uniform(-9000, 9000),
                                   uniform(-9000, 0), uniform(1000, 20000)));
    buildings.push_back(test::Edge(0, 0, 0, 5000, 0, 0));
    const double wallFrom = through ? -8000 : 8000, wallTo = through ? 8000 : 20000;
    const TAcadPoint p1 = MakePoint(uniform(-20000, 0), uniform(wallFrom, wallTo), uniform(5000, 40000));
    const TAcadPoint p2 = MakePoint(uniform(0, 20000), uniform(wallFrom, wallTo), uniform(5000, 40000));
    const WallOrientation o = OrientWall(p1, p2, buildings);
    ASSERT_TRUE(o.wall.has_value());
    SunInput input;
    input.season = round % 3;
    input.trueNorth = std::to_string(uniform(60, 120));
    const SunSetup sun = *PrepareSun(input).setup;
    const int N = 72 + round % 12;
    const DurationMesh mesh{N, uniform(300, 1500), uniform(-20000, 0), uniform(-60000, -10000)};
    const auto want = refs::ReferenceWallCounts(buildings, *o.wall, mesh, 15.0, 8.0, 16.0, sun);
    for (int threads : {1, 2}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      counts->Clear();
      Recorded hooks;
      AccumulateOptions options;
      options.threads = threads;
      ASSERT_EQ(AccumulateWallShadowCounts(buildings, *o.wall, mesh, 15.0, 8.0, 16.0, sun, *counts,
                                           hooks, options),
                AccumulateOutcome::kDone);
      long differing = 0, shadowed = 0;
      for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
          differing += counts->at(r, c) != want[static_cast<size_t>(r) * N + c];
          shadowed += counts->at(r, c) > 0;
        }
      EXPECT_EQ(differing, 0);
      if (round == 0) {
        EXPECT_GT(shadowed, 0) << "the first yard's mesh sees some shadow";
      }
      if (through) shadowedThrough += shadowed;
    }
  }
  EXPECT_GT(shadowedThrough, 0) << "some mesh of a yard the wall runs through sees shadow";
}

TEST(RasterizeWallShadows, DrawsNothingWithoutEdgesOrCells) {
  const auto yard = Yard();
  const SunSetup sun = RunSetup().time.sun;
  struct Case {
    const char* name;
    std::vector<TLineEnt> buildings;
    double c;
  } cases[] = {{"no edges", {}, 100.0}, {"no cell size", yard, 0.0}, {"negative cell", yard, -5.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CellSpan> spans;
    CellBox box{1, 2, 3, 4};
    EXPECT_FALSE(RasterizeWallShadows(c.buildings, YardWall(yard), DurationMesh{100, c.c, 0, 0}, sun,
                                      12.0, spans, box));
    EXPECT_TRUE(spans.empty());
    EXPECT_EQ(box.colMin, 1);
    EXPECT_EQ(box.rowBottom, 4);
  }
}

TEST(GetKabeToujiHani, HoldsEveryCellShadowedForAnHour) {
  const auto yard = Yard();
  const WallLine wall = YardWall(yard);
  const WallEqualTimeSetup setup = RunSetup();
  auto counts = std::make_unique<ShadowCounts>();
  Recorded hooks;
  const PlanBox<double> rect = GetKabeToujiHani(yard, wall, setup, *counts, hooks);
  ASSERT_FALSE(rect.empty());
  // Counted again at the coarse step on a fine mesh over a much larger square: every cell
  // in shadow for an hour lies inside the rectangle.
  PlanBox<double> extent;
  GetKabeHani(yard, wall, setup.time, extent);
  const double side = 2 * std::max(extent.maxX - extent.minX, extent.maxY - extent.minY);
  const DurationMesh mesh{400, side / 400, extent.minX - side / 4, extent.minY - side / 4};
  counts->Clear();
  AccumulateWallShadowCounts(yard, wall, mesh, kCoarseStepMinutes, 8.0, 16.0, setup.time.sun, *counts,
                             hooks);
  long hour = 0;
  for (int r = 0; r < mesh.N; ++r)
    for (int c = 0; c < mesh.N; ++c) {
      if (counts->at(r, c) < 60.0 / kCoarseStepMinutes) continue;
      ++hour;
      const double a = mesh.X0 + c * mesh.c, h = mesh.Y0 + (mesh.N - r) * mesh.c;
      EXPECT_GE(a, rect.minX);
      EXPECT_LE(a, rect.maxX);
      EXPECT_GE(h, rect.minY);
      EXPECT_LE(h, rect.maxY);
    }
  EXPECT_GT(hour, 0);
}

// --- contours cut by the frame ----------------------------------------------------------------

struct Pt {
  double a, h;
};

std::vector<TAcadPoint> Ring(std::initializer_list<Pt> points) {
  std::vector<TAcadPoint> ring;
  for (const Pt& p : points) ring.push_back(MakePoint(p.a, p.h));
  return ring;
}

TEST(WallContourLines, CutByTheFrameIntoLabelledOpenPolylines) {
  // The frame 0 <= a <= 12000, 0 <= h <= 10000; label offset 60. Contours run
  // counterclockwise from their top-left point, as the walk leaves them.
  struct Case {
    const char* name;
    std::vector<TAcadPoint> contour;
    std::vector<std::vector<Pt>> lines;
  };
  const Case cases[] = {
      {"wholly inside: one polyline back to its first point",
       Ring({{2000, 8000}, {2000, 3000}, {9000, 3000}, {9000, 8000}}),
       {{{2000, 8000}, {2000, 3000}, {9000, 3000}, {9000, 8000}, {2000, 8000}}}},
      {"below the ground: the cut leaves the piece before the cut and the piece after it",
       Ring({{2000, 8000}, {2000, -3000}, {9000, -3000}, {9000, 8000}}),
       {{{2000, 8000}, {2000, 0}}, {{9000, 0}, {9000, 8000}, {2000, 8000}}}},
      {"beyond both ends and above the top",
       Ring({{-2000, 12000}, {-2000, 4000}, {14000, 4000}, {14000, 12000}}),
       {{{0, 4000}, {12000, 4000}}}},
      {"wholly outside", Ring({{13000, 8000}, {13000, 3000}, {15000, 3000}}), {}},
      {"two points: there and back", Ring({{1000, 1000}, {5000, 1000}}),
       {{{1000, 1000}, {5000, 1000}, {1000, 1000}}}},
      {"a repeated point is a side of no length", Ring({{2000, 8000}, {2000, 8000}, {2000, 3000}, {9000, 3000}}),
       {{{2000, 8000}, {2000, 3000}, {9000, 3000}, {2000, 8000}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = WallContourLines(c.contour, 3, 12000, 10000, 60);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE("polyline " + std::to_string(i));
      EXPECT_EQ(lines[i].hours, 3);
      ASSERT_EQ(lines[i].points.size(), c.lines[i].size());
      for (size_t k = 0; k < c.lines[i].size(); ++k) {
        EXPECT_NEAR(static_cast<double>(lines[i].points[k].x), c.lines[i][k].a, 1e-6);
        EXPECT_NEAR(static_cast<double>(lines[i].points[k].y), c.lines[i][k].h, 1e-6);
      }
      // The first polyline is labelled at its end, turned back along its last side; the
      // others at their start, along their first side; an eighth of a turn to the left.
      const auto& pts = lines[i].points;
      const TAcadPoint& anchor = i == 0 ? pts.back() : pts.front();
      const TAcadPoint& toward = i == 0 ? pts[pts.size() - 2] : pts[1];
      const double direction = std::atan2(static_cast<double>(toward.y - anchor.y),
                                          static_cast<double>(toward.x - anchor.x));
      const double turn = direction < 0 ? direction + 2 * M_PI : direction;
      EXPECT_NEAR(lines[i].rotation, turn * 180 / M_PI, 1e-6);
      EXPECT_NEAR(static_cast<double>(lines[i].label.x - anchor.x), 60 * std::cos(direction + M_PI / 4), 1e-6);
      EXPECT_NEAR(static_cast<double>(lines[i].label.y - anchor.y), 60 * std::sin(direction + M_PI / 4), 1e-6);
    }
  }
}

// --- runs ----------------------------------------------------------------------------------

TEST(DrawKabeTouji, WholeWindowAtSixtySecondsHasNoEightHourLine) {
  // A 30 m block close south of a long wall keeps part of it in shadow all day: 479
  // instants, short of the 480 of eight hours; the 7-hour line encloses that part.
  const auto block = Box(0, 0, 30000, 8000, 30000);
  const WallOrientation o = OrientWall(MakePoint(-20000, 14000, 30000), MakePoint(50000, 14000, 30000), block);
  ASSERT_TRUE(o.wall.has_value());
  auto counts = std::make_unique<ShadowCounts>();
  Recorded hooks;
  Messages messages;
  const WallEqualTimeResult r = DrawKabeTouji(block, *o.wall, RunSetup(2), {}, *counts, hooks, &messages);
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.instants, 479);
  int longest = 0;
  for (const WallEqualLine& line : r.lines) longest = std::max(longest, line.hours);
  EXPECT_EQ(longest, 7);
  // Counted again on the run's mesh: part of the wall plane is in shadow at every instant.
  counts->Clear();
  AccumulateWallShadowCounts(block, *o.wall, r.mesh, 1.0, 8.0, 16.0, RunSetup().time.sun, *counts, hooks);
  int most = 0;
  for (int row = 0; row < r.mesh.N; ++row)
    for (int col = 0; col < r.mesh.N; ++col) most = std::max<int>(most, counts->at(row, col));
  EXPECT_EQ(most, 479);
}

TEST(DrawKabeTouji, NothingToDraw) {
  const auto yard = Yard();
  const WallLine wall = YardWall(yard);
  struct Case {
    const char* name;
    std::vector<TLineEnt> buildings;
    WallLine wall;
    bool refused;  // the refusal is shown; otherwise nothing at all happens
  } cases[] = {
      {"no buildings", {}, wall, false},
      {"wall of no length", yard, WallLine{MakePoint(6000, 20000, 10000), MakePoint(6000, 20000, 10000)}, true},
      // Winter shadows fall northward: a wall south of the yard stays lit.
      {"no shadow reaches the wall", yard, WallLine{MakePoint(12000, -5000, 10000), MakePoint(0, -5000, 10000)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto counts = std::make_unique<ShadowCounts>();
    Recorded hooks;
    Messages messages;
    const WallEqualTimeResult r = DrawKabeTouji(c.buildings, c.wall, RunSetup(), {}, *counts, hooks, &messages);
    EXPECT_EQ(r.failure.has_value(), c.refused);
    // A refused wall ends the command line with the nothing-to-do status.
    if (r.failure) {
      EXPECT_EQ(r.failure->kind, FailureKind::kNothing);
    }
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.items.empty());
    if (c.refused) {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].first, kWallEqualTimeRefusal);
      EXPECT_EQ(messages.shown[0].second, "Kage");
    } else {
      EXPECT_TRUE(messages.shown.empty());
    }
  }
}

TEST(DrawKabeTouji, FaceOfAnAcquiredBuildingAsWithTheBuildingLeftOut) {
  // The neighbour's house stands behind its own south face and along it; picked with the
  // house acquired, the face gets the diagram of the block alone, picked either way.
  const auto all = test::FixtureBuildings("wall_own_house.dxf");
  const auto block = test::FixtureBuildings("wall_own_house.dxf", {"建物"});
  ASSERT_GT(all.size(), block.size());
  const TAcadPoint west = MakePoint(5000, 40000, 8000), east = MakePoint(17000, 40000, 8000);
  auto counts = std::make_unique<ShadowCounts>();
  for (const auto& [a, b] : {std::pair{west, east}, std::pair{east, west}}) {
    SCOPED_TRACE("picked from x = " + std::to_string(static_cast<int>(a.x)));
    WallEqualTimeResult r[2];
    int i = 0;
    for (const std::vector<TLineEnt>* buildings : {&all, &block}) {
      const WallOrientation o = OrientWall(a, b, *buildings);
      ASSERT_TRUE(o.wall.has_value());
      Recorded hooks;
      r[i++] = DrawKabeTouji(*buildings, *o.wall, RunSetup(2), {}, *counts, hooks, nullptr, 2);
    }
    ASSERT_TRUE(r[1].written);
    EXPECT_TRUE(r[0].items == r[1].items);
    // Not the frame's foot: the block's lines stand up on the face.
    double highest = 0;
    for (const WallEqualLine& line : r[0].lines)
      for (const TAcadPoint& p : line.points) highest = std::max(highest, static_cast<double>(p.y));
    EXPECT_GT(highest, 1000);
  }
}

TEST(DrawKabeTouji, BuildingAcrossTheWallLineCastsWhatStandsInFrontOfIt) {
  // A wall line y = 20000 run through a box: the diagram is that of the box's part in front
  // of the line. The low deep box's front edges throw shadows short of the wall: it still
  // shadows the wall where it stands on the line.
  struct Case {
    const char* name;
    double y, depth, frontDepth, height;
  };
  const Case cases[] = {
      {"tall, close", 12000, 14000, 8000, 20000},
      {"low and deep", 2000, 28000, 18000, 4000},
  };
  auto counts = std::make_unique<ShadowCounts>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto across = Box(0, c.y, 8000, c.depth, c.height);
    const auto front = Box(0, c.y, 8000, c.frontDepth, c.height);
    WallEqualTimeResult r[2];
    int i = 0;
    for (const std::vector<TLineEnt>* buildings : {&across, &front}) {
      const WallOrientation o =
          OrientWall(MakePoint(-10000, 20000, 15000), MakePoint(30000, 20000, 15000), *buildings);
      ASSERT_TRUE(o.wall.has_value());
      Recorded hooks;
      r[i++] = DrawKabeTouji(*buildings, *o.wall, RunSetup(2, "10.0", "14.0"), {}, *counts, hooks,
                             nullptr, 2);
    }
    ASSERT_TRUE(r[1].written);
    EXPECT_TRUE(r[0].items == r[1].items);
  }
}

TEST(DrawKabeTouji, StoppedRunWritesNothing) {
  const auto yard = Yard();
  auto counts = std::make_unique<ShadowCounts>();
  // The coarse pass does not look; the fine pass and the contour stage do.
  for (const char* when : {"fine pass", "contour stage"}) {
    SCOPED_TRACE(when);
    Recorded hooks;
    if (std::string(when) == "fine pass") hooks.stopAtCalls = 300;
    else hooks.stopOn = "時間：";
    const WallEqualTimeResult r = DrawKabeTouji(yard, YardWall(yard), RunSetup(), {}, *counts, hooks);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.items.empty());
  }
}

TEST(golden, WallEqualYard) {
  const auto yard = Yard();
  auto counts = std::make_unique<ShadowCounts>();
  Recorded hooks;
  Messages messages;
  // The drawing's own line types are copied, as the command line copies them.
  std::ifstream file(test::Fixture("wall_shadow_yard.dxf"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const WallEqualTimeResult r = DrawKabeTouji(yard, YardWall(yard), RunSetup(2), ExportedLines(bytes, "AC1015"),
                                              *counts, hooks, &messages, 2);
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_TRUE(r.written);
  // Everything lies within the frame of the 12 m wall, 10 m high.
  for (const WallEqualLine& line : r.lines)
    for (const TAcadPoint& p : line.points) {
      EXPECT_GE(p.x, -1e-6L);
      EXPECT_LE(p.x, 12000 + 1e-6L);
      EXPECT_GE(p.y, -1e-6L);
      EXPECT_LE(p.y, 10000 + 1e-6L);
    }
  test::ExpectGolden("wall_equal_yard.dxf", DxfFileBytes(r.items));
}

}  // namespace
}  // namespace umbra
