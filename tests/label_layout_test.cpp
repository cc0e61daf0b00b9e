// tests/label_layout_test.cpp — label boxes: the advance of texts, the box of each alignment
// and rotation, which boxes overlap (turned ones too), and labels placed apart along their
// own lines: kept where they stand when free, moved the least distance when not, never
// displacing a label that was free, and stacked above a line with no room left.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geom/label_layout.h"
#include "geom/tolerance.h"

namespace umbra {
namespace {

// "12:00" 300 high at width factor 0.8, as the time diagram writes it: 799.2 by 399.6.
LabelText Time(int horizontal = 0, int vertical = 0, long double degrees = 0) {
  return {.text = "12:00", .height = 300, .widthFactor = 0.8L, .rotation = degrees * kDegToRad,
          .horizontal = horizontal, .vertical = vertical};
}
// Five half-width characters, scaled by the height and the width factor: 5 * 0.666 * 300 * 0.8 =
// 799.2.
constexpr long double kW = 5 * kHalfWidthAdvance * 300 * 0.8L;
constexpr long double kH = (kAboveBaseline + kBelowBaseline) * 300;
// The part of the box below the baseline, by which the corner of an unturned label on its baseline
// lies under the alignment point.
constexpr long double kDrop = kBelowBaseline * 300;

TEST(LabelBox, AdvanceCountsHalfAndFullWidthCharacters) {
  struct Case { const char* text; int halves, fulls; };
  // Codes starting with %% count by what they draw: %%d is one sign, %%% is a single percent sign,
  // and %%u draws nothing. In the mixed row the 5, the m and the blank are the three halves.
  const Case kCases[] = {
      {"12:00", 5, 0},
      {"8.0Hr", 5, 0},
      {"ﾒｯｼｭ", 4, 0},  // half-width katakana
      {"5mライン 適合", 3, 5},
      {"12.34%%d", 5, 1},  // the degree sign measured as the wider kind
      {"50%%%", 3, 0},
      {"%%uA%%u", 1, 0},  // underline switches take no room
      {"", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(static_cast<double>(LabelAdvance(c.text)),
                static_cast<double>(c.halves * kHalfWidthAdvance + c.fulls * kFullWidthAdvance), 1e-12);
  }
}

TEST(LabelBox, AlignmentAndRotationPlaceTheBox) {
  struct Case { const char* name; LabelText label; TAcadPoint corner; };
  // Horizontal 4 centres the text both ways, so the baseline lies half the text height, 150, below
  // the point. Bottom alignment puts the box itself on the point, with no drop. Turning by a
  // quarter carries the drop from below the point to its right, hence + kDrop in x.
  const Case kCases[] = {
      {"left on the baseline", Time(), MakePoint(1000, 2000 - kDrop)},
      {"centred", Time(1), MakePoint(1000 - kW / 2, 2000 - kDrop)},
      {"right", Time(2), MakePoint(1000 - kW, 2000 - kDrop)},
      {"middle", Time(4), MakePoint(1000 - kW / 2, 2000 - 150 - kDrop)},
      {"top", Time(0, 3), MakePoint(1000, 2000 - 300 - kDrop)},
      {"bottom", Time(0, 1), MakePoint(1000, 2000)},
      {"turned a quarter", Time(0, 0, 90), MakePoint(1000 + kDrop, 2000)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const LabelBox box = LabelBoxAt(c.label, MakePoint(1000, 2000));
    EXPECT_NEAR(static_cast<double>(box.corner.x), static_cast<double>(c.corner.x), 1e-9);
    EXPECT_NEAR(static_cast<double>(box.corner.y), static_cast<double>(c.corner.y), 1e-9);
    // Width and height are measured along the label's own directions, so the turned label has the
    // same ones.
    EXPECT_NEAR(static_cast<double>(box.width), static_cast<double>(kW), 1e-9);
    EXPECT_NEAR(static_cast<double>(box.height), static_cast<double>(kH), 1e-9);
  }
}

TEST(LabelBox, OverlapOfPlainAndTurnedBoxes) {
  // Times 500, this gives an offset of length 500 square to a baseline at 45 degrees. That is more
  // than the box height 399.6, so those labels are apart; an offset of 300 is less, so they
  // overlap.
  const long double c45 = std::sqrt(0.5L);
  struct Case { const char* name; LabelText a; TAcadPoint atB; LabelText b; bool overlap; };
  // Boxes that share just a side do not overlap, which lets labels stand directly against each
  // other.
  const Case kCases[] = {
      {"one place", Time(), MakePoint(0, 0), Time(), true},
      {"side by side, touching", Time(), MakePoint(kW, 0), Time(), false},
      {"side by side, a unit into each other", Time(), MakePoint(kW - 1, 0), Time(), true},
      {"one above the other, touching", Time(), MakePoint(0, kH), Time(), false},
      {"one above the other, a unit into each other", Time(), MakePoint(300, kH - 1), Time(), true},
      {"crossing at right angles", Time(), MakePoint(400, -200), Time(0, 0, 90), true},
      // Their axis-parallel boxes overlap; the turned boxes lie side by side.
      {"turned, parallel and apart", Time(0, 0, 45), MakePoint(-500 * c45, 500 * c45), Time(0, 0, 45), false},
      {"turned, parallel and overlapping", Time(0, 0, 45), MakePoint(-300 * c45, 300 * c45), Time(0, 0, 45), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const LabelBox a = LabelBoxAt(c.a, MakePoint(0, 0));
    const LabelBox b = LabelBoxAt(c.b, c.atB);
    EXPECT_EQ(LabelBoxesOverlap(a, b), c.overlap);
    // The answer must not depend on which box is given first.
    EXPECT_EQ(LabelBoxesOverlap(b, a), c.overlap);
  }
}

// A label on a line of the tests: "12:00" at `at` on line.
LabelRequest On(TAcadPoint at, std::vector<TAcadPoint> line, bool closed = false, TAcadPoint lean = {}) {
  // All requests carry the same unturned text, so the box size is constant and the expected places
  // follow from distances alone. The default lean of zero expresses no preference, and a tie then
  // goes forward along the line.
  return {.label = Time(), .at = at, .line = std::move(line), .closed = closed, .lean = lean};
}

TEST(PlaceLabels, MovesOnlyWhatOverlapsAndTheLeast) {
  // Labels move in whole steps of 75 here, so the least free distance is rounded up: 799.2 / 75 is
  // 10.66, which makes 11 steps or 825. Upward, 399.6 / 75 is 5.33, which makes 6 steps or 450.
  const long double step = kLabelSlideStep * 300;
  // The first step at which a label clears a width kW: 825 for 75 steps.
  const long double clear = std::ceil(kW / step) * step;
  const std::vector<TAcadPoint> street{MakePoint(-5000, 0), MakePoint(5000, 0)};
  // A closed square with sides of 100, far smaller than a label, so no place along it gets clear
  // of a label already there.
  const std::vector<TAcadPoint> post{MakePoint(-50, -50), MakePoint(50, -50), MakePoint(50, 50),
                                     MakePoint(-50, 50)};
  struct Case {
    const char* name;
    std::vector<LabelRequest> requests;
    std::vector<TAcadPoint> want;
  };
  // Labels that are free where they stand, or have no line, keep their places whatever their order
  // in the list. With one standing at 900, the place at +825 is taken, so the mover goes to -825
  // instead of further on. In the row with the open line just 500 remain ahead and nothing behind,
  // less than 799.2, so the label goes up by 450. On the post the second and third labels end at
  // 50 + 450 and 50 + 900.
  const Case kCases[] = {
      {"labels apart keep their places",
       {On(MakePoint(0, 0), street), On(MakePoint(2000, 0), street), On(MakePoint(0, 1000), street)},
       {MakePoint(0, 0), MakePoint(2000, 0), MakePoint(0, 1000)}},
      {"the second of two on one point slides forward along its line",
       {On(MakePoint(0, 0), street), On(MakePoint(0, 0), street)},
       {MakePoint(0, 0), MakePoint(clear, 0)}},
      {"and toward its lean when both ways are as near",
       {On(MakePoint(0, 0), street), On(MakePoint(0, 0), street, false, MakePoint(-1, 0))},
       {MakePoint(0, 0), MakePoint(-clear, 0)}},
      {"a free label is never displaced: the mover takes the nearer free side",
       {On(MakePoint(0, 0), street), On(MakePoint(0, 0), street), On(MakePoint(900, 0), street)},
       {MakePoint(0, 0), MakePoint(-clear, 0), MakePoint(900, 0)}},
      {"a label with no line holds its place against an earlier one",
       {On(MakePoint(0, 0), street), On(MakePoint(0, 0), {})},
       {MakePoint(clear, 0), MakePoint(0, 0)}},
      {"an open line's end is as far as a label slides, then it stacks above",
       {On(MakePoint(4500, 0), street), On(MakePoint(4500, 0), {MakePoint(4500, 0), MakePoint(5000, 0)})},
       {MakePoint(4500, 0), MakePoint(4500, std::ceil(kH / step) * step)}},
      {"a line with no room left stacks the labels above",
       {On(MakePoint(0, 50), post, true), On(MakePoint(0, 50), post, true), On(MakePoint(0, 50), post, true)},
       {MakePoint(0, 50), MakePoint(0, 50 + std::ceil(kH / step) * step),
        MakePoint(0, 50 + 2 * std::ceil(kH / step) * step)}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<TAcadPoint> got = PlaceLabels(c.requests);
    // Stops the test here on a wrong count, because the loop below indexes both lists together.
    ASSERT_EQ(got.size(), c.want.size());
    std::vector<LabelBox> boxes;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(got[i].x), static_cast<double>(c.want[i].x), 1e-6) << "label " << i;
      EXPECT_NEAR(static_cast<double>(got[i].y), static_cast<double>(c.want[i].y), 1e-6) << "label " << i;
      boxes.push_back(LabelBoxAt(c.requests[i].label, got[i]));
    }
    // Checked apart from the expected places, so a row whose own expectation lets labels overlap
    // fails as well.
    EXPECT_TRUE(OverlappingLabels(boxes).empty());
  }
}

}  // namespace
}  // namespace umbra
