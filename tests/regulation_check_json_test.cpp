// tests/regulation_check_json_test.cpp — the check's JSON document: strings escaped so that
// any drawn text stays one string, numbers that JSON reads, and the relaxations a result
// carries (strips, a lower site, zones) each as its object.
#include <gtest/gtest.h>

#include <string>

#include "regulation/check_json.h"

namespace umbra {
namespace {

TEST(CheckJson, StringsAndNumbers) {
  const struct {
    const char* text;
    const char* json;
  } kStrings[] = {
      {"", R"j("")j"},
      {"mid-high-1 (2)", R"j("mid-high-1 (2)")j"},
      {"say \"6.5m\"", R"j("say \"6.5m\"")j"},
      {"C:\\zones", R"j("C:\\zones")j"},
      {"two\nlines\tand\r", R"j("two\nlines\tand\r")j"},
      {"\x01\x1f\x7f", R"j("\u0001\u001f\u007f")j"},
      {"第一種低層住居専用地域 （一）", R"j("第一種低層住居専用地域 （一）")j"},
  };
  for (const auto& c : kStrings) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
  // JSON has no infinity and no NaN, so both become null, and minus zero loses its sign. 1e-07 is
  // valid, as a JSON exponent may begin with a zero.
  const struct {
    double value;
    const char* json;
  } kNumbers[] = {
      {0.0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {7200, "7200"}, {0.1, "0.1"}, {-27000.25, "-27000.25"},
      {1e-7, "1e-07"}, {1.0 / 0.0, "null"}, {0.0 / 0.0, "null"},
  };
  for (const auto& c : kNumbers) EXPECT_EQ(JsonNumber(c.value), c.json) << c.value;
}

TEST(CheckJson, TheDocumentOfAResult) {
  // Lengths go in as millimetres and come out as metres, 6000 as 6; areas turn from 2.5e6 into 2.5
  // square metres, and hours into seconds: 4.25 * 3600 = 15300. Points such as [100, 25000] keep
  // drawing units.
  CheckSetup setup;
  setup.regulation.zone.key = "mid-high-1";
  setup.regulation.option = 2;
  setup.regulation.plane = 4;
  CheckResult result;
  // The expected planes include this raise: 4 + 0.5 = 4.5 for the site and 1.5 + 0.5 = 2 for the
  // low-rise zone.
  result.planeRaise = 0.5;
  result.faced.push_back({MakePoint(0, 0), MakePoint(20000, 0), 0, 6000, true, 3000});
  result.notes.push_back("the strip at (0, \"-9000\") touches no site edge");
  // No zone is set on this verdict, so the document gives it the site's own, mid-high-1. Its
  // failure alone makes the whole document "fail", although the other line passes.
  LineVerdict five;
  five.distance = 5000;
  five.plane = 4.5;
  five.limit = 4;
  five.maxHours = 4.25;
  five.worst = MakePoint(100, 25000);
  five.areaOver = 2.5e6;
  five.pass = false;
  // No worst point is set here, so "at" becomes null instead of a made-up position.
  LineVerdict ten;
  ten.zone = "low-rise-1";
  ten.line = 1;
  ten.distance = 10000;
  ten.plane = 2;
  ten.limit = 2;
  result.verdicts = {five, ten};
  SiteConditions conditions;
  Regulation low;
  low.zone.key = "low-rise-1";
  low.option = 1;
  low.plane = 1.5;
  conditions.zones.push_back({"低層 \"A\"", "low-rise-1", {}, low});
  // A zone without a regulation is still listed, with null for its option and plane.
  conditions.zones.push_back({"商業地域", "commercial", {}, std::nullopt});
  EXPECT_EQ(CheckJson(result, setup, conditions), R"j({
  "verdict": "fail",
  "zone": "mid-high-1",
  "option": 2,
  "plane_m": 4.5,
  "hokkaido": false,
  "relaxations": [
    {"kind": "road", "from": [0, 0], "to": [20000, 0], "width_m": 6, "moved_m": 3, "narrowest": true},
    {"kind": "site-lower", "raised_m": 0.5},
    {"kind": "zone", "zone": "low-rise-1", "option": 1, "plane_m": 2, "text": "低層 \"A\""},
    {"kind": "zone", "zone": "commercial", "option": null, "plane_m": null, "text": "商業地域"}
  ],
  "notes": ["the strip at (0, \"-9000\") touches no site edge"],
  "lines": [
    {"distance_m": 5, "zone": "mid-high-1", "plane_m": 4.5, "limit_s": 14400, "largest_s": 15300, "at": [100, 25000], "area_beyond_m2": 2.5, "verdict": "fail"},
    {"distance_m": 10, "zone": "low-rise-1", "plane_m": 2, "limit_s": 7200, "largest_s": 0, "at": null, "area_beyond_m2": 0, "verdict": "pass"}
  ]
}
)j");
  // A commercial site: its own zone has no option nor plane.
  conditions.unlistedSite = "commercial";
  // Same result and setup as before: unlistedSite alone replaces the setup's zone at the head of
  // the document.
  const std::string unlisted = CheckJson(result, setup, conditions);
  EXPECT_NE(unlisted.find(R"j("zone": "commercial",
  "option": null,
  "plane_m": null,)j"), std::string::npos) << unlisted;
}

}  // namespace
}  // namespace umbra
