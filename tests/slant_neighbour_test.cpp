// The adjacent-land and north comparisons against volumes and heights worked out by hand, the
// points they place, and the plan cut to a part of the site.
#include "regulation/slant_neighbour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "regulation/slant_points.h"
#include "tests/box_edges.h"

namespace umbra {
namespace {

using test::Edge;
using Polygon = std::vector<TAcadPoint>;

Polygon Rect(double x0, double y0, double x1, double y1) {
  return {MakePoint(x0, y0), MakePoint(x1, y0), MakePoint(x1, y1), MakePoint(x0, y1)};
}

// A closed outline's segments, in the polygon's order.
std::vector<TLineEnt> Closed(const Polygon& polygon, double z = 0) {
  std::vector<TLineEnt> lines;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const TAcadPoint& a = polygon[i];
    const TAcadPoint& b = polygon[(i + 1) % polygon.size()];
    lines.push_back(Edge(static_cast<double>(a.x), static_cast<double>(a.y), z,
                         static_cast<double>(b.x), static_cast<double>(b.y), z));
  }
  return lines;
}

// A prism as a thick closed polyline flattens: the base loop, the top loop, an upright at
// every corner.
std::vector<TLineEnt> Prism(const Polygon& footprint, double bottom, double top) {
  std::vector<TLineEnt> edges = Closed(footprint, bottom);
  for (const TLineEnt& e : Closed(footprint, top)) edges.push_back(e);
  for (const TAcadPoint& p : footprint)
    edges.push_back(Edge(static_cast<double>(p.x), static_cast<double>(p.y), bottom,
                         static_cast<double>(p.x), static_cast<double>(p.y), top));
  return edges;
}

Polygon Turned(const Polygon& polygon, long double degrees) {
  const long double a = degrees * 3.14159265358979323846L / 180.0L;
  Polygon turned;
  for (const TAcadPoint& p : polygon)
    turned.push_back(MakePoint(p.x * std::cos(a) - p.y * std::sin(a),
                               p.x * std::sin(a) + p.y * std::cos(a), p.z));
  return turned;
}

// The conforming building's volume, cubic metres.
double CubicMetres(const SkyCheckArea& area) {
  return static_cast<double>(PieceVolume(area.conforming, area.base) / 1e9L);
}

// The conforming building's height over a place, drawing units (-1 where nothing stands).
double HeightAt(const SkyCheckArea& area, double x, double y) {
  double height = -1;
  for (const HeightPiece& piece : area.conforming) {
    bool inside = true;
    for (size_t i = 0; i < piece.outline.size() && inside; ++i)
      inside = LeftOf(piece.outline[i], piece.outline[(i + 1) % piece.outline.size()])
                   .holds(x, y);
    if (inside) height = std::max(height, static_cast<double>(piece.roof.at(x, y)));
  }
  return height;
}

const SlantZone& Zone(const char* key) {
  const SlantZone* zone = FindSlantZone(key);
  EXPECT_NE(zone, nullptr) << key;
  return *zone;
}

// A site 20 m wide (x) and 30 m deep (y); a 6 m road along the south side.
SlantSite SouthRoadSite() {
  SlantSite site;
  site.site = Closed(Rect(0, 0, 20000, 30000));
  site.strips.push_back(Closed(Rect(0, -6000, 20000, 0)));
  return site;
}

TEST(AdjacentComparison, VolumesPointsAndSetbackOnARectangularSite) {
  // The adjacent boundary is the east, north and west sides. Away from the north side the
  // distance is min(x, 20 - x): its integral over 20 m x 20 m is 2000 m3; within 10 m of the
  // north side it is min(x, 20 - x, 30 - y), whose integral is twice the integral of min over
  // a 10 m square, 2 x 1000 / 3. With a tower set back 5 m from the three sides, the part
  // within 5 m stands at R and the rest at R + S (d + 5): the integral of d + 5 over d >= 5 is
  // 2500 + 2 (166.667 + 125) m3.
  const double sumOfD = 2000 + 2000.0 / 3;
  const double sumSetback = 2500 + 2 * (125 + 125.0 / 3 + 125);
  const std::vector<TLineEnt> tower = Prism(Rect(5000, 5000, 15000, 25000), 0, 40000);
  const std::vector<TLineEnt> low = Prism(Rect(0, 0, 20000, 30000), 0, 20000);
  struct Case {
    const char* zone;
    std::vector<TLineEnt> plan;
    double siteLower;
    double volume;     // m3
    double setback;    // s, drawing units
    double ground;     // the points' height, drawing units
    size_t points;
    TAcadPoint first;  // point 1
  };
  const Case cases[] = {
      // 16 m out every 8 m: 5 + 4 + 5 points on the three sides, apart at the corners.
      {"mid-high-1", {}, 0, 20 * 600 + 1.25 * sumOfD, 0, 0, 14, MakePoint(36000, 0)},
      // A building exactly R high rises nowhere above it.
      {"mid-high-1", low, 0, 20 * 600 + 1.25 * sumOfD, 0, 0, 14, MakePoint(36000, 0)},
      {"mid-high-1", tower, 0, 20 * 600 + 1.25 * sumSetback, 5000, 0, 14, MakePoint(36000, 0)},
      // 12.4 m out every 6.2 m: 6 + 5 + 6 points.
      {"commercial", {}, 0, 31 * 600 + 2.5 * sumOfD, 0, 0, 17, MakePoint(32400, 0)},
      // A site 3 m lower: ground and limits 1 m up.
      {"res-1", {}, 3, 21 * 600 + 1.25 * sumOfD, 0, 1000, 14, MakePoint(36000, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " siteLower " + std::to_string(c.siteLower) + " plan " +
                 std::to_string(c.plan.size()));
    SlantSite site = SouthRoadSite();
    site.plan = c.plan;
    SkyCheckOptions options;
    options.siteLower = c.siteLower;
    std::vector<std::string> notes;
    const auto areas = AdjacentAreas(site, Zone(c.zone), options, notes);
    ASSERT_EQ(areas.size(), 1u);
    const SkyCheckArea& area = areas[0];
    EXPECT_EQ(area.kind, SlantKind::kAdjacent);
    EXPECT_EQ(area.area, "whole site");
    EXPECT_NEAR(CubicMetres(area), c.volume, 1e-6);
    ASSERT_EQ(area.points.size(), c.points);
    EXPECT_NEAR(static_cast<double>(area.points[0].at.x), static_cast<double>(c.first.x), 1e-6);
    EXPECT_NEAR(static_cast<double>(area.points[0].at.y), static_cast<double>(c.first.y), 1e-6);
    for (size_t i = 0; i < area.points.size(); ++i) {
      EXPECT_EQ(area.points[i].number, static_cast<int>(i) + 1);
      EXPECT_EQ(static_cast<double>(area.points[i].at.z), c.ground);
    }
    // Beside the west side, inside any setback: R over the ground; 10 m in: R + S (10 + s).
    const SlantRise& law = *Zone(c.zone).adjacent;
    const double r = law.rise * 1000 + c.ground;
    EXPECT_NEAR(HeightAt(area, 2000, 10000),
                c.setback > 2000 ? r : r + law.slope * (2000 + c.setback), 1e-6);
    EXPECT_NEAR(HeightAt(area, 10000, 10000), r + law.slope * (10000 + c.setback), 1e-6);
    const std::string facts = testing::PrintToString(area.facts);
    EXPECT_NE(facts.find(c.setback > 0 ? "s = 5.000 m" : "s = 0"), std::string::npos) << facts;
  }
}

TEST(AdjacentComparison, CornersOfTheBoundaryAndThePointsRoundThem) {
  struct Case {
    const char* what;
    Polygon site;
    Polygon road;
    double x, y, distance;  // a place whose nearest adjacent boundary point is a corner
    size_t points;
    TAcadPoint first, last;      // the run's ends: from the end of a road round to it
    std::vector<TAcadPoint> on;  // points that must be among them
  };
  const Case cases[] = {
      // The road covers the west half of the south side: west of x = 10 m the boundary's
      // nearest point is the end of its south piece, (10, 0), sqrt(2^2 + 1^2) m away.
      {"the end of the boundary beside a road",
       Rect(0, 0, 20000, 30000),
       Rect(0, -6000, 10000, 0),
       8000, 1000, std::sqrt(5.0) * 1000,
       3 + 5 + 4 + 5, MakePoint(10000, -16000), MakePoint(-16000, 0),
       {MakePoint(10000, -16000), MakePoint(20000, -16000)}},
      // An L whose inner corner (10, 10) is re-entrant: at (7, 6) it is 5 m away and nearest.
      // The lines 16 m out of the two inner sides cross at (26, 26): one point there.
      {"a re-entrant corner",
       {MakePoint(0, 0), MakePoint(30000, 0), MakePoint(30000, 10000), MakePoint(10000, 10000),
        MakePoint(10000, 30000), MakePoint(0, 30000)},
       Rect(0, -6000, 30000, 0),
       7000, 6000, 5000,
       3 + 2 + 1 + 3 + 5, MakePoint(46000, 0), MakePoint(-16000, 0),
       {MakePoint(30000, 26000), MakePoint(26000, 26000), MakePoint(26000, 30000)}},
      // A road along the east side parts the boundary's run round the outline's first corner:
      // the points are numbered from the north side on, round to the south side.
      {"a run round the outline's first corner",
       Rect(0, 0, 20000, 30000),
       Rect(20000, 0, 26000, 30000),
       10000, 20000, 10000,
       4 + 4 + 5, MakePoint(20000, 46000), MakePoint(20000, -16000),
       {MakePoint(0, -16000), MakePoint(-16000, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlantSite site;
    site.site = Closed(c.site);
    site.strips.push_back(Closed(c.road));
    std::vector<std::string> notes;
    const auto areas = AdjacentAreas(site, Zone("mid-high-1"), SkyCheckOptions{}, notes);
    ASSERT_EQ(areas.size(), 1u);
    // The wedges' planes touch the cone of distances along their middles: under it by less
    // than 1 - cos(0.5 degree) of the distance.
    const double cone = 20000 + 1.25 * c.distance;
    const double height = HeightAt(areas[0], c.x, c.y);
    EXPECT_LE(height, cone + 1e-6);
    EXPECT_GE(height, cone - 1.25 * c.distance * (1 - std::cos(0.5 * 3.14159265358979 / 180)) - 1e-6);
    ASSERT_EQ(areas[0].points.size(), c.points);
    EXPECT_NEAR(static_cast<double>(areas[0].points[0].at.x), static_cast<double>(c.first.x), 1e-6);
    EXPECT_NEAR(static_cast<double>(areas[0].points[0].at.y), static_cast<double>(c.first.y), 1e-6);
    EXPECT_NEAR(static_cast<double>(areas[0].points.back().at.x), static_cast<double>(c.last.x), 1e-6);
    EXPECT_NEAR(static_cast<double>(areas[0].points.back().at.y), static_cast<double>(c.last.y), 1e-6);
    for (const TAcadPoint& p : c.on) {
      int found = 0;
      for (const SkyCheckPoint& point : areas[0].points)
        found += std::hypot(static_cast<double>(point.at.x - p.x), static_cast<double>(point.at.y - p.y)) < 1e-6;
      EXPECT_EQ(found, 1) << static_cast<double>(p.x) << ", " << static_cast<double>(p.y);
    }
  }
}

TEST(AdjacentComparison, NoneInALowRiseZoneOrWhereRoadsSurroundTheSite) {
  SlantSite site = SouthRoadSite();
  std::vector<std::string> notes;
  EXPECT_TRUE(AdjacentAreas(site, Zone("low-rise-1"), SkyCheckOptions{}, notes).empty());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("low-rise"), std::string::npos);
  site.strips = {Closed(Rect(-6000, -6000, 26000, 0)), Closed(Rect(20000, 0, 26000, 30000)),
                 Closed(Rect(-6000, 30000, 26000, 36000)), Closed(Rect(-6000, 0, 0, 30000))};
  notes.clear();
  EXPECT_TRUE(AdjacentAreas(site, Zone("mid-high-1"), SkyCheckOptions{}, notes).empty());
  EXPECT_EQ(notes.size(), 1u);
}

TEST(NorthComparison, VolumesAndPointsByZoneRoadAndTrueNorth) {
  // The site 20 m x 30 m with north up: the limit is rise + 1.25 (30 - y), or (36 - y) with a
  // 6 m road along the north side; its integral over the site is rise x 600 + 1.25 x 20 x the
  // integral of the distance along y. A 20 m square with north at 45 degrees: the distance due
  // north is sqrt 2 min(20 - x, 20 - y), whose integral is sqrt 2 x 20^3 / 3.
  const double sqrt2 = std::sqrt(2.0);
  struct Case {
    const char* what;
    const char* zone;
    bool northRoad;
    bool square;
    double trueNorth;
    double volume;  // m3
    size_t points;
    TAcadPoint first;
    double siteLower = 0;
  };
  const Case cases[] = {
      {"low-rise", "low-rise-1", false, false, 90, 5 * 600 + 1.25 * 20 * 450, 21,
       MakePoint(20000, 34000)},
      {"mid-high without shadow regulation", "mid-high-1", false, false, 90,
       10 * 600 + 1.25 * 20 * 450, 11, MakePoint(20000, 38000)},
      {"a road to the north", "low-rise-1", true, false, 90, 5 * 600 + 1.25 * 20 * 630, 21,
       MakePoint(20000, 40000)},
      // A site 4 m lower than the land to its north: ground, limit and points 1.5 m up.
      {"a site lower than its neighbour", "low-rise-1", false, false, 90,
       6.5 * 600 + 1.25 * 20 * 450, 21, MakePoint(20000, 34000, 1500), 4},
      // The east and north sides both face north: 21 points each, one shared.
      {"north at 45 degrees", "low-rise-1", false, true, 45,
       5 * 400 + 1.25 * sqrt2 * 8000.0 / 3, 41, MakePoint(20000 + 2000 * sqrt2, 2000 * sqrt2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const double turn : {0.0, 30.0}) {
      SCOPED_TRACE("drawing turned " + std::to_string(turn));
      SlantSite site;
      site.site = Closed(Turned(c.square ? Rect(0, 0, 20000, 20000) : Rect(0, 0, 20000, 30000), turn));
      if (c.northRoad) site.strips.push_back(Closed(Turned(Rect(0, 30000, 20000, 36000), turn)));
      SkyCheckOptions options;
      options.shadowRegulated = false;
      options.trueNorth = c.trueNorth + turn;
      options.siteLower = c.siteLower;
      std::vector<std::string> notes;
      const auto areas = NorthAreas(site, Zone(c.zone), options, notes);
      ASSERT_EQ(areas.size(), 1u);
      EXPECT_EQ(areas[0].kind, SlantKind::kNorth);
      EXPECT_NEAR(CubicMetres(areas[0]), c.volume, 1e-6);
      ASSERT_EQ(areas[0].points.size(), c.points);
      const TAcadPoint first = Turned({c.first}, turn)[0];
      EXPECT_NEAR(static_cast<double>(areas[0].points[0].at.x), static_cast<double>(first.x), 1e-6);
      EXPECT_NEAR(static_cast<double>(areas[0].points[0].at.y), static_cast<double>(first.y), 1e-6);
      for (const SkyCheckPoint& point : areas[0].points)
        EXPECT_EQ(static_cast<double>(point.at.z), static_cast<double>(c.first.z));
    }
  }
}

TEST(NorthComparison, NoneWhereTheZoneHasNoneOrTheShadowRegulationHolds) {
  const SlantSite site = SouthRoadSite();
  struct Case {
    const char* zone;
    std::optional<bool> shadowRegulated;
    size_t areas;
  };
  const Case cases[] = {
      {"commercial", false, 0},
      {"res-1", false, 0},
      {"mid-high-1", std::nullopt, 0},  // the shadow regulation holds unless told otherwise
      {"mid-high-2", true, 0},
      {"mid-high-2", false, 1},
      {"low-rise-2", true, 1},  // the north limit of low-rise zones stands beside shadow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    SkyCheckOptions options;
    options.shadowRegulated = c.shadowRegulated;
    std::vector<std::string> notes;
    EXPECT_EQ(NorthAreas(site, Zone(c.zone), options, notes).size(), c.areas);
    EXPECT_EQ(notes.size(), 1u - c.areas);
  }
}

// The plan's edges inside a plan region, every one (no piece of an edge outside it).
bool AllInside(const std::vector<TLineEnt>& edges, const std::vector<Polygon>& parts) {
  for (const TLineEnt& e : edges)
    for (const TAcadPoint& p : {e.st, e.ed, e.st + (e.ed - e.st) * 0.5L}) {
      bool in = false;
      for (const Polygon& part : parts) {
        bool inPart = true;
        for (size_t i = 0; i < part.size(); ++i) {
          const HalfPlane h = LeftOf(part[i], part[(i + 1) % part.size()]);
          inPart = inPart && h.nx * p.x + h.ny * p.y - h.c <= 1e-6L * std::hypot(h.nx, h.ny);
        }
        in = in || inPart;
      }
      if (!in) return false;
    }
  return true;
}

struct EdgeSums {
  double top = 0, base = 0;  // plan length of level edges at the top and the base
  int uprights = 0;
  double upright = 0;        // the uprights' total height
};

EdgeSums Sums(const std::vector<TLineEnt>& edges, double base, double top) {
  EdgeSums sums;
  for (const TLineEnt& e : edges) {
    const double plan = std::hypot(static_cast<double>(e.ed.x - e.st.x), static_cast<double>(e.ed.y - e.st.y));
    if (plan < 1e-6) {
      ++sums.uprights;
      sums.upright += std::fabs(static_cast<double>(e.ed.z - e.st.z));
    } else if (std::fabs(static_cast<double>(e.st.z) - top) < 1e-6) {
      sums.top += plan;
    } else if (std::fabs(static_cast<double>(e.st.z) - base) < 1e-6) {
      sums.base += plan;
    }
  }
  return sums;
}

TEST(ClipPlan, PrismsAreCutAsSolids) {
  const Polygon l{MakePoint(0, 0),         MakePoint(30000, 0),     MakePoint(30000, 10000),
                  MakePoint(10000, 10000), MakePoint(10000, 30000), MakePoint(0, 30000)};
  struct Case {
    const char* what;
    Polygon footprint;
    std::vector<Polygon> region;
    EdgeSums sums;  // of the cut prism, 0 to 20 m
    bool wall = false;
  };
  const Case cases[] = {
      // A 10 m box cut at x = 5 m: a 5 m x 10 m box with its cut face's two uprights.
      {"a box cut in two", Rect(0, 0, 10000, 10000), {Rect(-5000, -5000, 5000, 15000)},
       {30000, 30000, 4, 80000}},
      {"the other half", Rect(0, 0, 10000, 10000), {Rect(5000, -5000, 15000, 15000)},
       {30000, 30000, 4, 80000}},
      // An L cut 5 m in from its outer sides, through both arms: an L again, whose six corners
      // have uprights and none of whose edges crosses the notch.
      {"an L cut across both arms", l, {Rect(5000, 5000, 40000, 40000)},
       {100000, 100000, 6, 120000}},
      // The same region as two pieces that meet along x = 20 m: one solid, no wall between.
      {"an L cut by a region of two pieces", l,
       {Rect(5000, 5000, 20000, 40000), Rect(20000, 5000, 40000, 40000)},
       {100000, 100000, 6, 120000}},
      {"a box wholly outside", Rect(0, 0, 10000, 10000), {Rect(20000, 0, 30000, 10000)},
       {0, 0, 0, 0}},
      // A wall drawn alone on the ground, outside the region: its base line meets nothing, and
      // the box's base loop on the same level is still a loop.
      {"a box cut in two beside a wall drawn alone", Rect(0, 0, 10000, 10000),
       {Rect(-5000, -5000, 5000, 15000)}, {30000, 30000, 4, 80000}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TLineEnt> plan = Prism(c.footprint, 0, 20000);
    if (c.wall)
      for (const TLineEnt& e : {Edge(12000, 0, 0, 12000, 8000, 0), Edge(12000, 0, 2000, 12000, 8000, 2000),
                                Edge(12000, 0, 0, 12000, 0, 2000), Edge(12000, 8000, 0, 12000, 8000, 2000)})
        plan.insert(plan.begin(), e);
    const std::vector<TLineEnt> cut = ClipPlan(plan, c.region);
    const EdgeSums sums = Sums(cut, 0, 20000);
    EXPECT_NEAR(sums.top, c.sums.top, 1e-6);
    EXPECT_NEAR(sums.base, c.sums.base, 1e-6);
    EXPECT_EQ(sums.uprights, c.sums.uprights);
    EXPECT_NEAR(sums.upright, c.sums.upright, 1e-6);
    EXPECT_TRUE(AllInside(cut, c.region));
    EXPECT_TRUE(AllInside(cut, ConvexPieces(c.footprint)));
  }
}

TEST(ClipPlan, LooseEdgesAreCutOneByOne) {
  // An L-shaped region; edges not closed into prisms.
  const std::vector<Polygon> region = ConvexPieces(
      {MakePoint(0, 0), MakePoint(30000, 0), MakePoint(30000, 10000), MakePoint(10000, 10000),
       MakePoint(10000, 30000), MakePoint(0, 30000)});
  struct Case {
    const char* what;
    TLineEnt edge;
    std::vector<TLineEnt> expected;
  };
  const Case cases[] = {
      {"a sloping edge leaving the region, z between its ends",
       Edge(-10000, 5000, 0, 40000, 5000, 50000), {Edge(0, 5000, 10000, 30000, 5000, 40000)}},
      {"an edge across the notch, in two",
       Edge(5000, 20000, 0, 20000, 5000, 0),
       {Edge(5000, 20000, 0, 10000, 15000, 0), Edge(15000, 10000, 0, 20000, 5000, 0)}},
      {"an upright inside", Edge(5000, 5000, 0, 5000, 5000, 9000), {Edge(5000, 5000, 0, 5000, 5000, 9000)}},
      {"an upright in the notch", Edge(20000, 20000, 0, 20000, 20000, 9000), {}},
      {"an edge outside", Edge(40000, 0, 0, 40000, 30000, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A loose edge beside a prism wholly inside, so that the plan is cut.
    std::vector<TLineEnt> plan = Prism(Rect(1000, 1000, 2000, 2000), 0, 3000);
    plan.push_back(c.edge);
    const std::vector<TLineEnt> cut = ClipPlan(plan, region);
    ASSERT_EQ(cut.size(), 12 + c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const TLineEnt& got = cut[12 + i];
      const TLineEnt& want = c.expected[i];
      for (const auto& [g, w] : {std::pair{got.st, want.st}, std::pair{got.ed, want.ed}}) {
        EXPECT_NEAR(static_cast<double>(g.x), static_cast<double>(w.x), 1e-6);
        EXPECT_NEAR(static_cast<double>(g.y), static_cast<double>(w.y), 1e-6);
        EXPECT_NEAR(static_cast<double>(g.z), static_cast<double>(w.z), 1e-6);
      }
    }
  }
}

TEST(ClipPlan, APlanWhollyInsideComesBackUnchanged) {
  std::vector<TLineEnt> plan = Prism(Rect(1000, 1000, 9000, 5000), 0, 12000);
  plan.push_back(Edge(2000, 2000, 12000, 3000, 3000, 15000));  // a loose roof line
  plan.back().atumi = 12000;
  // On the region's own edge counts as inside.
  plan.push_back(Edge(0, 0, 0, 10000, 0, 0));
  const std::vector<TLineEnt> cut = ClipPlan(plan, {Rect(0, 0, 10000, 10000)});
  ASSERT_EQ(cut.size(), plan.size());
  for (size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(cut[i].st, plan[i].st);
    EXPECT_EQ(cut[i].ed, plan[i].ed);
    EXPECT_EQ(cut[i].atumi, plan[i].atumi);
  }
}

}  // namespace
}  // namespace umbra
