// tests/slant_road_test.cpp — the road limit's comparisons: the conforming building's volume
// and heights against integrals worked by hand, the points on the deemed far side, the areas
// of two roads of different widths at a corner (also with the drawing turned), a site above
// the road, and the cone round a re-entrant corner of the site.
#include "regulation/slant_road.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geom/tolerance.h"
#include "regulation/convex_regions.h"

namespace umbra {
namespace {

constexpr double kM = 1000.0;                            // drawing units per metre
constexpr double kM3 = 1e9;                              // drawing units cubed per cubic metre
using Corners = std::vector<std::pair<double, double>>;  // metres

TAcadPoint Turn(const TAcadPoint& p, double degrees) {
  const long double a = degrees * kDegToRad;
  return MakePoint(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a),
                   p.z);
}

TLineEnt Segment(const TAcadPoint& a, const TAcadPoint& b) {
  TLineEnt s;
  s.st = a;
  s.ed = b;
  return s;
}

// The closed outline through the corners (metres), turned about the origin, drawing units.
std::vector<TLineEnt> Ring(const Corners& corners, double degrees = 0) {
  std::vector<TLineEnt> ring;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto& [x0, y0] = corners[i];
    const auto& [x1, y1] = corners[(i + 1) % corners.size()];
    ring.push_back(Segment(Turn(MakePoint(x0 * kM, y0 * kM), degrees),
                           Turn(MakePoint(x1 * kM, y1 * kM), degrees)));
  }
  return ring;
}

// The top edges of a box building, metres.
std::vector<TLineEnt> Box(double x0, double y0, double x1, double y1, double height) {
  std::vector<TLineEnt> edges = Ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  for (TLineEnt& e : edges) e.st.z = e.ed.z = height * kM;
  return edges;
}

SkyCheckOptions Options(const char* zone, double far, double above = 0) {
  SkyCheckOptions options;
  options.zone = zone;
  options.farPercent = far;
  options.siteAboveRoad = above;
  return options;
}

std::vector<SkyCheckArea> Areas(const SlantSite& site, const SkyCheckOptions& options) {
  std::vector<std::string> notes;
  return RoadAreas(site, *FindSlantZone(options.zone), options, notes);
}

// The roof over a plan place (drawing units), or nothing where the solid does not stand.
std::optional<double> HeightAt(const std::vector<HeightPiece>& pieces, const TAcadPoint& p) {
  for (const HeightPiece& piece : pieces) {
    bool inside = true;
    for (size_t i = 0; i < piece.outline.size() && inside; ++i) {
      const TAcadPoint& a = piece.outline[i];
      const TAcadPoint& b = piece.outline[(i + 1) % piece.outline.size()];
      inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= -1e-6;
    }
    if (inside) return static_cast<double>(piece.roof.at(p.x, p.y));
  }
  return std::nullopt;
}

// Cubic metres per metre of frontage of a wedge of heights level + slope (c + y), metres, for
// depths y from y0 to y1.
double Ramp(double slope, double c, double y0, double y1, double level = 0) {
  return level * (y1 - y0) + slope * (c * (y1 - y0) + (y1 * y1 - y0 * y0) / 2);
}

double Length(const std::vector<TLineEnt>& lines) {
  double length = 0;
  for (const TLineEnt& l : lines)
    length +=
        std::hypot(static_cast<double>(l.ed.x - l.st.x), static_cast<double>(l.ed.y - l.st.y));
  return length;
}

// A site 20 m along a road on its south side and 30 m deep; the road W m wide.
SlantSite OneRoad(double width, std::vector<TLineEnt> plan = {}) {
  return {Ring({{0, 0}, {20, 0}, {20, 30}, {0, 30}}),
          {Ring({{-10, -width}, {30, -width}, {30, 0}, {-10, 0}})},
          std::move(plan)};
}

TEST(SlantRoad, OneRoadTheConformingBuildingAndItsPoints) {
  struct Probe {
    double depth;                  // metres into the site, at x = 10 m
    std::optional<double> height;  // metres
  };
  struct Case {
    const char* name;
    const char* zone;
    double far, width;                  // percent, metres
    std::optional<double> box;          // the plan's near side, metres into the site
    double setback, above;              // metres
    double volume;                      // cubic metres, by hand
    double reach;                       // metres into the site the limit holds, L - W - s
    std::vector<Probe> probes;
    double level;  // the deemed road level, metres
  };
  const Case kCases[] = {
      {"6 m road, 20 m applicable: the solid ends 14 m in", "res-1", 200, 6, {}, 0, 0,
       20 * Ramp(1.25, 6, 0, 14), 14, {{0.5, 1.25 * 6.5}, {13.9, 1.25 * 19.9}, {14.5, {}}}, 0},
      {"a plan that reaches the boundary leaves no setback", "res-1", 200, 6, 0, 0, 0,
       20 * Ramp(1.25, 6, 0, 14), 14, {{0.5, 1.25 * 6.5}}, 0},
      {"a plan drawn across the boundary leaves no setback", "res-1", 200, 6, -1, 0, 0,
       20 * Ramp(1.25, 6, 0, 14), 14, {{0.5, 1.25 * 6.5}}, 0},
      {"setback 2 m: the far side 2 m further out, the solid from 2 m to 12 m", "res-1", 200, 6,
       2, 2, 0, 20 * Ramp(1.25, 8, 2, 12), 12,
       {{1.5, {}}, {2.5, 1.25 * 10.5}, {11.9, 1.25 * 19.9}, {12.5, {}}}, 0},
      {"50 m applicable: the solid runs to the back of the site", "commercial", 1300, 6, {}, 0,
       0, 20 * Ramp(1.5, 6, 0, 30), 30, {{29.5, 1.5 * 35.5}}, 0},
      {"12 m road with setback 1 m: 1.5 beyond 1.25 (W + 2s) = 17.5 m", "res-1", 400, 12, 1, 1,
       0, 20 * (Ramp(1.25, 13, 1, 4.5) + Ramp(1.5, 13, 4.5, 17)), 17,
       {{4.0, 1.25 * 17}, {5.0, 1.5 * 18}, {16.9, 1.5 * 29.9}, {17.5, {}}}, 0},
      {"12 m road in a commercial zone: 1.5 throughout, no relief to take", "commercial", 400,
       12, {}, 0, 0, 20 * Ramp(1.5, 12, 0, 8), 8, {{7.5, 1.5 * 19.5}}, 0},
      {"site 0.5 m above the road: heights from the road itself", "res-1", 200, 6, {}, 0, 0.5,
       20 * Ramp(1.25, 6, 0, 14, -0.5), 14, {{1, 1.25 * 7 - 0.5}}, -0.5},
      {"site 3 m above the road: the road deemed raised by 1 m", "res-1", 200, 6, {}, 0, 3,
       20 * Ramp(1.25, 6, 0, 14, -2), 14, {{1, 1.25 * 7 - 2}}, -2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const SlantSite site = OneRoad(c.width, c.box ? Box(5, *c.box, 15, *c.box + 8, 10)
                                                  : std::vector<TLineEnt>{});
    const std::vector<SkyCheckArea> areas = Areas(site, Options(c.zone, c.far, c.above));
    ASSERT_EQ(areas.size(), 1u);
    const SkyCheckArea& area = areas[0];
    EXPECT_EQ(area.kind, SlantKind::kRoad);
    EXPECT_EQ(area.base, 0.0L);
    EXPECT_NEAR(static_cast<double>(PieceVolume(area.conforming, 0)) / kM3, c.volume, 1e-6);
    for (const Probe& probe : c.probes) {
      SCOPED_TRACE(probe.depth);
      const std::optional<double> h =
          HeightAt(area.conforming, MakePoint(10 * kM, probe.depth * kM));
      ASSERT_EQ(h.has_value(), probe.height.has_value());
      if (h) {
        EXPECT_NEAR(*h / kM, *probe.height, 1e-9);
      }
    }
    // ceil(20 / (W / 2)) + 1 points on the far side deemed s further out, from the point
    // facing one end of the frontage to the point facing the other.
    const size_t count = static_cast<size_t>(std::ceil(20 / (c.width / 2))) + 1;
    ASSERT_EQ(area.points.size(), count);
    const double farSide = -(c.width + c.setback) * kM;
    for (size_t i = 0; i < count; ++i) {
      const SkyCheckPoint& p = area.points[i];
      EXPECT_EQ(p.number, static_cast<int>(i) + 1);
      EXPECT_NEAR(static_cast<double>(p.at.x), 20 * kM * static_cast<double>(i) / (count - 1),
                  1e-6);
      EXPECT_NEAR(static_cast<double>(p.at.y), farSide, 1e-6);
      EXPECT_NEAR(static_cast<double>(p.at.z), c.level * kM, 1e-9);
    }
    EXPECT_NEAR(Length(area.pointLine), 20 * kM, 1e-6);
    // The part compared is the site from the road to where the limit ends.
    EXPECT_NEAR(static_cast<double>(PiecesArea(area.region)) / (kM * kM), 20 * c.reach, 1e-6);
    EXPECT_NEAR(Length(area.regionOutline), 2 * (20 + c.reach) * kM, 1e-3);
    EXPECT_TRUE(area.splits.empty());
    EXPECT_FALSE(area.facts.empty());
  }
}

// Where no limit reaches the site there is nothing to compare: no road beside it, or a road
// as wide as the applicable distance (a 20 m road at 20 m), which the notes name.
TEST(SlantRoad, NoComparisonWhereTheLimitDoesNotReachTheSite) {
  struct Case {
    const char* name;
    std::vector<std::vector<TLineEnt>> strips;
    bool noted;
  };
  const Case kCases[] = {
      {"no road", {}, false},
      {"a 20 m road at 20 m applicable", {Ring({{-10, -20}, {30, -20}, {30, 0}, {-10, 0}})}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const SlantSite site{Ring({{0, 0}, {20, 0}, {20, 30}, {0, 30}}), c.strips, {}};
    const SkyCheckOptions options = Options("res-1", 200);
    std::vector<std::string> notes;
    EXPECT_TRUE(RoadAreas(site, *FindSlantZone(options.zone), options, notes).empty());
    EXPECT_EQ(notes.size(), c.noted ? 1u : 0u);
  }
}

// A site 20 m wide at its back but only 10 m along the road: by default the limit holds in
// the band square to the frontage; held beyond it, also over the wider part, square to the
// road's line. The points stay along the frontage either way.
TEST(SlantRoad, ASiteWiderThanItsFrontage) {
  const SlantSite site{Ring({{0, 0}, {10, 0}, {10, 5}, {20, 5}, {20, 30}, {0, 30}}),
                       {Ring({{-10, -6}, {30, -6}, {30, 0}, {-10, 0}})},
                       {}};
  struct Case {
    bool beyond;
    double volume;  // cubic metres, by hand
    std::optional<double> heightBeside;  // at (15, 6) m
  };
  const Case kCases[] = {
      {false, 10 * Ramp(1.25, 6, 0, 14), {}},
      {true, 10 * Ramp(1.25, 6, 0, 14) + 10 * Ramp(1.25, 6, 5, 14), 1.25 * 12},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.beyond);
    SkyCheckOptions options = Options("res-1", 200);
    options.roadBeyondFrontage = c.beyond;
    const std::vector<SkyCheckArea> areas = Areas(site, options);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(static_cast<double>(PieceVolume(areas[0].conforming, 0)) / kM3, c.volume, 1e-6);
    const std::optional<double> h = HeightAt(areas[0].conforming, MakePoint(15 * kM, 6 * kM));
    ASSERT_EQ(h.has_value(), c.heightBeside.has_value());
    if (h) {
      EXPECT_NEAR(*h / kM, *c.heightBeside, 1e-9);
    }
    EXPECT_EQ(areas[0].points.size(), 5u);  // ceil(10 / 3) + 1
  }
}

// A site 30 m along an 8 m road on its south side and 40 m along a 4 m road on its west side,
// in a commercial zone at 400 % (slope 1.5, 20 m). Within 16 m of the 8 m road, and beyond
// 10 m of the 4 m road's centre line (8 m into the site), both roads count as 8 m; the rest,
// x <= 8 m and y > 16 m, has the 4 m road alone.
TEST(SlantRoad, TwoRoadsAtACornerSplitIntoTheWideRoadsAreaAndTheRest) {
  const Corners site = {{0, 0}, {30, 0}, {30, 40}, {0, 40}};
  const Corners wide = {{-4, -8}, {40, -8}, {40, 0}, {-4, 0}};
  const Corners narrow = {{-4, 0}, {0, 0}, {0, 50}, {-4, 50}};
  // Area of the 8 m road, by parts (metres): where both limits hold, 1.5 (8 + min(x, y)) over
  // the 12 m square; the 8 m road's alone, 1.5 (8 + y) over x 12..30, y 0..12; the 4 m road's
  // counted as 8 m alone, 1.5 (8 + x) over x 0..8, y 12..16 and x 8..12, y 12..40.
  const double square = 8 * 144 + 12 * 12 * 12 / 3.0;
  const double wideArea =
      1.5 * (square + 18 * Ramp(1, 8, 0, 12) + 4 * Ramp(1, 8, 0, 8) + 28 * Ramp(1, 8, 8, 12));
  const double restArea = 24 * Ramp(1.5, 4, 0, 8);
  for (double degrees : {0.0, 30.0}) {
    SCOPED_TRACE(degrees);
    const SlantSite turned{Ring(site, degrees), {Ring(wide, degrees), Ring(narrow, degrees)}, {}};
    const std::vector<SkyCheckArea> areas = Areas(turned, Options("commercial", 400));
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].area, "area of the 8.0 m road");
    EXPECT_EQ(areas[1].area, "area of the 4.0 m road");
    EXPECT_NEAR(static_cast<double>(PieceVolume(areas[0].conforming, 0)) / kM3, wideArea, 1e-6);
    EXPECT_NEAR(static_cast<double>(PieceVolume(areas[1].conforming, 0)) / kM3, restArea, 1e-6);
    // The areas meet along y = 16 m (x 0..8) and x = 8 m (y 16..40).
    EXPECT_NEAR(Length(areas[0].splits), 32 * kM, 1e-3);
    EXPECT_NEAR(Length(areas[1].splits), 32 * kM, 1e-3);
    // Points: the 8 m road's far side, 30 m every 4 m; the 4 m road counted as 8 m along the
    // wide area's 16 m of it; then 4 m out along the rest's 24 m, every 2 m.
    struct Line {
      std::pair<double, double> from, to;
      size_t count;
    };
    const std::vector<std::vector<Line>> lines = {{{{0, -8}, {30, -8}, 9}, {{-8, 16}, {-8, 0}, 5}},
                                                  {{{-4, 40}, {-4, 16}, 13}}};
    for (size_t a = 0; a < 2; ++a) {
      size_t k = 0;
      for (const Line& line : lines[a])
        for (size_t i = 0; i < line.count; ++i, ++k) {
          ASSERT_LT(k, areas[a].points.size());
          const double t = static_cast<double>(i) / (line.count - 1);
          const TAcadPoint want =
              Turn(MakePoint((line.from.first + (line.to.first - line.from.first) * t) * kM,
                             (line.from.second + (line.to.second - line.from.second) * t) * kM),
                   degrees);
          EXPECT_EQ(areas[a].points[k].number, static_cast<int>(k) + 1);
          EXPECT_NEAR(static_cast<double>(areas[a].points[k].at.x), static_cast<double>(want.x),
                      1e-6);
          EXPECT_NEAR(static_cast<double>(areas[a].points[k].at.y), static_cast<double>(want.y),
                      1e-6);
        }
      EXPECT_EQ(areas[a].points.size(), k);
    }
  }
}

// Three roads round a 30 m by 40 m site, slope 1.5 and 50 m applicable so that the limits
// reach everywhere: 10 m on the south, 6 m on the west, 5 m on the north. Within 20 m of the
// south road, and beyond 10 m of both others' centre lines (x > 7 m, y < 32.5 m), all count
// as 10 m. Of the rest, within 12 m of the west road it counts as 6 m, the north road as 6 m
// within 10 m of it; the remainder has the north road alone, at 5 m.
TEST(SlantRoad, ThreeRoadsEachNarrowerRoadCountsAsTheWiderWithinItsReach) {
  const SlantSite site{Ring({{0, 0}, {30, 0}, {30, 40}, {0, 40}}),
                       {Ring({{-6, -10}, {36, -10}, {36, 0}, {-6, 0}}),
                        Ring({{-6, 0}, {0, 0}, {0, 40}, {-6, 40}}),
                        Ring({{-6, 40}, {36, 40}, {36, 45}, {-6, 45}})},
                       {}};
  const std::vector<SkyCheckArea> areas = Areas(site, Options("commercial", 1300));
  ASSERT_EQ(areas.size(), 3u);
  struct Area {
    const char* words;
    double area;  // square metres of the region
  };
  const Area kAreas[] = {{"area of the 10.0 m road", 30 * 20 + 23 * 12.5},
                         {"area of the 6.0 m road", 7 * 20 + 5 * 7.5},
                         {"area of the 5.0 m road", 18 * 7.5}};
  for (size_t a = 0; a < 3; ++a) {
    EXPECT_EQ(areas[a].area, kAreas[a].words);
    EXPECT_NEAR(static_cast<double>(PiecesArea(areas[a].region)) / (kM * kM), kAreas[a].area,
                1e-6);
  }
  struct Probe {
    size_t area;
    double x, y, height;  // metres
  };
  const Probe kProbes[] = {
      {0, 20, 10, 1.5 * (10 + 10)},  // the south road's depth is the least
      {0, 3, 10, 1.5 * (10 + 3)},    // the west road counted as 10 m
      {0, 20, 30, 1.5 * (10 + 10)},  // beyond 10 m of the others' centre lines
      {1, 3, 35, 1.5 * (6 + 3)},     // the west road at its own width
      {1, 10, 36, 1.5 * (6 + 4)},    // the north road counted as 6 m
      {2, 20, 36, 1.5 * (5 + 4)},    // the north road alone
  };
  for (const Probe& p : kProbes) {
    SCOPED_TRACE(p.x);
    SCOPED_TRACE(p.y);
    const std::optional<double> h = HeightAt(areas[p.area].conforming, MakePoint(p.x * kM, p.y * kM));
    ASSERT_TRUE(h.has_value());
    EXPECT_NEAR(*h / kM, p.height, 1e-9);
  }
}

// An L-shaped site whose re-entrant corner (20, 20) a 6 m road bends round: the conforming
// building wraps the corner as a cone, 1.5 (6 + r) at r from the corner, out to 14 m
// (commercial, 20 m); the planes that stand for it lie under it.
TEST(SlantRoad, ARoadRoundAReentrantCornerWrapsItWithPlanesUnderTheCone) {
  const SlantSite site{Ring({{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}}),
                       {Ring({{20, 20}, {50, 20}, {50, 26}, {26, 26}, {26, 50}, {20, 50}})},
                       {}};
  const std::vector<SkyCheckArea> areas = Areas(site, Options("commercial", 400));
  ASSERT_EQ(areas.size(), 1u);
  const double bands = 2 * 20 * Ramp(1.5, 6, 0, 14);
  const double cone = 1.5 * kPi / 2 * (6 * 14 * 14 / 2.0 + 14 * 14 * 14 / 3.0);
  EXPECT_NEAR(static_cast<double>(PieceVolume(areas[0].conforming, 0)) / kM3, bands + cone,
              1e-4 * cone);
  const double slack = 1.5 * 14 * (1 - std::cos(0.5 * kDegToRad));
  for (double r : {0.5, 5.0, 13.5})
    for (double degrees : {181.0, 200.5, 225.0, 269.0}) {
      SCOPED_TRACE(r);
      SCOPED_TRACE(degrees);
      const TAcadPoint p = MakePoint((20 + r * std::cos(degrees * kDegToRad)) * kM,
                                     (20 + r * std::sin(degrees * kDegToRad)) * kM);
      const std::optional<double> h = HeightAt(areas[0].conforming, p);
      ASSERT_TRUE(h.has_value());
      EXPECT_LE(*h / kM, 1.5 * (6 + r) + 1e-9);
      EXPECT_GE(*h / kM, 1.5 * (6 + r) - slack);
    }
  // The points do not wrap the corner: 8 along each 20 m piece, 6 m out.
  EXPECT_EQ(areas[0].points.size(), 16u);
}

}  // namespace
}  // namespace umbra
