// regulation/sky_check_maps.h — the sky maps of one point of the comparison: the map with
// the plan's and the conforming building's projections drawn over each other, each one's
// triangles and triangle table and its building position table; and the report's pages.
#pragma once

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "regulation/sky_check.h"
#include "regulation/study.h"
#include "sky/sky_drawing.h"

namespace umbra {

// The files of a point's maps gathered into one, placed at base: the map with both
// projections, then the tables beside it.
DxfItems SkyCheckPointMaps(const SkyCheckArea& area, int point, const SkyMapStyle& style,
                           const std::vector<std::string>& exported, const TAcadPoint& base = {});

// What the report shows besides the result.
struct SkyReportInputs {
  std::vector<TLineEnt> buildings;  // the plan's edges as read
  std::vector<TLineEnt> site;
  std::string date;
  double trueNorth = 90.0;
};

// The report's pages: per comparison the plan of its points, its table, and its worst
// point's maps.
std::vector<ReportPage> SkyCheckReport(const SkyCheckResult& result, const SkyReportInputs& inputs);

}  // namespace umbra
