// cli/sky_check_report.h — the sky-factor comparison's report as the bytes of one PDF.
#pragma once

#include <string>

#include "regulation/sky_check.h"
#include "regulation/sky_check_maps.h"

namespace umbra::cli {

// The report's pages drawn into the bytes of one PDF. 0 or an exit status (the reason
// printed); a report that draws nothing leaves bytes empty.
int WriteSkyCheckReport(const SkyCheckResult& result, const SkyReportInputs& inputs, std::string& bytes);

}  // namespace umbra::cli
