// render/report.h — a report of several result files as one PDF: each drawing a page of its
// own on standard paper at the standard scale that fits it, with the north arrow and the
// page's title block.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "render/paper.h"
#include "support/failure.h"

namespace umbra {

// The sheets of a report. A page is on A4, landscape or portrait as its drawing fits best,
// at the standard scale that fits; a drawing that A4 would take at a scale coarser than 1:500
// (1:600 and beyond) goes on A3 instead, at the standard scale that fits there, however coarse.
inline constexpr Paper kReportPapers[] = {Paper::kA4, Paper::kA3};
inline constexpr double kCoarsestOnA4 = 500.0;  // n of 1:n

// One page of a report: its drawing as a whole result file and the lines of its title block,
// its heading first. name is what a drawing that cannot be read is called.
struct ReportSheet {
  std::string name;
  DxfItems drawing;
  std::vector<std::string> title;
  bool legibleTexts = true;  // false: every text at its own height (see PageSetup)
};

// The sheets drawn into the bytes of one PDF titled documentTitle, each on its paper at its
// scale, with true north (degrees counter-clockwise from +X) and its title block. Without
// sheets, one empty A4 page. A failure names the drawing that could not be read or why the
// document could not be drawn; bytes are then not to be used.
std::optional<Failure> DrawReportPdf(std::span<const ReportSheet> sheets, double north,
                                     const std::string& documentTitle, std::string& bytes);

}  // namespace umbra
