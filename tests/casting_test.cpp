// tests/casting_test.cpp — what casts a shadow on the measurement plane, and that what casts
// nothing changes no outline, no count and no point's time.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "duration/equal_time.h"
#include "duration/points.h"
#include "duration/shadow_counts.h"
#include "dxf/flatten.h"
#include "recorded_run.h"
#include "shadow/casting.h"
#include "shadow/time_shadow.h"

namespace umbra {
namespace {

using test::Recorded;

TLineEnt Edge(long double x1, long double y1, long double z1, long double x2, long double y2,
              long double z2) {
  TLineEnt e;
  e.st = {x1, y1, z1};
  e.ed = {x2, y2, z2};
  return e;
}

TEST(CastingPart, OnlyWhatStandsAboveThePlaneCasts) {
  struct Case {
    const char* name;
    TLineEnt edge;
    double plane;
    bool casts;
    TLineEnt part;  // when it casts
  };
  const Case cases[] = {
      {"a roof edge above the plane", Edge(0, 0, 9000, 8000, 0, 9000), 4000, true,
       Edge(0, 0, 9000, 8000, 0, 9000)},
      {"a garden wall's top under the plane", Edge(0, 0, 1200, 8000, 0, 1200), 4000, false, {}},
      {"a wall's top exactly at the plane", Edge(0, 0, 4000, 8000, 0, 4000), 4000, false, {}},
      {"a line on the ground, plane on the ground", Edge(0, 0, 0, 8000, 0, 0), 0, false, {}},
      {"a base edge", Edge(0, 0, 0, 8000, 0, 0), 4000, false, {}},
      {"a vertical edge from the base to the top", Edge(5, 7, 0, 5, 7, 9000), 4000, true,
       Edge(5, 7, 4000, 5, 7, 9000)},
      {"a vertical edge from the top down to the base", Edge(5, 7, 9000, 5, 7, 0), 4000, true,
       Edge(5, 7, 9000, 5, 7, 4000)},
      {"a sloped edge crossing the plane halfway", Edge(0, 0, 2000, 8000, 4000, 6000), 4000, true,
       Edge(4000, 2000, 4000, 8000, 4000, 6000)},
      {"a sloped edge falling through the plane", Edge(8000, 4000, 6000, 0, 0, 2000), 4000, true,
       Edge(8000, 4000, 6000, 4000, 2000, 4000)},
      {"a sloped edge rising from the plane", Edge(0, 0, 4000, 8000, 0, 8000), 4000, true,
       Edge(0, 0, 4000, 8000, 0, 8000)},
      {"a sloped edge wholly under the plane", Edge(0, 0, 1000, 8000, 0, 3999), 4000, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TLineEnt> part = CastingPart(c.edge, c.plane);
    ASSERT_EQ(part.has_value(), c.casts);
    if (!part) continue;
    EXPECT_EQ(part->st, c.part.st);
    EXPECT_EQ(part->ed, c.part.ed);
    // The part of the part is the part: filtering twice changes nothing.
    const std::optional<TLineEnt> again = CastingPart(*part, c.plane);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->st, part->st);
    EXPECT_EQ(again->ed, part->ed);
  }
}

// The scene of a low wall's pocket: an L block to the west, a tower to the east whose long
// morning shadow runs north-west over the L's, and a small house between them. A garden wall
// drawn from inside the L to inside the tower closes, with those shadows, the yard round the
// house: were its footprint part of the figure, the outline would run along it and enclose
// the house and the lit gap round it.
struct ThickLine {
  double x1, y1, z1, x2, y2, z2, thickness;
};

std::vector<TLineEnt> Scene(const std::vector<ThickLine>& lines) {
  DxfTables t;
  const std::vector<std::pair<std::vector<std::pair<double, double>>, double>> rings = {
      {{{0, 0}, {20000, 0}, {20000, 8000}, {9000, 8000}, {9000, 20000}, {0, 20000}}, 12000},
      {{{40000, 0}, {50000, 0}, {50000, 10000}, {40000, 10000}}, 30000},
      {{{27000, 3000}, {33000, 3000}, {33000, 9000}, {27000, 9000}}, 6000},
  };
  for (const auto& [ring, height] : rings) {
    TLwpBlk polyline;
    polyline.ihand = static_cast<std::int32_t>(t.EntityPolylines.size());
    polyline.code70 = kPolylineClosed;
    polyline.atsumi = height;
    t.EntityPolylines.push_back(polyline);
    for (const auto& [x, y] : ring) t.EntityVertices.push_back({polyline.ihand, {x, y, 0}, 0.0});
  }
  for (const ThickLine& l : lines) {
    TAcadLineBlk line;
    line.st = {l.x1, l.y1, l.z1};
    line.ed = {l.x2, l.y2, l.z2};
    line.atsumi = l.thickness;
    t.EntityLines.push_back(line);
  }
  FlattenEntities(t, kChordsPerTurn, true);
  return CopyBuildingLines(t.EntityLines);
}

// The lit gap south of the house, about 2 m from every shadow of the morning, and points on
// and beside the walls of the table.
const std::vector<TAcadPoint> kPoints = {
    {24000, 2000, 0}, {36000, 2000, 0}, {30000, 1500, 0}, {30000, 1510, 0}, {21000, 1500, 0},
    {25000, 6000, 0}, {30000, 12000, 0}, {45000, 1500, 0},
};

// What a drawing gives at a plane height: the time diagram every 2 minutes of the morning
// as the file it writes, the equal-time diagram's coarse rectangle (where its mesh lies) and
// a day's count at 60 s on a mesh over the bare scene's rectangle, and the points' day at
// 30 s steps. 36 degrees, true north 90, winter solstice.
struct Studies {
  TimeShadowResult time;
  std::optional<PlanBox<double>> rect;
  std::unique_ptr<ShadowCounts> counts = std::make_unique<ShadowCounts>();
  PointsDay points;
};

Studies Study(const std::vector<TLineEnt>& buildings, const std::string& plane,
              const std::optional<PlanBox<double>>& meshRect) {
  Studies s;
  Recorded hooks;
  TimeShadowTexts timeTexts;
  timeTexts.start = "8";
  timeTexts.end = "11";
  timeTexts.interval = "0.0333333333333333";
  timeTexts.plane = plane;
  s.time = DrawKageLine(buildings, *ReadTimeShadow(timeTexts).setup, hooks);
  EqualTimeTexts equalTexts;
  equalTexts.plane = plane;
  equalTexts.evaluation = 2;
  const EqualTimeSetup equal = *ReadEqualTime(equalTexts).setup;
  s.rect = GetToujiHani(buildings, equal, *s.counts, hooks);
  s.counts->Clear();
  long instants = 0;
  if (const auto& rect = meshRect ? meshRect : s.rect)
    CountDayOnMesh(buildings, FineMesh(*rect, 600), equal, *s.counts, hooks, 1, instants);
  PointsTexts pointsTexts;
  pointsTexts.height = plane;
  s.points = ShadowTimesAtPoints(buildings, *ReadPoints(pointsTexts).setup, kPoints, hooks, 1);
  return s;
}

TEST(LowWalls, LeaveEveryOutlineCountAndPointTimeAsTheyAre) {
  struct Case {
    const char* name;
    const char* plane;  // metres
    std::vector<ThickLine> lines;
  };
  const Case cases[] = {
      {"a 1.2 m garden wall between the L's and the tower's shadows", "4.0",
       {{10000, 1500, 0, 45000, 1500, 0, 1200}}},
      {"a garden wall touching the L only", "4.0", {{20000, 1500, 0, 36000, 1500, 0, 1200}}},
      {"a garden wall crossing the house from shadow to shadow", "4.0",
       {{10000, 6000, 0, 45000, 6000, 0, 1200}}},
      {"a wall exactly as high as the plane", "4.0", {{10000, 1500, 0, 45000, 1500, 0, 4000}}},
      {"a 1.2 m garden wall, plane at 1.2 m", "1.2", {{10000, 1500, 0, 45000, 1500, 0, 1200}}},
      {"a wall on a raised bed, its top at the plane", "4.0",
       {{10000, 1500, 1000, 45000, 1500, 1000, 3000}}},
      {"road lines on the ground through everything, plane on the ground", "0.0",
       {{-20000, 1500, 0, 80000, 1500, 0, 0}, {36000, -20000, 0, 36000, 60000, 0, 0}}},
      {"a sloped line rising to the plane", "4.0", {{10000, 1500, 0, 45000, 1500, 4000, 0}}},
      {"a closed ring of garden walls round the yard", "4.0",
       {{21000, 1000, 0, 39000, 1000, 0, 1200}, {39000, 1000, 0, 39000, 12000, 0, 1200},
        {39000, 12000, 0, 21000, 12000, 0, 1200}, {21000, 12000, 0, 21000, 1000, 0, 1200}}},
  };
  const std::vector<TLineEnt> bare = Scene({});
  std::map<std::string, Studies> without;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", plane " + c.plane);
    if (!without.count(c.plane)) without.emplace(c.plane, Study(bare, c.plane, std::nullopt));
    const Studies& want = without.at(c.plane);
    ASSERT_TRUE(want.time.failures.empty());
    ASSERT_TRUE(want.rect.has_value());
    const std::vector<TLineEnt> walled = Scene(c.lines);
    ASSERT_GT(walled.size(), bare.size());
    const Studies got = Study(walled, c.plane, want.rect);

    EXPECT_EQ(got.time.outlines, want.time.outlines);
    EXPECT_TRUE(got.time.failures.empty());
    EXPECT_TRUE(DxfFileBytes(got.time.items) == DxfFileBytes(want.time.items))
        << "the time outlines differ";

    ASSERT_TRUE(got.rect.has_value());
    EXPECT_EQ(got.rect->minX, want.rect->minX);
    EXPECT_EQ(got.rect->minY, want.rect->minY);
    EXPECT_EQ(got.rect->maxX, want.rect->maxX);
    EXPECT_EQ(got.rect->maxY, want.rect->maxY);
    int differing = 0;
    for (int r = 0; r < 600; ++r)
      for (int col = 0; col < 600; ++col)
        differing += got.counts->at(r, col) != want.counts->at(r, col);
    EXPECT_EQ(differing, 0) << "cells counted differently";

    ASSERT_EQ(got.points.points.size(), want.points.points.size());
    EXPECT_EQ(got.points.failedTraces, want.points.failedTraces);
    for (size_t p = 0; p < kPoints.size(); ++p) {
      SCOPED_TRACE("point " + std::to_string(p));
      const PointShadowDay& g = got.points.points[p];
      const PointShadowDay& w = want.points.points[p];
      EXPECT_EQ(g.shadedSamples, w.shadedSamples);
      EXPECT_EQ(g.stretches.size(), w.stretches.size());
      if (g.stretches.size() != w.stretches.size()) continue;
      for (size_t s = 0; s < g.stretches.size(); ++s) {
        EXPECT_EQ(g.stretches[s].entry, w.stretches[s].entry);
        EXPECT_EQ(g.stretches[s].exit, w.stretches[s].exit);
      }
    }
  }
}

// The pocket itself: the gap south-west of the house is lit at 9:04 whether or not a ring
// of garden walls closes the yard round it, and the full outline loop and the fast tester
// say so alike.
TEST(LowWalls, TheGapBesideAGardenWallIsLit) {
  PointsTexts texts;
  texts.height = "4.0";
  const PointsSetup setup = *ReadPoints(texts).setup;
  const std::vector<TAcadPoint> gap = {kPoints[0]};
  for (const bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "with the wall" : "without it");
    const std::vector<TLineEnt> buildings =
        Scene(wall ? std::vector<ThickLine>{{21000, 1000, 0, 39000, 1000, 0, 1200},
                                            {39000, 1000, 0, 39000, 12000, 0, 1200},
                                            {39000, 12000, 0, 21000, 12000, 0, 1200},
                                            {21000, 12000, 0, 21000, 1000, 0, 1200}}
                   : std::vector<ThickLine>{});
    const long double t = 9.0L + 4.0L / 60.0L;
    std::vector<char> full, fast;
    ShadedPointsByFullLoop(buildings, setup.planeHeight, setup.sun, t, gap, full);
    PointsShadowTester tester(buildings, setup.planeHeight, setup.sun);
    tester.shaded(t, gap, fast);
    EXPECT_EQ(full[0], 0);
    EXPECT_EQ(fast[0], 0);
  }
}

}  // namespace
}  // namespace umbra
