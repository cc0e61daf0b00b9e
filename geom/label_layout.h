// geom/label_layout.h — labels kept apart: the box a label's text covers, which boxes
// overlap, and the nearest place along a label's own line where its box meets no other.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geom/point.h"

namespace umbra {

// What a TEXT record tells of the room its text takes: the text as written (UTF-8, the "%%"
// control codes as they stand in the file), the height of its capitals, its width factor,
// its rotation and its alignment codes (72: 0 left, 1 centre, 2 right, 4 middle; 73:
// 0 baseline, 1 bottom, 2 middle, 3 top). Aligned and fitted texts (72 = 3 or 5) take their
// size from their two points, not from these; they are measured as left-aligned ones.
struct LabelText {
  std::string text;
  long double height = 0.0L;
  long double widthFactor = 1.0L;
  long double rotation = 0.0L;  // radians, counter-clockwise
  int horizontal = 0;
  int vertical = 0;
};

// The extent model: the pictures set every text in IPA Gothic, whose characters are of two
// widths, half an em (ASCII, half-width katakana) and a whole em (the rest); its capitals
// are 0.751 em high, its ascent 0.880 em and its descent 0.120 em. In capital heights, each
// rounded up so that the box holds the text as the pictures lay it out:
inline constexpr long double kHalfWidthAdvance = 0.666L;  // 0.5 / 0.751
inline constexpr long double kFullWidthAdvance = 1.332L;  // 1.0 / 0.751
inline constexpr long double kAboveBaseline = 1.172L;     // 0.880 / 0.751
inline constexpr long double kBelowBaseline = 0.160L;     // 0.120 / 0.751

// The advance of a text, in capital heights at width factor 1, its control codes shown as
// the pictures show them (%%d a degree sign, %%% a percent sign, %%o and %%u nothing).
long double LabelAdvance(std::string_view text);

// The rectangle a label covers, turned with it: from its lower left corner (the start of the
// descender line) width units along the text and height units up it.
struct LabelBox {
  TAcadPoint corner;
  long double cosA = 1.0L, sinA = 0.0L;
  long double width = 0.0L, height = 0.0L;
  std::array<TAcadPoint, 4> Corners() const;  // counter-clockwise from the lower left
};

// The box of label with its alignment point at `at`.
LabelBox LabelBoxAt(const LabelText& label, const TAcadPoint& at);

// The two boxes share more than their borders: boxes that only touch leave the texts'
// ascent and descent between the letters, and do not overlap.
bool LabelBoxesOverlap(const LabelBox& a, const LabelBox& b);

// Every pair (i < j) of boxes that overlap, in order of i then j.
std::vector<std::pair<size_t, size_t>> OverlappingLabels(const std::vector<LabelBox>& boxes);
// How many of the boxes overlap at least one other.
size_t LabelsInOverlap(const std::vector<LabelBox>& boxes);

// A label to place: its text, where it stands as first placed, and the line it may slide
// along (an outline or contour, closed or open, on which `at` lies). A label with no line
// stays where it stands. When the two directions along the line offer free places equally
// near, the one further toward `lean` wins (a zero lean: the one forward along the line).
struct LabelRequest {
  LabelText label;
  TAcadPoint at;
  std::vector<TAcadPoint> line;
  bool closed = false;
  TAcadPoint lean;
};

// Labels are moved in steps of this many capital heights along their line.
inline constexpr long double kLabelSlideStep = 0.25L;

// The alignment point of each label, in request order. A label that overlaps no other where
// it stands keeps its place, and so does one that has no line to slide along. The others are
// taken in order: each keeps its place when it meets no label already kept or placed, and
// otherwise takes the nearest place along its line whose box meets none of them; when its
// line has no such place, the nearest free place straight above its own (in the label's
// upward direction).
std::vector<TAcadPoint> PlaceLabels(const std::vector<LabelRequest>& requests);

}  // namespace umbra
