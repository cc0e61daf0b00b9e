// cli/report_pages.h — the pages of a check's report as the sheets of its PDF: the heading
// and the title block's rows as the lines of the block.
#pragma once

#include <span>
#include <vector>

#include "regulation/study.h"
#include "render/report.h"

namespace umbra::cli {

inline std::vector<ReportSheet> ReportSheets(std::span<const ReportPage> pages) {
  std::vector<ReportSheet> sheets;
  for (const ReportPage& page : pages) {
    ReportSheet& sheet = sheets.emplace_back();
    sheet.name = page.heading;
    sheet.drawing = page.drawing;
    sheet.title = {page.heading};
    sheet.legibleTexts = !page.ownTextSizes;
    for (const TitleBlockRow& row : page.titleBlock) sheet.title.push_back(row.label + "  " + row.value);
  }
  return sheets;
}

}  // namespace umbra::cli
