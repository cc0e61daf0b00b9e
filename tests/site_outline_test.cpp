// tests/site_outline_test.cpp — what a site must be before lines are measured from it: one
// closed outline, not open lines, branching lines or outlines apart.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/boundary_inputs.h"

namespace umbra {
namespace {

// Lines through the points in order: {x1, y1, x2, y2} each.
std::vector<TLineEnt> Lines(std::initializer_list<std::array<long double, 4>> ends) {
  std::vector<TLineEnt> lines;
  for (const auto& e : ends) {
    TLineEnt line;
    line.st = {e[0], e[1], 0.0L};
    line.ed = {e[2], e[3], 0.0L};
    lines.push_back(line);
  }
  return lines;
}

TEST(SiteOutline, OneClosedOutlineOnly) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> site;
    const char* fault;  // the start of the fault; empty: one closed outline
  };
  const Case kCases[] = {
      {"square", Lines({{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}), ""},
      {"lines drawn either way, in any order",
       Lines({{10, 10, 10, 0}, {0, 0, 10, 0}, {0, 0, 0, 10}, {0, 10, 10, 10}}), ""},
      {"corners apart by less than the file's last digits",
       Lines({{0, 0, 10, 0}, {10.0002L, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0.0001L}}), ""},
      {"a line of no length passed over",
       Lines({{0, 0, 10, 0}, {10, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 0, 0}}), ""},
      {"a corner left open", Lines({{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0.5L}}),
       "a line ends at (0, 0) without meeting another"},
      {"two roads", Lines({{0, 0, 100, 0}, {100, 0, 100, 80}, {0, 20, 80, 20}}),
       "a line ends at (0, 0) without meeting another"},
      {"crossing roads meeting in the middle",
       Lines({{0, 0, 5, 5}, {10, 0, 5, 5}, {10, 10, 5, 5}, {0, 10, 5, 5}}), "a line ends at (0, 0)"},
      {"a dividing line inside",
       Lines({{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, 10, 10}}),
       "3 lines meet at (0, 0)"},
      {"two outlines apart",
       Lines({{0, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 0, 0}, {20, 0, 30, 0}, {30, 0, 20, 10}, {20, 10, 20, 0}}),
       "it holds 2 outlines apart from each other"},
      {"two lines", Lines({{0, 0, 10, 0}, {10, 0, 0, 0}}), "it has fewer than three sides"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string fault = SiteOutlineFault(c.site);
    if (*c.fault == 0)
      EXPECT_EQ(fault, "");
    else
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

}  // namespace
}  // namespace umbra
