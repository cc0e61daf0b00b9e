// cli/sky_check_report.cpp — the sky-factor comparison's report drawn as one PDF.
#include "cli/sky_check_report.h"

#include "cli/command.h"

#ifdef UMBRA_HAVE_RENDER
#include "cli/report_pages.h"
#include "render/report.h"
#endif

namespace umbra::cli {

int WriteSkyCheckReport(const SkyCheckResult& result, const SkyReportInputs& inputs,
                        std::string& bytes) {
#ifdef UMBRA_HAVE_RENDER
  const std::vector<ReportPage> pages = SkyCheckReport(result, inputs);
  // The pages become sheets on the way into the PDF; a failure is printed and its status returned,
  // so the caller saves nothing.
  if (const std::optional<Failure> failure =
          DrawReportPdf(ReportSheets(pages), inputs.trueNorth, "天空率の検討", bytes))
    return Fail(*failure);
  return kExitOk;
#else
  (void)result;
  (void)inputs;
  (void)bytes;
  // bytes stays as it was, and the status other than 0 keeps a caller from going on with it.
  return Fail(kExitBadInput, "this build draws no pictures (it was made without cairo and Pango)");
#endif
}

}  // namespace umbra::cli
