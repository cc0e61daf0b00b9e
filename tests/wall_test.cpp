// tests/wall_test.cpp — wall shadow lines: orientation, the shadow on the wall plane against
// a ray-plane intersection, clipping, chains and labels, the frame, the day's extent, file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dxf/flatten.h"
#include "dxf/number_format.h"
#include "dxf/reader.h"
#include "fixture_buildings.h"
#include "failure_text.h"
#include "fixture_path.h"
#include "geom/tolerance.h"
#include "golden.h"
#include "shadow/wall_shadow.h"

namespace umbra {
namespace {

using Ring = std::vector<std::pair<double, double>>;

// Closed thick polylines flattened with extrusion, as an acquisition makes them.
std::vector<TLineEnt> Buildings(const std::vector<Ring>& rings, const std::vector<double>& heights) {
  DxfTables t;
  for (size_t i = 0; i < rings.size(); ++i) {
    TLwpBlk polyline;
    polyline.ihand = static_cast<std::int32_t>(t.EntityPolylines.size());
    polyline.code70 = kPolylineClosed;
    polyline.atsumi = heights[i];
    t.EntityPolylines.push_back(polyline);
    for (const auto& [x, y] : rings[i]) t.EntityVertices.push_back({polyline.ihand, {x, y, 0}, 0.0});
  }
  FlattenEntities(t, kChordsPerTurn, true);
  return CopyBuildingLines(t.EntityLines);
}

Ring Rect(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

WallShadowSetup RunSetup(const std::string& start, const std::string& end, const std::string& step,
                      bool onWall = true) {
  TimeShadowTexts texts;
  texts.start = start;
  texts.end = end;
  texts.interval = step;
  texts.plane = "0.0";
  texts.textHeight = "300";
  const TimeShadowReading reading = ReadTimeShadow(texts);
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  WallShadowSetup setup;
  setup.time = *reading.setup;
  setup.onWall = onWall;
  return setup;
}

WallLine Orient(const TAcadPoint& a, const TAcadPoint& b, const std::vector<TLineEnt>& buildings) {
  const WallOrientation o = OrientWall(a, b, buildings);
  EXPECT_TRUE(o.wall.has_value());
  return o.wall.value_or(WallLine{});
}

// The entities of the ENTITIES section: per entity, its (code, value) pairs.
using Entity = std::vector<std::pair<std::string, std::string>>;
std::vector<Entity> Entities(const DxfItems& items) {
  std::string all;
  for (const std::string& item : items) all += item + "\r\n";
  all = all.substr(all.find("ENTITIES\r\n") + 10);
  std::vector<Entity> entities;
  size_t pos = 0;
  while (pos < all.size()) {
    const size_t codeEnd = all.find("\r\n", pos);
    const size_t valueEnd = all.find("\r\n", codeEnd + 2);
    if (codeEnd == std::string::npos || valueEnd == std::string::npos) break;
    std::string code = all.substr(pos, codeEnd - pos);
    code.erase(0, code.find_first_not_of(' '));
    const std::string value = all.substr(codeEnd + 2, valueEnd - codeEnd - 2);
    if (code == "0") entities.emplace_back();
    if (!entities.empty()) entities.back().emplace_back(code, value);
    pos = valueEnd + 2;
  }
  return entities;
}

std::string Get(const Entity& e, const std::string& code) {
  for (const auto& [c, v] : e)
    if (c == code) return v;
  return "";
}

// --- orientation -------------------------------------------------------------------------

TEST(OrientWall, EitherPickGivesTheWallWithTheBuildingsOnItsRight) {
  struct Case {
    const char* name;
    TAcadPoint a, b;
  };
  // The box stands around (0..6000, 0..6000).
  const auto box = Buildings({Rect(0, 0, 6000, 6000)}, {10000});
  const Case cases[] = {
      {"north of the box", MakePoint(-5000, 15000), MakePoint(12000, 15000)},
      {"south of the box", MakePoint(-5000, -9000), MakePoint(12000, -9000)},
      {"east of the box", MakePoint(15000, -4000), MakePoint(15000, 9000)},
      {"west of the box", MakePoint(-9000, -4000), MakePoint(-9000, 9000)},
      {"oblique, north-east", MakePoint(0, 25000), MakePoint(25000, 0)},
      {"oblique, south-west", MakePoint(-15000, 9000), MakePoint(9000, -15000)},
  };
  const TAcadPoint b0 = box.front().st;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WallLine forward = Orient(c.a, c.b, box), backward = Orient(c.b, c.a, box);
    EXPECT_EQ(forward.w1, backward.w1);
    EXPECT_EQ(forward.w2, backward.w2);
    const TAcadPoint along = forward.w2 - forward.w1, toBuilding = b0 - forward.w1;
    EXPECT_LT(Cross(along, toBuilding).z, 0) << "the building lies to the right of W1->W2";
  }
}

TEST(OrientWall, HeightsAndRefusals) {
  const auto box = Buildings({Rect(0, 0, 6000, 6000)}, {10000});
  struct Case {
    const char* name;
    double z1, z2, height1, height2, frame;
  };
  const Case cases[] = {
      {"both on the ground: 50 m", 0, 0, 50000, 50000, 50000},
      {"one end on the ground", 0, 8000, 50000, 8000, 50000},
      {"both given", 7000, 9000, 7000, 9000, 9000},
      {"below the ground", -3000, -1000, -3000, -1000, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Picked so that no swap happens: the building is south, W1 the west end.
    const WallLine w = Orient(MakePoint(-3000, 15000, c.z1), MakePoint(9000, 15000, c.z2), box);
    EXPECT_EQ(w.w1.x, -3000);
    EXPECT_EQ(static_cast<double>(w.w1.z), c.height1);
    EXPECT_EQ(static_cast<double>(w.w2.z), c.height2);
    EXPECT_EQ(w.height(), c.frame);
    EXPECT_EQ(w.length(), 12000);
  }
  const WallOrientation zero = OrientWall(MakePoint(5, 5, 3000), MakePoint(5, 5, 9000), box);
  EXPECT_FALSE(zero.wall.has_value());
  EXPECT_EQ(zero.error, WallLineError::kZeroLength);
  const WallOrientation none = OrientWall(MakePoint(0, 0), MakePoint(100, 0), {});
  EXPECT_FALSE(none.wall.has_value());
  EXPECT_EQ(none.error, WallLineError::kNoBuildings);
}

// --- the shadow on the wall plane --------------------------------------------------------

struct WallPoint {
  double a, h;
};

// Where the sun ray through p meets the vertical plane of the wall, in wall coordinates:
// a ray-plane intersection with the plane's normal, independent of the drawing's walk.
WallPoint RayOnWall(const TAcadPoint& p, const WallLine& wall, const SunSetup& sun, double t) {
  const SunPositionResult position = SunPosition(sun, t);
  const double d = static_cast<double>(ShadowDirection(sun, position.azimuth));
  const double ray[3] = {std::cos(d), std::sin(d), -1.0 / position.factor};
  const double dx = static_cast<double>(wall.w2.x - wall.w1.x), dy = static_cast<double>(wall.w2.y - wall.w1.y);
  const double len = std::hypot(dx, dy);
  const double along[2] = {dx / len, dy / len}, normal[2] = {-dy / len, dx / len};
  const double px = static_cast<double>(p.x - wall.w1.x), py = static_cast<double>(p.y - wall.w1.y);
  const double s = -(px * normal[0] + py * normal[1]) / (ray[0] * normal[0] + ray[1] * normal[1]);
  const double hx = px + s * ray[0], hy = py + s * ray[1];
  return {hx * along[0] + hy * along[1], static_cast<double>(p.z) + s * ray[2]};
}

// The upper chain of the convex hull of points: what the top face's shadow shows above the
// rest of the box's shadow on the wall.
std::vector<WallPoint> UpperHull(std::vector<WallPoint> points) {
  std::sort(points.begin(), points.end(), [](auto& p, auto& q) { return p.a < q.a; });
  std::vector<WallPoint> hull;
  for (const WallPoint& p : points) {
    while (hull.size() >= 2) {
      const WallPoint& o = hull[hull.size() - 2];
      const WallPoint& m = hull.back();
      if ((m.a - o.a) * (p.h - o.h) - (m.h - o.h) * (p.a - o.a) >= 0) hull.pop_back();
      else break;
    }
    hull.push_back(p);
  }
  return hull;
}

TEST(DrawKabeLine, BoxShadowMeetsTheRayPlaneIntersectionOfItsTopCorners) {
  // A 20 m box south of an oblique wall 30 m high; winter solstice at 36 degrees north.
  const auto box = Buildings({Rect(0, 0, 6000, 6000)}, {20000});
  const WallLine wall = Orient(MakePoint(-30000, 12000, 30000), MakePoint(40000, 20000, 30000), box);
  // Not noon: there the two west corners hit the wall on one vertical.
  const WallShadowSetup setup = RunSetup("9", "15", "1.25");
  RunHooks hooks;
  const WallShadowResult r = DrawKabeLine(box, wall, setup, hooks);
  const std::vector<TAcadPoint> corners = {
      MakePoint(0, 0, 20000), MakePoint(6000, 0, 20000), MakePoint(6000, 6000, 20000),
      MakePoint(0, 6000, 20000)};
  const double times[] = {9, 10.25, 11.5, 12.75, 14};
  ASSERT_EQ(r.chains.size(), std::size(times));
  for (size_t i = 0; i < std::size(times); ++i) {
    SCOPED_TRACE(times[i]);
    const WallChain& chain = r.chains[i];
    EXPECT_EQ(chain.t, times[i]);
    std::vector<WallPoint> hits;
    for (const TAcadPoint& c : corners) hits.push_back(RayOnWall(c, wall, setup.time.sun, times[i]));
    std::vector<WallPoint> expected;
    for (const WallPoint& p : UpperHull(hits))
      if (p.h > 1e-6) expected.push_back(p);
    ASSERT_FALSE(expected.empty());
    // The outline rises from the ground, follows the top corners' hits and comes down.
    EXPECT_NEAR(static_cast<double>(chain.points.front().y), 0, 1e-6);
    EXPECT_NEAR(static_cast<double>(chain.points.back().y), 0, 1e-6);
    std::vector<WallPoint> above;
    for (const TAcadPoint& p : chain.points)
      if (p.y > 1e-6) above.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    std::sort(above.begin(), above.end(), [](auto& p, auto& q) { return p.a < q.a; });
    ASSERT_EQ(above.size(), expected.size());
    for (size_t k = 0; k < above.size(); ++k) {
      EXPECT_NEAR(above[k].a, expected[k].a, 1e-6);
      EXPECT_NEAR(above[k].h, expected[k].h, 1e-6);
    }
  }
}

TEST(DrawKabeLine, NoEntityWhereNoShadowReachesTheWall) {
  // Winter shadows fall northward: a wall south of the box, or one running north-south
  // beside it whose line no shadow meets within the morning, gets the frame only.
  const auto box = Buildings({Rect(0, 0, 6000, 6000)}, {10000});
  struct Case {
    const char* name;
    TAcadPoint a, b;
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {"wall south of the box", MakePoint(-9000, -5000), MakePoint(15000, -5000), "8", "16"},
      {"wall east, morning shadows go west", MakePoint(9000, -20000), MakePoint(9000, 30000), "8", "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunHooks hooks;
    const WallShadowResult r =
        DrawKabeLine(box, Orient(c.a, c.b, box), RunSetup(c.start, c.end, "0.5"), hooks);
    EXPECT_TRUE(r.chains.empty());
    for (const Entity& e : Entities(r.items)) EXPECT_NE(Get(e, "0"), "POLYLINE");
    EXPECT_EQ(r.items.back(), "  0\r\nENDSEC\r\n  0\r\nEOF");
  }
  RunHooks hooks;
  const WallShadowResult none = DrawKabeLine({}, Orient(MakePoint(0, 0), MakePoint(1, 0), box),
                                             RunSetup("8", "16", "1"), hooks);
  EXPECT_TRUE(none.items.empty());
}

TEST(WallShadowFigure, OnceOneShadowReachesTheWallEveryEdgeContributes) {
  // Noon: shadows fall north onto the wall at y = 15000. The near box's shadow reaches it,
  // the far box's (8.5 m long, 54 m away) does not.
  const auto nearBox = Buildings({Rect(0, 0, 6000, 6000)}, {20000});
  const auto farBox = Buildings({Rect(0, -60000, 6000, 6000)}, {5000});
  auto both = nearBox;
  both.insert(both.end(), farBox.begin(), farBox.end());
  const WallLine wall = Orient(MakePoint(-20000, 15000, 30000), MakePoint(30000, 15000, 30000), both);
  const SunSetup sun = RunSetup("12", "12", "1").time.sun;
  struct Case {
    const char* name;
    const std::vector<TLineEnt>* buildings;
    size_t segments;
  };
  const Case cases[] = {
      {"near box", &nearBox, 4 * nearBox.size()},
      {"far box alone", &farBox, 0},
      {"both", &both, 4 * both.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WallShadowFigure(*c.buildings, wall, sun, 12).size(), c.segments);
  }
}

// --- what casts on the wall ---------------------------------------------------------------

TEST(EdgesOnSunSide, OnlyWhatStandsOnTheSunsSideOfTheWallLine) {
  // The wall line y = 0 from x = 0 to 10000; shadows fall north (pi/2), so the sun's side is
  // y < 0. A wall picked either way has the same sides.
  struct Case {
    const char* name;
    TAcadPoint st, ed;
    bool casts;
    TAcadPoint castSt, castEd;  // the part that casts
  };
  const Case cases[] = {
      {"in front: kept as it is", MakePoint(1000, -3000, 9000), MakePoint(4000, -2000, 6000), true,
       MakePoint(1000, -3000, 9000), MakePoint(4000, -2000, 6000)},
      {"behind", MakePoint(1000, 3000, 9000), MakePoint(4000, 2000, 9000), false, {}, {}},
      {"along the line", MakePoint(1000, 0, 9000), MakePoint(4000, 0, 9000), false, {}, {}},
      {"along the line within the tolerance", MakePoint(1000, -0.009, 9000),
       MakePoint(4000, 0.009, 9000), false, {}, {}},
      {"just beyond the tolerance in front", MakePoint(1000, -0.011, 9000),
       MakePoint(4000, -0.011, 9000), true, MakePoint(1000, -0.011, 9000),
       MakePoint(4000, -0.011, 9000)},
      {"vertical on the line", MakePoint(2000, 0, 0), MakePoint(2000, 0, 9000), false, {}, {}},
      {"across: cut at the line, its height taken along it", MakePoint(1000, -3000, 6000),
       MakePoint(1000, 1000, 10000), true, MakePoint(1000, -3000, 6000), MakePoint(1000, 0, 9000)},
      {"across the other way", MakePoint(3000, 2000, 9000), MakePoint(7000, -2000, 9000), true,
       MakePoint(5000, 0, 9000), MakePoint(7000, -2000, 9000)},
      {"from the line forward: the end on it moved onto it", MakePoint(1000, 0.005, 9000),
       MakePoint(1000, -5000, 9000), true, MakePoint(1000, 0, 9000), MakePoint(1000, -5000, 9000)},
      {"from the line backward: a point in front at most", MakePoint(1000, -0.005, 9000),
       MakePoint(1000, 5000, 9000), false, {}, {}},
  };
  const WallLine eastward{MakePoint(0, 0, 10000), MakePoint(10000, 0, 10000)};
  const WallLine westward{eastward.w2, eastward.w1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLineEnt edge;
    edge.st = c.st;
    edge.ed = c.ed;
    edge.atumi = 1234;
    for (const WallLine& wall : {eastward, westward}) {
      const auto casting = EdgesOnSunSide({edge}, wall, static_cast<double>(kHalfPi));
      ASSERT_EQ(casting.size(), c.casts ? 1u : 0u);
      if (!c.casts) continue;
      EXPECT_EQ(casting[0].atumi, 1234);
      for (auto [got, want] : {std::pair{casting[0].st, c.castSt}, std::pair{casting[0].ed, c.castEd}}) {
        EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), 1e-9);
        EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), 1e-9);
        EXPECT_NEAR(static_cast<double>(got.z), static_cast<double>(want.z), 1e-9);
      }
    }
  }
  // An edge wholly in front is the very same edge; with the shadows falling along the wall
  // no ray meets the line, and no side of it is the sun's.
  TLineEnt front;
  front.st = MakePoint(1234.5678, -3000.25, 9000);
  front.ed = MakePoint(4000.125, -2000.75, 6000);
  const auto kept = EdgesOnSunSide({front}, eastward, static_cast<double>(kHalfPi));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].st, front.st);
  EXPECT_EQ(kept[0].ed, front.ed);
  EXPECT_TRUE(EdgesOnSunSide({front}, eastward, 0.0).empty());
  // Shadows falling south: the sides swap.
  EXPECT_TRUE(EdgesOnSunSide({front}, eastward, static_cast<double>(kThreeHalfPi)).empty());
}

TEST(DrawKabeLine, FaceOfAnAcquiredBuildingAsWithTheBuildingLeftOut) {
  // The neighbour's house stands behind its own south face and along it; picked with the
  // house acquired, the face gets what the block alone throws on it, in either mode of
  // placement and with the face picked either way.
  const auto all = test::FixtureBuildings("wall_own_house.dxf");
  const auto block = test::FixtureBuildings("wall_own_house.dxf", {"建物"});
  ASSERT_GT(all.size(), block.size());
  const TAcadPoint west = MakePoint(5000, 40000, 8000), east = MakePoint(17000, 40000, 8000);
  for (bool onWall : {true, false}) {
    for (const auto& [a, b] : {std::pair{west, east}, std::pair{east, west}}) {
      SCOPED_TRACE(std::string(onWall ? "on the wall" : "placed apart") + ", picked from x = " +
                   std::to_string(static_cast<int>(a.x)));
      const WallShadowSetup setup = RunSetup("8", "16", "0.5", onWall);
      RunHooks hooks;
      const WallShadowResult with = DrawKabeLine(all, Orient(a, b, all), setup, hooks);
      const WallShadowResult without = DrawKabeLine(block, Orient(a, b, block), setup, hooks);
      EXPECT_FALSE(without.chains.empty());
      EXPECT_TRUE(with.items == without.items);
      PlanBox<double> withExtent, withoutExtent;
      GetKabeHani(all, Orient(a, b, all), setup.time, withExtent);
      GetKabeHani(block, Orient(a, b, block), setup.time, withoutExtent);
      EXPECT_EQ(withExtent.minX, withoutExtent.minX);
      EXPECT_EQ(withExtent.maxX, withoutExtent.maxX);
      EXPECT_EQ(withExtent.minY, withoutExtent.minY);
      EXPECT_EQ(withExtent.maxY, withoutExtent.maxY);
    }
  }
}

TEST(DrawKabeLine, BuildingAcrossTheWallLineCastsWhatStandsInFrontOfIt) {
  // A wall line y = 20000 run through a box: the box casts what its part in front of the
  // line (south, the sun's side in winter) casts. The low deep box's front corners throw
  // shadows short of the wall: it still shadows the wall where it stands on the line.
  struct Case {
    const char* name;
    Ring across, front;
    double height;
  };
  const Case cases[] = {
      {"tall, close", Rect(0, 12000, 8000, 14000), Rect(0, 12000, 8000, 8000), 20000},
      {"low and deep", Rect(0, 2000, 8000, 28000), Rect(0, 2000, 8000, 18000), 4000},
  };
  const TAcadPoint west = MakePoint(-10000, 20000, 15000), east = MakePoint(30000, 20000, 15000);
  const WallShadowSetup setup = RunSetup("10.5", "13.5", "1");
  for (const Case& c : cases) {
    for (const auto& [a, b] : {std::pair{west, east}, std::pair{east, west}}) {
      SCOPED_TRACE(std::string(c.name) + ", picked from x = " + std::to_string(static_cast<int>(a.x)));
      const auto across = Buildings({c.across}, {c.height});
      const auto front = Buildings({c.front}, {c.height});
      RunHooks hooks;
      const WallShadowResult r = DrawKabeLine(across, Orient(a, b, across), setup, hooks);
      const WallShadowResult f = DrawKabeLine(front, Orient(a, b, front), setup, hooks);
      EXPECT_TRUE(r.items == f.items);
      // Every time draws; nothing stands higher than the box where it meets the line.
      std::vector<double> times;
      long double top = 0;
      for (const WallChain& chain : r.chains) {
        if (times.empty() || times.back() != chain.t) times.push_back(chain.t);
        for (const TAcadPoint& p : chain.points) top = std::max(top, p.y);
      }
      EXPECT_EQ(times, (std::vector<double>{10.5, 11.5, 12.5, 13.5}));
      EXPECT_NEAR(static_cast<double>(top), std::min(c.height, 15000.0), 1e-6);
    }
  }
}

TEST(ClipToWallFrame, EachLimitInTurn) {
  struct Case {
    const char* name;
    TAcadPoint st, ed;
    bool kept;
    TAcadPoint clippedSt, clippedEd;
  };
  const double L = 12000, H = 10000;
  const Case cases[] = {
      {"inside", MakePoint(100, 100), MakePoint(200, 900), true, MakePoint(100, 100), MakePoint(200, 900)},
      {"on the ground line", MakePoint(0, 0), MakePoint(5000, 0), true, MakePoint(0, 0), MakePoint(5000, 0)},
      {"below the ground", MakePoint(100, -100), MakePoint(900, -1), false, {}, {}},
      {"through the ground", MakePoint(1000, -1000), MakePoint(1000, 3000), true, MakePoint(1000, 0), MakePoint(1000, 3000)},
      {"through the top", MakePoint(2000, 9000), MakePoint(4000, 11000), true, MakePoint(2000, 9000), MakePoint(3000, 10000)},
      {"beyond W1", MakePoint(-100, 10), MakePoint(-1, 5000), false, {}, {}},
      {"through a = L", MakePoint(11000, 1000), MakePoint(13000, 3000), true, MakePoint(11000, 1000), MakePoint(12000, 2000)},
      {"through ground and a = 0", MakePoint(-2000, -1000), MakePoint(2000, 1000), true, MakePoint(0, 0), MakePoint(2000, 1000)},
      {"a point", MakePoint(500, 500), MakePoint(500.000001, 500), false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLineEnt s;
    s.st = c.st;
    s.ed = c.ed;
    const auto kept = ClipToWallFrame({s}, L, H);
    ASSERT_EQ(kept.size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    EXPECT_NEAR(static_cast<double>(kept[0].st.x), static_cast<double>(c.clippedSt.x), 1e-9);
    EXPECT_NEAR(static_cast<double>(kept[0].st.y), static_cast<double>(c.clippedSt.y), 1e-9);
    EXPECT_NEAR(static_cast<double>(kept[0].ed.x), static_cast<double>(c.clippedEd.x), 1e-9);
    EXPECT_NEAR(static_cast<double>(kept[0].ed.y), static_cast<double>(c.clippedEd.y), 1e-9);
  }
}

TEST(DrawKabeLine, PiecesLeavingTheFrameBecomeSeparateLabelledPolylines) {
  // Two tall boxes whose noon shadows stand above a 3 m wall: each outline leaves the frame
  // at its top and comes back, so each gives two pieces.
  const auto boxes = Buildings({Rect(0, 0, 3000, 3000), Rect(8000, 0, 3000, 3000)}, {20000, 20000});
  const WallLine wall = Orient(MakePoint(-5000, 8000, 3000), MakePoint(20000, 8000, 3000), boxes);
  RunHooks hooks;
  const WallShadowResult r = DrawKabeLine(boxes, wall, RunSetup("12", "12", "1"), hooks);
  ASSERT_EQ(r.chains.size(), 4u);
  for (size_t i = 0; i < r.chains.size(); ++i) {
    SCOPED_TRACE(i);
    const WallChain& c = r.chains[i];
    // Each piece is a vertical from the ground to the top of the frame, in either direction.
    ASSERT_EQ(c.points.size(), 2u);
    EXPECT_NEAR(static_cast<double>(std::min(c.points[0].y, c.points[1].y)), 0, 1e-6);
    EXPECT_NEAR(static_cast<double>(std::max(c.points[0].y, c.points[1].y)), 3000, 1e-6);
    // The first piece of the time hangs its label from its end, the others from their start.
    const TAcadPoint anchor = i == 0 ? c.points.back() : c.points.front();
    EXPECT_NEAR(static_cast<double>(c.label.x), static_cast<double>(anchor.x) + 60 * std::cos(kPi / 4), 1e-6);
    EXPECT_NEAR(static_cast<double>(c.label.y), static_cast<double>(anchor.y) - 60 * std::sin(kPi / 4), 1e-6);
  }
  size_t polylines = 0, texts = 0;
  for (const Entity& e : Entities(r.items)) {
    polylines += Get(e, "0") == "POLYLINE";
    if (Get(e, "0") != "TEXT") continue;
    ++texts;
    EXPECT_EQ(Get(e, "1"), "12:00");
    EXPECT_EQ(Get(e, "10"), Get(e, "11"));
    EXPECT_EQ(Get(e, "72"), "0");
    EXPECT_EQ(Get(e, "73"), "3");
  }
  EXPECT_EQ(polylines, 4u);
  EXPECT_EQ(texts, 4u);
}

TEST(DrawKabeLine, Frame) {
  const auto box = Buildings({Rect(0, 0, 6000, 6000)}, {10000});
  struct Case {
    const char* name;
    double length, z;
    bool onWall;
    std::vector<std::string> heights;  // of the horizontal lines, in order
    std::vector<std::string> columns;  // a of the vertical lines, in order
  };
  std::vector<std::string> fifty, fiftyOne = {"0.0"};
  for (int k = 1; k <= 50; ++k) fifty.push_back(std::to_string(k * 1000));
  fiftyOne.insert(fiftyOne.end(), fifty.begin(), fifty.end());
  const Case cases[] = {
      {"on the ground: 50 m, no line at 0 on the wall", 12000, 0, true, fifty,
       {"0.0", "5000", "10000", "12000"}},
      {"placed apart: the ground line too", 12000, 0, false, fiftyOne,
       {"0.0", "5000", "10000", "12000"}},
      {"10.5 m, 10 m long: the end column twice", 10000, 10500, true,
       {"1000", "2000", "3000", "4000", "5000", "6000", "7000", "8000", "9000", "10000"},
       {"0.0", "5000", "10000", "10000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WallLine wall =
        Orient(MakePoint(c.length, -9000, c.z), MakePoint(0, -9000, c.z), box);
    ASSERT_EQ(wall.w1.x, c.length);  // the box is north: W1 is the east end
    RunHooks hooks;
    const WallShadowResult r = DrawKabeLine(box, wall, RunSetup("12", "12", "1", c.onWall), hooks);
    std::vector<std::string> heights, columns;
    for (const Entity& e : Entities(r.items)) {
      if (Get(e, "0") != "LINE") continue;
      EXPECT_EQ(Get(e, "8"), "KAGE_HWAKU");
      EXPECT_EQ(Get(e, "62"), "251");
      if (Get(e, "20") == Get(e, "21")) {
        heights.push_back(Get(e, "20"));
        const int metre = std::stoi(Get(e, "20") == "0.0" ? "0" : Get(e, "20")) / 1000;
        EXPECT_EQ(Get(e, "6"), metre % 2 ? "HIDDEN2" : "") << "odd metres are dashed";
        EXPECT_EQ(Get(e, "11"), FormatGeneral(c.length));
      } else {
        columns.push_back(Get(e, "10"));
        EXPECT_EQ(Get(e, "21"), FormatGeneral(wall.height()));
      }
    }
    EXPECT_EQ(heights, c.heights);
    EXPECT_EQ(columns, c.columns);
  }
}

TEST(GetKabeHani, WidensWithoutResettingOverTheWholeHours) {
  const auto box = Buildings({Rect(0, 0, 6000, 6000)}, {20000});
  const WallLine wall = Orient(MakePoint(-30000, 12000, 30000), MakePoint(40000, 20000, 30000), box);
  const WallShadowSetup setup = RunSetup("9.5", "14.5", "0.5");
  PlanBox<double> rect{0, 0, 0, 0};
  GetKabeHani(box, wall, setup.time, rect);
  // Whole hours from 9.5: 9.5, 10.5, ... 14.5; the top corners' hits are inside.
  for (double t = 9.5; t <= 14.5; t += 1) {
    for (const auto& [x, y] : Rect(0, 0, 6000, 6000)) {
      const WallPoint p = RayOnWall(MakePoint(x, y, 20000), wall, setup.time.sun, t);
      EXPECT_LE(rect.minX, p.a + 1e-6);
      EXPECT_GE(rect.maxX, p.a - 1e-6);
      EXPECT_GE(rect.maxY, p.h - 1e-6);
    }
  }
  EXPECT_LT(rect.minY, 0);  // the feet lie below the ground
  // A rectangle already larger is left as it is.
  PlanBox<double> wide{-1e9, -1e9, 1e9, 1e9};
  GetKabeHani(box, wall, setup.time, wide);
  EXPECT_EQ(wide.minX, -1e9);
  EXPECT_EQ(wide.maxY, 1e9);
}

std::vector<TLineEnt> Yard() {
  DxfTables t;
  ReadDxf(test::Fixture("wall_shadow_yard.dxf"), t);
  FlattenEntities(t, kChordsPerTurn, true);
  return CopyBuildingLines(t.EntityLines);
}

TEST(golden, WallShadowYard) {
  const auto yard = Yard();
  const WallShadowSetup setup = RunSetup("8", "16", "0.5");
  const TAcadPoint west = MakePoint(0, 20000, 10000), east = MakePoint(12000, 20000, 10000);
  RunHooks hooks;
  const WallShadowResult r = DrawKabeLine(yard, Orient(west, east, yard), setup, hooks);
  EXPECT_FALSE(r.chains.empty());
  test::ExpectGolden("wall_shadow_yard.dxf", DxfFileBytes(r.items));
  // Picked the other way round, the wall gives the same file.
  const WallShadowResult back = DrawKabeLine(yard, Orient(east, west, yard), setup, hooks);
  EXPECT_TRUE(back.items == r.items);
}

}  // namespace
}  // namespace umbra
