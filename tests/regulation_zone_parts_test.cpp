// tests/regulation_zone_parts_test.cpp — the ground split by zone outlines: which zone a point
// lies in, and a contour cut where it crosses an outline into pieces that stay in one zone.
#include <gtest/gtest.h>

#include <vector>

#include "box_edges.h"
#include "regulation/zone_parts.h"

namespace umbra {
namespace {

// A square from (x0, y0) to (x1, y1) as four segments, the last drawn backwards: an outline
// is any ring of segments.
std::vector<TLineEnt> Square(double x0, double y0, double x1, double y1) {
  return {test::Edge(x0, y0, 0, x1, y0, 0), test::Edge(x1, y0, 0, x1, y1, 0), test::Edge(x1, y1, 0, x0, y1, 0),
          test::Edge(x0, y0, 0, x0, y1, 0)};
}

TEST(ZoneParts, PointsLieInTheFirstOutlineHoldingThem) {
  const ZoneParts parts({Square(0, 0, 10, 10), Square(5, 5, 20, 20)});
  const struct {
    double x, y;
    int part;
  } kCases[] = {{-1, 5, ZoneParts::kOwnZone}, {1, 1, 0}, {7, 7, 0}, {15, 15, 1}, {15, 2, ZoneParts::kOwnZone},
                {21, 10, ZoneParts::kOwnZone}};
  for (const auto& c : kCases) EXPECT_EQ(parts.PartOf(MakePoint(c.x, c.y)), c.part) << c.x << ", " << c.y;
}

TEST(ZoneParts, ContoursCutAtTheOutlines) {
  const ZoneParts parts({Square(0, 0, 10, 100)});  // the zone: 0 <= x <= 10
  // A ring from (-5, 10) round to (15, 20): it crosses x = 0 twice and x = 10 twice.
  const std::vector<TAcadPoint> ring = {MakePoint(-5, 10), MakePoint(15, 10), MakePoint(15, 20), MakePoint(-5, 20)};
  const std::vector<ContourPiece> inside = parts.Clip(ring, 0);
  ASSERT_EQ(inside.size(), 2u);
  for (const ContourPiece& piece : inside) {
    EXPECT_FALSE(piece.closed);
    ASSERT_EQ(piece.points.size(), 2u);
    for (const TAcadPoint& p : piece.points) EXPECT_TRUE(p.x >= 0 && p.x <= 10) << p.x;
  }
  // Outside, the stretch through the ring's first point comes back as one piece: from x = 0
  // on the top side round the west end to x = 0 on the bottom side.
  const std::vector<ContourPiece> outside = parts.Clip(ring, ZoneParts::kOwnZone);
  ASSERT_EQ(outside.size(), 2u);
  const ContourPiece& west = outside.back();
  ASSERT_EQ(west.points.size(), 4u);
  EXPECT_EQ(west.points.front(), MakePoint(0, 20));
  EXPECT_EQ(west.points[1], MakePoint(-5, 20));
  EXPECT_EQ(west.points[2], MakePoint(-5, 10));
  EXPECT_EQ(west.points.back(), MakePoint(0, 10));
  // A ring wholly in a zone stays whole and closed; wholly outside, nothing.
  const std::vector<TAcadPoint> small = {MakePoint(2, 2), MakePoint(8, 2), MakePoint(5, 8)};
  ASSERT_EQ(parts.Clip(small, 0).size(), 1u);
  EXPECT_TRUE(parts.Clip(small, 0).front().closed);
  EXPECT_EQ(parts.Clip(small, 0).front().points, small);
  EXPECT_TRUE(parts.Clip(small, ZoneParts::kOwnZone).empty());
}

}  // namespace
}  // namespace umbra
