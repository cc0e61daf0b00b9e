// tests/outline_loop_test.cpp — the outline loop: what it hands on, when it stops, what it
// reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "box_edges.h"
#include "geom/outline_loop.h"

namespace umbra {
namespace {

// A square's outline at height 0 (the outline loop works in plan).
std::vector<TLineEnt> Square(double x, double y, double side) {
  return test::Box(x, y, side, side, 0);
}

std::vector<TLineEnt> Squares(int count) {
  std::vector<TLineEnt> all;
  for (int i = 0; i < count; ++i) {
    // Squares of side 10 every 20 units leave gaps of 10, so no two merge and their left sides
    // stand at 0, 20, 40.
    const std::vector<TLineEnt> one = Square(20.0 * i, 0, 10);
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

TEST(TraceOutlines, HandsOnEveryOuterOutlineUntilTakeSaysStop) {
  // A stopAfter of 99 exceeds the number of squares, so the callback never asks to stop.
  struct Case { const char* name; int squares; int stopAfter; int taken; };
  const Case cases[] = {
      {"nothing to trace", 0, 99, 0},
      {"three squares apart, all taken", 3, 99, 3},
      {"stopped after the second", 3, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutlineModel model;
    std::vector<long double> lefts;
    const OutlineLoopEnd end =
        TraceOutlines(model, Squares(c.squares), [&](const std::vector<TLineEnt>& outline) {
          EXPECT_EQ(outline.size(), 4u);
          long double left = outline.front().st.x;
          // The outline may begin at any corner; as it is closed, the segments' start points cover
          // every vertex.
          for (const TLineEnt& s : outline) left = std::min(left, s.st.x);
          lefts.push_back(left);
          // The outline that gets the answer false still counts: with stopAfter 2 the second call
          // returns false and taken is 2.
          return static_cast<int>(lefts.size()) < c.stopAfter;
        });
    EXPECT_EQ(end.taken, c.taken);
    // Neither an empty input nor an early stop is reported as a failure.
    EXPECT_FALSE(end.failed);
    ASSERT_EQ(lefts.size(), static_cast<size_t>(c.taken));
    for (size_t i = 0; i < lefts.size(); ++i)
      EXPECT_NEAR(static_cast<double>(lefts[i]), 20.0 * i, 1e-9) << "from the left";
  }
}

TEST(TraceOutlines, AnInnerFigureIsRemovedWithTheOutlineThatHoldsIt) {
  std::vector<TLineEnt> nested = Square(0, 0, 30);
  // Spans 10 to 15 inside 0 to 30, touching no side. Left in the model, it would be handed on as a
  // second outline.
  const std::vector<TLineEnt> inner = Square(10, 10, 5);
  nested.insert(nested.end(), inner.begin(), inner.end());
  OutlineModel model;
  int taken = 0;
  const OutlineLoopEnd end = TraceOutlines(model, nested, [&](const std::vector<TLineEnt>&) {
    ++taken;
    // Never asks to stop, so the loop ends only when nothing is left to trace.
    return true;
  });
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(end.taken, 1);
  EXPECT_FALSE(end.failed);
}

}  // namespace
}  // namespace umbra
