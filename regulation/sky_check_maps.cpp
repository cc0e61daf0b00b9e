// regulation/sky_check_maps.cpp — the sky maps of a point of the comparison and the report.
#include "regulation/sky_check_maps.h"

namespace umbra {

DxfItems SkyCheckPointMaps(const SkyCheckArea&, int, const SkyMapStyle&,
                           const std::vector<std::string>&, const TAcadPoint&) {
  return {};
}

std::vector<ReportPage> SkyCheckReport(const SkyCheckResult&, const SkyReportInputs&) { return {}; }

}  // namespace umbra
