// tests/outline_loop_test.cpp — the outline loop: what it hands on, when it stops, what it
// reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geom/outline_loop.h"

namespace umbra {
namespace {

TLineEnt Seg(long double x1, long double y1, long double x2, long double y2) {
  TLineEnt s;
  s.st = {x1, y1, 0};
  s.ed = {x2, y2, 0};
  return s;
}

std::vector<TLineEnt> Square(long double x, long double y, long double side) {
  return {Seg(x, y, x + side, y), Seg(x + side, y, x + side, y + side),
          Seg(x + side, y + side, x, y + side), Seg(x, y + side, x, y)};
}

std::vector<TLineEnt> Squares(int count) {
  std::vector<TLineEnt> all;
  for (int i = 0; i < count; ++i) {
    const std::vector<TLineEnt> one = Square(20.0L * i, 0, 10);
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

TEST(TraceOutlines, HandsOnEveryOuterOutlineUntilTakeSaysStop) {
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
          for (const TLineEnt& s : outline) left = std::min(left, s.st.x);
          lefts.push_back(left);
          return static_cast<int>(lefts.size()) < c.stopAfter;
        });
    EXPECT_EQ(end.taken, c.taken);
    EXPECT_FALSE(end.failed);
    ASSERT_EQ(lefts.size(), static_cast<size_t>(c.taken));
    for (size_t i = 0; i < lefts.size(); ++i)
      EXPECT_NEAR(static_cast<double>(lefts[i]), 20.0 * i, 1e-9) << "from the left";
  }
}

TEST(TraceOutlines, AnInnerFigureIsRemovedWithTheOutlineThatHoldsIt) {
  std::vector<TLineEnt> nested = Square(0, 0, 30);
  const std::vector<TLineEnt> inner = Square(10, 10, 5);
  nested.insert(nested.end(), inner.begin(), inner.end());
  OutlineModel model;
  int taken = 0;
  const OutlineLoopEnd end = TraceOutlines(model, nested, [&](const std::vector<TLineEnt>&) {
    ++taken;
    return true;
  });
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(end.taken, 1);
  EXPECT_FALSE(end.failed);
}

}  // namespace
}  // namespace umbra
