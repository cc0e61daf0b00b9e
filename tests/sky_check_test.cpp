// tests/sky_check_test.cpp — the whole comparison of a site with one road: the conforming
// building's sky factor at the road's points against an azimuth sweep of the roof the law
// gives, written out by hand (no pieces, no edges); the triangle method's rounded values on
// the safe side of the exact ones; and the same site turned, with true north turned the same.
#include "regulation/sky_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "geom/tolerance.h"
#include "refs/height_field_sky.h"
#include "refs/sky_reference.h"

namespace umbra {
namespace {

constexpr double kM = 1000.0;

TAcadPoint Turn(const TAcadPoint& p, double degrees) {
  const long double a = degrees * kDegToRad;
  return MakePoint(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a),
                   p.z);
}

std::vector<TLineEnt> Ring(const std::vector<TAcadPoint>& corners, double degrees) {
  std::vector<TLineEnt> ring;
  for (size_t i = 0; i < corners.size(); ++i) {
    TLineEnt s;
    s.st = Turn(corners[i], degrees);
    s.ed = Turn(corners[(i + 1) % corners.size()], degrees);
    ring.push_back(s);
  }
  return ring;
}

// A 20 x 30 m site with a 6 m road along its south side, and a 12 m box set back 5 m from
// the road, all turned about the origin.
SlantSite RoadSite(double degrees) {
  SlantSite site;
  site.site = Ring(
      {MakePoint(0, 0), MakePoint(20 * kM, 0), MakePoint(20 * kM, 30 * kM), MakePoint(0, 30 * kM)},
      degrees);
  site.strips.push_back(Ring({MakePoint(-5 * kM, -6 * kM), MakePoint(25 * kM, -6 * kM),
                              MakePoint(25 * kM, 0), MakePoint(-5 * kM, 0)},
                             degrees));
  refs::SkyPrism box{{MakePoint(4 * kM, 5 * kM), MakePoint(16 * kM, 5 * kM),
                      MakePoint(16 * kM, 15 * kM), MakePoint(4 * kM, 15 * kM)},
                     12 * kM};
  for (TAcadPoint& p : box.footprint) p = Turn(p, degrees);
  site.plan = refs::PrismEdges({box});
  return site;
}

SkyCheckOptions MidHigh(double trueNorth) {
  SkyCheckOptions options;
  options.zone = "mid-high-1";
  options.farPercent = 200;  // applicable distance 20 m
  options.trueNorth = trueNorth;
  return options;
}

const SkyCheckArea* Find(const SkyCheckResult& result, SlantKind kind) {
  for (const SkyCheckArea& area : result.areas)
    if (area.kind == kind) return &area;
  return nullptr;
}

TEST(SkyCheck, TheRoadsConformingBuildingAgainstASweepOfItsRoof) {
  RunHooks hooks;
  const SkyCheckResult result = SkyCheck(RoadSite(0), MidHigh(90), hooks, 2);
  ASSERT_TRUE(result.checked());
  const SkyCheckArea* road = Find(result, SlantKind::kRoad);
  ASSERT_NE(road, nullptr);
  // Setback 5 m: the far side deemed 11 m out, the limit 1.25 (11 m + y) from y = 5 m to the
  // applicable distance, 20 m from the deemed far side (y = 9 m); points every 3 m on y = -11 m.
  ASSERT_EQ(road->points.size(), 8u);
  const refs::RoofHeight roof = [](double x, double y) -> std::optional<double> {
    if (x < 0 || x > 20 * kM || y < 5 * kM || y > 9 * kM) return std::nullopt;
    return 1.25 * (11 * kM + y);
  };
  for (const size_t k : {size_t{0}, size_t{3}, size_t{7}}) {
    const SkyCheckPoint& p = road->points[k];
    SCOPED_TRACE(k);
    EXPECT_NEAR(static_cast<double>(p.at.y), -11 * kM, 1e-6);
    const double sweep = refs::ReferenceRoofSkyFactor(
        roof, 0, static_cast<double>(p.at.x), static_cast<double>(p.at.y),
        static_cast<double>(p.at.z), 60 * kM, 10.0, 3600);
    EXPECT_NEAR(p.conformingExact, sweep, 0.02);
    // The plan's box, cut to the part the limit holds over (to 9 m deep), against the sweep
    // of the sky reference.
    refs::SkyPrism box{{MakePoint(4 * kM, 5 * kM), MakePoint(16 * kM, 5 * kM),
                        MakePoint(16 * kM, 9 * kM), MakePoint(4 * kM, 9 * kM)},
                       12 * kM};
    EXPECT_NEAR(p.planExact, refs::ReferenceSkyFactor({box}, p.at, 0.0), 0.01);
  }
  // Every point of every comparison: the rounded values on the safe side of the exact ones.
  for (const SkyCheckArea& area : result.areas)
    for (const SkyCheckPoint& p : area.points) {
      EXPECT_LE(p.plan, p.planExact + 1e-9);
      EXPECT_GE(p.conforming, p.conformingExact - 1e-9);
      EXPECT_EQ(p.pass(), p.plan >= p.conforming);
    }
}

TEST(SkyCheck, ATurnedDrawingWithTrueNorthTurnedGivesTheSameValues) {
  RunHooks hooks;
  const SkyCheckResult plain = SkyCheck(RoadSite(0), MidHigh(90), hooks, 2);
  const SkyCheckResult turned = SkyCheck(RoadSite(30), MidHigh(120), hooks, 2);
  ASSERT_EQ(plain.areas.size(), turned.areas.size());
  for (size_t a = 0; a < plain.areas.size(); ++a) {
    const SkyCheckArea& p = plain.areas[a];
    const SkyCheckArea& t = turned.areas[a];
    ASSERT_EQ(p.kind, t.kind);
    ASSERT_EQ(p.points.size(), t.points.size());
    for (size_t i = 0; i < p.points.size(); ++i) {
      SCOPED_TRACE(testing::Message() << SlantKindKey(p.kind) << " point " << i + 1);
      const TAcadPoint at = Turn(p.points[i].at, 30);
      EXPECT_NEAR(static_cast<double>(t.points[i].at.x), static_cast<double>(at.x), 1e-3);
      EXPECT_NEAR(static_cast<double>(t.points[i].at.y), static_cast<double>(at.y), 1e-3);
      EXPECT_NEAR(t.points[i].planExact, p.points[i].planExact, 1e-6);
      EXPECT_NEAR(t.points[i].conformingExact, p.points[i].conformingExact, 1e-6);
      EXPECT_NEAR(t.points[i].plan, p.points[i].plan, 0.0015);
      EXPECT_NEAR(t.points[i].conforming, p.points[i].conforming, 0.0015);
    }
  }
}

}  // namespace
}  // namespace umbra
