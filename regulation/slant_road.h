// regulation/slant_road.h — the road limit's comparisons: the areas the roads split the site
// into, each area's conforming building under the road's slant plane within the applicable
// distance, and the points on the road's far side.
#pragma once

#include <string>
#include <vector>

#include "regulation/sky_check.h"

namespace umbra {

// One comparison per area of the road limit (none when no site edge faces a road); notes
// receive what was ignored or assumed.
std::vector<SkyCheckArea> RoadAreas(const SlantSite& site, const SlantZone& zone,
                                    const SkyCheckOptions& options,
                                    std::vector<std::string>& notes);

}  // namespace umbra
