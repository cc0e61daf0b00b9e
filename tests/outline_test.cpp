// tests/outline_test.cpp — outer outlines of segment heaps, and the indexed steps against
// their pairwise definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "geom/outline_loop.h"
#include "geom/point_in_outline.h"
#include "geom/tolerance.h"
#include "refs/shadow_compare.h"
#include "ring_corners.h"
#include "symmetry.h"

#ifndef ROUNDS
#define ROUNDS 150
#endif

namespace umbra {
namespace {

TLineEnt Seg(long double x1, long double y1, long double x2, long double y2) {
  TLineEnt s;
  s.st = {x1, y1, 0};
  s.ed = {x2, y2, 0};
  return s;
}

std::vector<TLineEnt> Box(long double x, long double y, long double w, long double h) {
  return {Seg(x, y, x + w, y), Seg(x + w, y, x + w, y + h), Seg(x + w, y + h, x, y + h),
          Seg(x, y + h, x, y)};
}

std::vector<TLineEnt> operator+(std::vector<TLineEnt> a, const std::vector<TLineEnt>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::vector<TLineEnt>> AllOutlines(const std::vector<TLineEnt>& segments) {
  OutlineModel model;
  std::vector<std::vector<TLineEnt>> outlines;
  TraceOutlines(model, segments, [&](const std::vector<TLineEnt>& outline) {
    outlines.push_back(outline);
    return true;
  });
  return outlines;
}

long double Area(const std::vector<TLineEnt>& outline) {
  long double twice = 0;
  for (const TLineEnt& s : outline) twice += s.st.x * s.ed.y - s.ed.x * s.st.y;
  return twice / 2;
}

struct SmallHeap {
  const char* name;
  std::vector<TLineEnt> segments;
  std::vector<size_t> sizes;  // segments of each outline, in tracing order
  std::vector<long double> areas;
};

const std::vector<SmallHeap>& SmallHeaps() {
  static const std::vector<SmallHeap> cases = {
      {"one square", Box(0, 0, 10, 10), {4}, {100}},
      {"two overlapping squares make one outline", Box(0, 0, 10, 10) + Box(5, 5, 10, 10), {8}, {175}},
      {"two disjoint squares, the left one first", Box(20, 0, 10, 10) + Box(0, 5, 5, 5), {4, 4}, {25, 100}},
      {"a side drawn twice", Box(0, 0, 10, 10) + std::vector{Seg(10, 0, 10, 10)}, {4}, {100}},
      {"a side drawn twice, reversed", Box(0, 0, 10, 10) + std::vector{Seg(0, 10, 10, 10)}, {4}, {100}},
      {"bottom as two overlapping pieces",
       std::vector{Seg(0, 0, 6, 0), Seg(4, 0, 10, 0), Seg(10, 0, 10, 10), Seg(10, 10, 0, 10), Seg(0, 10, 0, 0)},
       {4}, {100}},
      {"a spur below the bottom is walked back", Box(0, 0, 10, 10) + std::vector{Seg(5, 0, 5, -3)}, {5}, {100}},
      {"a courtyard is enclosed", Box(0, 0, 30, 30) + Box(10, 10, 10, 10), {4}, {900}},
      {"a cross of two bars", Box(0, 10, 30, 10) + Box(10, 0, 10, 30), {12}, {500}},
      {"an open chain traces nothing", {Seg(0, 0, 10, 0), Seg(10, 0, 10, 10), Seg(10, 10, 0, 10)}, {}, {}},
      // Lines that bound no area (low walls, site and road lines among the shadows) leave
      // the outlines of the areas as they are.
      {"a line apart, lower left", Box(0, 0, 10, 10) + std::vector{Seg(-20, -20, -5, -30)}, {4}, {100}},
      {"a line apart, crossing under a square's corner",
       Box(0, 0, 10, 10) + std::vector{Seg(-8, -2, 30, -2)}, {4}, {100}},
      {"only lines apart", {Seg(0, 0, 10, 0), Seg(20, 5, 20, 30), Seg(-5, 3, 3, 40)}, {}, {}},
      {"a chain hanging from the lower-left corner",
       Box(0, 0, 10, 10) + std::vector{Seg(0, 0, -5, -5), Seg(-5, -5, -5, -12)}, {4}, {100}},
      {"a bent chain hanging below the bottom",
       Box(0, 0, 10, 10) + std::vector{Seg(5, 0, 5, -3), Seg(5, -3, 8, -6)}, {5}, {100}},
      {"a line through a square, out at both sides",
       Box(0, 0, 10, 10) + std::vector{Seg(-6, 4, 16, 7)}, {6}, {100}},
      {"a wall continuing the bottom side", Box(0, 0, 10, 10) + std::vector{Seg(10, 0, 25, 0)}, {4}, {100}},
      {"a line inside", Box(0, 0, 10, 10) + std::vector{Seg(2, 2, 7, 3)}, {4}, {100}},
      {"a line joining two squares", Box(0, 0, 10, 10) + Box(30, 0, 10, 10) + std::vector{Seg(10, 5, 30, 5)},
       {5, 5}, {100, 100}},
      {"two lines crossing apart, lower left",
       Box(0, 0, 10, 10) + std::vector{Seg(-20, -20, -10, -10), Seg(-20, -10, -10, -20)}, {4}, {100}},
      {"nothing", {}, {}, {}},
  };
  return cases;
}

TEST(OutlineModel, OutlinesOfSmallHeaps) {
  for (const SmallHeap& c : SmallHeaps()) {
    SCOPED_TRACE(c.name);
    const auto outlines = AllOutlines(c.segments);
    EXPECT_EQ(outlines.size(), c.sizes.size());
    if (outlines.size() != c.sizes.size()) continue;
    for (size_t i = 0; i < outlines.size(); ++i) {
      EXPECT_EQ(outlines[i].size(), c.sizes[i]);
      EXPECT_NEAR(static_cast<double>(std::fabs(Area(outlines[i]))), static_cast<double>(c.areas[i]), 1e-9);
      for (size_t k = 0; k < outlines[i].size(); ++k)  // closed, each piece starting where the last ended
        EXPECT_TRUE(SamePoint(outlines[i][k].ed, outlines[i][(k + 1) % outlines[i].size()].st, kSamePoint));
    }
  }
}

// Segment count and enclosed area of each outline, smallest first: what stays when the
// heap is presented otherwise (the tracing order follows the leftmost vertex, which a
// mirror moves).
std::vector<std::pair<size_t, long double>> SizesAndAreas(const std::vector<std::vector<TLineEnt>>& outlines) {
  std::vector<std::pair<size_t, long double>> got;
  for (const auto& outline : outlines) got.emplace_back(outline.size(), std::fabs(Area(outline)));
  std::sort(got.begin(), got.end());
  return got;
}

TEST(OutlineModel, SmallHeapsUnderSymmetry) {
  for (const SmallHeap& c : SmallHeaps()) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<size_t, long double>> want;
    for (size_t i = 0; i < c.sizes.size(); ++i) want.emplace_back(c.sizes[i], c.areas[i]);
    std::sort(want.begin(), want.end());
    const struct {
      const char* name;
      std::vector<TLineEnt> segments;
    } shown[] = {{"as drawn", c.segments},
                 {"walked backwards", test::WalkedBackwards(c.segments)},
                 {"mirrored", test::MirroredInY(c.segments)},
                 {"mirrored and walked backwards", test::WalkedBackwards(test::MirroredInY(c.segments))}};
    for (const auto& presentation : shown) {
      for (size_t start = 0; start < std::max<size_t>(presentation.segments.size(), 1); ++start) {
        SCOPED_TRACE(std::string(presentation.name) + ", from segment " + std::to_string(start));
        const auto got = SizesAndAreas(AllOutlines(test::StartingAt(presentation.segments, start)));
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
          EXPECT_EQ(got[i].first, want[i].first);
          EXPECT_NEAR(static_cast<double>(got[i].second), static_cast<double>(want[i].second), 1e-9);
        }
      }
    }
  }
}

TEST(PointInOutline, BoundaryCountsAsInside) {
  const std::vector<TLineEnt> square = Box(0, 0, 10, 10);
  struct Case { const char* name; TAcadPoint p; bool inside; };
  const Case cases[] = {
      {"centre", {5, 5}, true},          {"on an edge", {5, 0}, true},
      {"on a vertex", {10, 10}, true},   {"level with a vertex, inside", {3, 10 - 1e-9L}, true},
      {"outside, level with an edge", {-5, 0}, false},
      {"outside, level with a vertex", {15, 10}, false},
      {"just outside", {10.001L, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointInOutline(c.p, square, RayLength{100}), c.inside);
    OutlineInsideTest indexed(square, RayLength{100});
    EXPECT_EQ(indexed.contains(c.p), c.inside);
  }
}

TEST(OutlineModel, ExtremeVertexIsFarthestAlongTheDirection) {
  OutlineModel model;
  model.work = Box(0, 0, 10, 10) + std::vector{Seg(0, 10, 5, 14)};
  struct Case { const char* name; double angle; TAcadPoint want; };
  const Case cases[] = {
      {"north", static_cast<double>(kHalfPi), {5, 14, 0}},
      {"north-east", static_cast<double>(kPi / 4), {10, 10, 0}},
      {"south-west", static_cast<double>(5 * kPi / 4), {0, 0, 0}},
      {"south-east", static_cast<double>(7 * kPi / 4), {10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(model.ExtremeVertex(c.angle), c.want);
  }
}

TEST(OutlineModel, RemoveReversedPairs) {
  OutlineModel model;
  model.work = {Seg(0, 0, 10, 0), Seg(10, 0, 10, 5), Seg(10, 0, 0, 0), Seg(0, 0, 10, 0)};
  model.RemoveReversedPairs();
  ASSERT_EQ(model.work.size(), 2u);
  EXPECT_EQ(model.work[0].ed, (TAcadPoint{10, 5, 0}));
  EXPECT_EQ(model.work[1].st, (TAcadPoint{0, 0, 0}));
}

// ---- the indexed steps against the pairwise definition ----------------------------------

void ExpectSameTable(const std::vector<TLineEnt>& got, const std::vector<TLineEnt>& want,
                     int line = __builtin_LINE()) {
  ASSERT_EQ(got.size(), want.size()) << "compared at line " << line;
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].st, want[i].st) << "segment " << i;
    ASSERT_EQ(got[i].ed, want[i].ed) << "segment " << i;
  }
}

// Heaps with the troubles real figures have: boxes and L shapes on a lattice (shared ends,
// collinear overlaps, crossings at end points), free segments, and shadow-like quadrilaterals.
std::vector<TLineEnt> RandomHeap(std::mt19937& random, int kind) {
  std::vector<TLineEnt> segments;
  std::uniform_int_distribution<int> lattice(0, 12);
  std::uniform_real_distribution<double> real(0, 100);
  auto at = [&] { return static_cast<long double>(lattice(random)) * 5; };
  const int count = 4 + static_cast<int>(random() % 10);
  for (int i = 0; i < count; ++i) {
    if (kind == 0) {
      const long double x = at(), y = at(), w = 5 + at(), h = 5 + at();
      segments = segments + Box(x, y, w, h);
      if (random() % 2) segments = segments + Box(x, y, w / 2, h + 10);  // an L with the first
    } else if (kind == 1) {
      segments.push_back(Seg(at(), at(), at(), at()));
      segments.push_back(Seg(real(random), real(random), real(random), real(random)));
    } else {
      // A wall and its shadow: footprint, shadow edge and the two connectors.
      const long double x = real(random), y = real(random);
      const long double dx = real(random) / 4 - 12, dy = real(random) / 4 - 12;
      const long double sx = real(random) / 3 - 16, sy = real(random) / 3;
      segments.push_back(Seg(x, y, x + dx, y + dy));
      segments.push_back(Seg(x + sx, y + sy, x + dx + sx, y + dy + sy));
      segments.push_back(Seg(x + sx, y + sy, x, y));
      segments.push_back(Seg(x + dx + sx, y + dy + sy, x + dx, y + dy));
    }
  }
  std::shuffle(segments.begin(), segments.end(), random);
  return segments;
}

// The outer polygons of a union, those that touch at a point taken together: two areas that
// meet only at a crossing of their sides are walked round as one outline through that point.
// Each group as the corners of its polygons.
std::vector<test::PlanRing> OuterGroups(const std::vector<refs::UnionPolygon>& polygons) {
  std::vector<const refs::UnionPolygon*> outer;
  for (const refs::UnionPolygon& p : polygons)
    if (!p.enclosed) outer.push_back(&p);  // an island in a courtyard has no outline of its own
  std::vector<size_t> group(outer.size());
  for (size_t i = 0; i < outer.size(); ++i) group[i] = i;
  auto root = [&](size_t i) {
    while (group[i] != i) i = group[i];
    return i;
  };
  auto touch = [](const test::PlanRing& a, const test::PlanRing& b) {
    for (const TAcadPoint& p : a)
      for (const TAcadPoint& q : b)
        if (test::Distance(p, q) < test::kMatch) return true;
    return false;
  };
  for (size_t i = 0; i < outer.size(); ++i)
    for (size_t j = i + 1; j < outer.size(); ++j)
      if (touch(outer[i]->exterior, outer[j]->exterior)) group[root(j)] = root(i);
  std::vector<test::PlanRing> groups;
  std::vector<long> at(outer.size(), -1);
  for (size_t i = 0; i < outer.size(); ++i) {
    const size_t r = root(i);
    if (at[r] < 0) {
      at[r] = static_cast<long>(groups.size());
      groups.emplace_back();
    }
    const test::PlanRing corners = test::Corners(outer[i]->exterior);
    test::PlanRing& into = groups[static_cast<size_t>(at[r])];
    into.insert(into.end(), corners.begin(), corners.end());
  }
  return groups;
}

// The outlines the model traces from a heap against the areas the heap encloses as GEOS
// finds them (noded, polygonized, unioned): each outline is the outer boundary of a polygon of
// the union (or of polygons touching at a point), corner for corner, and together they
// enclose what the union covers.
void ExpectOuterBoundariesOfWhatItEncloses(const std::vector<TLineEnt>& heap, refs::GeosUnion& geos) {
  const std::vector<refs::UnionPolygon> polygons = geos.Enclosed(heap);
  long double geosArea = 0;
  for (const refs::UnionPolygon& p : polygons)
    if (!p.enclosed) geosArea += p.exteriorArea;
  const std::vector<test::PlanRing> theirs = OuterGroups(polygons);
  const refs::TracedOutlines ours = refs::TraceOutlines(heap);
  ASSERT_FALSE(ours.failed);
  long double oursArea = 0;
  for (const auto& outline : ours.outlines) oursArea += std::fabs(refs::OutlineArea(outline));
  EXPECT_NEAR(static_cast<double>(oursArea), static_cast<double>(geosArea), 1e-6 * (1 + geosArea));
  ASSERT_EQ(ours.outlines.size(), theirs.size());
  std::vector<bool> matched(theirs.size(), false);
  for (size_t i = 0; i < ours.outlines.size(); ++i) {
    const test::PlanRing corners = test::Corners(test::Vertices(ours.outlines[i]));
    size_t found = theirs.size();
    for (size_t j = 0; j < theirs.size() && found == theirs.size(); ++j)
      if (!matched[j] && test::SameCorners(corners, theirs[j])) found = j;
    if (found == theirs.size()) {
      ADD_FAILURE() << "outline " << i << " matches no polygon of the union:" << test::Describe(corners);
      continue;
    }
    matched[found] = true;
  }
}

TEST(OutlineModel, OutlinesOfRandomHeapsAreTheOuterBoundariesOfWhatTheyEnclose) {
  refs::GeosUnion geos;
  std::mt19937 random(4242);
  for (int round = 0; round < ROUNDS; ++round) {
    const int kind = round % 3;
    SCOPED_TRACE(::testing::Message() << "round " << round << " kind " << kind);
    ExpectOuterBoundariesOfWhatItEncloses(RandomHeap(random, kind), geos);
  }
}

// Which pool segments bound an area: those whose two ends stay joined through the other
// segments (they lie on a closed path), searched segment by segment over the whole pool.
std::vector<bool> OnClosedPaths(const std::vector<TLineEnt>& pool) {
  // Ends within 1e-5 are one vertex; the heaps put ends on one point or well apart.
  std::vector<TAcadPoint> vertices;
  auto vertexOf = [&](const TAcadPoint& p) {
    for (size_t v = 0; v < vertices.size(); ++v)
      if (SamePoint(vertices[v], p, kSamePoint)) return v;
    vertices.push_back(p);
    return vertices.size() - 1;
  };
  std::vector<std::pair<size_t, size_t>> ends;
  for (const TLineEnt& s : pool) ends.emplace_back(vertexOf(s.st), vertexOf(s.ed));
  std::vector<std::vector<std::pair<size_t, size_t>>> leaving(vertices.size());  // segment, far end
  for (size_t i = 0; i < pool.size(); ++i) {
    leaving[ends[i].first].emplace_back(i, ends[i].second);
    leaving[ends[i].second].emplace_back(i, ends[i].first);
  }
  std::vector<bool> closed(pool.size(), false);
  for (size_t self = 0; self < pool.size(); ++self) {
    std::vector<bool> seen(vertices.size(), false);
    std::vector<size_t> queue = {ends[self].first};
    seen[ends[self].first] = true;
    for (size_t k = 0; k < queue.size(); ++k)
      for (auto [i, to] : leaving[queue[k]])
        if (i != self && !seen[to]) {
          seen[to] = true;
          queue.push_back(to);
        }
    closed[self] = seen[ends[self].second];
  }
  return closed;
}

TEST(OutlineModel, RemoveLooseKeepsExactlyTheSegmentsOnClosedPaths) {
  std::mt19937 random(515);
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    // Boxes, free segments and shadow quadrilaterals together, as drawings mix them.
    const std::vector<TLineEnt> heap =
        RandomHeap(random, 0) + RandomHeap(random, 1) + RandomHeap(random, 2);
    OutlineModel model;
    model.Prepare(heap);
    const std::vector<TLineEnt> before = model.Pool();
    const std::vector<bool> closed = OnClosedPaths(before);
    std::vector<TLineEnt> want;
    for (size_t i = 0; i < before.size(); ++i)
      if (closed[i]) want.push_back(before[i]);
    model.RemoveLoose();
    ExpectSameTable(model.Pool(), want);
  }
}

// Merging joins overlapping pieces of one line without moving what is drawn: the merged table
// covers what the heap covers (at each height, when heights are kept apart), in no more
// segments than the heap, and no two are left that one end of the later on the earlier would
// join. The span is then the farthest pair of ends of two different segments, as GEOS
// measures it.
TEST(OutlineModel, MergeKeepsWhatIsDrawnAndSpanIsTheFarthestPairOnCollinearHeaps) {
  refs::GeosUnion geos;
  std::mt19937 random(77);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    // Pieces of a few lines, overlapping, touching and nested; some heights differ.
    std::vector<TLineEnt> heap;
    std::uniform_int_distribution<int> pos(0, 20);
    for (int i = 0; i < 12; ++i) {
      const long double a = pos(random), b = pos(random);
      TLineEnt s = round % 2 ? Seg(a, 3, b, 3) : Seg(a, a * 0.5L, b, b * 0.5L);
      s.st.z = s.ed.z = static_cast<long double>(random() % 2);
      heap.push_back(s);
    }
    auto atHeight = [](const std::vector<TLineEnt>& segments, long double z) {
      std::vector<TLineEnt> level;
      for (const TLineEnt& s : segments)
        if (s.st.z == z) level.push_back(s);
      return level;
    };
    for (bool sameZ : {false, true}) {
      SCOPED_TRACE(sameZ ? "heights apart" : "heights together");
      OutlineModel model;
      model.work = heap;
      model.MergeCollinear(sameZ);
      EXPECT_LE(model.work.size(), heap.size());
      if (sameZ) {
        for (long double z : {0.0L, 1.0L})
          EXPECT_NEAR(geos.LengthApart(atHeight(model.work, z), atHeight(heap, z)), 0.0, 1e-9)
              << "height " << static_cast<double>(z);
      } else {
        EXPECT_NEAR(geos.LengthApart(model.work, heap), 0.0, 1e-9);
      }
      // Taken in table order, a segment with a later one of its height starting or ending on
      // it is merged into that one: none is left so. (All lie on one line, rising in x.)
      const std::vector<TLineEnt>& kept = model.work;
      for (size_t i = 0; i + 1 < kept.size(); ++i)
        for (size_t j = i + 1; j < kept.size(); ++j) {
          if (sameZ && kept[j].st.z != kept[i].st.z) continue;
          const long double lo = std::min(kept[i].st.x, kept[i].ed.x), hi = std::max(kept[i].st.x, kept[i].ed.x);
          for (const TAcadPoint* end : {&kept[j].st, &kept[j].ed})
            EXPECT_FALSE(lo <= end->x && end->x <= hi) << "segment " << j << " ends on segment " << i;
        }
      model.MeasureSpan();
      EXPECT_NEAR(model.Span(), geos.Span(model.work), 1e-9);
    }
  }
}

TEST(OutlineInsideTest, AgreesWithThePlainRayCount) {
  std::mt19937 random(9);
  std::uniform_int_distribution<int> lattice(-2, 22);
  for (int round = 0; round < 30; ++round) {
    const auto outlines = AllOutlines(RandomHeap(random, round % 3));
    for (const auto& outline : outlines) {
      OutlineInsideTest indexed(outline, RayLength{1e6});
      for (int k = 0; k < 200; ++k) {
        // Lattice points hit vertices, edges and their extensions; the rest fall anywhere.
        const TAcadPoint p = k % 2 ? TAcadPoint{lattice(random) * 5.0L, lattice(random) * 5.0L, 0}
                                   : TAcadPoint{random() % 12000 / 100.0L, random() % 12000 / 100.0L, 0};
        ASSERT_EQ(indexed.contains(p), PointInOutline(p, outline, RayLength{1e6}))
            << "round " << round << " point " << static_cast<double>(p.x) << "," << static_cast<double>(p.y);
      }
    }
  }
}

}  // namespace
}  // namespace umbra
