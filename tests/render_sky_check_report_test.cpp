// The sky-factor comparison's report as the command line writes it: one PDF page per page of
// the report, on standard paper.
#include "cli/sky_check_report.h"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>

#include "box_edges.h"
#include "regulation/height_pieces.h"
#include "render/report.h"

namespace umbra {
namespace {

int PdfPages(const std::string& bytes) {
  const std::regex page("/Type /Page\\b[^s]");
  return static_cast<int>(
      std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

// An area of the comparison over a 20 m square site, the conforming building under a slope
// from its south side, a box plan, with as many points as asked along the south.
SkyCheckArea Area(int points) {
  SkyCheckArea area;
  area.area = "6m道路";
  area.region = {{MakePoint(0, 0), MakePoint(20000, 0), MakePoint(20000, 20000), MakePoint(0, 20000)}};
  area.conforming = LowestLimits(area.region, {{{7500, 0, 1.25L}, {}}}, 0);
  area.plan = test::Box(5000, 5000, 10000, 10000, 12000);
  for (int i = 0; i < points; ++i) {
    SkyCheckPoint p;
    p.number = i + 1;
    p.at = MakePoint(10000.0L * i, -6000);
    p.plan = 70.0;
    p.conforming = 60.0;
    area.points.push_back(p);
  }
  return area;
}

TEST(SkyCheckReportPdf, OnePdfPageForEveryPageOfTheReport) {
  struct Case {
    const char* name;
    std::vector<int> points;  // per area
    int pages;
  };
  const Case cases[] = {
      {"one area with points: plan, table, maps", {3}, 3},
      {"an area without points has no maps", {3, 0}, 5},
      {"three areas", {2, 1, 3}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyCheckResult result;
    for (int n : c.points) result.areas.push_back(Area(n));
    SkyReportInputs inputs;
    inputs.buildings = test::Box(5000, 5000, 10000, 10000, 12000);
    inputs.date = "2026-12-18";
    std::string bytes;
    ASSERT_EQ(cli::WriteSkyCheckReport(result, inputs, bytes), 0);
    EXPECT_TRUE(bytes.starts_with("%PDF"));
    EXPECT_EQ(PdfPages(bytes), c.pages);
  }
}

// A report's sheets: each a page, or the failure that names the drawing that cannot be read,
// never a PDF that leaves a page out.
TEST(ReportPdf, EverySheetAPageOrAFailureNamingIt) {
  DxfItems whole;
  BeginDxfWithHidden2(whole);
  AddLine(whole, LineBetween("0", MakePoint(0, 0), MakePoint(10000, 5000)));
  EndDxf(whole);
  // A drawing cut before its end: what it holds would be drawn completed by defaults.
  const DxfItems cut(whole.begin(), whole.end() - 1);
  struct Case {
    const char* name;
    std::vector<DxfItems> drawings;
    int pages;                // -1: a failure
    const char* failureName;  // the sheet the failure names
  };
  const Case cases[] = {
      {"two sheets, two pages", {whole, whole}, 2, nullptr},
      {"no sheets, one empty page", {}, 1, nullptr},
      {"a cut drawing fails the report", {whole, cut}, -1, "sheet 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ReportSheet> sheets;
    for (size_t i = 0; i < c.drawings.size(); ++i)
      sheets.push_back({"sheet " + std::to_string(i + 1), c.drawings[i], {"heading"}, true});
    std::string bytes;
    const std::optional<Failure> failure = DrawReportPdf(sheets, 90.0, "report", bytes);
    if (c.pages < 0) {
      ASSERT_TRUE(failure);
      EXPECT_NE(failure->commandLine.find(c.failureName), std::string::npos) << failure->commandLine;
    } else {
      ASSERT_FALSE(failure) << failure->commandLine;
      EXPECT_EQ(PdfPages(bytes), c.pages);
    }
  }
}

}  // namespace
}  // namespace umbra
