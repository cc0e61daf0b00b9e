// cli/sky_check_report.h — the sky-factor comparison's report as one PDF.
#pragma once

#include <string>

#include "regulation/sky_check.h"
#include "regulation/sky_check_maps.h"

namespace umbra::cli {

// The report's pages (per comparison the plan of its points, its table and its worst point's
// maps) drawn into the bytes of one PDF on standard paper at the standard scale that fits
// each, as the check's report is. 0 or an exit status, its line printed.
int WriteSkyCheckReport(const SkyCheckResult& result, const SkyReportInputs& inputs,
                        std::string& bytes);

}  // namespace umbra::cli
