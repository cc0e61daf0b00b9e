// app/temp_points.h — picked points on their way into a grid, and the batch intake from
// marks that picks them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/text_grid.h"
#include "dxf/records.h"
#include "geom/point.h"

namespace umbra {

// A picked point on its way into a grid.
struct TTempPoint {
  std::int32_t id = 0;  // scratch mark: -1 drops the point
  TAcadPoint pt;
  std::string Name;
};

// Moves TempPoints into the grid (the specific-points grid, or the measurement-point grid
// of the sky factor, told apart by the header's width): of coincident points only the last
// stays; the rest are sorted by x when their box is wider than high, else by y; each fills
// one row numbered from 1, named by its Name or else its row number, with z / 1000 in
// column 4. TempPoints is emptied.
void TempPointsToSG(std::vector<TTempPoint>& TempPoints, TextGrid& grid);

// The batch intake from marks: one point per circle, at its centre, named by the first text
// whose insertion or alignment point lies within 1000 of it in both x and y.
std::vector<TTempPoint> TempPointsFromMarks(const std::vector<TCircleBlk>& circles,
                                            const std::vector<TTextBlk>& texts);

}  // namespace umbra
