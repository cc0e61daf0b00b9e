// regulation/slant_road.cpp — the road limit's comparisons.
#include "regulation/slant_road.h"

namespace umbra {

std::vector<SkyCheckArea> RoadAreas(const SlantSite&, const SlantZone&, const SkyCheckOptions&,
                                    std::vector<std::string>&) {
  return {};
}

}  // namespace umbra
