// app/sky_point_drawing.h — the files of one measurement point's sky map run in the chosen
// mode, before the CAD inserts any of them: the map, and either the triangle method's results
// and tables or the AREA mode's outline for the CAD to measure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "sky/sky_drawing.h"

namespace umbra {

// How a point's map is measured: the map type (its radius sets the working scale of the
// outline), the mode of "求積対象" (0 AREA, 1 chord triangles, 2 tangent triangles), both
// radii in paper millimetres, and whether the map is drawn on request with its drawings
// (position marks, triangles and both tables) or, as in a batch, with its values alone.
struct SkyPointRun {
  int type = 0;
  int mode = 1;
  double radiusA = 25.0, radiusB = 250.0;
  bool drawings = true;
};

struct SkyPointDrawing {
  // The map; in the triangle modes also the results at the map's insertion point and the
  // tables with their origins at a pick (empty without triangles or without drawings).
  SkyPointFiles files;
  // AREA mode: the hidden sky's outline, and the file holding the hatch and that outline as
  // the closed polyline the CAD's AREA command measures. Empty when it could not be traced.
  std::vector<TLineEnt> hidden;
  DxfItems areaOutline;
  std::string why;  // why there is no result: the measurement's own reason
  bool measured() const { return !files.results.empty() || !areaOutline.empty(); }
};

// The map of the point and its results in the run's mode. With a base every file that the
// CAD inserts at the map's insertion point is written placed there (the map turned by the
// map turn), so that several points can stand side by side in one file; without one every
// file is the exchange file as the CAD inserts it. exported: the lines of the drawing, whose
// line types the result files copy.
SkyPointDrawing DrawSkyPoint(const std::vector<TLineEnt>& buildings, const SkyMapStyle& style,
                             const TAcadPoint& point, const SkyPointRun& run,
                             const std::vector<std::string>& exported, RunHooks& hooks,
                             const std::optional<TAcadPoint>& base = std::nullopt);

// The area a closed outline encloses, square drawing units: what the CAD's AREA command
// reports for the outline polyline.
double OutlineArea(const std::vector<TLineEnt>& outline);

}  // namespace umbra
