// tests/sky_factor_test.cpp — corners, fan, apexes, triangles and the rounded areas of the
// sky factor; the area reply of the host CAD; the recalculation of the grid; and the values
// against the open sky found by sweeping the azimuths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "geom/outline.h"
#include "geom/tolerance.h"
#include "recorded_run.h"
#include "refs/sky_reference.h"
#include "refs/town.h"
#include "sky/projection.h"
#include "app/sky_grid.h"
#include "sky/recalc.h"
#include "sky/sky_factor.h"

namespace umbra {
namespace {

using test::Messages;
using test::Recorded;
using refs::SkyPrism;

// Against the swept sky, in percent of the map circle: a bound may seem crossed by the
// sweep's own step error (kSweepSlack), and the inscribed and circumscribed polygons of the
// map lie within kSweepCloseness of the true value on either side.
constexpr double kSweepSlack = 0.05;
constexpr double kSweepCloseness = 1.0;

SkyPrism Box(long double x0, long double y0, long double x1, long double y1, long double h) {
  return {{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, h};
}

struct Scene {
  std::string name;
  std::vector<SkyPrism> prisms;
  TAcadPoint point;
  double plane = 0.0;
};

std::vector<Scene> Scenes() {
  std::vector<Scene> scenes;
  scenes.push_back({"single box outside", {Box(8000, -5000, 18000, 15000, 15000)}, {0, 0, 0}});
  scenes.push_back({"L-shaped building",
                    {{{{5000, 5000, 0}, {25000, 5000, 0}, {25000, 12000, 0}, {12000, 12000, 0},
                       {12000, 30000, 0}, {5000, 30000, 0}},
                      20000}},
                    {0, 0, 0}});
  scenes.push_back({"box seen from a raised plane", {Box(-4000, 6000, 9000, 16000, 21000)},
                    {1000, -500, 0}, 4000.0});
  std::mt19937 random(20240605);
  std::uniform_real_distribution<double> angle(0.0, 2.0 * M_PI), distance(6000.0, 40000.0),
      size(4000.0, 20000.0), storeys(2, 11);
  for (int s = 0; s < 12; ++s) {
    // One building, or two of different heights sharing a wall: one group on the map.
    Scene scene{"random group " + std::to_string(s), {}, {0, 0, 0}};
    const double a = angle(random), d = distance(random);
    const double w = size(random), l = size(random);
    const double cx = d * std::cos(a), cy = d * std::sin(a);
    if (std::fabs(cx) < w / 2 + 1000 && std::fabs(cy) < l / 2 + 1000) continue;
    const double x0 = std::round(cx - w / 2), y0 = std::round(cy - l / 2);
    const double x1 = std::round(cx + w / 2), y1 = std::round(cy + l / 2);
    const double h = 3000.0 * std::floor(storeys(random));
    if (s % 2 == 0) {
      scene.prisms.push_back(Box(x0, y0, x1, y1, h));
    } else {
      const double xm = std::round((x0 + x1) / 2);
      scene.prisms.push_back(Box(x0, y0, xm, y1, h));
      scene.prisms.push_back(Box(xm, y0, x1, y1, h + 3000.0 * std::floor(storeys(random) / 2)));
    }
    scenes.push_back(scene);
  }
  return scenes;
}

// The sky factor of a scene by both runs, against the swept sky: the recalculation's
// inscribed and circumscribed values, and the drawing run's chord and tangent values with the
// outline traced at the size of the larger map (type A at radius 25 or 100 against 250).
void ExpectSweptSky(const Scene& scene, const std::vector<double>& paperRadii) {
  const std::vector<TLineEnt> edges = refs::PrismEdges(scene.prisms);
  const double truth = refs::ReferenceSkyFactor(scene.prisms, scene.point, scene.plane);
  for (double paperRadius : paperRadii) {
    SCOPED_TRACE(scene.name + ", radius " + std::to_string(paperRadius));
    const double scale = 200.0;
    SkyProjectionInput input;
    input.point = scene.point;
    input.planeHeight = scene.plane;
    input.radius = paperRadius * scale;
    OutlineModel model;
    RunHooks hooks;
    std::string why;
    ASSERT_TRUE(GetTenkuLine(edges, input, model, hooks, &why)) << why;
    double inscribed = -1, circumscribed = -1;
    ASSERT_TRUE(GetTenkuRitu(model.work, {input.radius, scale}, inscribed, circumscribed, &why))
        << why;
    EXPECT_LE(inscribed, truth + kSweepSlack) << "swept " << truth;
    EXPECT_GE(circumscribed, truth - kSweepSlack) << "swept " << truth;
    EXPECT_NEAR(inscribed, truth, kSweepCloseness);
    EXPECT_NEAR(circumscribed, truth, kSweepCloseness);

    input.drawing = true;
    const SkyProjection projection = ProjectSky(edges, input, hooks);
    ASSERT_TRUE(TraceOpenSky(projection, input.radius, SkyOutlineScale(0, paperRadius, 250.0),
                             model, hooks, &why))
        << why;
    for (SkyTriangleMode mode : {SkyTriangleMode::kChord, SkyTriangleMode::kTangent}) {
      const SkyFactorResult result = MeasureSkyFactor(model.work, {input.radius, scale}, mode);
      ASSERT_TRUE(result.computed) << result.why;
      if (mode == SkyTriangleMode::kChord) EXPECT_LE(result.values.factor, truth + kSweepSlack);
      else EXPECT_GE(result.values.factor, truth - kSweepSlack);
      EXPECT_NEAR(result.values.factor, truth, kSweepCloseness);
    }
  }
}

// Buildings seen from the point as one group (their feet one stretch of the horizon).
TEST(SkyFactorCheck, InscribedBelowAndCircumscribedAboveTheSweptSky) {
  for (const Scene& scene : Scenes()) ExpectSweptSky(scene, {25.0, 100.0});
}

// Views that were refused although the method measures them: a far wing wholly behind the
// near one, a point on a building's line of symmetry (the halfway ray and an intermediate
// ray pass exactly through a projected vertex), separate masses with open sky between them,
// and buildings on several sides or all round the point (a fan per group, or one round the
// whole circle).
TEST(SkyFactorCheck, SeparateMassesTiesAndBuildingsAllRound) {
  const SkyPrism lBlock{{{0, 0, 0}, {30000, 0, 0}, {30000, 10000, 0}, {12000, 10000, 0},
                         {12000, 25000, 0}, {0, 25000, 0}},
                        22000};
  const std::vector<Scene> scenes = {
      {"L, far wing behind, near", {lBlock}, {15000, -8000, 0}},
      {"L, far wing behind, far", {lBlock}, {15000, -30000, 0}},
      {"box, on its centre line", {Box(0, 0, 20000, 10000, 20000)}, {10000, -8000, 0}},
      {"box, beside its centre line", {Box(0, 0, 20000, 10000, 20000)}, {9999, -8000, 0}},
      {"both sides", {Box(6000, -8000, 16000, 8000, 12000), Box(-20000, -5000, -7000, 10000, 18000)},
       {0, 0, 0}},
      {"open sky between two",
       {Box(-3000, 8000, 3000, 14000, 12000), Box(15000, 10000, 21000, 16000, 30000)}, {0, 0, 0}},
      {"apart, not joined by one arc",
       {Box(-14000, 9000, -9000, 16000, 30000), Box(-13000, -20000, -7000, -16000, 30000)},
       {0, 0, 0}},
      {"three sides",
       {Box(-8000, 6000, 8000, 12000, 15000), Box(6000, -8000, 12000, 8000, 15000),
        Box(-8000, -12000, 8000, -6000, 15000)},
       {0, 0, 0}},
      {"all round",
       {Box(-8000, 6000, 8000, 12000, 15000), Box(6000, -8000, 12000, 8000, 15000),
        Box(-8000, -12000, 8000, -6000, 15000), Box(-12000, -8000, -6000, 8000, 15000)},
       {0, 0, 0}},
  };
  for (const Scene& scene : scenes) ExpectSweptSky(scene, {25.0, 250.0});
}

// Walls close beside the point, cut out of the generated town: seen nearly end on, the top
// edge runs on almost straight into the edge that comes down to the horizon, so that no
// corner marks where the group ends, and the group's fan must still span all the sky it
// hides.
TEST(SkyFactorCheck, WallsCloseBesideThePointBoundTheirGroup) {
  const std::vector<Scene> scenes = {
      {"wall 61 mm beside, along it", {Box(-19675, -3373, -61, 16393, 6000)}, {0, 0, 0}},
      {"turned wall 63 mm beside",
       {{{{-14024, 2351.5L, 0}, {5437, -823.5L, 0}, {8378, 17201.5L, 0}, {-11083, 20376.5L, 0}}, 21000}},
       {0, 0, 0}},
      {"turned L-shape 1.6 m beside",
       {{{{6112, -20004.3L, 0}, {-6110, -23871.3L, 0}, {-9354, -13620.3L, 0}, {-17349, -16150.3L, 0},
          {-19936, -7976.3L, 0}, {282, -1579.3L, 0}},
         15000}},
       {0, 0, 0}},
  };
  for (const Scene& scene : scenes) ExpectSweptSky(scene, {25.0, 250.0});
}

// The map of buildings round the point, drawn with several fans: the triangles are numbered
// on from one fan to the next and the fans' spans add up.
TEST(SkyFactorFans, TrianglesNumberedOnAcrossTheFans) {
  const std::vector<SkyPrism> prisms = {Box(6000, -8000, 16000, 8000, 12000),
                                        Box(-20000, -5000, -7000, 10000, 18000)};
  SkyProjectionInput input;
  input.radius = 100.0 * 200.0;
  OutlineModel model;
  RunHooks hooks;
  ASSERT_TRUE(GetTenkuLine(refs::PrismEdges(prisms), input, model, hooks));
  const std::vector<SkyFan> fans = SkyFans(model.work, input.radius, true);
  ASSERT_EQ(fans.size(), 2u);
  const SkyFactorResult result = MeasureSkyFactor(model.work, {input.radius, 200.0}, SkyTriangleMode::kChord);
  ASSERT_TRUE(result.computed);
  EXPECT_EQ(result.values.span, RoundD3(fans[0].span + fans[1].span));
  EXPECT_EQ(result.corners.size(), fans[0].corners.size() + fans[1].corners.size());
  for (size_t i = 0; i < result.triangles.size(); ++i) EXPECT_EQ(result.triangles[i].row.no, static_cast<int>(i + 1));
}

// The recalculation's values against the swept sky of the walls (which also holds for points
// in a courtyard), for one point of a scene.
void ExpectRecalculatedWithinTheSweep(const std::vector<TLineEnt>& edges, const TAcadPoint& point,
                                      double plane, const std::string& name) {
  SCOPED_TRACE(name);
  const double truth = refs::ReferenceSkyFactorWalls(edges, point, plane, 7200);
  SkyProjectionInput input;
  input.point = point;
  input.planeHeight = plane;
  input.radius = 250.0 * 200.0;
  OutlineModel model;
  RunHooks hooks;
  std::string why;
  double inscribed = -1, circumscribed = -1;
  ASSERT_TRUE(GetTenkuLine(edges, input, model, hooks, &why) &&
              GetTenkuRitu(model.work, {input.radius, 200.0}, inscribed, circumscribed, &why))
      << why;
  EXPECT_LE(inscribed, truth + kSweepSlack) << "swept " << truth;
  EXPECT_GE(circumscribed, truth - kSweepSlack) << "swept " << truth;
  EXPECT_NEAR(inscribed, truth, kSweepCloseness);
  EXPECT_NEAR(circumscribed, truth, kSweepCloseness);
}

// Walls all round, cut out of the generated town: from this point the outer corner and the
// inner corner of an L stand on one ray, the inner one a rounding clockwise of the outer, and
// the fan round the whole circle must not step round it once more between them.
TEST(SkyFactorCheck, CornersOnOneRayInAFanRoundTheCircle) {
  const SkyPrism l{{{438510, 72942, 0}, {426962, 75736, 0}, {425332, 69002, 0}, {412944, 71999, 0},
                    {410206, 60686, 0}, {434143, 54894, 0}},
                   9000};
  ExpectRecalculatedWithinTheSweep(refs::PrismEdges({l}), {413123.086L, 64289.220L, 0}, 0.0,
                                   "walls of an L all round");
}

// A low box 250 m away, seen almost end on: two of its top edges leave one corner under
// nearly the same bearing, and merging them takes the short piece that joined the nearer
// edge to that corner. The skyline must not run out along the loose edge and back (its
// corners would step clockwise and the fan would count that stretch twice).
TEST(SkyFactorCheck, DistantBoxSeenAlmostEndOnKeepsItsSkylineCounterclockwise) {
  const std::vector<TLineEnt> edges = refs::PrismEdges({Box(333075, 46000, 343293, 62762, 9000)});
  const TAcadPoint point{163665.661L, 222073.980L, 0};
  ExpectRecalculatedWithinTheSweep(edges, point, 0.0, "distant box end on");
  SkyProjectionInput input;
  input.point = point;
  input.radius = 250.0 * 200.0;
  OutlineModel model;
  RunHooks hooks;
  ASSERT_TRUE(GetTenkuLine(edges, input, model, hooks));
  for (const SkyFan& fan : SkyFans(model.work, input.radius, false))
    for (size_t i = 0; i + 1 < fan.corners.size(); ++i)
      EXPECT_LT(TurnAngle(fan.corners[i], {0, 0, 0}, fan.corners[i + 1], false), kPi)
          << "corner " << i << " steps clockwise";
}

// Building shapes from eight directions at two distances, on their lines of symmetry (the
// four axis directions through the shapes' middle) and off them (the diagonals, moved
// sideways), on the planes 0, 1.5 and 4 m in turn; points in a yard with walls all round;
// two and three buildings apart.
TEST(SkyFactorCheck, ShapesFromEveryDirectionWithinTheSweep) {
  auto box = [](long double x0, long double y0, long double x1, long double y1, long double h) {
    return Box(x0, y0, x1, y1, h);
  };
  std::vector<TAcadPoint> round;
  for (int i = 0; i < 24; ++i)
    round.push_back(PolarPoint({0, 0, 0}, 7000, static_cast<double>(i * kTwoPi / 24)));
  struct Shape {
    const char* name;
    std::vector<SkyPrism> prisms;
    std::vector<TLineEnt> extra;  // walls that are no prism (a courtyard's inner ring)
  };
  const std::vector<SkyPrism> courtyardOuter = {box(-12000, -12000, 12000, 12000, 15000)};
  const std::vector<TLineEnt> courtyardInner = refs::PrismEdges({box(-5000, -5000, 5000, 5000, 15000)});
  const Shape shapes[] = {
      {"L", {{{{-10000, -10000, 0}, {10000, -10000, 0}, {10000, -2000, 0}, {-2000, -2000, 0},
               {-2000, 10000, 0}, {-10000, 10000, 0}},
              21000}},
       {}},
      {"U", {{{{-12000, -8000, 0}, {12000, -8000, 0}, {12000, 8000, 0}, {6000, 8000, 0},
               {6000, -2000, 0}, {-6000, -2000, 0}, {-6000, 8000, 0}, {-12000, 8000, 0}},
              18000}},
       {}},
      {"T", {{{{-12000, 2000, 0}, {12000, 2000, 0}, {12000, 9000, 0}, {-12000, 9000, 0}}, 18000},
             {{{-3500, -10000, 0}, {3500, -10000, 0}, {3500, 2000, 0}, {-3500, 2000, 0}}, 18000}},
       {}},
      {"courtyard", courtyardOuter, courtyardInner},
      {"podium and tower",
       {box(-12000, -9000, 12000, 9000, 9000), box(-4000, -4000, 4000, 4000, 45000)}, {}},
      {"stepped",
       {box(-12000, -6000, -4000, 6000, 9000), box(-4000, -6000, 4000, 6000, 18000),
        box(4000, -6000, 12000, 6000, 27000)},
       {}},
      {"round tower", {{round, 30000}}, {}},
  };
  const double planes[] = {0.0, 1500.0, 4000.0};
  int turn = 0;
  for (const Shape& shape : shapes) {
    std::vector<TLineEnt> edges = refs::PrismEdges(shape.prisms);
    edges.insert(edges.end(), shape.extra.begin(), shape.extra.end());
    for (int d = 0; d < 8; ++d)
      for (double distance : {22000.0, 45000.0}) {
        const double a = d * static_cast<double>(kPi) / 4;
        // The diagonals are moved sideways off any line of symmetry.
        const double side = d % 2 == 1 ? 3000.0 : 0.0;
        const TAcadPoint point{distance * std::cos(a) - side * std::sin(a),
                               distance * std::sin(a) + side * std::cos(a), 0};
        const double plane = planes[turn++ % 3];
        ExpectRecalculatedWithinTheSweep(edges, point, plane,
                                         std::string(shape.name) + " from " + std::to_string(d * 45) +
                                             " deg at " + std::to_string(static_cast<int>(distance)) +
                                             ", plane " + std::to_string(plane));
      }
  }
  // Buildings all round: in a yard enclosed by walls, on its middle and off it.
  const std::vector<TLineEnt> ring = refs::PrismEdges({box(-6000, -6000, 6000, 6000, 15000)});
  for (const TAcadPoint& p : {TAcadPoint{0, 0, 0}, TAcadPoint{2500, -1500, 0}})
    for (double plane : planes)
      ExpectRecalculatedWithinTheSweep(ring, p, plane, "in a yard, plane " + std::to_string(plane));

  // Separate masses: two and three buildings apart, round a point between them.
  const std::vector<SkyPrism> apart[] = {
      {box(9000, -4000, 16000, 6000, 24000), box(-18000, 3000, -8000, 9000, 12000)},
      {box(9000, -4000, 16000, 6000, 24000), box(-18000, 3000, -8000, 9000, 12000),
       box(-5000, -26000, 7000, -14000, 30000)},
  };
  for (const auto& prisms : apart)
    for (const TAcadPoint& p : {TAcadPoint{0, 0, 0}, TAcadPoint{-2000, 1500, 0}})
      for (double plane : planes)
        ExpectRecalculatedWithinTheSweep(refs::PrismEdges(prisms), p, plane,
                                         std::to_string(prisms.size()) + " apart, plane " +
                                             std::to_string(plane));
}

// Points in the streets and yards of the generated 100-building town, where buildings stand
// on every side: a fan per group, or one round the whole circle.
TEST(SkyFactorCheck, PointsInTheTownWithinTheSweep) {
  const refs::Town town = refs::MakeTown({});
  int checked = 0;
  for (const TAcadPoint& p : refs::TownLattice(town, 7, 5)) {
    // Not inside a footprint: the walls' sweep has no roofs.
    bool inside = false;
    for (const std::vector<TLineEnt>& footprint : town.footprints)
      if (PointInOutline(p, footprint, RayLength{1e6})) inside = true;
    if (inside) continue;
    ExpectRecalculatedWithinTheSweep(town.edges, p, 0.0,
                                     "town at " + std::to_string(static_cast<long>(p.x)) + "," +
                                         std::to_string(static_cast<long>(p.y)));
    if (++checked == 6) break;
  }
  EXPECT_EQ(checked, 6);
}

// The drawing run's outline of the hidden region, which the AREA mode hands to the CAD, holds
// one region: buildings whose hidden parts the horizon arc does not join are still refused
// there, while the triangle method measures them (above).
TEST(SkyFactorLimits, HiddenPartsApartFromTheOutlineRefuseTheAreaOutline) {
  const std::vector<SkyPrism> prisms = {Box(-14000, 9000, -9000, 16000, 30000),
                                        Box(-13000, -20000, -7000, -16000, 30000)};
  const std::vector<TLineEnt> edges = refs::PrismEdges(prisms);
  SkyProjectionInput input;
  input.radius = 100.0 * 200.0;
  input.drawing = true;
  OutlineModel model;
  RunHooks hooks;
  EXPECT_FALSE(TenkuRinkaku(ProjectSky(edges, input, hooks), 1, 25.0, 100.0, model, hooks));
  // One of the buildings alone gives its outline.
  EXPECT_TRUE(TenkuRinkaku(ProjectSky(refs::PrismEdges({prisms[0]}), input, hooks), 1, 25.0,
                           100.0, model, hooks));
}

// A wall whose line passes through the point: its feet lie exactly opposite on the horizon,
// and the drawing run's arc must close the side the building stands on (found by the other
// feet, not by the last bit of rounding). The hidden region is then the half circle on that
// side. Its skyline is one straight diameter through the centre, on which no triangle can
// be set up: no value, and the reason says so.
TEST(SkyFactorLimits, EdgeStraightAboveThePointHidesTheBuildingsHalf) {
  struct Case {
    const char* name;
    SkyPrism prism;
    long double sideX, sideY;  // a direction into the building
  };
  const Case cases[] = {
      {"building to the east", Box(0, -5000, 10000, 5000, 10000), 1, 0},
      {"building to the west", Box(-10000, -5000, 0, 5000, 10000), -1, 0},
      {"building to the north", Box(-6000, 0, 7000, 9000, 12000), 0, 1},
      {"building to the south", Box(-6000, -9000, 7000, 0, 12000), 0, -1},
  };
  const double R = 5000.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyProjectionInput input;
    input.radius = R;
    input.drawing = true;
    OutlineModel model;
    RunHooks hooks;
    const std::vector<TLineEnt> edges = refs::PrismEdges({c.prism});
    ASSERT_TRUE(TenkuRinkaku(ProjectSky(edges, input, hooks), 1, 25.0, 25.0, model, hooks));
    long double twiceArea = 0, sideMoment = 0;
    for (const TLineEnt& s : model.work) {
      ASSERT_TRUE(std::isfinite(static_cast<double>(s.st.x)) && std::isfinite(static_cast<double>(s.st.y)));
      twiceArea += s.st.x * s.ed.y - s.ed.x * s.st.y;
      sideMoment += (s.st.x + s.ed.x) * c.sideX + (s.st.y + s.ed.y) * c.sideY;
    }
    // Counterclockwise, half the circle (the arc's chords take a little off), on the side of
    // the building.
    EXPECT_NEAR(static_cast<double>(twiceArea / 2), M_PI * R * R / 2, 2e-5 * M_PI * R * R);
    EXPECT_GT(sideMoment, 0);
    std::string why;
    EXPECT_FALSE(GetTenkuLine(edges, input, model, hooks, &why));
    EXPECT_NE(why.find("straight above the point"), std::string::npos) << why;
  }
}

// A closed outline from points: the hidden region, counterclockwise.
std::vector<TLineEnt> Ring(const std::vector<TAcadPoint>& points) {
  std::vector<TLineEnt> ring;
  for (size_t i = 0; i < points.size(); ++i)
    ring.push_back({0, points[i], points[(i + 1) % points.size()], 0.0, {}});
  return ring;
}

TAcadPoint At(double r, double degrees) {
  return PolarPoint({0, 0, 0}, r, degrees * static_cast<double>(kDegToRad));
}

// The hidden region between a straight skyline from c1 to c2 and the circle: counterclockwise
// round the region the skyline runs from c2 back to c1.
std::vector<TLineEnt> SkylineOutline(double R, const TAcadPoint& c1, const TAcadPoint& c2) {
  const double a1 = static_cast<double>(DirectionAngle({0, 0, 0}, c1) / kDegToRad);
  double a2 = static_cast<double>(DirectionAngle({0, 0, 0}, c2) / kDegToRad);
  if (a2 < a1) a2 += 360.0;
  std::vector<TAcadPoint> points = {c1, At(R, a1)};
  // The horizon arc's quarter-degree chords stay within the circle's tolerance.
  for (double a = a1 + 0.25; a < a2; a += 0.25) points.push_back(At(R, a));
  points.push_back(At(R, a2));
  points.push_back(c2);
  return Ring(points);
}

TEST(SkyFactorApexes, IntermediateRaysKeepEveryTriangleBelowTenDegrees) {
  struct Case {
    double spread;  // degrees between the two corners
    std::vector<double> rays;
  };
  const Case cases[] = {{25.0, {25.0 / 3, 50.0 / 3}}, {15.0, {7.5}}, {5.0, {}}};
  const double R = 5000.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spread);
    const TAcadPoint c1 = At(2000, 40.0), c2 = At(2000, 40.0 + c.spread);
    const std::vector<TLineEnt> outline = SkylineOutline(R, c1, c2);
    const std::vector<TAcadPoint> corners = SkyCorners(outline, R, true);
    ASSERT_EQ(corners.size(), 2u);
    const std::vector<SkyFan> fans = SkyFans(outline, R, true);
    ASSERT_EQ(fans.size(), 1u);
    const SkyFan& fan = fans[0];
    ASSERT_EQ(fan.corners.size(), 2u);
    EXPECT_TRUE(SamePoint(fan.corners[0], c1, 1e-9L));  // counterclockwise from c1 to c2
    EXPECT_DOUBLE_EQ(fan.span, RoundD3(c.spread));
    const std::vector<TAcadPoint> apexes = SkyApexes(fan, outline, R);
    ASSERT_EQ(apexes.size(), c.rays.size() + 2);
    for (size_t j = 0; j < c.rays.size(); ++j) {
      const double direction = static_cast<double>(DirectionAngle({0, 0, 0}, apexes[j + 1]) / kDegToRad);
      EXPECT_NEAR(direction, 40.0 + c.rays[j], 1e-9);
      // On the skyline.
      EXPECT_TRUE(IsOnSegment(apexes[j + 1], c1, c2));
    }
  }
}

TEST(SkyFactorTriangles, ApexesOnOneRayMakeNoTriangleAndTakeNoNumber) {
  const double R = 5000.0;
  const std::vector<TAcadPoint> apexes = {At(1000, 30), At(3000, 30), At(3000, 35), At(3000.05, 35.0005)};
  const std::vector<SkyTriangle> triangles =
      SkyTriangles(apexes, {}, R, SkyTriangleMode::kChord);
  ASSERT_EQ(triangles.size(), 1u);
  EXPECT_EQ(triangles[0].row.no, 1);
  EXPECT_NEAR(triangles[0].row.teihen, 3000.0, 1e-9);
  EXPECT_NEAR(triangles[0].row.takasa, 3000.0 * std::sin(5.0 * M_PI / 180), 1e-6);
}

// A straight skyline seen square-on: the chord already touches it, so both kinds agree, and
// the values follow the rounded areas.
TEST(SkyFactorTriangles, StraightSkylineSeenSquareOnGivesEqualKinds) {
  const double R = 25.0 * 200.0, S = 200.0;
  const TAcadPoint c1{3000, -2000, 0}, c2{3000, 2000, 0};
  const std::vector<TLineEnt> outline = SkylineOutline(R, c1, c2);
  double inscribed = -1, circumscribed = -1;
  ASSERT_TRUE(GetTenkuRitu(outline, {R, S}, inscribed, circumscribed));
  EXPECT_DOUBLE_EQ(inscribed, circumscribed);
  // Sector minus the triangle O c1 c2, in paper square millimetres.
  const double span = RoundD3(2 * std::atan(2.0 / 3.0) * 180 / M_PI);
  const double circle = M_PI * 25.0 * 25.0;
  const SkyFactorResult chord = MeasureSkyFactor(outline, {R, S}, SkyTriangleMode::kChord);
  ASSERT_TRUE(chord.computed);
  EXPECT_EQ(chord.values.span, span);
  EXPECT_NEAR(chord.values.triangleSum, 15.0 * 20.0 / 2, 0.002 * chord.triangles.size());
  EXPECT_EQ(chord.values.projected3, RoundD3(circle * span / 360 - chord.values.triangleSum));
  EXPECT_DOUBLE_EQ(chord.values.factor,
                   (RoundD3(circle) - chord.values.projected3) / RoundD3(circle) * 100);
  EXPECT_DOUBLE_EQ(chord.values.factor, inscribed);
}

// On a skyline curving round the centre (as the projection of a horizontal edge does) chord
// triangles stay inside the sky and tangent triangles reach beyond it: the sky factors
// bracket the sector's own.
TEST(SkyFactorTriangles, ChordAndTangentTrianglesBracketACurvedSkyline) {
  const double R = 5000.0, S = 200.0;
  std::vector<TAcadPoint> points;
  // 123 steps of 0.29 degrees: no intermediate ray passes exactly through a vertex.
  const double to = 10 + 123 * 0.29;
  for (int i = 0; i <= 123; ++i) points.push_back(At(3000, 10 + 0.29 * i));
  points.push_back(At(R, to));
  for (double a = to - 0.25; a > 10; a -= 0.25) points.push_back(At(R, a));
  points.push_back(At(R, 10));
  std::reverse(points.begin(), points.end());  // counterclockwise round the hidden region
  const std::vector<TLineEnt> outline = Ring(points);
  double inscribed = -1, circumscribed = -1;
  ASSERT_TRUE(GetTenkuRitu(outline, {R, S}, inscribed, circumscribed));
  // Open: the circle less the ring sector from 3000 to R.
  const double open = 100.0 * (1.0 - (R * R - 3000.0 * 3000.0) / (R * R) * (to - 10) / 360.0);
  EXPECT_LT(inscribed, open);
  EXPECT_GT(circumscribed, open);
  EXPECT_NEAR(inscribed, open, 0.1);
  EXPECT_NEAR(circumscribed, open, 0.1);
}

TEST(SkyFactorCorners, VertexWithinTheToleranceOfTheCircleIsNoCorner) {
  const double R = 5000.0, l = R * kOnCircle;
  struct Case {
    double r;
    bool corner;
  };
  const Case cases[] = {{R - 0.5 * l, false}, {R - l, false}, {R - 2 * l, true}, {R - 1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    const std::vector<TLineEnt> outline =
        Ring({At(R, 0), At(R, 90), At(c.r, 45)});  // a triangle with one vertex inside
    const std::vector<TAcadPoint> corners = SkyCorners(outline, R, true);
    const bool found = std::any_of(corners.begin(), corners.end(),
                                   [&](const TAcadPoint& p) { return SamePoint(p, At(c.r, 45), 1e-9L); });
    EXPECT_EQ(found, c.corner);
    EXPECT_EQ(corners.size(), c.corner ? 1u : 0u);
  }
}

TEST(SkyFactorValues, CircleOfRadius25IsPiTimes625ToThreeDecimals) {
  for (double S : {1.0, 100.0, 200.0, 300.0, 500.0}) {
    SCOPED_TRACE(S);
    SkyTriangle t;
    t.row.teihen = 10 * S;
    t.row.takasa = 4 * S;
    const SkyFactorValues v = SkyValues(90.0, {t}, {25.0 * S, S});
    EXPECT_EQ(v.circle3, 1963.495);
    EXPECT_EQ(v.triangleSum, 20.0);
    EXPECT_EQ(v.projected3, RoundD3(v.circle * 0.25 - 20.0));
  }
}

TEST(SkyFactorValues, RoundingPrintsAndReadsBack) {
  struct Case {
    double x, d5, d3;
  };
  const Case cases[] = {{1.2345671, 1.23457, 1.235}, {0.00049, 0.00049, 0.0}, {-2.71828182, -2.71828, -2.718},
                        {1963.4954084936207, 1963.49541, 1963.495}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundD5(c.x), c.d5);
    EXPECT_EQ(RoundD3(c.x), c.d3);
  }
}

TEST(SkyAreaReply, NumberAfterTheLastAreaCommand) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<double> want;
  };
  const Case cases[] = {
      {"area", "コマンド: \x1b" "aREa O LAST 面積 = 1963.4954, 周長 = 157.0796", 1963.4954},
      {"region", "aREa O LAST 領域 = 12.5, 周長 = 3", 12.5},
      {"last command counts", "aREa 面積 = 1.0, x aREa 面積 = 2.0, y", 2.0},
      {"no command", "面積 = 1.0, 周長 = 2", std::nullopt},
      {"no area text", "aREa O LAST *無効*", std::nullopt},
      {"no comma", "aREa 面積 = 5.5", std::nullopt},
      {"not a number", "aREa 面積 = 12.3 mm2, 周長 = 1", std::nullopt},
      {"empty value", "aREa 面積 = , 周長 = 1", std::nullopt},
      {"words", "aREa 面積 = nan, 周長", std::nullopt},
      {"beyond a 64-bit real", "aREa O LAST 面積 = 1E954, 周長 = 1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseAreaReply(c.text), c.want);
  }
}

TEST(SkyRecalc, TypeOfTheLargerMap) {
  struct Case {
    double a, b;
    int type;
  };
  const Case cases[] = {{25, 250, 1}, {300, 250, 0}, {250, 250, 1}, {100, 25, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    EXPECT_EQ(SkyRecalcType(c.a, c.b), c.type);
  }
}

TEST(SkyRecalc, FillsBothKindsPerRowAndStopsAtAnEmptyCoordinate) {
  const std::vector<SkyPrism> prisms = {Box(8000, -5000, 18000, 15000, 15000)};
  const std::vector<TLineEnt> edges = refs::PrismEdges(prisms);
  SkyGrid grid = NewSkyGrid();
  grid.push_back({"1", "0", "0", "P1", "12:30", "old", "old"});  // a time: taken as 0 m
  grid.push_back({"2", "-3000", "1000", "P2", "", "", ""});       // keeps the plane of row 1
  grid.push_back({"3", "1000", "2000", "P3", "4.5", "", ""});
  grid.push_back({"4", "", "2000", "P4", "", "x", "y"});
  grid.push_back({"5", "0", "0", "P5", "", "", ""});  // not reached
  SkyRecalcInput input;
  input.radiusA = 25;
  input.radiusB = 100;
  input.scale = 200;
  input.planeHeight = "2.0";
  Messages sink;
  Recorded hooks;
  SkyGrid oneThread = grid;
  const SkyRecalcResult result = RecalculateSkyGrid(edges, input, grid, hooks, &sink, 2);
  // Two threads measure the points the way one does.
  Recorded quiet;
  RecalculateSkyGrid(edges, input, oneThread, quiet, nullptr, 1);
  EXPECT_EQ(oneThread, grid);
  EXPECT_TRUE(result.ran);
  EXPECT_EQ(result.type, 1);
  EXPECT_EQ(result.computed, 3);
  EXPECT_EQ(result.selectedRow, 3);
  EXPECT_EQ(grid[1][4], "0");
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0].first, "測定点データがありません．");
  EXPECT_EQ(sink.shown[0].second, "Penumbrix");
  EXPECT_EQ(grid[4][5], "");
  EXPECT_EQ(grid[4][6], "");
  EXPECT_EQ(grid[5][5], "");
  ASSERT_FALSE(hooks.maxima.empty());
  EXPECT_EQ(hooks.maxima.front(), 5);

  // Each row's values against the swept sky of its own point and plane (row 2 keeps the
  // plane of row 1, row 3 brings 4.5 m): the inscribed value at most, the circumscribed at
  // least the true one, and both close to it. A row measured at another point or plane
  // falls outside by more than the closeness allowed.
  struct Row {
    int row;
    TAcadPoint point;
    double plane;
  };
  for (const Row& r : {Row{1, {0, 0, 0}, 0.0}, Row{2, {-3000, 1000, 0}, 0.0}, Row{3, {1000, 2000, 0}, 4500.0}}) {
    SCOPED_TRACE(r.row);
    const double truth = refs::ReferenceSkyFactor(prisms, r.point, r.plane);
    const double inscribed = std::stod(grid[r.row][5]), circumscribed = std::stod(grid[r.row][6]);
    EXPECT_LE(inscribed, truth + kSweepSlack) << "swept " << truth;
    EXPECT_GE(circumscribed, truth - kSweepSlack) << "swept " << truth;
    EXPECT_NEAR(inscribed, truth, kSweepCloseness);
    EXPECT_NEAR(circumscribed, truth, kSweepCloseness);
  }
}

TEST(SkyRecalc, NoBuildingsNoRun) {
  SkyGrid grid = NewSkyGrid();
  grid.push_back({"1", "0", "0", "P1", "0", "1.000", "2.000"});
  Messages sink;
  RunHooks hooks;
  const SkyRecalcResult result = RecalculateSkyGrid({}, SkyRecalcInput{}, grid, hooks, &sink);
  EXPECT_FALSE(result.ran);
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0].first, "建物データがありません．");
  EXPECT_EQ(grid[1][5], "1.000");
}

}  // namespace
}  // namespace umbra
