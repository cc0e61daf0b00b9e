// tests/exact_sky_test.cpp — the exact sky factor against the closed form of an endless wall
// and the azimuth sweep of boxes and sloped roofs; the wrap at azimuth 0, edges below the eye,
// edges that span no azimuth, repeated edges; and the triangle method's safe side.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "box_edges.h"
#include "geom/tolerance.h"
#include "refs/sky_reference.h"
#include "sky/exact_sky.h"

namespace umbra {
namespace {

using refs::SkyPrism;
using test::Edge;

// The sweep of the reference takes 36,000 azimuths by their middles: where the silhouette
// ends (its elevation drops to the horizon) it may count a sliver of 0.01 degree wrongly,
// 100 / 36,000 / 2 percent at most per end. A few boxes give a handful of such ends.
constexpr double kSweepTolerance = 0.01;
// Values that must agree to rounding only (the same silhouette drawn another way).
constexpr double kSameValue = 1e-9;

SkyPrism Box(long double x0, long double y0, long double x1, long double y1, long double h) {
  return {{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, h};
}

TAcadPoint Turned(const TAcadPoint& p, const TAcadPoint& about, long double angle) {
  const long double c = std::cos(angle), s = std::sin(angle);
  const long double x = p.x - about.x, y = p.y - about.y;
  return {about.x + c * x - s * y, about.y + s * x + c * y, p.z};
}

std::vector<TLineEnt> TurnedEdges(std::vector<TLineEnt> edges, const TAcadPoint& about,
                                  long double angle) {
  for (TLineEnt& e : edges) {
    e.st = Turned(e.st, about, angle);
    e.ed = Turned(e.ed, about, angle);
  }
  return edges;
}

// A wall as a building is drawn: its base, its top and its two end posts.
std::vector<TLineEnt> WallEdges(const TAcadPoint& a, const TAcadPoint& b, long double base,
                                long double top) {
  auto at = [](const TAcadPoint& p, long double z) { return TAcadPoint{p.x, p.y, z}; };
  std::vector<TLineEnt> edges(4);
  edges[0].st = at(a, base), edges[0].ed = at(b, base);
  edges[1].st = at(a, top), edges[1].ed = at(b, top);
  edges[2].st = at(a, base), edges[2].ed = at(a, top);
  edges[3].st = at(b, base), edges[3].ed = at(b, top);
  return edges;
}

// A wall so long that the sky beyond its ends is below the last digits: seen square on from
// distance d, h above the eye, it leaves open (1 + d / sqrt(d^2 + h^2)) / 2 of the sky.
TEST(ExactSky, EndlessWallMatchesTheClosedForm) {
  constexpr long double kHalfLength = 5e8L;  // 1,000 km: the ends' share is about (d/L)^3
  struct Case {
    const char* name;
    long double d, h, eyeZ, base;
    long double facing;  // direction from the eye to the wall's foot, radians
  };
  const Case kCases[] = {
      {"north, eye on the ground", 10000, 20000, 0, 0, kHalfPi},
      {"east, across the azimuth 0", 10000, 20000, 0, 0, 0},
      {"west", 4000, 45000, 0, 0, kPi},
      {"south, low and far", 60000, 3000, 0, 0, kThreeHalfPi},
      {"oblique, the base below a raised eye", 16000, 20000, 1500, 0, 0.6L},
      {"oblique, an eye below a raised site", 12000, 9000, -2500, 0, 5.1L},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TAcadPoint eye{300, -200, c.eyeZ};
    const TAcadPoint foot = Turned({eye.x + c.d, eye.y, 0}, eye, c.facing);
    const TAcadPoint a = Turned({foot.x, foot.y - kHalfLength, 0}, foot, c.facing);
    const TAcadPoint b = Turned({foot.x, foot.y + kHalfLength, 0}, foot, c.facing);
    const double want =
        static_cast<double>(50.0L * (1.0L + c.d / std::sqrt(c.d * c.d + c.h * c.h)));
    const double got = ExactSkyFactor(WallEdges(a, b, c.base, c.eyeZ + c.h), eye);
    EXPECT_NEAR(got, want, kSameValue * want);
  }
}

struct BoxScene {
  const char* name;
  std::vector<SkyPrism> prisms;
  TAcadPoint eye;
};

std::vector<BoxScene> BoxScenes() {
  return {
      {"one box", {Box(8000, -5000, 18000, 15000, 15000)}, {0, 0, 0}},
      {"one box across the azimuth 0", {Box(6000, -7000, 14000, 5000, 21000)}, {0, 0, 0}},
      {"a box from a raised eye", {Box(-4000, 6000, 9000, 16000, 21000)}, {1000, -500, 4000}},
      {"an L",
       {{{{5000, 5000, 0},
          {25000, 5000, 0},
          {25000, 12000, 0},
          {12000, 12000, 0},
          {12000, 30000, 0},
          {5000, 30000, 0}},
         20000}},
       {0, 0, 0}},
      {"boxes all round, one behind another",
       {Box(6000, -3000, 12000, 4000, 9000), Box(15000, -6000, 22000, 8000, 30000),
        Box(-20000, 5000, -8000, 11000, 12000), Box(-5000, -25000, 6000, -9000, 18000),
        Box(-3000, 14000, 4000, 20000, 6000)},
       {0, 0, 0}},
      {"two boxes sharing a wall, eye below the lower one's top",
       {Box(5000, 4000, 12000, 14000, 9000), Box(12000, 4000, 19000, 14000, 24000)},
       {-1000, 2000, 6000}},
      {"a box close beside the eye", {Box(500, -20000, 8000, 20000, 12000)}, {0, 0, 0}},
  };
}

// Flat-roofed boxes against the sky swept over the azimuths, and the same scenes turned
// about the eye (every box in its turn across the azimuth 0): the value does not move.
TEST(ExactSky, BoxesMatchTheSweepAndDoNotMoveWhenTurned) {
  for (const BoxScene& scene : BoxScenes()) {
    SCOPED_TRACE(scene.name);
    const std::vector<TLineEnt> edges = refs::PrismEdges(scene.prisms);
    const double got = ExactSkyFactor(edges, scene.eye);
    EXPECT_NEAR(got,
                refs::ReferenceSkyFactor(scene.prisms, scene.eye, static_cast<double>(scene.eye.z)),
                kSweepTolerance);
    for (long double turn : {0.3L, 1.7L, 2.9L, 4.4L, 5.9L})
      EXPECT_NEAR(ExactSkyFactor(TurnedEdges(edges, scene.eye, turn), scene.eye), got, kSameValue)
          << "turned by " << static_cast<double>(turn);
  }
}

// The edges of a block whose roof rises from eaves at h0 on y = y0 to h1 on y = y1.
std::vector<TLineEnt> Wedge(double x0, double y0, double x1, double y1, double h0, double h1) {
  return {Edge(x0, y0, h0, x1, y0, h0), Edge(x1, y0, h0, x1, y1, h1), Edge(x1, y1, h1, x0, y1, h1),
          Edge(x0, y1, h1, x0, y0, h0), Edge(x0, y0, 0, x1, y0, 0),   Edge(x1, y0, 0, x1, y1, 0),
          Edge(x1, y1, 0, x0, y1, 0),   Edge(x0, y1, 0, x0, y0, 0),   Edge(x0, y0, 0, x0, y0, h0),
          Edge(x1, y0, 0, x1, y0, h0),  Edge(x1, y1, 0, x1, y1, h1),  Edge(x0, y1, 0, x0, y1, h1)};
}

struct WedgeScene {
  const char* name;
  std::vector<TLineEnt> edges;
  TAcadPoint eye;
  // The part above the eye, for the sweep (which takes only edges wholly above its plane):
  // the edges themselves when they are.
  std::vector<TLineEnt> above;
};

std::vector<WedgeScene> WedgeScenes() {
  const std::vector<TLineEnt> rising = Wedge(-6000, 8000, 9000, 20000, 6000, 18000);
  std::vector<TLineEnt> two = rising;
  for (const TLineEnt& e : Wedge(12000, -9000, 25000, 4000, 20000, 4000)) two.push_back(e);
  // Seen from 9 m up the first wedge's eaves (6 m) are below the eye: its roof above the eye
  // starts where it reaches 9 m, at y = 11,000. The sweep takes no edge with an end on the
  // eye's plane: there its roof starts a micrometre up.
  return {
      {"a roof rising away from the eye", rising, {0, 0, 0}, {}},
      {"the same roof seen from behind its ridge", rising, {1500, 32000, 0}, {}},
      {"the same roof seen from the side", rising, {-22000, 15000, 0}, {}},
      {"two roofs, one across the azimuth 0", two, {0, 0, 0}, {}},
      {"eaves below the eye",
       rising,
       {0, 0, 9000},
       Wedge(-6000, 11000, 9000, 20000, 9000 + 1e-6, 18000)},
      {"eaves on the ground the eye stands on",
       Wedge(-6000, 8000, 9000, 20000, 0, 18000),
       {0, 0, 0},
       Wedge(-6000, 8000, 9000, 20000, 1e-6, 18000)},
  };
}

// Sloped roofs against the sweep of their edges taken as walls down to the eye's plane: a
// roof plane's highest point along an azimuth lies on its outline, so its edges give it.
TEST(ExactSky, SlopedRoofsMatchTheSweepOfTheirEdges) {
  for (const WedgeScene& scene : WedgeScenes()) {
    SCOPED_TRACE(scene.name);
    const std::vector<TLineEnt>& swept = scene.above.empty() ? scene.edges : scene.above;
    EXPECT_NEAR(ExactSkyFactor(scene.edges, scene.eye),
                refs::ReferenceSkyFactorWalls(swept, scene.eye, static_cast<double>(scene.eye.z)),
                kSweepTolerance);
  }
}

// What hides nothing: edges at or below the eye, edges whose plan runs through the eye (end
// posts, an edge pointing at the eye, an edge straight over it); alone they leave the sky
// open, beside a box they leave its value. A box's edges given again, as they are or
// reversed, leave it too.
TEST(ExactSky, EdgesThatHideNothingLeaveTheValue) {
  const std::vector<TLineEnt> box = refs::PrismEdges({Box(8000, -5000, 18000, 15000, 15000)});
  const TAcadPoint eye{0, 0, 0};
  const double boxOnly = ExactSkyFactor(box, eye);
  ASSERT_LT(boxOnly, 95.0);
  struct Case {
    const char* name;
    std::vector<TLineEnt> added;
  };
  const Case kCases[] = {
      {"nothing", {}},
      {"posts only", {Edge(-3000, 4000, 0, -3000, 4000, 30000), Edge(0, 0, 500, 0, 0, 9000)}},
      {"edges at and below the eye's height",
       {Edge(-9000, -9000, 0, 9000, -9000, 0), Edge(-9000, 9000, -4000, -2000, 3000, 0)}},
      {"an edge pointing at the eye", {Edge(-4000, -4000, 12000, -8000, -8000, 3000)}},
      {"an edge straight over the eye", {Edge(-5000, 0, 1, 5000, 0, 1)}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ExactSkyFactor(c.added, eye), 100.0, kSameValue);
    std::vector<TLineEnt> edges = box;
    edges.insert(edges.end(), c.added.begin(), c.added.end());
    EXPECT_NEAR(ExactSkyFactor(edges, eye), boxOnly, kSameValue);
  }
  std::vector<TLineEnt> reversed = box;
  for (TLineEnt& e : reversed) std::swap(e.st, e.ed);
  for (const std::vector<TLineEnt>* again : {&box, &std::as_const(reversed)}) {
    std::vector<TLineEnt> twice = box;
    twice.insert(twice.end(), again->begin(), again->end());
    EXPECT_NEAR(ExactSkyFactor(twice, eye), boxOnly, kSameValue);
  }
}

// An edge running from below the eye to above it hides what its part above does, no more.
TEST(ExactSky, AnEdgeAcrossTheEyesHeightHidesWhatItsPartAboveHides) {
  const TAcadPoint eye{0, 0, 2000};
  // A sloped wall whose top runs from 2 m below the eye to 18 m above it, and the same cut at
  // the eye's height by hand (the top at the cut point is the eye's height itself).
  const std::vector<TLineEnt> sloped = {Edge(6000, -10000, 0, 6000, 10000, 20000)};
  const std::vector<TLineEnt> cut = {Edge(6000, -8000, 2000, 6000, 10000, 20000)};
  EXPECT_NEAR(ExactSkyFactor(sloped, eye), ExactSkyFactor(cut, eye), kSameValue);
  EXPECT_LT(ExactSkyFactor(sloped, eye), 100.0);
}

// The triangle method against the exact value: the plan's chord triangles lie inside the
// open sky, so they never give more; the conforming building's tangent triangles cover it, so
// they never give less; both within a percent of it.
TEST(ExactSky, TriangleMethodErrsOnTheSafeSideOfTheExactValue) {
  constexpr double kTriangleCloseness = 1.0;
  struct Case {
    std::string name;
    std::vector<TLineEnt> edges;
    TAcadPoint eye;
  };
  std::vector<Case> cases;
  for (const BoxScene& scene : BoxScenes())
    cases.push_back({scene.name, refs::PrismEdges(scene.prisms), scene.eye});
  for (const WedgeScene& scene : WedgeScenes())
    cases.push_back({scene.name, scene.edges, scene.eye});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double exact = ExactSkyFactor(c.edges, c.eye);
    std::string why;
    const std::optional<double> plan =
        TriangleSkyFactor(c.edges, c.eye, SkyRole::kPlan, 90.0, &why);
    ASSERT_TRUE(plan.has_value()) << why;
    const std::optional<double> conforming =
        TriangleSkyFactor(c.edges, c.eye, SkyRole::kConforming, 90.0, &why);
    ASSERT_TRUE(conforming.has_value()) << why;
    EXPECT_LE(*plan, exact);
    EXPECT_GE(*conforming, exact);
    EXPECT_NEAR(*plan, exact, kTriangleCloseness);
    EXPECT_NEAR(*conforming, exact, kTriangleCloseness);
  }
}

// Nothing above the eye's plane: the sky is open without any triangle.
TEST(ExactSky, TriangleMethodWithNothingAboveThePlaneIsOpenSky) {
  const std::vector<TLineEnt> low = refs::PrismEdges({Box(8000, -5000, 18000, 15000, 3000)});
  for (SkyRole role : {SkyRole::kPlan, SkyRole::kConforming}) {
    std::string why;
    const std::optional<double> value = TriangleSkyFactor(low, {0, 0, 4000}, role, 90.0, &why);
    ASSERT_TRUE(value.has_value()) << why;
    EXPECT_EQ(*value, 100.0);
  }
}

}  // namespace
}  // namespace umbra
