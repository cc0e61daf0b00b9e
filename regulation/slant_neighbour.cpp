// regulation/slant_neighbour.cpp — the adjacent-land and north limits' comparisons.
#include "regulation/slant_neighbour.h"

namespace umbra {

std::vector<SkyCheckArea> AdjacentAreas(const SlantSite&, const SlantZone&, const SkyCheckOptions&,
                                        std::vector<std::string>&) {
  return {};
}

std::vector<SkyCheckArea> NorthAreas(const SlantSite&, const SlantZone&, const SkyCheckOptions&,
                                     std::vector<std::string>&) {
  return {};
}

}  // namespace umbra
