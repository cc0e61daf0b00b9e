// tests/plan_box_test.cpp — the plan box and the box of a table of segments.
#include <gtest/gtest.h>

#include <vector>

#include "box_edges.h"
#include "geom/plan_box.h"

namespace umbra {
namespace {

using test::Edge;

TEST(PlanBox, HoldsWhatWasAddedAndNothingBefore) {
  PlanBox<long double> box = PlanBox<long double>::HoldingNothing();
  EXPECT_TRUE(box.empty());
  // An empty box holds no point, however large the room: the origin lies well within 1e9 of a box
  // that merely started at zero.
  EXPECT_FALSE(box.holds({0, 0, 0}, 1e9L));
  box.add(TAcadPoint{2, -1, 0});
  EXPECT_FALSE(box.empty());
  box.add(TAcadPoint{-3, 4, 0});
  EXPECT_EQ(box.minX, -3);
  EXPECT_EQ(box.minY, -1);
  EXPECT_EQ(box.maxX, 2);
  EXPECT_EQ(box.maxY, 4);

  // The box now spans x -3 to 2 and y -1 to 4. The room widens every side and its limit counts as
  // held: 2.5 equals 2 + 0.5, while -1.6 lies below -1 - 0.5 = -1.5.
  struct Case { const char* name; TAcadPoint p; long double room; bool held; };
  const Case cases[] = {
      {"corner is held", {2, 4, 0}, 0, true},
      {"just outside", {2.5L, 0, 0}, 0, false},
      {"outside within the room", {2.5L, 0, 0}, 0.5L, true},
      {"below, beyond the room", {0, -1.6L, 0}, 0.5L, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(box.holds(c.p, c.room), c.held);
  }
}

TEST(PlanBox, MeetsWhenTheGrownBoxesTouch) {
  const PlanBox<long double> a{0, 0, 10, 10};
  // The room is the whole gap allowed between the boxes, not a margin for each: the last case has
  // a gap of 12 - 10 = 2 in y, which room 1 does not bridge.
  struct Case { const char* name; PlanBox<long double> b; long double room; bool meets; };
  const Case cases[] = {
      {"sharing an edge", {10, 0, 20, 10}, 0, true},
      {"a gap of 1 without room", {11, 0, 20, 10}, 0, false},
      {"a gap of 1 with room 1", {11, 0, 20, 10}, 1, true},
      {"apart in y only", {0, 12, 10, 20}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a.meets(c.b, c.room), c.meets);
    // Meeting must not depend on which box is asked.
    EXPECT_EQ(c.b.meets(a, c.room), c.meets);
  }
}

TEST(PlanBox, DoublePrecisionBoxRoundsPointsAsItStoresThem) {
  PlanBox<double> box{0, 0, 0, 0};  // a zero box is widened, not replaced
  box.add(TAcadPoint{0.1L, 5, 0});
  EXPECT_EQ(box.minX, 0.0);
  // The cast is needed because 0.1 has no exact binary form, so a wider long double would not
  // equal the stored double.
  EXPECT_EQ(box.maxX, static_cast<double>(0.1L));
  EXPECT_EQ(box.maxY, 5.0);
}

TEST(BoxOfSegments, BoxOfEveryEndAndTheMeanLength) {
  // An empty table yields a zero box and a mean length of 1, not a division by zero.
  const SegmentsBox none = BoxOfSegments({});
  EXPECT_EQ(none.box.minX, 0);
  EXPECT_EQ(none.box.maxY, 0);
  EXPECT_EQ(none.meanLength, 1);

  // The lengths are 5 (a 3-4-5 triangle) and 2, so the mean is 3.5, exact in binary and fit for
  // EXPECT_EQ.
  const SegmentsBox two = BoxOfSegments({Edge(1, 1, 0, 4, 5, 0), Edge(-2, 3, 0, -2, 1, 0)});
  EXPECT_EQ(two.box.minX, -2);
  EXPECT_EQ(two.box.minY, 1);
  EXPECT_EQ(two.box.maxX, 4);
  EXPECT_EQ(two.box.maxY, 5);
  EXPECT_EQ(two.meanLength, (5 + 2) / 2.0L);
}

}  // namespace
}  // namespace umbra
