// regulation/line_cells.h — the cells of the duration mesh that a boundary line crosses, found
// exactly: every place where a side or a corner arc of the line crosses a border between
// cells is solved for, so no cell the line passes through is skipped however thin its
// share, and none is taken that the line does not meet.
//
// A cell is the closed square the shadow counting gives it (duration/shadow_counts.h):
// cell (col, row) holds the plan points whose cell point is (col, row), its borders
// included. A line meets a cell when it meets that closed square: a line along the border
// of two cells meets both, a line through a corner meets all four. This is the cell's own
// rule for shadows too (a shadow that touches a square shades it), so the counts read off
// the line are never those of cells the line only passes near.
#pragma once

#include <vector>

#include "duration/shadow_counts.h"
#include "geom/point.h"
#include "shadow/boundary.h"

namespace umbra {

// A cell the line meets, with a point of the line in it: the middle of the piece of line
// inside the cell, or the point where the line only touches it.
struct LineCell {
  int col = 0;
  int row = 0;
  TAcadPoint at;
};

// The cells the segment a-b meets, in order from a to b, appended. Cells outside the mesh
// are left out. A segment of no length meets the cells of its point.
void SegmentCells(const DurationMesh& mesh, const TAcadPoint& a, const TAcadPoint& b,
                  std::vector<LineCell>& cells);

// The same for the arc of a circle round centre of radius r, counter-clockwise from the
// direction startAngle through sweep (radians).
void ArcCells(const DurationMesh& mesh, const TAcadPoint& centre, long double r,
              long double startAngle, long double sweep, std::vector<LineCell>& cells);

// The cells a whole boundary line meets, side by side and arc by arc round the ring. A cell
// the line meets twice (where it comes back near itself, or at a piece's end) is listed
// each time.
std::vector<LineCell> BoundaryLineCells(const DurationMesh& mesh, const BoundaryLine& line);

// Whether the plan point p lies inside the closed boundary line (sides and arcs), by the
// parity of the line's crossings: the ring of its vertices, with each arc's circular
// segment (between the arc and its chord) added to or taken from it. A point on the line
// itself may come out either way.
bool InsideBoundaryLine(const BoundaryLine& line, const TAcadPoint& p);

}  // namespace umbra
