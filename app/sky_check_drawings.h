// app/sky_check_drawings.h — where the sky-factor comparison's drawings go in the CAD: the
// study at the origin, as the command line writes it, and the worst point's maps of each
// comparison in a row to the right of it, clear of the study and of each other.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geom/plan_box.h"
#include "regulation/sky_check.h"
#include "regulation/sky_check_maps.h"
#include "sky/sky_drawing.h"

namespace umbra {

// The plan box of a result file's entities: the points they are drawn through (group codes
// 10 to 18 with 20 to 28), circles and arcs grown by their radius; a polyline's own point
// (always at the origin) is not one. Texts count by their insertion points only. Nothing when
// the file draws nothing.
std::optional<PlanBox<double>> EntitiesPlanBox(const DxfItems& items);

// The plan box of the study: the site, each comparison's part, its line of points, its points
// and the plan's edges.
PlanBox<double> SkyCheckStudyBox(const SkyCheckResult& result);

// The worst point's maps of each comparison with points, one file per comparison, in the
// order of the comparisons: the first with its left edge one map radius to the right of the
// study, the next the same gap beyond the one before, their tops level with the study's.
// Comparisons whose maps draw nothing are passed over. draw: the maps of a point placed at a
// base (SkyCheckPointMaps).
using PointMapsDrawer = DxfItems (*)(const SkyCheckArea&, int, const SkyMapStyle&,
                                     const std::vector<std::string>&, const TAcadPoint&);
std::vector<DxfItems> SkyCheckWorstMaps(const SkyCheckResult& result, const SkyMapStyle& style,
                                        const std::vector<std::string>& exported,
                                        PointMapsDrawer draw = SkyCheckPointMaps);

}  // namespace umbra
