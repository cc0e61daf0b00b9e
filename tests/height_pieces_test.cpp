// Solids under the lowest of several planes: the volume and the outline against what a hand
// works out, on a square and on an L-shaped site.
#include "regulation/height_pieces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace umbra {
namespace {

std::vector<TAcadPoint> Rect(long double x0, long double y0, long double x1, long double y1) {
  return {MakePoint(x0, y0), MakePoint(x1, y0), MakePoint(x1, y1), MakePoint(x0, y1)};
}

long double Area(const std::vector<std::vector<TAcadPoint>>& pieces) {
  long double area = 0;
  for (const auto& p : pieces)
    for (size_t i = 0; i < p.size(); ++i)
      area += (p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y) / 2;
  return area;
}

long double Length(const std::vector<TLineEnt>& lines) {
  long double length = 0;
  for (const TLineEnt& l : lines) length += std::hypot(l.ed.x - l.st.x, l.ed.y - l.st.y);
  return length;
}

TEST(HeightPieces, LShapeCutsIntoConvexPiecesOfTheSameArea) {
  const std::vector<TAcadPoint> l{MakePoint(0, 0),   MakePoint(20, 0),  MakePoint(20, 10),
                                  MakePoint(10, 10), MakePoint(10, 30), MakePoint(0, 30)};
  const auto pieces = ConvexPieces(l);
  EXPECT_NEAR(static_cast<double>(Area(pieces)), 400.0, 1e-9);
  std::vector<TAcadPoint> clockwise(l.rbegin(), l.rend());
  EXPECT_NEAR(static_cast<double>(Area(ConvexPieces(clockwise))), 400.0, 1e-9);
  // Flat roofs: the outline is the L's perimeter, the internal sides cancel.
  std::vector<HeightLimit> flat{{{5, 0, 0}, {}}};
  const auto solid = LowestLimits(pieces, flat, 0);
  EXPECT_NEAR(static_cast<double>(Length(PieceOutline(solid))), 100.0, 1e-6);
  EXPECT_NEAR(static_cast<double>(PieceVolume(solid, 0)), 2000.0, 1e-6);
}

TEST(HeightPieces, LowestOfTwoSlopesMakesARidge) {
  // Two planes rising from the sides x = 0 and x = 20 of a 20 x 10 square, slope 1: a ridge
  // at x = 10, 10 high; the volume is the triangle 20 x 10 / 2 times the depth 10.
  const std::vector<HeightLimit> limits{{{0, 1, 0}, {}}, {{20, -1, 0}, {}}};
  const auto solid = LowestLimits({Rect(0, 0, 20, 10)}, limits, 0);
  EXPECT_NEAR(static_cast<double>(PieceVolume(solid, 0)), 1000.0, 1e-6);
  EXPECT_EQ(PieceContour(solid, 5).size(), 2u);
  EXPECT_NEAR(static_cast<double>(Length(PieceContour(solid, 5))), 20.0, 1e-9);
}

TEST(HeightPieces, ALimitHoldsOnlyInItsDomainAndAboveTheBase) {
  // Height 10 - x over x <= 15 only, standing on z = 2: the roof meets the base at x = 8.
  const std::vector<HeightLimit> limits{{{10, -1, 0}, {{1, 0, 15}}}};
  const auto solid = LowestLimits({Rect(0, 0, 20, 10)}, limits, 2);
  EXPECT_NEAR(static_cast<double>(PieceVolume(solid, 2)), 8 * 8 / 2.0 * 10, 1e-6);
  // Beyond the domain nothing stands; a second limit beyond it fills the rest, flat at 3.
  std::vector<HeightLimit> two = limits;
  two.push_back({{3, 0, 0}, {{-1, 0, -15}}});
  const auto both = LowestLimits({Rect(0, 0, 20, 10)}, two, 2);
  EXPECT_NEAR(static_cast<double>(PieceVolume(both, 2)), 320 + 5 * 10 * 1, 1e-6);
  EXPECT_FALSE(PieceEdges(both, 2).empty());
}

TEST(HeightPieces, EqualPlanesOverOverlappingDomainsMakeOneRoof) {
  // Two limits of the same plane whose domains overlap over x in [5, 15]: the solid there is
  // one piece, not two, and the volume is the square's 20 x 10 x 4 alone. Parallel planes
  // give the lower one; a plane lower everywhere replaces the other outright.
  struct Case {
    std::vector<HeightLimit> limits;
    double volume;
  };
  const Case cases[] = {
      {{{{4, 0, 0}, {{1, 0, 15}}}, {{4, 0, 0}, {{-1, 0, -5}}}}, 800},
      {{{{4, 0, 0}, {{1, 0, 15}}}, {{3, 0, 0}, {{-1, 0, -5}}}}, 5 * 10 * 4 + 15 * 10 * 3},
      {{{{4, 0.1L, 0}, {}}, {{4, 0.1L, 0}, {}}}, 20 * 10 * 5},
  };
  for (const Case& c : cases) {
    const auto solid = LowestLimits({Rect(0, 0, 20, 10)}, c.limits, 0);
    EXPECT_NEAR(static_cast<double>(PieceVolume(solid, 0)), c.volume, 1e-6);
  }
}

}  // namespace
}  // namespace umbra
