// tests/slant_site_outline_test.cpp — the site's outline as the comparison takes it: one ring,
// counter-clockwise, however the person drew it; nothing from lines that close no outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "regulation/sky_check.h"

namespace umbra {
namespace {

TLineEnt Side(long double x1, long double y1, long double x2, long double y2) {
  TLineEnt s;
  s.st = MakePoint(x1, y1);
  s.ed = MakePoint(x2, y2);
  return s;
}

long double TwiceArea(const std::vector<TLineEnt>& ring) {
  long double area = 0.0L;
  for (const TLineEnt& s : ring) area += s.st.x * s.ed.y - s.ed.x * s.st.y;
  return area;
}

TEST(SlantSiteOutline, OneCounterClockwiseRingHoweverDrawn) {
  // An L-shaped site 30 m x 40 m less a 10 m x 10 m corner.
  const std::vector<TLineEnt> counter = {Side(0, 0, 30000, 0), Side(30000, 0, 30000, 30000),
                                         Side(30000, 30000, 20000, 30000), Side(20000, 30000, 20000, 40000),
                                         Side(20000, 40000, 0, 40000), Side(0, 40000, 0, 0)};
  std::vector<TLineEnt> clockwise;
  for (auto it = counter.rbegin(); it != counter.rend(); ++it) clockwise.push_back(Side(it->ed.x, it->ed.y, it->st.x, it->st.y));
  // Loose lines in no order, some drawn backwards.
  const std::vector<TLineEnt> loose = {counter[3], clockwise[0], counter[1], clockwise[3], counter[0], clockwise[1]};
  const long double area = 2.0L * (30000.0L * 40000.0L - 10000.0L * 10000.0L);
  for (const std::vector<TLineEnt>* drawn : {&counter, static_cast<const std::vector<TLineEnt>*>(&clockwise), &loose}) {
    const std::vector<TLineEnt> ring = SlantSiteOutline(*drawn);
    ASSERT_EQ(ring.size(), 6u);
    EXPECT_EQ(TwiceArea(ring), area);
    for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(ring[i].ed, ring[(i + 1) % ring.size()].st) << i;
  }
}

TEST(SlantSiteOutline, NothingFromLinesThatCloseNoOutline) {
  const std::vector<std::vector<TLineEnt>> kRefused = {
      {},
      {Side(0, 0, 10000, 0), Side(10000, 0, 10000, 10000)},  // open
      // Two squares apart.
      {Side(0, 0, 1000, 0), Side(1000, 0, 1000, 1000), Side(1000, 1000, 0, 1000), Side(0, 1000, 0, 0),
       Side(5000, 0, 6000, 0), Side(6000, 0, 6000, 1000), Side(6000, 1000, 5000, 1000), Side(5000, 1000, 5000, 0)},
  };
  for (const std::vector<TLineEnt>& lines : kRefused) EXPECT_TRUE(SlantSiteOutline(lines).empty()) << lines.size();
}

}  // namespace
}  // namespace umbra
