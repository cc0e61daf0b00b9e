// tests/deemed_boundary_test.cpp — the deemed boundary of a site beside roads, water and rail:
// which edges face a strip, the strip's narrowest width across each, how far each moves, and
// how the moved edges join; and closed outlines grouped from loose segments. Every case is
// also run turned, so that nothing holds only for lines along the axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geom/tolerance.h"
#include "regulation/deemed_boundary.h"

namespace umbra {
namespace {

constexpr double kM = 1000.0;  // drawing units per metre
using Corners = std::vector<std::pair<double, double>>;  // metres

// The closed outline through the corners in order, drawing units.
std::vector<TLineEnt> Ring(const Corners& corners) {
  // The modulus joins the last corner back to the first, so the caller doesn't repeat the first
  // corner. Two corners give a line there and a line back, and taking element [0] of that yields a
  // single loose segment.
  std::vector<TLineEnt> ring;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto& [x0, y0] = corners[i];
    const auto& [x1, y1] = corners[(i + 1) % corners.size()];
    TLineEnt side;
    side.st = MakePoint(x0 * kM, y0 * kM);
    side.ed = MakePoint(x1 * kM, y1 * kM);
    ring.push_back(side);
  }
  return ring;
}

// Turns counter-clockwise about the origin, not about the site, so site, strips and expected
// corners keep their places relative to each other only if all of them go through here with the
// same angle. The z of the point is not carried over.
TAcadPoint Turn(const TAcadPoint& p, double degrees) {
  const long double a = degrees * kDegToRad;
  return MakePoint(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}

// The end of one side and the start of the next are equal before the turn and go through the same
// arithmetic, so a closed ring stays closed.
std::vector<TLineEnt> Turned(std::vector<TLineEnt> ring, double degrees) {
  for (TLineEnt& side : ring) {
    side.st = Turn(side.st, degrees);
    side.ed = Turn(side.ed, degrees);
  }
  return ring;
}

// What one faced stretch should come out as. from and to run in the direction of the site's
// outline, so the north edge of the counter-clockwise site goes from (20, 15) to (0, 15). width is
// the narrowest found along the stretch, and varies tells that the strip is wider elsewhere along
// it.
struct Faced {
  std::pair<double, double> from, to;  // metres
  double width, moved;                 // metres
  bool varies;
};

// A 20 m by 15 m site, counter-clockwise from its south-west corner.
const Corners kSite = {{0, 0}, {20, 0}, {20, 15}, {0, 15}};
// An L: its concave corner at (10, 10).
const Corners kLSite = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};

// The expected corner is given in metres and unturned, then scaled and turned like the input, so
// one table of plain numbers serves every angle. The tolerance is in drawing units.
void ExpectNear(const TAcadPoint& p, const std::pair<double, double>& want, double degrees) {
  const TAcadPoint w = Turn(MakePoint(want.first * kM, want.second * kM), degrees);
  EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(w.x), 1e-6);
  EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(w.y), 1e-6);
}

// Each case goes through MakeDeemedBoundary twice, as drawn and turned by 30 degrees, with the
// same expected widths and moves, since turning changes no length.
TEST(DeemedBoundary, EdgesFacingStripsMoveAndJoin) {
  struct Case {
    const char* name;
    Corners site;
    std::vector<Corners> strips;
    std::vector<Faced> faced;  // in the order of the site's outline
    Corners deemed;            // the deemed outline's corners, from the first piece's start
  };
  // Two cases traced. The slanted far side falls from y = 25 at x = 30 to y = 21 at x = -10, so it
  // is at 22 over the edge's west end: width 22 - 15 = 7, moved 3.5, new edge at y = 18.5. In the
  // concave corner the edges move 3 m up and 2 m right, to y = 13 and x = 12, and meet at (12,
  // 13).
  const Case kCases[] = {
      {"8 m road along the whole north edge: moved 4 m, the side edges lengthened",
       kSite, {{{-5, 15}, {25, 15}, {25, 23}, {-5, 23}}},
       {{{20, 15}, {0, 15}, 8, 4, false}},
       {{0, 0}, {20, 0}, {20, 19}, {0, 19}}},
      {"a road as wide as the edge: the perpendiculars at its ends run along its sides",
       kSite, {{{0, 15}, {20, 15}, {20, 23}, {0, 23}}},
       {{{20, 15}, {0, 15}, 8, 4, false}},
       {{0, 0}, {20, 0}, {20, 19}, {0, 19}}},
      {"the road's near side in two pieces: one faced edge",
       kSite, {{{-5, 15}, {7, 15}, {25, 15}, {25, 23}, {-5, 23}}},
       {{{20, 15}, {0, 15}, 8, 4, false}},
       {{0, 0}, {20, 0}, {20, 19}, {0, 19}}},
      {"a road along part of the edge: the edge split, a step where the moved piece ends",
       kSite, {{{10, 15}, {30, 15}, {30, 23}, {10, 23}}},
       {{{20, 15}, {10, 15}, 8, 4, false}},
       {{0, 0}, {20, 0}, {20, 19}, {10, 19}, {10, 15}, {0, 15}}},
      {"slanted far side: the narrowest width at the edge's end stands for the edge",
       kSite, {{{-10, 15}, {30, 15}, {30, 25}, {-10, 21}}},
       {{{20, 15}, {0, 15}, 7, 3.5, true}},
       {{0, 0}, {20, 0}, {20, 18.5}, {0, 18.5}}},
      {"far side narrowest under one of its vertices, inside the edge",
       kSite, {{{-5, 15}, {25, 15}, {25, 25}, {10, 22}, {-5, 25}}},
       {{{20, 15}, {0, 15}, 7, 3.5, true}},
       {{0, 0}, {20, 0}, {20, 18.5}, {0, 18.5}}},
      {"10 m exactly: half of it, 5 m", kSite, {{{-5, 15}, {25, 15}, {25, 25}, {-5, 25}}},
       {{{20, 15}, {0, 15}, 10, 5, false}},
       {{0, 0}, {20, 0}, {20, 20}, {0, 20}}},
      {"10.001 m: to 5 m short of the far side, 5.001 m", kSite,
       {{{-5, 15}, {25, 15}, {25, 25.001}, {-5, 25.001}}},
       {{{20, 15}, {0, 15}, 10.001, 5.001, false}},
       {{0, 0}, {20, 0}, {20, 20.001}, {0, 20.001}}},
      {"16 m: 11 m", kSite, {{{-5, 15}, {25, 15}, {25, 31}, {-5, 31}}},
       {{{20, 15}, {0, 15}, 16, 11, false}},
       {{0, 0}, {20, 0}, {20, 26}, {0, 26}}},
      {"a 12 m and an 8 m road at a convex corner: the moved edges meet in a mitre",
       kSite, {{{-5, 15}, {20, 15}, {20, 23}, {-5, 23}}, {{20, -5}, {32, -5}, {32, 15}, {20, 15}}},
       {{{20, 0}, {20, 15}, 12, 7, false}, {{20, 15}, {0, 15}, 8, 4, false}},
       {{0, 0}, {27, 0}, {27, 19}, {0, 19}}},
      {"a road in a concave corner: the moved edges meet inside it",
       kLSite, {{{10, 10}, {20, 10}, {20, 16}, {14, 16}, {14, 20}, {10, 20}}},
       {{{20, 10}, {10, 10}, 6, 3, true}, {{10, 10}, {10, 20}, 4, 2, true}},
       {{0, 0}, {20, 0}, {20, 13}, {12, 13}, {12, 20}, {0, 20}}},
      {"a strip on the site's side of its edge faces nothing", kSite,
       {{{2, 15}, {2, 10}, {8, 10}, {8, 15}}}, {}, kSite},
  };
  for (const Case& c : kCases) {
    for (double degrees : {0.0, 30.0}) {
      SCOPED_TRACE(std::string(c.name) + (degrees == 0 ? "" : ", turned"));
      std::vector<std::vector<TLineEnt>> strips;
      for (const Corners& strip : c.strips) strips.push_back(Turned(Ring(strip), degrees));
      const DeemedBoundary deemed = MakeDeemedBoundary(Turned(Ring(c.site), degrees), strips);
      // The sizes are asserted before the loops, here and for the outline below, because both
      // index the result by the table's length.
      ASSERT_EQ(deemed.faced.size(), c.faced.size());
      for (size_t i = 0; i < c.faced.size(); ++i) {
        const FacedEdge& f = deemed.faced[i];
        ExpectNear(f.from, c.faced[i].from, degrees);
        ExpectNear(f.to, c.faced[i].to, degrees);
        // Widths and moves come back in drawing units, so they are divided by kM to compare with
        // the table's metres.
        EXPECT_NEAR(f.width / kM, c.faced[i].width, 1e-9);
        EXPECT_NEAR(f.moved / kM, c.faced[i].moved, 1e-9);
        EXPECT_EQ(f.varies, c.faced[i].varies);
      }
      ASSERT_EQ(deemed.outline.size(), c.deemed.size());
      for (size_t i = 0; i < c.deemed.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(deemed.outline[i].st, c.deemed[i], degrees);
        // A closed ring, never a gap.
        const TAcadPoint& next = deemed.outline[(i + 1) % c.deemed.size()].st;
        // This comparison is exact, unlike the one with the table: neighbouring pieces must share
        // the very same end point, also after a turn, where rounding would show up two separately
        // computed corners.
        EXPECT_EQ(deemed.outline[i].ed, next);
      }
      // A strip that faces an edge leaves no note. In the one case where nothing is faced, each
      // strip must have left one.
      EXPECT_EQ(deemed.notes.size(), c.faced.empty() ? c.strips.size() : 0u);
    }
  }
}

// The far strip must not disturb the near one: the north edge is still faced, and its strip member
// is the index into the list passed in, here 0.
TEST(DeemedBoundary, AStripTouchingNoEdgeIsNamedAndLeftOut) {
  const std::vector<TLineEnt> site = Ring(kSite);
  const std::vector<std::vector<TLineEnt>> strips = {
      Ring({{-5, 15}, {25, 15}, {25, 23}, {-5, 23}}),  // faces the north edge
      Ring({{-5, -30}, {25, -30}, {25, -22}, {-5, -22}}),  // 22 m south of the site
  };
  const DeemedBoundary deemed = MakeDeemedBoundary(site, strips);
  ASSERT_EQ(deemed.faced.size(), 1u);
  EXPECT_EQ(deemed.faced[0].strip, 0);
  ASSERT_EQ(deemed.notes.size(), 1u);
  // The note places the strip by a corner in drawing units, so (-5, -30) in metres reads (-5000,
  // -30000).
  EXPECT_EQ(deemed.notes[0],
            "the strip outline at (-5000, -30000) (a road, water or rail) touches no edge of the "
            "site; ignored");
}

// Widths are in drawing units. Up to 10 m the move is half the width; beyond that it is the width
// less 5 m, so 16000 gives 11000. Both rules give 5000 at 10000, so the move doesn't jump there,
// and 10000.5 gives 5000.5.
TEST(DeemedBoundary, MoveAcrossAStripOfWidth) {
  const std::pair<double, double> kCases[] = {
      {8000, 4000}, {10000, 5000}, {10000.5, 5000.5}, {16000, 11000}, {0, 0}};
  for (const auto& [width, moved] : kCases) {
    SCOPED_TRACE(width);
    EXPECT_DOUBLE_EQ(DeemedMove(width), moved);
  }
}

// The segments of a case either all fall into closed rings or yield a fault naming the place where
// they don't. A fault is compared as whole text, its coordinates in drawing units.
TEST(ClosedOutlines, GroupedIntoRingsOrRefusedWithAPlace) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> segments;
    size_t outlines;    // when there is no fault
    const char* fault;  // empty: closed outlines
  };
  // Four sides of a rectangle followed by three of a triangle, which touch nowhere. Swapping
  // elements 1 and 5 puts a side of each among the sides of the other, so grouping has to go by
  // end points and not by order.
  std::vector<TLineEnt> twoRoads = Ring({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
  for (const TLineEnt& side : Ring({{0, 20}, {10, 20}, {10, 25}})) twoRoads.push_back(side);
  std::swap(twoRoads[0].st, twoRoads[0].ed);  // drawn either way, in any order
  std::swap(twoRoads[1], twoRoads[5]);
  std::vector<TLineEnt> open = Ring({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
  // Dropping the closing side from (0, 5) to (0, 0) leaves two loose ends, and the fault expected
  // below names the one at (0, 0).
  open.pop_back();
  std::vector<TLineEnt> branch = Ring({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
  // The spur starts at (10, 5), where two sides of the rectangle already meet, which makes three
  // lines at that point.
  branch.push_back(Ring({{10, 5}, {20, 5}})[0]);
  const Case kCases[] = {
      {"two roads, lines either way and mixed", twoRoads, 2, ""},
      {"an open line", open, 0, "a line ends at (0, 0) without meeting another"},
      {"a branch", branch, 0, "3 lines meet at (10000, 5000)"},
      {"two outlines sharing a corner, each drawn round (roads meeting at a corner)", [] {
         // Four lines meet at (10, 5), yet each ring's sides follow one another in the list, and
         // that order is enough to tell the two rings apart.
         std::vector<TLineEnt> s = Ring({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
         for (const TLineEnt& side : Ring({{10, 5}, {20, 5}, {20, 10}})) s.push_back(side);
         return s;
       }(), 2, ""},
      {"the same, their sides mixed: which side is whose cannot be told", [] {
         std::vector<TLineEnt> s = Ring({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
         for (const TLineEnt& side : Ring({{10, 5}, {20, 5}, {20, 10}})) s.push_back(side);
         // The geometry is the same as in the case above and only the order differs: side 1 of the
         // rectangle changes places with the triangle's side from (20, 5) to (20, 10), so the runs
         // are broken and the shared corner is refused.
         std::swap(s[1], s[5]);
         return s;
       }(), 0, "4 lines meet at (10000, 5000)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const OutlineGroups groups = GroupClosedOutlines(c.segments);
    EXPECT_EQ(groups.fault, c.fault);
    // A non-empty expected fault ends the case here, since outlines is meaningful only where there
    // is none.
    if (*c.fault != 0) continue;
    ASSERT_EQ(groups.outlines.size(), c.outlines);
    size_t total = 0;
    // Each side must end where the next begins, within kSiteCornerGap, and the last must lead back
    // to the first. A side drawn backwards, like the first of the two roads, therefore has to come
    // out turned round.
    for (const std::vector<TLineEnt>& ring : groups.outlines) {
      total += ring.size();
      for (size_t i = 0; i < ring.size(); ++i)
        EXPECT_LE(PointDistance(ring[i].ed, ring[(i + 1) % ring.size()].st), kSiteCornerGap);
    }
    // Adding up the ring sizes shows whether a segment was left out of the rings, which the
    // closure check alone would miss.
    EXPECT_EQ(total, c.segments.size());
  }
}

}  // namespace
}  // namespace umbra
