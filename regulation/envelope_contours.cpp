// regulation/envelope_contours.cpp — contours of allowed height, traced between cell centres.
//
// The field is the cells' heights standing at their centres. A square of four neighbouring
// centres is traced only when all four cells lie on the site: a cell off the site has no
// height, so nothing is guessed across it and a contour ends where the field ends (half a cell
// inside the site's outline, or at a cell the site only grazes). A corner counts as above a
// level when its height is at or above it, so a contour at L parts heights under L from heights
// of L and more, and a flat field at exactly L has no contour at L. A crossing lies on its
// square's side where the straight line between the two centres' heights meets the level. A
// saddle (two opposite corners above, two below) joins the corners above when the mean of the
// four is at or above the level, else keeps them apart.
//
// Each segment runs with the higher ground on its left, so a ring round a summit turns
// counter-clockwise. Crossings are named by the side of the square they lie on, which two
// squares share: segments are joined through their names, never by comparing coordinates,
// and the pieces come out as few as the field allows, closed where they close.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "regulation/envelope_study.h"

namespace umbra {
namespace {

// A side of the dual grid between two neighbouring centres, named once for both squares that
// share it: the side from centre (column, row) to the right (0) or upward (1).
struct SideKey {
  int column = 0, row = 0, upward = 0;
  friend auto operator<=>(const SideKey&, const SideKey&) = default;
};

struct Segment {
  SideKey from, to;
};

TAcadPoint Centre(const EnvelopeGrid& grid, int column, int row) {
  return MakePoint(grid.x0 + (column + 0.5L) * grid.cell, grid.y0 + (row + 0.5L) * grid.cell);
}

// Where the level crosses a side, interpolated from its lower-left centre so that both squares
// that share the side find the same point.
TAcadPoint Crossing(const EnvelopeGrid& grid, const SideKey& side, double level) {
  const int column2 = side.column + (side.upward ? 0 : 1);
  const int row2 = side.row + (side.upward ? 1 : 0);
  const long double a = grid.height(side.column, side.row);
  const long double b = grid.height(column2, row2);
  const long double t = (level - a) / (b - a);
  const TAcadPoint p = Centre(grid, side.column, side.row);
  const TAcadPoint q = Centre(grid, column2, row2);
  return p + (q - p) * t;
}

// The segments of one square at a level. Corners counter-clockwise from the lower left; side
// i runs from corner i to corner i + 1. A segment leaves the side where, going round, the
// corners pass from above to below, and ends on a side where they pass from below to above.
void SquareSegments(const EnvelopeGrid& grid, int column, int row, double level,
                    std::vector<Segment>& out) {
  const int dc[4] = {0, 1, 1, 0}, dr[4] = {0, 0, 1, 1};
  double h[4];
  bool above[4];
  for (int i = 0; i < 4; ++i) {
    h[i] = grid.height(column + dc[i], row + dr[i]);
    above[i] = h[i] >= level;
  }
  const SideKey sides[4] = {{column, row, 0}, {column + 1, row, 1}, {column, row + 1, 0},
                            {column, row, 1}};
  int starts[2], ends[2], nStarts = 0, nEnds = 0;
  for (int i = 0; i < 4; ++i) {
    const bool a = above[i], b = above[(i + 1) % 4];
    if (a && !b) starts[nStarts++] = i;
    if (!a && b) ends[nEnds++] = i;
  }
  if (nStarts == 0) return;
  if (nStarts == 1) {
    out.push_back({sides[starts[0]], sides[ends[0]]});
    return;
  }
  // A saddle: with the middle above, each start meets the next side round; else the one before.
  const bool middleAbove = (h[0] + h[1] + h[2] + h[3]) / 4.0 >= level;
  for (int k = 0; k < 2; ++k) {
    const int s = starts[k];
    out.push_back({sides[s], sides[(s + (middleAbove ? 1 : 3)) % 4]});
  }
}

// Joins the segments of one level into pieces: each side is left by at most one segment and
// reached by at most one, so a piece starts where no segment arrives, and what is left closes.
void JoinSegments(const EnvelopeGrid& grid, double level, const std::vector<Segment>& segments,
                  std::vector<EnvelopeContour>& out) {
  std::map<SideKey, size_t> leaving;
  std::map<SideKey, int> arriving;
  for (size_t i = 0; i < segments.size(); ++i) {
    leaving[segments[i].from] = i;
    ++arriving[segments[i].to];
  }
  std::vector<char> used(segments.size(), 0);
  const auto follow = [&](size_t first) {
    EnvelopeContour contour;
    contour.height = level;
    contour.points.push_back(Crossing(grid, segments[first].from, level));
    size_t at = first;
    for (;;) {
      used[at] = 1;
      const SideKey next = segments[at].to;
      const TAcadPoint p = Crossing(grid, next, level);
      const auto onward = leaving.find(next);
      if (onward != leaving.end() && onward->second == first) {
        contour.closed = true;
        break;
      }
      // A crossing at a centre whose height is the level itself can repeat the last point.
      if (!(p == contour.points.back())) contour.points.push_back(p);
      if (onward == leaving.end() || used[onward->second]) break;
      at = onward->second;
    }
    if (contour.closed && contour.points.size() > 1 && contour.points.front() == contour.points.back())
      contour.points.pop_back();
    out.push_back(std::move(contour));
  };
  for (size_t i = 0; i < segments.size(); ++i)
    if (!used[i] && arriving.find(segments[i].from) == arriving.end()) follow(i);
  for (size_t i = 0; i < segments.size(); ++i)
    if (!used[i]) follow(i);
}

}  // namespace

std::vector<EnvelopeContour> EnvelopeContours(const EnvelopeGrid& grid) {
  std::vector<EnvelopeContour> contours;
  if (grid.columns < 2 || grid.rows < 2) return contours;
  double highest = 0.0;
  for (double h : grid.heights) highest = std::max(highest, h);
  for (int k = 1; k * kEnvelopeContourStep <= highest; ++k) {
    const double level = k * kEnvelopeContourStep;
    std::vector<Segment> segments;
    for (int row = 0; row + 1 < grid.rows; ++row)
      for (int column = 0; column + 1 < grid.columns; ++column)
        if (grid.onSite(column, row) && grid.onSite(column + 1, row) &&
            grid.onSite(column + 1, row + 1) && grid.onSite(column, row + 1))
          SquareSegments(grid, column, row, level, segments);
    JoinSegments(grid, level, segments, contours);
  }
  return contours;
}

}  // namespace umbra
