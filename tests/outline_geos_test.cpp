// tests/outline_geos_test.cpp — shadow outlines of generated building sets against the GEOS
// polygon union of the same footprints and wall quadrilaterals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "geom/outline.h"
#include "geom/tolerance.h"
#include "refs/shadow_compare.h"
#include "refs/town.h"
#include "ring_corners.h"

#ifndef ROUNDS
#define ROUNDS 120
#endif

namespace umbra {
namespace {

using refs::PlanRing;
using test::Corners;
using test::Describe;
using test::SameCorners;
using test::Vertices;

struct Scene {
  int buildings;
  std::uint32_t seed;
  long double pitch;   // plot size, millimetres
  int season;
  double time;
  std::string latitude;
  std::string trueNorth;
  double planeHeight;  // millimetres
};

std::string Describe(const Scene& s) {
  std::ostringstream out;
  out << s.buildings << " buildings, seed " << s.seed << ", plots of " << static_cast<double>(s.pitch)
      << " mm, season " << s.season << ", t = " << s.time << ", latitude " << s.latitude
      << ", true north " << s.trueNorth << ", plane " << s.planeHeight;
  return out.str();
}

// The scenes of one run: 3 to 30 buildings, all three seasons, the window's first and last
// hour as well as times between, plots close enough that buildings' shadows merge and far
// enough apart that they do not.
std::vector<Scene> Scenes() {
  std::mt19937 draw(7);
  auto unit = [&] { return static_cast<double>(draw()) / 4294967296.0; };
  const long double pitches[] = {30000.0L, 38000.0L, 45000.0L, 60000.0L};
  const double planes[] = {0.0, 1500.0, 4000.0, 6500.0};
  std::vector<Scene> scenes;
  for (int r = 0; r < ROUNDS; ++r) {
    Scene s;
    s.buildings = 3 + static_cast<int>(draw() % 28);
    s.seed = draw();
    s.pitch = pitches[draw() % 4];
    s.season = r % 3;
    s.time = r % 4 == 0 ? 8.0 : r % 4 == 1 ? 16.0 : 8.0 + std::round(unit() * 32) / 4;
    s.latitude = std::to_string(26 + static_cast<int>(draw() % 20));
    s.trueNorth = std::to_string(60 + static_cast<int>(draw() % 61));
    s.planeHeight = planes[draw() % 4];
    scenes.push_back(s);
  }
  return scenes;
}

long double SegmentDistance(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                            const TAcadPoint& d) {
  auto side = [](const TAcadPoint& o, const TAcadPoint& p, const TAcadPoint& q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
  };
  if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) return 0;
  auto toSegment = [](const TAcadPoint& p, const TAcadPoint& u, const TAcadPoint& w) {
    const long double dx = w.x - u.x, dy = w.y - u.y, length2 = dx * dx + dy * dy;
    const long double t = length2 > 0 ? std::clamp(((p.x - u.x) * dx + (p.y - u.y) * dy) / length2, 0.0L, 1.0L) : 0;
    return std::hypot(u.x + t * dx - p.x, u.y + t * dy - p.y);
  };
  return std::min({toSegment(a, c, d), toSegment(b, c, d), toSegment(c, a, b), toSegment(d, a, b)});
}

// A garden wall 1.5 m high while the plane is at or above its top, else a line of no
// thickness (a site or road line): the edges an acquisition makes of it.
void AddLooseLine(const TAcadPoint& a, const TAcadPoint& b, double planeHeight,
                  std::vector<TLineEnt>& edges) {
  constexpr long double kWall = 1500;
  auto edge = [&](const TAcadPoint& p, long double zp, const TAcadPoint& q, long double zq) {
    TLineEnt e;
    e.st = {p.x, p.y, zp};
    e.ed = {q.x, q.y, zq};
    edges.push_back(e);
  };
  edge(a, 0, b, 0);
  if (planeHeight < kWall) return;
  edge(a, kWall, b, kWall);
  edge(a, 0, a, kWall);
  edge(b, 0, b, kWall);
}

// Lines that bound no area, drawn at random among the town: dangling from footprint
// corners, across the buildings, anywhere in the town, and apart below and left of it all
// (where the walk starts). A line is kept only when it closes no region: no part of it
// outside the union runs between two points of the union, and it keeps a millimetre from the
// lines kept before.
std::vector<std::pair<TAcadPoint, TAcadPoint>> LooseLines(const refs::Town& town, std::uint32_t seed,
                                                          refs::GeosUnion& geos) {
  std::mt19937 draw(seed);
  auto unit = [&] { return static_cast<long double>(draw()) / 4294967296.0L; };
  const refs::PlanBox box = refs::TownPlanBox(town);
  std::vector<std::pair<TAcadPoint, TAcadPoint>> kept;
  for (int k = 0; k < 16; ++k) {
    const auto& footprint = town.footprints[draw() % town.footprints.size()];
    const TLineEnt& side = footprint[draw() % footprint.size()];
    const long double angle = unit() * 2 * kPi, length = 3000 + unit() * 40000;
    const TAcadPoint toward{std::cos(angle) * length, std::sin(angle) * length, 0};
    TAcadPoint a;
    switch (k % 4) {
      case 0: a = {side.st.x, side.st.y, 0}; break;  // from a corner
      case 1:                                        // across a side's middle
        a = {(side.st.x + side.ed.x - toward.x) / 2, (side.st.y + side.ed.y - toward.y) / 2, 0};
        break;
      case 2: a = {box.minX + unit() * (box.maxX - box.minX), box.minY + unit() * (box.maxY - box.minY), 0}; break;
      default: a = {box.minX - 3000 - unit() * 30000, box.minY - 3000 - unit() * 30000, 0}; break;
    }
    const TAcadPoint b{a.x + toward.x, a.y + toward.y, 0};
    bool closes = false;
    for (const auto& [u, w] : geos.PartsOutside(a, b))
      closes = closes || (geos.DistanceTo(u) < 1e-6 && geos.DistanceTo(w) < 1e-6);
    for (const auto& [c, d] : kept) closes = closes || SegmentDistance(a, b, c, d) < 1;
    if (!closes) kept.push_back({a, b});
  }
  return kept;
}

// Our outlines of the scene against the outer boundaries of the GEOS union: the area they
// enclose, how many there are, and the corners of each. With looseLines, lines that bound no
// area are added to the buildings first; they leave the union as it is.
void CheckScene(const Scene& scene, refs::GeosUnion& geos, bool looseLines = false) {
  refs::TownOptions options;
  options.buildings = scene.buildings;
  options.seed = scene.seed;
  options.pitch = scene.pitch;
  const refs::Town town = refs::MakeTown(options);
  SunInput input;
  input.latitudeDegrees = scene.latitude;
  input.trueNorth = scene.trueNorth;
  input.season = scene.season;
  const SunPreparation sun = PrepareSun(input);
  ASSERT_TRUE(sun);
  const refs::Instant at = refs::InstantOf(*sun.setup, scene.time, scene.planeHeight);

  std::vector<refs::UnionPolygon> outer;
  for (refs::UnionPolygon& p : geos.Union(refs::ShadowPieces(town.footprints, town.edges, at)))
    if (!p.enclosed) outer.push_back(std::move(p));  // islands in holes have no outline
  std::vector<TLineEnt> edges = town.edges;
  if (looseLines)
    for (const auto& [a, b] : LooseLines(town, scene.seed, geos)) AddLooseLine(a, b, scene.planeHeight, edges);
  const refs::TracedOutlines ours = refs::TraceOutlines(refs::ShadowFigure(edges, at));
  ASSERT_FALSE(ours.failed);

  long double oursArea = 0, geosArea = 0;
  for (const auto& outline : ours.outlines) oursArea += std::fabs(refs::OutlineArea(outline));
  for (const auto& p : outer) geosArea += p.exteriorArea;
  EXPECT_NEAR(static_cast<double>(oursArea / geosArea), 1.0, 1e-6);
  ASSERT_EQ(ours.outlines.size(), outer.size());

  std::vector<PlanRing> theirs;
  for (const auto& p : outer) theirs.push_back(Corners(p.exterior));
  std::vector<bool> matched(theirs.size(), false);
  for (size_t i = 0; i < ours.outlines.size(); ++i) {
    const PlanRing corners = Corners(Vertices(ours.outlines[i]));
    size_t found = theirs.size();
    for (size_t j = 0; j < theirs.size() && found == theirs.size(); ++j)
      if (!matched[j] && SameCorners(corners, theirs[j])) found = j;
    if (found == theirs.size()) {
      ADD_FAILURE() << "outline " << i << " of " << corners.size()
                    << " corners matches no polygon of the union:" << Describe(corners);
      continue;
    }
    matched[found] = true;
  }
}

TEST(OutlineAgainstGeos, ShadowOutlinesAreTheOuterBoundariesOfTheUnion) {
  refs::GeosUnion geos;
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(Describe(scene));
    CheckScene(scene, geos);
  }
}

TEST(OutlineAgainstGeos, LinesThatBoundNoAreaLeaveTheOuterBoundariesOfTheUnion) {
  refs::GeosUnion geos;
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(Describe(scene));
    CheckScene(scene, geos, true);
  }
}

// Sides that lie within the collinear tolerance (0.01) of each other's line are merged before
// splitting, by design of the outline steps: a short side turning off its neighbour's line by
// less than that is absorbed and its corner cut. The union keeps the corner; the two may then
// differ by no more than the tolerance times the merged side's length. Drawings give such
// corners where a bulge's last chord is a fraction of a millimetre long (in the generated
// towns: 25 buildings, seed 1862496300, plots of 45000 mm, winter, 10:30, latitude 29, true
// north 120, plane 4 m, a shadow corner moves by 0.0102 mm).
TEST(OutlineAgainstGeos, ASideWithinTheCollinearToleranceIsMergedAndItsCornerCut) {
  const PlanRing ring = {{0, 0, 0}, {1000, 0, 0}, {1000.1L, 0.009L, 0}, {1000.1L, 1000, 0}, {0, 1000, 0}};
  std::vector<TLineEnt> sides;
  for (size_t i = 0; i < ring.size(); ++i) {
    TLineEnt side;
    side.st = ring[i];
    side.ed = ring[(i + 1) % ring.size()];
    sides.push_back(side);
  }
  const refs::TracedOutlines ours = refs::TraceOutlines(sides);
  refs::GeosUnion geos;
  const std::vector<refs::UnionPolygon> theirs = geos.Union({ring});
  ASSERT_EQ(ours.outlines.size(), 1u);
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(Corners(Vertices(ours.outlines[0])).size() + 1, Corners(theirs[0].exterior).size());
  const double cut = std::fabs(static_cast<double>(std::fabs(refs::OutlineArea(ours.outlines[0]))) -
                               theirs[0].exteriorArea);
  EXPECT_GT(cut, 0.0);
  EXPECT_LE(cut, 0.01 * 1000.1);
}

}  // namespace
}  // namespace umbra
