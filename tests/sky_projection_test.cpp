// tests/sky_projection_test.cpp — the edge list, the subdivision and orthographic projection
// of building edges onto the sky map, the turn to true north, the position rows and the
// working scale of the outline.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geom/tolerance.h"
#include "recorded_run.h"
#include "refs/sky_reference.h"
#include "sky/projection.h"

namespace umbra {
namespace {

using test::Recorded;
constexpr double kR = 5000.0;

TLineEnt Edge(long double x0, long double y0, long double z0, long double x1, long double y1,
              long double z1) {
  return {0, {x0, y0, z0}, {x1, y1, z1}, 0.0, {}};
}

// Where a point seen from the origin on plane 0 lies on the unturned map.
TAcadPoint Expected(long double x, long double y, long double z) {
  const long double d = std::hypot(x, y);
  const long double h = std::atan2(z, d);
  return {kR * std::cos(h) * x / d, kR * std::cos(h) * y / d, 0};
}

SkyProjection Project(const std::vector<TLineEnt>& edges, double plane = 0.0, double north = 90.0) {
  SkyProjectionInput input;
  input.radius = kR;
  input.planeHeight = plane;
  input.trueNorthDegrees = north;
  input.drawing = true;
  RunHooks hooks;
  return ProjectSky(edges, input, hooks);
}

void ExpectNear(const TAcadPoint& got, const TAcadPoint& want, double tol = 1e-6) {
  EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), tol);
  EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), tol);
}

TEST(SkyProjection, TopEdgesAreSplitInStepsOrAtOneThird) {
  struct Case {
    const char* name;
    long double length;
    std::vector<long double> along;  // distances of the chain's points from the start
  };
  const Case cases[] = {
      {"100-unit edge: one third", 100, {0, 100.0L / 3, 100}},
      {"1000-unit edge: steps of 250, the end twice", 1000, {0, 250, 500, 750, 1000, 1000}},
      {"600-unit edge", 600, {0, 250, 500, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SkyProjection p = Project({Edge(4000, -300, 6000, 4000, -300 + c.length, 6000)});
    ASSERT_FALSE(p.polylines.empty());
    const std::vector<TAcadPoint>& chain = p.polylines[0];
    ASSERT_EQ(chain.size(), c.along.size());
    for (size_t v = 0; v < chain.size(); ++v) {
      SCOPED_TRACE(v);
      ExpectNear(chain[v], Expected(4000, -300 + c.along[v], 6000));
    }
    // The work table holds the same chain, one segment per step.
    for (size_t v = 0; v + 1 < chain.size(); ++v) {
      ExpectNear(p.segments[v].st, chain[v]);
      ExpectNear(p.segments[v].ed, chain[v + 1]);
    }
  }
}

TEST(SkyProjection, VerticalEdgesInThirdsDownToTheCircle) {
  // A top edge 3000 high at 3000 from the point: its vertical from (3000, 0) starts at 45
  // degrees, R cos 45 from the centre, and ends on the plane, on the circle.
  const SkyProjection p = Project({Edge(3000, 0, 3000, 3000, 2000, 3000)});
  ASSERT_GE(p.polylines.size(), 3u);  // the top edge, its two verticals, the arc
  const std::vector<TAcadPoint>& vertical = p.polylines[1];
  ASSERT_GE(vertical.size(), 4u);
  ExpectNear(vertical[0], {kR * std::cos(M_PI / 4), 0, 0});
  ExpectNear(vertical[1], Expected(3000, 0, 2000));
  ExpectNear(vertical[2], Expected(3000, 0, 1000));
  ExpectNear(vertical[3], {kR, 0, 0});
  for (size_t v = 3; v < vertical.size(); ++v) ExpectNear(vertical[v], {kR, 0, 0});
}

TEST(SkyProjection, OnlyEdgesStrictlyAboveThePlaneAndZero) {
  struct Case {
    const char* name;
    long double z0, z1;
    double plane;
    bool kept;
  };
  const Case cases[] = {
      {"above", 3000, 3000, 0, true},
      {"one end at the plane", 3000, 2000, 2000, false},
      {"both at the plane", 2000, 2000, 2000, false},
      {"at height 0 below a negative plane", 0, 3000, -1000, false},
      {"at 1e-5 below a negative plane", 1e-5L, 3000, -1000, false},
      {"just above 1e-5", 2e-5L, 3000, -1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TLineEnt> list = SkyEdgeList({Edge(0, 0, c.z0, 1000, 0, c.z1)}, c.plane);
    EXPECT_EQ(list.size(), c.kept ? 4u : 0u);
    if (c.kept) {
      EXPECT_EQ(list[0].id, kSkyEdgeTop);
      EXPECT_EQ(list[1].id, kSkyEdgeFoot);
      EXPECT_EQ(list[1].st.z, static_cast<long double>(c.plane));
      EXPECT_EQ(list[2].id, kSkyEdgeVertical);
      EXPECT_EQ(list[3].id, kSkyEdgeVertical);
    }
  }
}

TEST(SkyProjection, TrueNorthTurnsTheMap) {
  const std::vector<TLineEnt> edges = refs::PrismEdges({{{{4000, 1000, 0}, {9000, 1000, 0},
                                                           {9000, 6000, 0}, {4000, 6000, 0}},
                                                          12000}});
  const SkyProjection plain = Project(edges, 0.0, 90.0);
  struct Case {
    double north;
    double turn;  // degrees counterclockwise
  };
  for (const Case& c : {Case{0.0, 90.0}, Case{90.0, 0.0}, Case{135.0, -45.0}}) {
    SCOPED_TRACE(c.north);
    const SkyProjection turned = Project(edges, 0.0, c.north);
    ASSERT_EQ(turned.segments.size(), plain.segments.size());
    const long double a = c.turn * kDegToRad;
    for (size_t i = 0; i < plain.segments.size(); i += 7) {
      const TAcadPoint& p = plain.segments[i].st;
      ExpectNear(turned.segments[i].st,
                 {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), 0},
                 1e-6);
    }
  }
}

TEST(SkyProjection, PointStraightAboveProjectsToTheCentre) {
  // An edge passing over the point and one ending right above it.
  const SkyProjection p = Project({Edge(0, -1000, 3000, 0, 1000, 3000), Edge(0, 0, 4000, 2000, 0, 4000)});
  bool centre = false;
  for (const auto& line : p.polylines)
    for (const TAcadPoint& q : line) {
      ASSERT_TRUE(std::isfinite(static_cast<double>(q.x)) && std::isfinite(static_cast<double>(q.y)));
      if (q.x == 0 && q.y == 0) centre = true;
    }
  EXPECT_TRUE(centre);
  bool zenithRow = false;
  for (const TTateiti& row : p.positionRows) {
    ASSERT_TRUE(std::isfinite(row.miagedo) && std::isfinite(row.rcosh) && std::isfinite(row.houido));
    if (row.kyori == 0) {
      zenithRow = true;
      EXPECT_EQ(row.miagedo, 90.0);
      EXPECT_EQ(row.rcosh, 0.0);
      EXPECT_EQ(row.takasa, 4000.0);
    }
  }
  EXPECT_TRUE(zenithRow);
}

TEST(SkyProjection, PositionRowsAtTheEndsOfEveryProjectedEdgeAboveThePlane) {
  const SkyProjection p = Project({Edge(3000, 0, 3000, 3000, 2000, 3000)}, 1000.0);
  // The top edge's two ends and the top ends of its two verticals; feet lie on the plane.
  ASSERT_EQ(p.positionRows.size(), 4u);
  const TTateiti& first = p.positionRows[0];
  EXPECT_NEAR(first.kyori, 3000.0, 1e-9);
  EXPECT_NEAR(first.takasa, 2000.0, 1e-9);
  EXPECT_NEAR(first.houido, 0.0, 1e-9);
  EXPECT_NEAR(first.miagedo, std::atan2(2000.0, 3000.0) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(first.rcosh, kR * 3000.0 / std::hypot(2000.0, 3000.0), 1e-6);
  EXPECT_NEAR(p.positionRows[1].houido, std::atan2(2000.0, 3000.0) * 180 / M_PI, 1e-9);
  EXPECT_FALSE(Project({Edge(3000, 0, 3000, 3000, 2000, 3000)}, 0.0, 90.0).polylines.empty());
  SkyProjectionInput plain;
  plain.radius = kR;
  RunHooks hooks;
  const SkyProjection bare = ProjectSky({Edge(3000, 0, 3000, 3000, 2000, 3000)}, plain, hooks);
  EXPECT_TRUE(bare.positionRows.empty());
  EXPECT_TRUE(bare.polylines.empty());
  EXPECT_FALSE(bare.segments.empty());
}

// A box: its top edges, one vertical per corner (the walls' shared corners projected once)
// and the horizon arc between its outermost feet.
TEST(SkyProjection, BoxProjectsEachCornerOnce) {
  const std::vector<TLineEnt> edges =
      refs::PrismEdges({{{{4000, 1000, 0}, {9000, 1000, 0}, {9000, 6000, 0}, {4000, 6000, 0}}, 12000}});
  const SkyProjection p = Project(edges);
  ASSERT_EQ(p.polylines.size(), 4u + 4u + 1u);
  EXPECT_TRUE(p.hasHorizonArc);
  const std::vector<TAcadPoint>& arc = p.polylines.back();
  // From the foot at (9000, 1000) counterclockwise to the one at (4000, 6000).
  ExpectNear(arc.front(), Expected(9000, 1000, 0));
  ExpectNear(arc.back(), Expected(4000, 6000, 0));
  const double span = std::atan2(6000.0, 4000.0) - std::atan2(1000.0, 9000.0);
  EXPECT_EQ(arc.size(), static_cast<size_t>(std::trunc(span / (M_PI / 720))) + 2);
}

TEST(SkyProjection, RepeatedRowsLeaveTheLastOfEach) {
  // Rows on a coarse lattice, some repeated exactly, reversed or off by less than the
  // tolerance, others off by just more: the grid search decides as comparing every pair.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> lattice(0, 3), pick(0, 5);
  std::vector<TLineEnt> rows;
  for (int i = 0; i < 600; ++i) {
    TLineEnt e = Edge(lattice(random) * 1000, lattice(random) * 1000, lattice(random) * 1000,
                      lattice(random) * 1000, lattice(random) * 1000, lattice(random) * 1000);
    switch (pick(random)) {
      case 0: std::swap(e.st, e.ed); break;
      case 1: e.st.x += 0.9e-5L; break;
      case 2: e.ed.z -= 1.0e-5L; break;  // exactly the tolerance: another point
      case 3: e.st.y -= 0.4e-5L; e.ed.x += 0.6e-5L; break;
      default: break;
    }
    rows.push_back(e);
  }
  std::vector<TLineEnt> indexed = rows;
  DropRepeatedEdges(indexed);
  auto same = [](const TLineEnt& a, const TLineEnt& b) {
    return (SamePoint3D(a.st, b.st, 1e-5L) && SamePoint3D(a.ed, b.ed, 1e-5L)) ||
           (SamePoint3D(a.st, b.ed, 1e-5L) && SamePoint3D(a.ed, b.st, 1e-5L));
  };
  int dropped = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    bool repeated = false;
    for (size_t j = i + 1; j < rows.size() && !repeated; ++j) repeated = same(rows[i], rows[j]);
    EXPECT_EQ(indexed[i].id == kSkyEdgeDropped, repeated) << "row " << i;
    dropped += repeated;
  }
  EXPECT_GT(dropped, 50);  // the lattice makes plenty of repeats
}

TEST(SkyProjection, ProgressOverTheEdgeList) {
  struct Case {
    int edges;  // top edges; the list holds four rows for each
    int maximum, steps;
  };
  for (const Case& c : {Case{5, 20, 20}, Case{25, 100, 100}, Case{60, 100, 120}}) {
    SCOPED_TRACE(c.edges);
    std::vector<TLineEnt> edges;
    for (int i = 0; i < c.edges; ++i) edges.push_back(Edge(4000 + 10 * i, 0, 3000, 4000 + 10 * i, 100, 3000));
    SkyProjectionInput input;
    input.radius = kR;
    Recorded hooks;
    ProjectSky(edges, input, hooks);
    ASSERT_FALSE(hooks.maxima.empty());
    EXPECT_EQ(hooks.maxima.front(), c.maximum);
    EXPECT_EQ(hooks.steps, c.steps);
    EXPECT_EQ(hooks.positions.back(), 0);
  }
}

TEST(SkyOutline, TracedAtTheSizeOfTheLargerMap) {
  struct Case {
    int type;
    double a, b, k;
  };
  const Case cases[] = {{0, 25, 250, 10}, {1, 25, 250, 1}, {0, 300, 250, 1},
                        {1, 300, 250, 1.2}, {0, 100, 100, 1}, {1, 100, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
    EXPECT_DOUBLE_EQ(SkyOutlineScale(c.type, c.a, c.b), c.k);
  }
  // Traced at ten times the size and scaled back, the outline lies where the projection is.
  const std::vector<TLineEnt> edges =
      refs::PrismEdges({{{{4000, 1000, 0}, {9000, 1000, 0}, {9000, 6000, 0}, {4000, 6000, 0}}, 12000}});
  const SkyProjection p = Project(edges);
  OutlineModel model;
  RunHooks hooks;
  ASSERT_TRUE(TenkuRinkaku(p, 0, 25, 250, model, hooks));
  for (const TLineEnt& s : model.work)
    EXPECT_LE(static_cast<double>(PointDistance({0, 0, 0}, s.st)), kR * (1 + 1e-12));
  OutlineModel empty;
  EXPECT_FALSE(TenkuRinkaku(SkyProjection{}, 0, 25, 250, empty, hooks));
  // Nothing above the plane: no segments, no outline.
  SkyProjectionInput input;
  input.radius = kR;
  input.planeHeight = 20000.0;
  EXPECT_FALSE(GetTenkuLine(edges, input, empty, hooks));
  EXPECT_TRUE(empty.work.empty());
}

}  // namespace
}  // namespace umbra
