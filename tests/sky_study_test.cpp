// tests/sky_study_test.cpp — what the sky-factor comparison hands to the person, from a
// result made by hand: the table's rows and verdicts, the JSON document, and the study's
// drawing read back (the points, the areas and their splits, the conforming building's
// outline and contours).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/reader.h"
#include "regulation/sky_study.h"

namespace umbra {
namespace {

SkyCheckPoint Point(int number, long double x, long double y, long double z, double plan,
                    double conforming, double planExact, double conformingExact) {
  SkyCheckPoint p;
  p.number = number;
  p.at = MakePoint(x, y, z);
  p.plan = plan;
  p.conforming = conforming;
  p.planExact = planExact;
  p.conformingExact = conformingExact;
  return p;
}

TLineEnt Segment(long double x1, long double y1, long double x2, long double y2) {
  TLineEnt s;
  s.st = MakePoint(x1, y1);
  s.ed = MakePoint(x2, y2);
  return s;
}

// A road area of three points (the second fails, the third took its plan value from the
// exact one) over a 10 m square whose conforming building falls from 11.5 m to 6.5 m across
// it, split from a second road area; and a north area whose one point ties.
SkyCheckResult HandMade() {
  SkyCheckResult result;
  SkyCheckArea road;
  road.kind = SlantKind::kRoad;
  road.area = "the 6 m road";
  road.region = {{MakePoint(0, 0), MakePoint(10000, 0), MakePoint(10000, 10000), MakePoint(0, 10000)}};
  road.regionOutline = {Segment(0, 0, 10000, 0), Segment(10000, 0, 10000, 10000),
                        Segment(10000, 10000, 0, 10000), Segment(0, 10000, 0, 0)};
  road.splits = {Segment(10000, 0, 10000, 10000)};
  HeightPiece piece;
  piece.outline = road.region.front();
  piece.roof = {11500.0L, -0.5L, 0.0L};
  piece.limit = 0;
  road.conforming = {piece};
  road.pointLine = {Segment(0, -6000, 10000, -6000)};
  road.points = {Point(1, 0, -6000, -500, 45.123, 44.000, 45.12346, 43.99912),
                 Point(2, 5000, -6000, -500, 40.100, 40.600, 40.10071, 40.59999),
                 Point(3, 10000, -6000, -500, 52.001, 51.999, 52.00149, 51.99851)};
  road.points[2].planTriangle = false;
  road.facts = {"width 6 m, slope 1.25", "applicable distance 20 m"};
  result.areas.push_back(road);

  SkyCheckArea north;
  north.kind = SlantKind::kNorth;
  north.area = "whole site";
  north.points = {Point(1, 2000, 18000, 0, 60.000, 60.000, 60.0004, 59.9996)};
  result.areas.push_back(north);
  result.notes = {"no adjacent-land limit in this zone"};
  return result;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The line of the table whose first word is number and that follows heading.
std::string RowAfter(const std::vector<std::string>& lines, const std::string& heading, int number) {
  bool in = false;
  for (const std::string& line : lines) {
    if (line.rfind(heading, 0) == 0) in = true;
    if (in && !Words(line).empty() && Words(line).front() == std::to_string(number)) return line;
  }
  return "";
}

TEST(SkyStudy, TableRowsGiveEveryValueAndVerdict) {
  const std::vector<std::string> lines = SkyCheckTableLines(HandMade());
  const struct {
    const char* heading;
    int number;
    std::vector<std::string> words;
  } kRows[] = {
      {"road", 1, {"1", "0.000", "-6.000", "-0.500", "45.123", "44.000", "45.1235", "43.9991", "+1.123", "pass"}},
      {"road", 2, {"2", "5.000", "-6.000", "-0.500", "40.100", "40.600", "40.1007", "40.6000", "-0.500", "FAIL"}},
      // The triangle method gave nothing: the plan's value is marked.
      {"road", 3, {"3", "10.000", "-6.000", "-0.500", "52.001*", "51.999", "52.0015", "51.9985", "+0.002", "pass"}},
      // Equal values pass, and their difference reads without a sign.
      {"north", 1, {"1", "2.000", "18.000", "0.000", "60.000", "60.000", "60.0004", "59.9996", "0.000", "pass"}},
  };
  for (const auto& row : kRows)
    EXPECT_EQ(Words(RowAfter(lines, row.heading, row.number)), row.words) << row.heading << " " << row.number;
}

TEST(SkyStudy, TableNamesEachAreaItsWorstPointAndTheVerdict) {
  const std::vector<std::string> lines = SkyCheckTableLines(HandMade());
  const auto has = [&lines](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  const char* kLines[] = {
      "road       the 6 m road: 3 points",
      "           width 6 m, slope 1.25",
      "           applicable distance 20 m",
      "worst      point 2 at (5.000, -6.000) m: plan 40.100 %, conforming 40.600 %, difference -0.500: FAIL",
      "north      whole site: 1 point",
      "worst      point 1 at (2.000, 18.000) m: plan 60.000 %, conforming 60.000 %, difference 0.000: pass",
      "*          the triangle method gave no value: the exact value rounded to the safe side stands for it",
      "note       no adjacent-land limit in this zone",
  };
  for (const char* line : kLines) EXPECT_TRUE(has(line)) << line;
  EXPECT_EQ(lines.back(), "verdict    FAIL: road (the 6 m road) at 1 of 3 points");

  // Every failing area is named, in the order of the table.
  SkyCheckResult both = HandMade();
  both.areas[1].points[0].plan = 59.999;
  EXPECT_EQ(SkyCheckTableLines(both).back(),
            "verdict    FAIL: road (the 6 m road) at 1 of 3 points; north (whole site) at 1 of 1 point");

  SkyCheckResult passing = HandMade();
  passing.areas[0].points[1].plan = 40.600;
  passing.areas[0].points[2].planTriangle = true;
  const std::vector<std::string> passed = SkyCheckTableLines(passing);
  EXPECT_EQ(passed.back(), "verdict    pass");
  // No mark, no footnote.
  for (const std::string& line : passed) EXPECT_EQ(line.find('*'), std::string::npos) << line;
}

TEST(SkyStudy, JsonDocument) {
  SkyCheckResult result = HandMade();
  result.areas[0].points.resize(2);
  result.areas[1].area = "site \"A\"";
  EXPECT_EQ(SkyCheckJson(result), R"j({
  "verdict": "fail",
  "regulations": [
    {"kind": "road", "area": "the 6 m road", "verdict": "fail", "points": [
        {"x": 0, "y": -6000, "z": -500, "plan": 45.123, "conforming": 44, "plan_exact": 45.12346, "conforming_exact": 43.99912, "difference": 1.123, "pass": true},
        {"x": 5000, "y": -6000, "z": -500, "plan": 40.1, "conforming": 40.6, "plan_exact": 40.10071, "conforming_exact": 40.59999, "difference": -0.5, "pass": false}
      ]},
    {"kind": "north", "area": "site \"A\"", "verdict": "pass", "points": [
        {"x": 2000, "y": 18000, "z": 0, "plan": 60, "conforming": 60, "plan_exact": 60.0004, "conforming_exact": 59.9996, "difference": 0, "pass": true}
      ]}
  ]
}
)j");
  EXPECT_EQ(SkyCheckJson(SkyCheckResult{}), "{\n  \"verdict\": \"pass\",\n  \"regulations\": []\n}\n");
}

// The study read back: what each layer holds.
struct Layered {
  std::vector<TAcadLineBlk> lines;
  std::vector<TCircleBlk> circles;
  std::vector<TTextBlk> texts;
};

Layered OnLayer(const DxfTables& tables, const std::string& layer) {
  Layered on;
  for (const TAcadLineBlk& l : tables.EntityLines)
    if (l.layer == layer) on.lines.push_back(l);
  for (const TCircleBlk& c : tables.EntityCircles)
    if (c.layer == layer) on.circles.push_back(c);
  for (const TTextBlk& t : tables.EntityTexts)
    if (t.layer == layer) on.texts.push_back(t);
  return on;
}

DxfTables ReadBack(const DxfItems& items) {
  DxfTables tables;
  const DxfReadResult read = ReadDxfBytes(DxfFileBytes(items), "study", tables);
  EXPECT_TRUE(read.ok());
  return tables;
}

TEST(SkyStudy, DrawingHoldsPointsAreasAndTheConformingBuilding) {
  const DxfTables tables = ReadBack(DrawSkyCheckStudy(HandMade(), 250.0, {}));

  const Layered points = OnLayer(tables, kSkyPointLayer);
  ASSERT_EQ(points.circles.size(), 4u);
  EXPECT_EQ(points.circles[1].center.x, 5000);
  EXPECT_EQ(points.circles[1].color, 1);  // the failing point red
  EXPECT_EQ(points.circles[0].color, 3);
  std::vector<std::string> numbers;
  for (const TTextBlk& t : points.texts) {
    numbers.push_back(t.str);
    EXPECT_EQ(t.code40, 250.0);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "1"}));
  EXPECT_EQ(OnLayer(tables, kSkyPointLineLayer).lines.size(), 1u);

  // The outline, and the split dashed.
  const Layered area = OnLayer(tables, kSkyAreaLayer);
  ASSERT_EQ(area.lines.size(), 5u);
  EXPECT_EQ(std::count_if(area.lines.begin(), area.lines.end(),
                          [](const TAcadLineBlk& l) { return l.ltype == "HIDDEN2"; }),
            1);
  ASSERT_EQ(area.texts.size(), 1u);
  EXPECT_EQ(area.texts[0].str, "道路斜線 the 6 m road 不適合");

  // The roof falls from 11.5 m to 6.5 m: contours at 7 to 11 m, the 10 m one labelled,
  // standing where 11500 - x / 2 = 10000.
  const Layered conforming = OnLayer(tables, kSkyConformingLayer);
  ASSERT_EQ(conforming.lines.size(), 4u + 5u);
  const auto at = [&conforming](long double x) {
    return std::count_if(conforming.lines.begin(), conforming.lines.end(), [x](const TAcadLineBlk& l) {
      return std::fabs(static_cast<double>(l.st.x - x)) < 1e-6 && std::fabs(static_cast<double>(l.ed.x - x)) < 1e-6;
    });
  };
  for (const long double x : {1000.0L, 3000.0L, 5000.0L, 7000.0L, 9000.0L}) EXPECT_EQ(at(x), 1) << x;
  ASSERT_EQ(conforming.texts.size(), 1u);
  EXPECT_EQ(conforming.texts[0].str, "10m");
  EXPECT_NEAR(conforming.texts[0].pt10.x, 3000.0, 1e-6);
}

TEST(SkyStudy, DrawingWithoutSplitsNamesNoDashesAndARoofOfNoHeightEnds) {
  SkyCheckResult result = HandMade();
  result.areas[0].splits.clear();
  // A roof that is no number draws its outline and no contours, rather than counting forever.
  result.areas[0].conforming[0].roof.a = std::numeric_limits<long double>::infinity();
  const DxfTables tables = ReadBack(DrawSkyCheckStudy(result, 300.0, {}));
  for (const TAcadLineBlk& l : tables.EntityLines) EXPECT_NE(l.ltype, "HIDDEN2");
  EXPECT_EQ(OnLayer(tables, kSkyConformingLayer).lines.size(), 4u);
}

}  // namespace
}  // namespace umbra
