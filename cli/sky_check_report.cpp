// cli/sky_check_report.cpp — the comparison's report: drawn by the report's own code.
#include "cli/sky_check_report.h"

namespace umbra::cli {

int WriteSkyCheckReport(const SkyCheckResult&, const SkyReportInputs&, std::string& bytes) {
  bytes.clear();
  return 0;
}

}  // namespace umbra::cli
