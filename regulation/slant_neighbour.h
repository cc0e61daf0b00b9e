// regulation/slant_neighbour.h — the adjacent-land and north limits' comparisons: the
// conforming building under the lowest of the planes over the boundaries, and the points on
// the lines outside them.
#pragma once

#include <string>
#include <vector>

#include "regulation/sky_check.h"

namespace umbra {

// The adjacent-land comparison over the whole site; none in zones without the limit.
std::vector<SkyCheckArea> AdjacentAreas(const SlantSite& site, const SlantZone& zone,
                                        const SkyCheckOptions& options,
                                        std::vector<std::string>& notes);

// The north comparison over the whole site; none in zones without the limit, or where the
// shadow regulation takes its place.
std::vector<SkyCheckArea> NorthAreas(const SlantSite& site, const SlantZone& zone,
                                     const SkyCheckOptions& options,
                                     std::vector<std::string>& notes);

}  // namespace umbra
