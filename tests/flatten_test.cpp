// tests/flatten_test.cpp — chords of curves, polylines in world coordinates, extruded walls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "dxf/blocks.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "fixture_path.h"
#include "geom/tolerance.h"

namespace umbra {
namespace {

DxfTables Flattened(const std::string& name, bool extrude) {
  DxfTables t;
  ReadDxf(test::Fixture(name), t);
  FlattenEntities(t, kChordsPerTurn, extrude);
  return t;
}

long double Sweep(const TAcadLineBlk& chord, const TAcadPoint& centre) {
  long double a = std::atan2(chord.st.y - centre.y, chord.st.x - centre.x);
  long double b = std::atan2(chord.ed.y - centre.y, chord.ed.x - centre.x);
  long double d = b - a;
  while (d < 0) d += kTwoPi;
  return d * 180 / kPi;
}


void ExpectNear(const TAcadPoint& got, const TAcadPoint& want, double tol = 1e-9) {
  EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), tol);
  EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), tol);
  EXPECT_NEAR(static_cast<double>(got.z), static_cast<double>(want.z), tol);
}

TEST(ArcToLines, ChordCountsFollowTheStep) {
  struct Case { const char* name; double start, end; int chords; double lastSweep; };
  const Case cases[] = {
      {"full turn", 0, 2 * M_PI, 64, 5.625},
      {"equal angles give a full turn", 1.0, 1.0, 64, 5.625},
      {"0 to 90 degrees", 0, M_PI / 2, 16, 5.625},
      {"0 to 100 degrees", 0, 100 * M_PI / 180, 18, 4.375},
      {"350 to 10 degrees runs through 0", 350 * M_PI / 180, 10 * M_PI / 180, 4, 3.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TAcadLineBlk> lines;
    const int n = ArcToLines(lines, {0, 0, 0}, kWorldZ, kChordsPerTurn, 0.0, c.end, c.start, 1000);
    ASSERT_EQ(n, c.chords);
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.chords));
    EXPECT_NEAR(static_cast<double>(Sweep(lines.back(), {0, 0, 0})), c.lastSweep, 1e-9);
    // Neighbouring chords meet at one point, bit for bit.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].st, lines[i - 1].ed);
  }
}

TEST(FlattenEntities, CirclesAndArcsFromFixtures) {
  const DxfTables circle = Flattened("circles.dxf", false);
  ASSERT_EQ(circle.EntityLines.size(), 64u);
  ExpectNear(circle.EntityLines[0].st, {1000, 0, 0});
  ExpectNear(circle.EntityLines[0].ed, {1000 * std::cos(M_PI / 32), 1000 * std::sin(M_PI / 32), 0});
  for (const TAcadLineBlk& chord : circle.EntityLines)
    EXPECT_NEAR(static_cast<double>(std::hypot(chord.ed.x, chord.ed.y)), 1000.0, 1e-9);

  const DxfTables arcs = Flattened("arcs.dxf", false);
  EXPECT_EQ(arcs.EntityLines.size(), 16u + 18u + 4u);

  // Object (x, y, z) of the downward normal is world (-x, y, -z).
  const DxfTables down = Flattened("circle_extrusion.dxf", false);
  ASSERT_EQ(down.EntityLines.size(), 64u + 16u);
  for (size_t i = 0; i < 64; ++i) {
    const TAcadPoint& p = down.EntityLines[i].st;
    EXPECT_NEAR(static_cast<double>(std::hypot(p.x + 10, p.y)), 1000.0, 1e-9);
  }
  ExpectNear(down.EntityLines[64].st, {-1010, 0, 0});
  ExpectNear(down.EntityLines.back().ed, {-10, 1000, 0});
}

TEST(FlattenEntities, EllipsesRunThroughParameterZero) {
  const DxfTables t = Flattened("ellipses.dxf", false);
  ASSERT_EQ(t.EntityLines.size(), 64u + 24u);
  ExpectNear(t.EntityLines[0].st, {2000, 0, 0});
  ExpectNear(t.EntityLines[16].st, {0, 1000, 0}, 1e-6);  // a quarter turn: the minor axis
  ExpectNear(t.EntityLines[64].st, {2000 * std::cos(5.0), 1000 * std::sin(5.0), 0});
  ExpectNear(t.EntityLines.back().ed, {2000 * std::cos(1.0), 1000 * std::sin(1.0), 0});
  for (const TAcadLineBlk& chord : t.EntityLines) {
    EXPECT_EQ(chord.code210, kWorldZ);
    EXPECT_EQ(chord.atsumi, 0.0);
  }
}

TEST(FlattenEntities, PolylinesLieAtTheirElevationOrKeepTheirZ) {
  struct Case { const char* file; size_t count; long double z; };
  const Case cases[] = {{"lwpolyline_elev.dxf", 4, 500}, {"polyline2d.dxf", 2, 0},
                        {"polyline2d_code38.dxf", 2, 700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const DxfTables t = Flattened(c.file, false);
    ASSERT_EQ(t.EntityLines.size(), c.count);
    for (const TAcadLineBlk& line : t.EntityLines) {
      EXPECT_EQ(line.st.z, c.z);
      EXPECT_EQ(line.ed.z, c.z);
    }
  }
  const DxfTables threeD = Flattened("polyline3d.dxf", false);
  ASSERT_EQ(threeD.EntityLines.size(), 2u);
  ExpectNear(threeD.EntityLines[0].ed, {6000, 0, 1500});
  ExpectNear(threeD.EntityLines[1].ed, {6000, 4000, 3000});
}

TEST(FlattenEntities, BulgeOneIsAHalfCircleRightOfTravel) {
  const DxfTables t = Flattened("lwpolyline_bulge.dxf", false);
  ASSERT_EQ(t.EntityLines.size(), 34u);
  // Travel (10000,0) -> (10000,10000) goes up; its right side is +x.
  for (size_t i = 1; i <= 32; ++i) {
    const TAcadPoint& p = t.EntityLines[i].ed;
    EXPECT_NEAR(static_cast<double>(std::hypot(p.x - 10000, p.y - 5000)), 5000.0, 1e-6);
    EXPECT_GE(static_cast<double>(p.x), 10000.0 - 1e-6);
  }
  ExpectNear(t.EntityLines.back().ed, {0, 0, 0});
}

TEST(FlattenEntities, ThickSegmentsBecomeWallsSharingVerticalEdges) {
  const DxfTables square = Flattened("lwpolyline_elev.dxf", true);
  ASSERT_EQ(square.EntityLines.size(), 12u);
  int tops = 0, verticals = 0;
  for (const TAcadLineBlk& line : square.EntityLines) {
    if (line.convtype == 1) {
      ++tops;
      EXPECT_EQ(line.st.z, 3500);
      EXPECT_EQ(line.code210, (TAcadPoint{0, 0, 0}));
    }
    if (line.convtype == 2) {
      ++verticals;
      EXPECT_EQ(line.st.z, 500);
      EXPECT_EQ(line.ed.z, 3500);
    }
  }
  EXPECT_EQ(tops, 4);
  EXPECT_EQ(verticals, 4);

  const DxfTables lines = Flattened("thick_lines.dxf", true);
  ASSERT_EQ(lines.EntityLines.size(), 8u);
  // lines, then per line its top edge and its two vertical edges
  EXPECT_EQ(lines.EntityLines[5].convtype, 1);  // the second line's top edge, downwards
  EXPECT_EQ(lines.EntityLines[5].st.z, -2000);
  EXPECT_EQ(lines.EntityLines[7].ed.z, -2000);

}

// Regression: the end of one chord and the start of the next were computed from two angle
// values that round differently, so thick curves got two vertical edges at many corners.
TEST(FlattenEntities, ThickCurvesShareEveryVerticalEdge) {
  struct Case {
    const char* name;
    TCircleBlk circle;      // used when its radius is set
    TArcBlk arc;            // used when its radius is set
    std::vector<TLwpEle> vertices;  // a closed LWPOLYLINE of these, thick, when not empty
    size_t chords, verticals;
  };
  auto circle = [](TAcadPoint centre, double radius, TAcadPoint normal = kWorldZ) {
    TCircleBlk c;
    c.center = centre;
    c.hankei = radius;
    c.code210 = normal;
    c.atsumi = 6000;
    return c;
  };
  auto arc = [](TAcadPoint centre, double radius, double st, double ed) {
    TArcBlk a;
    a.center = centre;
    a.hankei = radius;
    a.st = st;
    a.ed = ed;
    a.atsumi = 6000;
    return a;
  };
  const Case cases[] = {
      {"circle at the origin", circle({0, 0, 0}, 1000), {}, {}, 64, 64},
      {"circle far from the origin", circle({98765.4321L, 43210.987L, 1500}, 12345.678), {}, {}, 64, 64},
      {"large circle", circle({-250000, 180000, 0}, 75000), {}, {}, 64, 64},
      {"circle, downward normal", circle({5000, 3000, 0}, 8000, {0, 0, -1}), {}, {}, 64, 64},
      {"arc through 0 degrees", {}, arc({40000, 30000, 0}, 9000, 300, 110), {}, 31, 32},
      {"arc of equal angles is a full turn", {}, arc({40000, 30000, 0}, 9000, 37.5, 37.5), {}, 64, 64},
      {"polyline with a bulged side",
       {},
       {},
       {{0, {10000, 20000, 0}, 0}, {0, {30000, 20000, 0}, 0.4}, {0, {30000, 35000, 0}, 0}},
       2 + 16, 2 + 16},  // 4·atan(0.4) = 87.2 degrees: 16 chords
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfTables t;
    if (c.circle.hankei > 0) t.EntityCircles.push_back(c.circle);
    if (c.arc.hankei > 0) t.EntityArcs.push_back(c.arc);
    if (!c.vertices.empty()) {
      TLwpBlk pl;
      pl.code70 = kPolylineClosed;
      pl.atsumi = 6000;
      t.EntityPolylines.push_back(pl);
      t.EntityVertices = c.vertices;
    }
    FlattenEntities(t, kChordsPerTurn, true);
    size_t chords = 0, tops = 0, verticals = 0;
    for (const TAcadLineBlk& line : t.EntityLines) {
      chords += line.convtype == 0;
      tops += line.convtype == 1;
      verticals += line.convtype == 2;
    }
    EXPECT_EQ(chords, c.chords);
    EXPECT_EQ(tops, c.chords);
    EXPECT_EQ(verticals, c.verticals);
  }
}

// The vertical-edge search as defined: every record so far, both directions, 1e-12.
std::vector<TAcadLineBlk> ExtrudeByScanning(std::vector<TAcadLineBlk> lines) {
  const size_t count = lines.size();
  auto joined = [&](const TAcadPoint& p, const TAcadPoint& q) {
    for (const TAcadLineBlk& l : lines)
      if ((SamePoint3D(l.st, p, kSameEdgeEnd) && SamePoint3D(l.ed, q, kSameEdgeEnd)) ||
          (SamePoint3D(l.st, q, kSameEdgeEnd) && SamePoint3D(l.ed, p, kSameEdgeEnd)))
        return true;
    return false;
  };
  auto add = [&](const TAcadPoint& a, const TAcadPoint& b, std::int16_t kind) {
    TAcadLineBlk l;
    l.st = a;
    l.ed = b;
    l.convtype = kind;
    lines.push_back(l);
  };
  for (size_t i = 0; i < count; ++i) {
    if (lines[i].atsumi == 0) continue;
    const TAcadPoint st = lines[i].st, ed = lines[i].ed;
    const TAcadPoint d = lines[i].code210 * static_cast<long double>(lines[i].atsumi);
    add(st + d, ed + d, 1);
    if (!joined(st, st + d)) add(st, st + d, 2);
    if (!joined(ed, ed + d)) add(ed, ed + d, 2);
  }
  return lines;
}

TEST(FlattenEntities, SharedVerticalEdgesMatchTheExhaustiveSearch) {
  std::mt19937 random(20261215);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Corners on a coarse lattice so that walls meet; some moved by less or more than the
    // tolerance, some lying where cell boundaries of any index would fall.
    std::uniform_int_distribution<int> lattice(0, 6), heights(0, 3), jitterKind(0, 5);
    const long double jitters[] = {0.0L, 0.0L, 4e-13L, -9e-13L, 2e-12L, 1e-3L};
    auto corner = [&] {
      TAcadPoint p{lattice(random) * 1000.0L, lattice(random) * 1000.0L, 0};
      p.x += jitters[jitterKind(random)];
      p.y += jitters[jitterKind(random)];
      return p;
    };
    DxfTables t;
    for (int i = 0; i < 60; ++i) {
      TAcadLineBlk l;
      l.st = corner();
      l.ed = corner();
      const double thick[] = {0.0, 3000.0, 3000.0, -3000.0};
      l.atsumi = thick[heights(random)];
      t.EntityLines.push_back(l);
    }
    const std::vector<TAcadLineBlk> want = ExtrudeByScanning(t.EntityLines);
    FlattenEntities(t, kChordsPerTurn, true);
    ASSERT_EQ(t.EntityLines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(t.EntityLines[i].st, want[i].st);
      EXPECT_EQ(t.EntityLines[i].ed, want[i].ed);
      EXPECT_EQ(t.EntityLines[i].convtype, want[i].convtype);
    }
  }
}

TEST(CopyBuildingLines, OneEdgePerSegmentWithItsThickness) {
  const DxfTables t = Flattened("thick_lines.dxf", true);
  const std::vector<TLineEnt> edges = CopyBuildingLines(t.EntityLines);
  ASSERT_EQ(edges.size(), t.EntityLines.size());
  for (size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(edges[i].id, 0);
    EXPECT_EQ(edges[i].st, t.EntityLines[i].st);
    EXPECT_EQ(edges[i].ed, t.EntityLines[i].ed);
    EXPECT_EQ(edges[i].atumi, t.EntityLines[i].atsumi);
    EXPECT_EQ(edges[i].code210, t.EntityLines[i].code210);
  }
}

// Segments of a in b, either way round, within tol: an unordered comparison of two sets.
bool SameSegments(const std::vector<TAcadLineBlk>& a, const std::vector<TAcadLineBlk>& b,
                  long double tol, std::string* why) {
  if (a.size() != b.size()) {
    *why = std::to_string(a.size()) + " segments against " + std::to_string(b.size());
    return false;
  }
  std::vector<bool> used(b.size(), false);
  for (const TAcadLineBlk& s : a) {
    bool found = false;
    for (size_t i = 0; i < b.size() && !found; ++i) {
      if (used[i]) continue;
      const bool same = (SamePoint3D(s.st, b[i].st, tol) && SamePoint3D(s.ed, b[i].ed, tol)) ||
                        (SamePoint3D(s.st, b[i].ed, tol) && SamePoint3D(s.ed, b[i].st, tol));
      if (same) used[i] = found = true;
    }
    if (!found) {
      char text[160];
      std::snprintf(text, sizeof text, "no match for (%.3Lf, %.3Lf, %.3Lf)-(%.3Lf, %.3Lf, %.3Lf)",
                    s.st.x, s.st.y, s.st.z, s.ed.x, s.ed.y, s.ed.z);
      *why = text;
      return false;
    }
  }
  return true;
}

// Buildings drawn as block references used to give no edge at all. Placed (mirrored, scaled
// in x, y and z, turned, nested, in arrays) they must give the very segments of the same
// buildings exploded by another program.
TEST(FlattenEntities, BlockReferencesGiveTheSegmentsOfTheirExplodedTwin) {
  for (const bool extrude : {false, true}) {
    SCOPED_TRACE(extrude ? "extruded" : "not extruded");
    const DxfTables placed = Flattened("block_town.dxf", extrude);
    const DxfTables exploded = Flattened("block_town_exploded.dxf", extrude);
    std::string why;
    EXPECT_TRUE(SameSegments(placed.EntityLines, exploded.EntityLines, 1e-6L, &why)) << why;
  }
}

TEST(FlattenEntities, BlockReferencesOnTheChosenLayer) {
  DxfTables t;
  ReadDxf(test::Fixture("block_town.dxf"), t);
  KeepEntitiesOnLayers(t, {"建物"});
  FlattenEntities(t, kChordsPerTurn, false);
  // 家 (a closed outline of 4 sides, WING's two lines) 1 + 6 times, TREE's 64 chords.
  EXPECT_EQ(t.EntityLines.size(), 7u * 6u + 64u);
  int wing = 0, window = 0;
  for (const TAcadLineBlk& line : t.EntityLines) {
    EXPECT_NE(line.layer, "記号");
    EXPECT_NE(line.layer, "道路");
    if (line.layer == "建物") ++wing;  // WING's line on layer 0 takes the reference's layer
    if (line.layer == "窓") ++window;  // the line on a layer of its own keeps it
  }
  EXPECT_EQ(wing, 7);
  EXPECT_EQ(window, 7);

  // The mirrored, scaled and turned 家: its first side runs from the insertion point along
  // the reference's x axis turned 30 degrees, mirrored (scale -2): 12 m towards 210 degrees;
  // its wall is 6000 x 1.5 high.
  const TAcadLineBlk& first = t.EntityLines.front();
  ExpectNear(first.st, {1000, 2000, 0});
  ExpectNear(first.ed, {1000 - 12000 * std::cos(kPi / 6), 2000 - 12000 * std::sin(kPi / 6), 0}, 1e-8);
  EXPECT_DOUBLE_EQ(first.atsumi, 9000.0);
  EXPECT_EQ(first.code210, kWorldZ);
}

TEST(FlattenEntities, BlockPlacementScalesThicknessAndMirrors) {
  struct Case {
    const char* name;
    TAcadPoint scale;
    double rotate;
    TAcadPoint st, ed;
    double thickness;
  };
  // Block: a LINE (100,0,0)-(200,0,0), thickness 10, base point (100, 0, 0); placed at (1000,0,0).
  const Case cases[] = {
      {"as drawn", {1, 1, 1}, 0, {1000, 0, 0}, {1100, 0, 0}, 10},
      {"z scale: thickness and heights", {1, 1, 3}, 0, {1000, 0, 0}, {1100, 0, 0}, 30},
      {"mirrored in x", {-1, 1, 1}, 0, {1000, 0, 0}, {900, 0, 0}, 10},
      {"turned a quarter", {2, 2, 1}, 90, {1000, 0, 0}, {1000, 200, 0}, 10},
      {"negative z scale turns the thickness", {1, 1, -2}, 0, {1000, 0, 0}, {1100, 0, 0}, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfTables t;
    t.BlockTable.push_back({"B", "0", "", {100, 0, 0}});
    TAcadLineBlk line;
    line.bname = "B";
    line.st = {100, 0, 0};
    line.ed = {200, 0, 0};
    line.atsumi = 10;
    t.BlockLines.push_back(line);
    TInsertBlk ref;
    ref.name = "B";
    ref.layer = "L";
    ref.base = {1000, 0, 0};
    ref.scale = c.scale;
    ref.rotate = c.rotate;
    t.EntityInserts.push_back(ref);
    FlattenEntities(t, kChordsPerTurn, false);
    ASSERT_EQ(t.EntityLines.size(), 1u);
    ExpectNear(t.EntityLines[0].st, c.st);
    ExpectNear(t.EntityLines[0].ed, c.ed);
    EXPECT_DOUBLE_EQ(t.EntityLines[0].atsumi, c.thickness);
    EXPECT_EQ(t.EntityLines[0].code210, kWorldZ);
    EXPECT_EQ(t.EntityLines[0].layer, "L");
  }
}

// A block turned inside a block that is placed mirrored, stretched and turned: the
// placements compose as one affine map, shear included.
TEST(FlattenEntities, NestedPlacementsCompose) {
  DxfTables t;
  t.BlockTable.push_back({"INNER", "0", "", {}});
  t.BlockTable.push_back({"OUTER", "0", "", {}});
  TAcadLineBlk line;
  line.bname = "INNER";
  line.ed = {5000, 0, 0};
  t.BlockLines.push_back(line);
  TInsertBlk inner;
  inner.bname = "OUTER";
  inner.name = "INNER";
  inner.base = {0, 4000, 0};
  inner.rotate = 90;
  t.BlockInserts.push_back(inner);
  TInsertBlk outer;
  outer.name = "OUTER";
  outer.base = {1000, 2000, 0};
  outer.scale = {-2, 1, 1.5L};
  outer.rotate = 30;
  t.EntityInserts.push_back(outer);
  FlattenEntities(t, kChordsPerTurn, false);
  ASSERT_EQ(t.EntityLines.size(), 1u);
  // In OUTER the line runs from (0, 4000) to (0, 9000): along its y axis, which the
  // mirror in x leaves 5000 long; then turned 30 degrees about (1000, 2000).
  const long double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  ExpectNear(t.EntityLines[0].st, {1000 - 4000 * s, 2000 + 4000 * c, 0}, 1e-8);
  ExpectNear(t.EntityLines[0].ed, {1000 - 9000 * s, 2000 + 9000 * c, 0}, 1e-8);
}

// A hand-made drawing of blocks and references; each reference is "name layer x y [key
// value ...]" with keys sx (all scales), ex/ey/ez (extrusion), cols, rows.
std::string BlockDrawing(const std::string& blocks, const std::string& entities) {
  return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
         entities + "0\nENDSEC\n0\nEOF\n";
}
std::string Block(const std::string& name, const std::string& body) {
  return "0\nBLOCK\n2\n" + name + "\n10\n0\n20\n0\n30\n0\n" + body + "0\nENDBLK\n";
}
std::string Ref(const std::string& name, const std::string& layer, const std::string& more = "") {
  return "0\nINSERT\n8\n" + layer + "\n2\n" + name + "\n10\n0\n20\n0\n30\n0\n" + more;
}
std::string Line(const std::string& layer, const std::string& x) {
  return "0\nLINE\n8\n" + layer + "\n10\n0\n20\n0\n30\n0\n11\n" + x + "\n21\n0\n31\n0\n";
}

// Coordinates no site has, and references that cannot be placed, are refused before any
// computation: they used to reach the computations (a vertex at 1e20 made one command fail
// with a library's message and another report that no ground lay in shadow).
TEST(CheckDrawing, RefusesWhatNoSiteHasAndWhatCannotBePlaced) {
  struct Case {
    const char* name;
    std::string drawing;  // empty: the fixture
    const char* fixture;
    const char* words;    // what the line says after "cannot use '<path>': "; empty: accepted
    int references;
  };
  const std::string wall = Block("WALL", Line("0", "1000"));
  const Case cases[] = {
      {"a vertex at 1e20", "", "far_vertex.dxf",
       "an entity on layer '建物' has the coordinate 1e+20, beyond ±1e9 mm: no site lies so far", 0},
      {"a line end beyond ±1e9", BlockDrawing("", Line("A", "-1000000001")), nullptr,
       "an entity on layer 'A' has the coordinate -1000000001, beyond ±1e9 mm: no site lies so far", 0},
      {"at the limit", BlockDrawing("", Line("A", "1000000000")), nullptr, "", 0},
      {"a coordinate too large for a real", BlockDrawing("", Line("A", "1e400")), nullptr,
       "an entity on layer 'A' has the coordinate 1e+400, beyond ±1e9 mm: no site lies so far", 0},
      {"placed beyond by its scale, named by the reference's layer",
       BlockDrawing(wall, Ref("WALL", "B1", "41\n1e7\n")), nullptr,
       "an entity on layer 'B1' has the coordinate 1e+10, beyond ±1e9 mm: no site lies so far", 1},
      {"placed beyond by an array", BlockDrawing(wall, Ref("WALL", "B1", "70\n3\n44\n6e8\n")),
       nullptr, "an entity on layer 'B1' has the coordinate 1200000000, beyond ±1e9 mm: no site lies so far", 1},
      {"a tilted reference", "", "block_extrusion.dxf",
       "a block reference on layer '建物' (block '家') has extrusion (0, 0, -1); "
       "only (0, 0, 1) is read", 1},
      {"a block that contains itself",
       BlockDrawing(Block("A", Ref("B", "0")) + Block("B", Ref("A", "0")), Ref("A", "B1")), nullptr,
       "the block 'A' contains itself (placed by a reference on layer 'B1')", 1},
      {"a block the drawing lacks", BlockDrawing(wall, Ref("ROOF", "B1")), nullptr,
       "a block reference on layer 'B1' (block 'ROOF') names a block the drawing does not define", 1},
      {"arrays of arrays that would fill the memory",
       BlockDrawing(wall + Block("ROW", Ref("WALL", "0", "70\n2000\n")),
                    Ref("ROW", "B1", "70\n2000\n")), nullptr,
       "the block references make more than 1000000 segments", 1},
      {"buildings as references", "", "block_town.dxf", "", 4},
  };
  const auto dir = test::ScratchDir("check_drawing");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = (dir / "drawing.dxf").string();
    if (c.fixture) path = test::Fixture(c.fixture);
    else std::ofstream(path, std::ios::binary | std::ios::trunc) << c.drawing;
    DxfTables t;
    ASSERT_TRUE(ReadDxf(path, t).ok());
    const DrawingCheck check = CheckDrawing(t, "d.dxf");
    EXPECT_EQ(check.references, c.references);
    if (std::string(c.words).empty()) {
      EXPECT_FALSE(check.failure) << check.failure->commandLine;
      continue;
    }
    ASSERT_TRUE(check.failure);
    EXPECT_EQ(check.failure->commandLine, "cannot use 'd.dxf': " + std::string(c.words));
    EXPECT_EQ(check.reason, c.words);
    EXPECT_EQ(check.failure->kind, FailureKind::kBadInput);
    EXPECT_FALSE(check.failure->message.empty());
    // What the check refuses, flattening leaves out without failing.
    FlattenEntities(t, kChordsPerTurn, true);
  }
}

// Only what is selected is checked: a stray entity far away on another layer does not stop a
// study of the buildings.
TEST(CheckDrawing, ChecksTheSelectionOnly) {
  DxfTables t;
  ReadDxf(test::Fixture("far_vertex.dxf"), t);
  KeepEntitiesOnLayers(t, {"道路"});
  EXPECT_FALSE(CheckDrawing(t, "far_vertex.dxf").failure);
}

}  // namespace
}  // namespace umbra
