// tests/boundary_test.cpp — the 5 m and 10 m boundary lines: corners, trimming, winding,
// refused sites, and the files of two small sites.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/boundary_inputs.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "failure_text.h"
#include "fixture_path.h"
#include "geom/tolerance.h"
#include "golden.h"
#include "recorded_run.h"
#include "shadow/boundary.h"
#include "symmetry.h"

namespace umbra {
namespace {

using test::Messages;
using Ring = std::vector<std::pair<double, double>>;

// The sides of a closed ring, in its own order.
std::vector<TLineEnt> Sides(const Ring& ring) {
  std::vector<TLineEnt> sides;
  for (size_t i = 0; i < ring.size(); ++i) {
    const auto& [x1, y1] = ring[i];
    const auto& [x2, y2] = ring[(i + 1) % ring.size()];
    TLineEnt s;
    s.st = MakePoint(x1, y1);
    s.ed = MakePoint(x2, y2);
    sides.push_back(s);
  }
  return sides;
}

// The same ring walked the other way round, starting elsewhere.
Ring Reversed(const Ring& ring, size_t startAt) {
  return test::StartingAt(test::ReversedOrder(ring), startAt);
}

const Ring kSquare = {{0, 0}, {20000, 0}, {20000, 30000}, {0, 30000}};
const Ring kL = {{0, 0}, {24000, 0}, {24000, 8000}, {8000, 8000}, {8000, 20000}, {0, 20000}};

struct Vertex {
  long double x = 0, y = 0;
  std::optional<long double> bulge;
  std::string bulgeText;
};

struct Polyline {
  std::string layer;
  int flags = -1;
  std::vector<Vertex> vertices;
};

// The polylines of a result file, read from its text pair by pair.
std::vector<Polyline> Polylines(const DxfItems& items) {
  std::string text;
  for (const std::string& item : items) text += item + "\r\n";
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<Polyline> polylines;
  bool inVertex = false;
  for (size_t k = 0; k + 1 < lines.size(); k += 2) {
    const int code = std::stoi(lines[k]);
    const std::string& value = lines[k + 1];
    if (code == 0) {
      inVertex = value == "VERTEX";
      if (value == "POLYLINE") polylines.emplace_back();
      if (inVertex) polylines.back().vertices.emplace_back();
      continue;
    }
    if (polylines.empty()) continue;
    Polyline& p = polylines.back();
    if (!inVertex) {
      if (code == 8) p.layer = value;
      if (code == 70) p.flags = std::stoi(value);
      continue;
    }
    Vertex& v = p.vertices.back();
    if (code == 10) v.x = std::strtold(value.c_str(), nullptr);
    if (code == 20) v.y = std::strtold(value.c_str(), nullptr);
    if (code == 42) {
      v.bulge = std::strtold(value.c_str(), nullptr);
      v.bulgeText = value;
    }
  }
  return polylines;
}

long double SegmentDistance(long double px, long double py, const TLineEnt& s) {
  const long double dx = s.ed.x - s.st.x, dy = s.ed.y - s.st.y;
  long double t = ((px - s.st.x) * dx + (py - s.st.y) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0L, 1.0L);
  return std::hypot(px - s.st.x - t * dx, py - s.st.y - t * dy);
}

long double SiteDistance(long double x, long double y, const std::vector<TLineEnt>& site) {
  long double d = INFINITY;
  for (const TLineEnt& s : site) d = std::min(d, SegmentDistance(x, y, s));
  return d;
}

// Checks the drawn line against the site without the program's construction: every vertex
// and the middle of every edge (of every arc, too) lie at the distance from the site, and
// every arc is centred on a site vertex with the distance as radius. Returns the arcs seen.
int ExpectAtDistance(const Polyline& line, const std::vector<TLineEnt>& site, double r) {
  constexpr long double kTol = 1e-6L;
  int arcs = 0;
  const size_t n = line.vertices.size();
  for (size_t k = 0; k < n; ++k) {
    SCOPED_TRACE("vertex " + std::to_string(k));
    const Vertex& a = line.vertices[k];
    const Vertex& b = line.vertices[(k + 1) % n];
    EXPECT_NEAR(SiteDistance(a.x, a.y, site), r, kTol);
    const long double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const long double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (!a.bulge || *a.bulge == 0 || chord == 0) {
      if (chord > 0) {
        EXPECT_NEAR(SiteDistance(mx, my, site), r, kTol);
      }
      continue;
    }
    ++arcs;
    const long double bulge = *a.bulge;
    EXPECT_GT(bulge, 0) << "arcs turn counter-clockwise";
    EXPECT_LE(bulge, 1) << "a corner arc never sweeps more than half a turn";
    // Left normal of the chord; the centre lies off its middle by (c/2)(1-b^2)/(2b), the arc's
    // middle by the sagitta (c/2) b on the right.
    const long double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
    const long double cx = mx + nx * chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const long double cy = my + ny * chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    EXPECT_NEAR(std::hypot(a.x - cx, a.y - cy), r, kTol);
    bool onVertex = false;
    for (const TLineEnt& s : site) onVertex |= std::hypot(s.st.x - cx, s.st.y - cy) < kTol;
    EXPECT_TRUE(onVertex) << "arc centre (" << static_cast<double>(cx) << ", "
                          << static_cast<double>(cy) << ") is no site vertex";
    const long double sx = mx - nx * chord / 2 * bulge, sy = my - ny * chord / 2 * bulge;
    EXPECT_NEAR(SiteDistance(sx, sy, site), r, kTol);
  }
  return arcs;
}

BoundaryResult Offset(const std::vector<TLineEnt>& site, MessageSink* messages = nullptr) {
  RunHooks hooks;
  return MakeKyoukaisen(site, {}, hooks, messages);
}

TEST(MakeKyoukaisen, CornersOfSitesInEitherWinding) {
  struct Case {
    const char* name;
    Ring ring;
    int convex, concave;
  };
  const Case cases[] = {
      {"rectangle: four quarter circles", kSquare, 4, 0},
      {"L: five arcs, the inner corner trimmed", kL, 5, 1},
      {"rotated quadrilateral", {{1000, -2000}, {23000, 3000}, {19000, 26000}, {-4000, 21000}}, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TLineEnt> site = Sides(c.ring);
    const BoundaryResult ccw = Offset(site);
    ASSERT_TRUE(ccw.drawn()) << test::LineOf(ccw.failure);
    const std::vector<Polyline> lines = Polylines(ccw.items);
    ASSERT_EQ(lines.size(), 2u);
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(j == 0 ? "5 m" : "10 m");
      EXPECT_EQ(lines[j].layer, "0");
      EXPECT_EQ(lines[j].flags, 1);
      EXPECT_EQ(ExpectAtDistance(lines[j], site, 5000.0 * (j + 1)), c.convex);
      // The first vertex, then per side its end and, after an arc, the arc's end.
      EXPECT_EQ(lines[j].vertices.size(), 1u + 2 * c.convex + c.concave);
    }
    // Arc numbers run on from the 5 m line into the 10 m line.
    ASSERT_EQ(ccw.arcs.size(), 2u * c.convex);
    EXPECT_EQ(ccw.arcs.front().hankei, 5000.0);
    EXPECT_EQ(ccw.arcs.back().hankei, 10000.0);

    // The outline is walked from its lower-left vertex whichever way and wherever the
    // drawing began; the corners where the sides were split may differ by rounding only.
    for (size_t start = 0; start < c.ring.size(); ++start) {
      SCOPED_TRACE("clockwise from vertex " + std::to_string(start));
      const std::vector<Polyline> cw = Polylines(Offset(Sides(Reversed(c.ring, start))).items);
      ASSERT_EQ(cw.size(), lines.size());
      for (size_t j = 0; j < cw.size(); ++j) {
        ASSERT_EQ(cw[j].vertices.size(), lines[j].vertices.size());
        for (size_t k = 0; k < cw[j].vertices.size(); ++k) {
          const Vertex& got = cw[j].vertices[k];
          const Vertex& want = lines[j].vertices[k];
          EXPECT_NEAR(got.x, want.x, 1e-9);
          EXPECT_NEAR(got.y, want.y, 1e-9);
          EXPECT_EQ(got.bulgeText, want.bulgeText);
        }
      }
    }
  }
}

TEST(MakeKyoukaisen, RectangleCornersAreQuarterCirclesRoundTheSiteVertices) {
  const BoundaryResult result = Offset(Sides(kSquare));
  ASSERT_TRUE(result.drawn());
  const std::vector<Polyline> lines = Polylines(result.items);
  ASSERT_EQ(lines.size(), 2u);
  const Polyline& five = lines[0];
  // Starts at the untrimmed start of the bottom side moved down, and the last vertex, the
  // end of the last corner's arc, repeats it.
  ASSERT_EQ(five.vertices.size(), 9u);
  EXPECT_NEAR(five.vertices.front().x, 0, 1e-9);
  EXPECT_EQ(five.vertices.front().y, -5000);
  EXPECT_EQ(five.vertices.back().x, five.vertices.front().x);
  EXPECT_EQ(five.vertices.back().y, -5000);
  int bulges = 0;
  for (const Vertex& v : five.vertices) {
    if (!v.bulge) continue;
    ++bulges;
    EXPECT_EQ(v.bulgeText, "0.414213562373095");  // tan(90 degrees / 4)
  }
  EXPECT_EQ(bulges, 4);
  ASSERT_EQ(result.arcs.size(), 8u);
  const struct {
    double x, y, stdeg, eddeg;
  } corners[] = {{20000, 0, 270, 0}, {20000, 30000, 0, 90}, {0, 30000, 90, 180}, {0, 0, 180, 270}};
  for (size_t k = 0; k < 8; ++k) {
    SCOPED_TRACE("arc " + std::to_string(k + 1));
    const TArcEnt& arc = result.arcs[k];
    EXPECT_NEAR(arc.center.x, corners[k % 4].x, 1e-9);
    EXPECT_NEAR(arc.center.y, corners[k % 4].y, 1e-9);
    EXPECT_EQ(arc.hankei, k < 4 ? 5000 : 10000);
    EXPECT_NEAR(arc.stdeg, corners[k % 4].stdeg, 1e-9);
    EXPECT_NEAR(arc.eddeg, corners[k % 4].eddeg, 1e-9);
  }
}

TEST(MakeKyoukaisen, LConcaveCornerTrimmedToTheMeetingOfItsSides) {
  const BoundaryResult result = Offset(Sides(kL));
  ASSERT_TRUE(result.drawn());
  const std::vector<Polyline> lines = Polylines(result.items);
  for (int j = 0; j < 2; ++j) {
    const long double r = 5000.0L * (j + 1);
    int found = 0;
    for (const Vertex& v : lines[j].vertices) {
      if (v.x == 8000 + r && v.y == 8000 + r) {
        ++found;
        EXPECT_FALSE(v.bulge);
      }
    }
    EXPECT_EQ(found, 1) << "the trimmed corner of the " << static_cast<double>(r) << " line";
  }
}

// Segments as a drawing holds them: overlapping pieces, a line drawn twice, lines inside.
TEST(MakeKyoukaisen, OnlyTheOuterOutlineIsOffset) {
  const BoundaryResult plain = Offset(Sides(kSquare));
  std::vector<TLineEnt> messy = Sides(kSquare);
  TLineEnt piece;
  piece.st = MakePoint(5000, 0);
  piece.ed = MakePoint(12000, 0);
  messy.push_back(piece);            // overlaps the bottom side
  messy.push_back(Sides(kSquare)[2]);  // the top drawn twice
  piece.st = MakePoint(3000, 3000);
  piece.ed = MakePoint(15000, 20000);
  messy.push_back(piece);  // a line inside the site
  const BoundaryResult result = Offset(messy);
  ASSERT_TRUE(result.drawn());
  EXPECT_EQ(result.items, plain.items);
}

// Road lines selected with the site: apart from it below and left (where the trace starts),
// and a chain hanging from a corner. They bound no area and leave the site's lines as they are.
TEST(MakeKyoukaisen, RoadLinesBesideTheSiteAreLeftOut) {
  const BoundaryResult plain = Offset(Sides(kSquare));
  std::vector<TLineEnt> withRoads = Sides(kSquare);
  for (const auto& [x1, y1, x2, y2] : {std::array<double, 4>{-9000, -6000, 40000, -6000},
                                       std::array<double, 4>{0, 0, -4000, -3000},
                                       std::array<double, 4>{-4000, -3000, -4000, -5000}}) {
    TLineEnt road;
    road.st = MakePoint(x1, y1);
    road.ed = MakePoint(x2, y2);
    withRoads.push_back(road);
  }
  const BoundaryResult result = Offset(withRoads);
  ASSERT_TRUE(result.drawn()) << test::LineOf(result.failure);
  // The corner where the chain hangs is found again as a crossing, a rounding away.
  ASSERT_EQ(result.outline.size(), plain.outline.size());
  for (size_t i = 0; i < result.outline.size(); ++i)
    EXPECT_TRUE(SamePoint(result.outline[i].st, plain.outline[i].st, kSamePoint)) << "vertex " << i;
  const std::vector<Polyline> lines = Polylines(result.items);
  ASSERT_EQ(lines.size(), 2u);
  for (int j = 0; j < 2; ++j) ExpectAtDistance(lines[j], result.outline, 5000.0 * (j + 1));
}

// Lines that meet a side of a tilted site split it; the two halves are one straight side
// whose directions rounding may turn either way by a hair, and their offsets then miss each
// other by as little. An arc there would sweep nearly a full turn. Two 20 m x 30 m sites at
// odd angles, each with three inner lines ending on its sides, where that happened.
TEST(MakeKyoukaisen, SideSplitByAnotherLineGetsNoLoop) {
  const std::vector<std::array<long double, 4>> cases[] = {
      {{69600.5394128732441459L, 55505.935263489591307L, 80080.4053350643498277L, 38471.487510395346483L},
       {80080.4053350643498277L, 38471.487510395346483L, 105632.07696470571706L, 54191.2863936820050128L},
       {105632.07696470571706L, 54191.2863936820050128L, 95152.2110425146113784L, 71225.7341467762498368L},
       {95152.2110425146113784L, 71225.7341467762498368L, 69600.5394128732441459L, 55505.935263489591307L},
       {96799.1630686848497618L, 56465.6321130605085123L, 80077.9857264389634608L, 38475.4204516197951662L},
       {90143.6105299685224992L, 54117.6964328858907791L, 78921.0675303295657983L, 40355.9275795305677121L},
       {97823.1535166960036065L, 55411.3045021611338896L, 95042.9189442203359732L, 47676.6662608735585565L}},
      {{33278.3159812993690139L, 38919.336613341292832L, 27614.7151554957717057L, 58100.6719601297642903L},
       {27614.7151554957717057L, 58100.6719601297642903L, -1157.28786468693548173L, 49605.2707214243683289L},
       {-1157.28786468693548173L, 49605.2707214243683289L, 4506.31296111666182647L, 30423.9353746358968706L},
       {4506.31296111666182647L, 30423.9353746358968706L, 33278.3159812993690139L, 38919.336613341292832L},
       {23772.4933919584304753L, 45788.7048040792195813L, 29139.3815117836341209L, 52936.9717680749993747L},
       {8807.90150237144026413L, 43747.7771796798037656L, 7002.82295199474972058L, 52014.6759856801300081L},
       {26163.2617642081624911L, 42117.067941657698448L, 33263.3727294020858594L, 38969.9460285577424621L}},
  };
  for (const auto& segments : cases) {
    SCOPED_TRACE("site from (" + std::to_string(static_cast<double>(segments[0][0])) + ", " +
                 std::to_string(static_cast<double>(segments[0][1])) + ")");
    std::vector<TLineEnt> site;
    for (const auto& [x1, y1, x2, y2] : segments) {
      TLineEnt s;
      s.st = MakePoint(x1, y1);
      s.ed = MakePoint(x2, y2);
      site.push_back(s);
    }
    const BoundaryResult result = Offset(site);
    ASSERT_TRUE(result.drawn()) << test::LineOf(result.failure);
    EXPECT_EQ(result.outline.size(), 7u) << "the sides split where the three lines meet them";
    const std::vector<Polyline> lines = Polylines(result.items);
    ASSERT_EQ(lines.size(), 2u);
    for (int j = 0; j < 2; ++j) ExpectAtDistance(lines[j], result.outline, 5000.0 * (j + 1));
  }
}

TEST(MakeKyoukaisen, SitesThatCannotBeDrawn) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> site;
    BoundaryOutcome outcome;
    bool message;
  };
  std::vector<TLineEnt> open = Sides(kSquare);
  open.pop_back();
  std::vector<TLineEnt> two = Sides(kSquare);
  two.resize(2);
  const Case cases[] = {
      {"three sides of a rectangle", open, BoundaryOutcome::kNotClosed, false},
      {"two lines", two, BoundaryOutcome::kTooFewLines, false},
      {"nothing selected", {}, BoundaryOutcome::kTooFewLines, false},
      // A 1 m step: the offset sides at its concave corner do not meet, and an arc there
      // would sweep three quarters of a turn back over the site.
      {"concave corner with a short side",
       Sides({{0, 0}, {20000, 0}, {20000, 15000}, {10000, 15000}, {10000, 16000}, {0, 16000}}),
       BoundaryOutcome::kTooNear, true},
      // A recess 8 m wide: the 5 m offsets of its walls cross inside it.
      {"recess narrower than twice the distance",
       Sides({{0, 0}, {30000, 0}, {30000, 20000}, {19000, 20000}, {19000, 5000}, {11000, 5000},
              {11000, 20000}, {0, 20000}}),
       BoundaryOutcome::kTooNear, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Messages messages;
    const BoundaryResult result = Offset(c.site, &messages);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_TRUE(result.items.empty());
    ASSERT_TRUE(result.failure);
    EXPECT_FALSE(result.failure->commandLine.empty());
    // Every site that draws nothing ends the command line with the nothing-to-do status.
    EXPECT_EQ(result.failure->kind, FailureKind::kNothing);
    EXPECT_EQ(messages.shown.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(messages.shown[0].second, "Penumbrix");
    }
  }
  // A step and a recess large enough for the 10 m line draw.
  EXPECT_TRUE(Offset(Sides({{0, 0}, {24000, 0}, {24000, 15000}, {10000, 15000}, {10000, 27000},
                            {0, 27000}}))
                  .drawn());
  EXPECT_TRUE(Offset(Sides({{0, 0}, {40000, 0}, {40000, 20000}, {31000, 20000}, {31000, 5000},
                            {9000, 5000}, {9000, 20000}, {0, 20000}}))
                  .drawn());
}

// A deemed boundary's step (a piece of an edge moved across a road beside an unmoved piece) is
// a side too short for the concave corner it ends at. Asked to, the lines leave such a side out
// and run on to the arc beyond it: every vertex, side and arc then lies at the distance from
// the outline, read without the program's construction. Unasked, the site is refused as before.
TEST(MakeKyoukaisen, StepsShorterThanTheDistanceLeftOutWhenAsked) {
  const struct {
    const char* name;
    Ring site;
  } kCases[] = {
      {"a 4 m step down toward the end of the north side",
       {{0, 0}, {20000, 0}, {20000, 19000}, {10000, 19000}, {10000, 15000}, {0, 15000}}},
      {"a 4 m step up", {{0, 0}, {20000, 0}, {20000, 15000}, {10000, 15000}, {10000, 19000}, {0, 19000}}},
      {"a 1 m step", {{0, 0}, {20000, 0}, {20000, 15000}, {10000, 15000}, {10000, 16000}, {0, 16000}}},
      {"steps up and down: a road along the middle of the side",
       {{0, 0}, {30000, 0}, {30000, 15000}, {20000, 15000}, {20000, 19000}, {10000, 19000},
        {10000, 15000}, {0, 15000}}},
  };
  for (const auto& c : kCases) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reversed ? ", drawn the other way round" : ""));
      const std::vector<TLineEnt> site = Sides(reversed ? Reversed(c.site, 2) : c.site);
      EXPECT_EQ(Offset(site).outcome, BoundaryOutcome::kTooNear);
      RunHooks hooks;
      const BoundaryResult result = MakeKyoukaisen(site, {}, hooks, nullptr, true);
      ASSERT_TRUE(result.drawn()) << test::LineOf(result.failure);
      const std::vector<Polyline> lines = Polylines(result.items);
      ASSERT_EQ(lines.size(), 2u);
      for (size_t j = 0; j < 2; ++j) {
        SCOPED_TRACE(j == 0 ? "5 m" : "10 m");
        ExpectAtDistance(lines[j], Sides(c.site), (j + 1) * kBoundaryStep);
      }
    }
  }
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A drawing read as the selection of its entities on the given layers.
BoundaryResult FromDrawing(const std::string& name, const std::vector<std::string>& layers = {}) {
  DxfTables tables;
  const DxfReadResult read = ReadDxf(test::Fixture(name), tables);
  KeepEntitiesOnLayers(tables, layers);
  RunHooks hooks;
  return MakeKyoukaisen(SiteSegments(tables),
                        ExportedLines(FileBytes(test::Fixture(name)), read.version), hooks);
}

TEST(MakeKyoukaisen, FilesOfTwoSmallSites) {
  const BoundaryResult site = FromDrawing("boundary_site.dxf", {"敷地"});
  ASSERT_TRUE(site.drawn()) << test::LineOf(site.failure);
  test::ExpectGolden("boundary_site.dxf", DxfFileBytes(site.items));
  // The building inside the site changes nothing: only the outer outline is offset.
  EXPECT_EQ(FromDrawing("boundary_site.dxf").items, site.items);
  const BoundaryResult l = FromDrawing("boundary_l_site.dxf");
  ASSERT_TRUE(l.drawn()) << test::LineOf(l.failure);
  test::ExpectGolden("boundary_l_site.dxf", DxfFileBytes(l.items));
}

TEST(MakeKyoukaisen, SiteWithABowedSide) {
  const BoundaryResult result = FromDrawing("boundary_arc_site.dxf");
  ASSERT_TRUE(result.drawn()) << test::LineOf(result.failure);
  // The half circle's 32 chords: their 31 joints and its two ends are convex, as are the two
  // west corners.
  const std::vector<Polyline> lines = Polylines(result.items);
  ASSERT_EQ(lines.size(), 2u);
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE(j == 0 ? "5 m" : "10 m");
    EXPECT_EQ(ExpectAtDistance(lines[j], result.outline, 5000.0 * (j + 1)), 35);
  }
  EXPECT_EQ(result.outline.size(), 35u);
}

TEST(MakeKyoukaisen, OpenSiteFromADrawing) {
  const BoundaryResult result = FromDrawing("boundary_open_site.dxf");
  EXPECT_EQ(result.outcome, BoundaryOutcome::kNotClosed);
  EXPECT_TRUE(result.items.empty());
}

TEST(ExportedLines, SplitAtEveryLineEnd) {
  EXPECT_EQ(ExportedLines("  0\r\nSECTION\n  2\rTABLES\r\n", "AC1015"),
            (std::vector<std::string>{"  0", "SECTION", "  2", "TABLES"}));
  EXPECT_EQ(ExportedLines("a\r\n\r\nb", "AC1015"), (std::vector<std::string>{"a", "", "b"}));
}

// Regression: the exported text was always decoded as CP932, so the Japanese line-type
// names of a 2007-or-later drawing (UTF-8) came out garbled in the result files.
TEST(ExportedLines, DecodeAsTheDrawingsVersionStores) {
  struct Case { const char* version; std::string bytes; std::string want; };
  const Case cases[] = {
      {"", "\x93\xfa\x89\x65", "日影"},          // no header: the code page
      {"AC1015", "\x93\xfa\x89\x65", "日影"},
      {"AC1018", "\x93\xfa\x89\x65", "日影"},
      {"AC1021", "日影", "日影"},                  // UTF-8 from DXF 2007 on
      {"AC1024", "日影", "日影"},
      {"AC1032", "\xe6\x97\xa5\xff", "日\uFFFD"},  // a byte that is no UTF-8 is replaced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(ExportedLines(c.bytes, c.version), (std::vector<std::string>{c.want}));
  }
}

}  // namespace
}  // namespace umbra
