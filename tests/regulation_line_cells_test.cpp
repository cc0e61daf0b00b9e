// tests/regulation_line_cells_test.cpp — the cells of the duration mesh a boundary line meets:
// hand-made cases, segments against a square-by-square clip, arcs against dense sampling, and
// which side of a boundary line a point lies on against its distance from the site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "geom/tolerance.h"
#include "regulation/line_cells.h"
#include "shadow/boundary.h"

namespace umbra {
namespace {

using CellSet = std::set<std::pair<int, int>>;  // (col, row)

// Ten cells of one unit from the origin: cell (col, row) is the square of x from col - 1/2
// to col + 1/2 and y from 9.5 - row to 10.5 - row.
const DurationMesh kMesh{10, 1.0, 0.0, 0.0};

std::vector<std::pair<int, int>> Listed(const std::vector<LineCell>& cells) {
  std::vector<std::pair<int, int>> out;
  for (const LineCell& c : cells) out.push_back({c.col, c.row});
  return out;
}

CellSet SetOf(const std::vector<LineCell>& cells) {
  CellSet out;
  for (const LineCell& c : cells) out.insert({c.col, c.row});
  return out;
}

TEST(LineCells, SegmentsByHand) {
  struct Case {
    const char* name;
    TAcadPoint a, b;
    std::vector<std::pair<int, int>> want;  // in order along the segment
  };
  const Case kCases[] = {
      {"inside one row", MakePoint(1.2, 5.2), MakePoint(3.8, 5.2), {{1, 5}, {2, 5}, {3, 5}, {4, 5}}},
      {"backwards", MakePoint(3.8, 5.2), MakePoint(1.2, 5.2), {{4, 5}, {3, 5}, {2, 5}, {1, 5}}},
      {"along the border of two rows meets both", MakePoint(1.6, 5.5), MakePoint(2.4, 5.5), {{2, 4}, {2, 5}}},
      {"through a corner: the two cells it only touches too", MakePoint(0.7, 0.7), MakePoint(2.3, 2.3),
       {{1, 9}, {1, 8}, {2, 9}, {2, 8}}},
      {"no length, on a corner", MakePoint(1.5, 1.5), MakePoint(1.5, 1.5), {{1, 8}, {1, 9}, {2, 8}, {2, 9}}},
      {"steep, crossing rows", MakePoint(3.0, 1.0), MakePoint(3.2, 3.9), {{3, 9}, {3, 8}, {3, 7}, {3, 6}}},
      {"partly outside the mesh", MakePoint(-3.0, 1.2), MakePoint(0.2, 1.2), {{0, 9}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<LineCell> cells;
    SegmentCells(kMesh, c.a, c.b, cells);
    EXPECT_EQ(Listed(cells), c.want);
  }
}

// Whether the segment a-b meets the closed square of cell (col, row): the segment clipped to
// the square's slab in x, then in y (Liang-Barsky).
bool SquareMeetsSegment(int col, int row, const TAcadPoint& a, const TAcadPoint& b) {
  const long double x0 = col - 0.5L, x1 = col + 0.5L, y0 = 9.5L - row, y1 = 10.5L - row;
  long double t0 = 0, t1 = 1;
  const long double dx = b.x - a.x, dy = b.y - a.y;
  const long double p[4] = {-dx, dx, -dy, dy};
  const long double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const long double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  return t0 <= t1;
}

TEST(LineCells, SegmentsMeetExactlyTheSquaresTheyCross) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-1.0, 11.0);
  for (int n = 0; n < 500; ++n) {
    const TAcadPoint a = MakePoint(coordinate(random), coordinate(random));
    const TAcadPoint b = MakePoint(coordinate(random), coordinate(random));
    SCOPED_TRACE(::testing::Message() << "(" << static_cast<double>(a.x) << ", " << static_cast<double>(a.y)
                                      << ") - (" << static_cast<double>(b.x) << ", " << static_cast<double>(b.y) << ")");
    std::vector<LineCell> cells;
    SegmentCells(kMesh, a, b, cells);
    CellSet want;
    for (int col = 0; col < kMesh.N; ++col)
      for (int row = 0; row < kMesh.N; ++row)
        if (SquareMeetsSegment(col, row, a, b)) want.insert({col, row});
    EXPECT_EQ(SetOf(cells), want);
    // The point given with each cell is the line's and lies in that cell.
    for (const LineCell& c : cells) {
      EXPECT_LE(PlanDistanceToSegment(c.at, a, b), 1e-9L);
      EXPECT_LE(std::fabs(c.at.x - c.col), 0.5L + 1e-9L);
      EXPECT_LE(std::fabs(c.at.y - (10 - c.row)), 0.5L + 1e-9L);
    }
  }
}

// Plan distance from p to the closed square of a cell.
long double DistanceToSquare(const TAcadPoint& p, int col, int row) {
  const long double dx = std::max({col - 0.5L - p.x, 0.0L, p.x - (col + 0.5L)});
  const long double dy = std::max({9.5L - row - p.y, 0.0L, p.y - (10.5L - row)});
  return std::hypot(dx, dy);
}

TEST(LineCells, ArcsMeetTheSquaresTheyPassThrough) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> centre(2.0, 8.0), radius(0.3, 4.0), angle(0.0, 2 * kPi),
      sweep(0.05, 3.0);
  constexpr int kSamples = 20000;
  for (int n = 0; n < 100; ++n) {
    const TAcadPoint c = MakePoint(centre(random), centre(random));
    const long double r = radius(random), start = angle(random), s = sweep(random);
    SCOPED_TRACE(::testing::Message() << "arc " << n);
    std::vector<LineCell> cells;
    ArcCells(kMesh, c, r, start, s, cells);
    const CellSet got = SetOf(cells);
    std::vector<TAcadPoint> samples;
    for (int k = 0; k <= kSamples; ++k) {
      const long double a = start + s * k / kSamples;
      samples.push_back(MakePoint(c.x + r * std::cos(a), c.y + r * std::sin(a)));
    }
    const long double spacing = r * s / kSamples;
    // Every sampled point's cell is met ...
    for (const TAcadPoint& p : samples) {
      const int col = static_cast<int>(std::floor(p.x + 0.5L));
      const int row = static_cast<int>(std::floor(10.5L - p.y));
      if (col < 0 || row < 0 || col >= kMesh.N || row >= kMesh.N) continue;
      EXPECT_TRUE(got.count({col, row})) << "cell " << col << ", " << row;
    }
    // ... and every cell met comes within a sample's spacing of the arc.
    for (const auto& [col, row] : got) {
      long double nearest = INFINITY;
      for (const TAcadPoint& p : samples) nearest = std::min(nearest, DistanceToSquare(p, col, row));
      EXPECT_LE(nearest, spacing) << "cell " << col << ", " << row;
    }
  }
}

// The distance from p to the site ring (0 inside it).
long double DistanceToRing(const std::vector<TLineEnt>& ring, const TAcadPoint& p) {
  bool inside = false;
  long double nearest = INFINITY;
  for (const TLineEnt& s : ring) {
    if ((s.st.y > p.y) != (s.ed.y > p.y) &&
        s.st.x + (p.y - s.st.y) * (s.ed.x - s.st.x) / (s.ed.y - s.st.y) > p.x)
      inside = !inside;
    nearest = std::min(nearest, PlanDistanceToSegment(p, s.st, s.ed));
  }
  return inside ? 0 : nearest;
}

TEST(LineCells, InsideTheLineIsWithinItsDistanceOfTheSite) {
  using Ring = std::vector<std::pair<double, double>>;
  const Ring kRings[] = {
      {{0, 0}, {20000, 0}, {20000, 30000}, {0, 30000}},
      {{0, 0}, {24000, 0}, {24000, 8000}, {8000, 8000}, {8000, 20000}, {0, 20000}},
      {{0, 0}, {30000, 5000}, {12000, 26000}},
  };
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(-15000.0, 45000.0);
  for (const Ring& ring : kRings) {
    std::vector<TLineEnt> sides;
    for (size_t i = 0; i < ring.size(); ++i) {
      TLineEnt s;
      s.st = MakePoint(ring[i].first, ring[i].second);
      s.ed = MakePoint(ring[(i + 1) % ring.size()].first, ring[(i + 1) % ring.size()].second);
      sides.push_back(s);
    }
    RunHooks hooks;
    const BoundaryResult boundary = MakeKyoukaisen(sides, {}, hooks);
    ASSERT_TRUE(boundary.drawn());
    ASSERT_EQ(boundary.lines.size(), 2u);
    for (const BoundaryLine& line : boundary.lines) {
      int inside = 0, outside = 0;
      for (int n = 0; n < 4000; ++n) {
        const TAcadPoint p = MakePoint(coordinate(random), coordinate(random));
        const long double d = DistanceToRing(boundary.outline, p);
        if (std::fabs(d - line.distance) < 1.0) continue;  // on the line: either way
        EXPECT_EQ(InsideBoundaryLine(line, p), d < line.distance)
            << static_cast<double>(p.x) << ", " << static_cast<double>(p.y) << " at " << static_cast<double>(d);
        (d < line.distance ? inside : outside) += 1;
      }
      EXPECT_GT(inside, 100);
      EXPECT_GT(outside, 100);
    }
  }
}

// A point on the chord of a rounded corner lies inside the circle, nearer to the site than the
// line: whichever way the ring's count reads the chord, the corner's segment must agree with it.
TEST(BoundaryLineCells, PointsOnTheChordOfACornerAreInside) {
  constexpr double kW = 20000.0, kD = 30000.0;
  const std::pair<double, double> corners[] = {{0, 0}, {kW, 0}, {kW, kD}, {0, kD}};
  std::vector<TLineEnt> sides;
  for (size_t i = 0; i < 4; ++i) {
    TLineEnt s;
    s.st = MakePoint(corners[i].first, corners[i].second);
    s.ed = MakePoint(corners[(i + 1) % 4].first, corners[(i + 1) % 4].second);
    sides.push_back(s);
  }
  RunHooks hooks;
  const BoundaryResult boundary = MakeKyoukaisen(sides, {}, hooks);
  ASSERT_TRUE(boundary.drawn());
  for (const BoundaryLine& line : boundary.lines) {
    const double d = line.distance;
    for (const auto& [cx, cy] : corners) {
      // The chord runs from the corner moved d along one axis to the corner moved d along the
      // other, outward: whole millimetres on it, so that the point lies on it exactly.
      const double sx = cx == 0 ? -1.0 : 1.0, sy = cy == 0 ? -1.0 : 1.0;
      for (double k : {1000.0, 2500.0, 4000.0}) {
        const TAcadPoint p = MakePoint(cx + sx * (d - k), cy + sy * k);
        EXPECT_TRUE(InsideBoundaryLine(line, p))
            << "line " << d << ": " << static_cast<double>(p.x) << ", " << static_cast<double>(p.y);
      }
    }
  }
}

}  // namespace
}  // namespace umbra
