// render/height_map.h — a map of heights in colour beneath a drawing: the cells of a grid
// filled along a sequential ramp and cut to the outline they stand for, with the ramp's legend
// beside the drawing.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "render/page.h"
#include "render/picture.h"
#include "render/scene.h"

namespace umbra {

// Heights on a grid of square cells aligned with the world's axes. Cell (column c, row r)
// covers x0 + c * cell to x0 + (c + 1) * cell and y0 + r * cell to y0 + (r + 1) * cell.
struct HeightMap {
  double x0 = 0.0, y0 = 0.0;  // drawing units
  double cell = 0.0;
  int columns = 0, rows = 0;
  // Per cell, row by row from the lowest, drawing units; negative: no cell there.
  std::vector<double> heights;
  // Closed rings the cells are cut to (inside by the even-odd rule); none: whole cells.
  std::vector<std::vector<PathVertex>> cut;
  std::string legendHeading;  // above the legend's bar
};

// The ramp's colour at t (0 the lowest, 1 the highest; clamped). Sequential, its lightness
// rising all the way so that the order reads in grey print and for colour-blind readers, and
// lightened as a whole so that black lines and texts stay legible over its darkest end.
Rgb HeightRamp(double t);

// The legend of a map: a bar of the ramp from bottom to top with a label every step, to the
// right of the drawing it goes with, in world coordinates. The ramp spans the map's own
// heights, whole steps round them, so that a map of heights close together still shows their
// differences.
struct HeightLegend {
  // The heights at the ramp's ends, drawing units: whole numbers of steps.
  double bottom = 0.0, top = 0.0;
  double step = 0.0;  // between two labels, drawing units
  double x = 0.0, y = 0.0;  // the bar's lower left corner
  double width = 0.0, length = 0.0;
  double textHeight = 0.0;
};

// The legend of map beside a drawing whose strokes span box. Labels every 5 m, or every
// 10, 20, 50 or 100 m where 5 m would give more than kLegendLabels steps; every metre where
// the heights lie within one step of 5 m.
inline constexpr int kLegendLabels = 8;
HeightLegend LegendOf(const HeightMap& map, const PlanBox<double>& box);

// The colour a height takes under the legend.
Rgb HeightColor(double height, const HeightLegend& legend);

// A picture of a map: the drawing over it with the legend added beside the drawing (its
// frame, ticks, labels and heading), which a page is chosen for, and the legend's place.
struct HeightMapPicture {
  Scene scene;
  HeightMap map;
  HeightLegend legend;
};
HeightMapPicture MakeHeightMapPicture(const Scene& drawing, HeightMap map);

// One page of the picture: the cells beneath the scene's strokes, the legend's bar filled.
DrawnPage DrawHeightMapPage(cairo_t* cr, const HeightMapPicture& picture, const PageSetup& page);
// The page as the bytes of a picture file.
FileResult DrawHeightMapPicture(const HeightMapPicture& picture, const PageSetup& page,
                                PictureFormat format, std::string& bytes);

}  // namespace umbra
