// tests/time_shadow_test.cpp — the time shadow diagram: inputs, steps, outlines, labels, file.
#include <gtest/gtest.h>

#include <cmath>

#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "failure_text.h"
#include "fixture_path.h"
#include "golden.h"
#include "recorded_run.h"
#include "shadow/time_shadow.h"

namespace umbra {
namespace {

using test::Recorded;
// These tests drive the time shadow diagram from typed settings to finished DXF text. Buildings
// turns rings and thick lines into flattened building edges, and RunSetup parses the settings
// through ReadTimeShadow, so a drawing test uses the same text rules as the refusal test.
// DrawKageLine takes both and returns outlines, failures and DXF items. Values and OutlineAreas
// then read coordinates, labels and areas back out of those items, so the checks rest on what
// would be written to the file. Lengths are in millimetres, while the measurement plane is typed
// in metres.
struct ThickLine {
  double x1, y1, x2, y2, thickness;
};

// Closed thick polylines and lines flattened with extrusion, as an acquisition makes them.
std::vector<TLineEnt> Buildings(const std::vector<std::vector<std::pair<double, double>>>& rings,
                                double height, double base = 0,
                                const std::vector<ThickLine>& lines = {}) {
  // The tables are filled as a drawing reader would leave them, and only then flattened.
  // CopyBuildingLines must come last, because it works on EntityLines as FlattenEntities leaves
  // it.
  DxfTables t;
  for (const ThickLine& l : lines) {
    TAcadLineBlk line;
    line.st = {l.x1, l.y1, 0};
    line.ed = {l.x2, l.y2, 0};
    line.atsumi = l.thickness;
    t.EntityLines.push_back(line);
  }
  for (const auto& ring : rings) {
    TLwpBlk polyline;
    // The handle is the polyline's index, taken before the push, so the first ring gets 0 and the
    // second 1. Its vertices carry the same number, which is the only thing tying them to their
    // ring, as all rings share one vertex table.
    polyline.ihand = static_cast<std::int32_t>(t.EntityPolylines.size());
    polyline.code70 = kPolylineClosed;
    polyline.atsumi = height;
    polyline.Koudo = base;
    t.EntityPolylines.push_back(polyline);
    for (const auto& [x, y] : ring) t.EntityVertices.push_back({polyline.ihand, {x, y, 0}, 0.0});
  }
  FlattenEntities(t, kChordsPerTurn, true);
  return CopyBuildingLines(t.EntityLines);
}

// The corners run counterclockwise from the lower left, and the first is not repeated: the closed
// flag set in Buildings supplies the last side.
std::vector<std::pair<double, double>> Rect(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// The texts must be ones ReadTimeShadow accepts, because the setup is taken out of the reading
// straight after the check. A plane of "4.0" means 4 m, that is 4000 in the drawing.
TimeShadowSetup RunSetup(const std::string& start, const std::string& end, const std::string& step,
                      const std::string& plane = "0.0", bool timeOnly = true) {
  TimeShadowTexts texts;
  texts.start = start;
  texts.end = end;
  texts.interval = step;
  texts.plane = plane;
  texts.textHeight = "300";
  texts.timeOnly = timeOnly;
  const TimeShadowReading reading = ReadTimeShadow(texts);
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  return *reading.setup;
}

// The values of the ENTITIES section's pairs with a group code, in file order.
std::vector<std::string> Values(const DxfItems& items, const std::string& code) {
  // Joining the items first makes the search independent of how the lines are divided among them.
  std::string all;
  for (const std::string& item : items) all += item + "\r\n";
  // The 10 is the length of "ENTITIES" plus its line break, so reading starts at the first group
  // code after the section name. This keeps header and table pairs with the same codes out of the
  // result.
  all = all.substr(all.find("ENTITIES\r\n") + 10);
  std::vector<std::string> values;
  size_t pos = 0;
  // Each turn consumes one code line and one value line. For "  0", "VERTEX" at position 0 the
  // code ends at 3, the value spans 5 to 11, and the next pair starts at 13.
  while (pos < all.size()) {
    const size_t codeEnd = all.find("\r\n", pos);
    const size_t valueEnd = all.find("\r\n", codeEnd + 2);
    // A pair cut short at the end of the text stops the loop. When codeEnd is npos, the search for
    // valueEnd has merely started from a wrapped position, and its result is discarded here.
    if (codeEnd == std::string::npos || valueEnd == std::string::npos) break;
    // The code is compared with its padding, so callers must pass " 10" or "  1", not "10" or "1".
    if (all.substr(pos, codeEnd - pos) == code) values.push_back(all.substr(codeEnd + 2, valueEnd - codeEnd - 2));
    pos = valueEnd + 2;
  }
  return values;
}

TEST(ReadTimeShadow, RefusesWhatWouldLoopOrDrawAFakeSun) {
  struct Case { const char* name; std::string start, end, step, plane, textHeight, words; };
  // Each case spoils one setting, or the order of the two times, and leaves the others acceptable.
  // The exact words therefore show that the right field was blamed.
  const Case cases[] = {
      {"interval 0", "8", "16", "0", "0", "300", "interval: must be greater than 0"},
      {"negative interval", "8", "16", "-0.5", "0", "300", "interval: must be greater than 0"},
      {"start after end", "12", "9", "1", "0", "300", "start time: is after the end time"},
      {"start before 8:00", "7.5", "16", "1", "0", "300", "start time: must lie between 8.0 and 16.0"},
      {"end after 16:00", "8", "16.5", "1", "0", "300", "end time: must lie between 8.0 and 16.0"},
      {"start not a number", "8:00", "16", "1", "0", "300", "start time: '8:00' is not a number"},
      {"end not a number", "8", "", "1", "0", "300", "end time: '' is not a number"},
      {"interval not a number", "8", "16", "half", "0", "300", "interval: 'half' is not a number"},
      {"plane not a number", "8", "16", "1", "4m", "300", "measurement plane height: '4m' is not a number"},
      {"text height not a number", "8", "16", "1", "0", "abc", "text height: 'abc' is not a number"},
      {"plane below the ground", "8", "16", "1", "-4", "300", "measurement plane height: must not be negative"},
      {"text height 0", "8", "16", "1", "0", "0", "text height: must be greater than 0"},
      {"negative text height", "8", "16", "1", "0", "-300", "text height: must be greater than 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeShadowTexts texts;
    texts.start = c.start;
    texts.end = c.end;
    texts.interval = c.step;
    texts.plane = c.plane;
    texts.textHeight = c.textHeight;
    const TimeShadowReading reading = ReadTimeShadow(texts);
    EXPECT_FALSE(reading.setup.has_value());
    EXPECT_EQ(test::LineOf(reading.failure), c.words);
    EXPECT_FALSE(test::MessageOf(reading.failure).empty());
    // A refused text ends the command line with the bad-input status.
    ASSERT_TRUE(reading.failure);
    EXPECT_EQ(reading.failure->kind, FailureKind::kBadInput);
  }
  TimeShadowTexts north;
  north.sun.trueNorth = "north";
  // With a start position of 0, rfind can match only at the very beginning, so this checks that
  // the message starts with the field's name, whatever follows.
  EXPECT_EQ(test::LineOf(ReadTimeShadow(north).failure).rfind("true north", 0), 0u);
}

TEST(TimeSteps, EndIncludedOnlyWhenItFallsOnAStep) {
  struct Case { double start, end, step; size_t count; double last; };
  // With a step of 0.7 the eight hours hold 11 whole steps, giving 12 times that end at 8 + 7.7 =
  // 15.7. With 0.1 there are 80 steps and 81 times, and 16 must not be lost to rounding, since 0.1
  // has no exact binary form. Equal start and end still give one time.
  const Case cases[] = {{8, 16, 0.5, 17, 16}, {8, 16, 0.7, 12, 15.7}, {8, 16, 0.1, 81, 16},
                        {12, 12, 1, 1, 12}, {8.5, 16, 1, 8, 15.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const std::vector<double> times = TimeSteps(c.start, c.end, c.step);
    // This has to be fatal, because back() below needs a non-empty list.
    ASSERT_EQ(times.size(), c.count);
    EXPECT_NEAR(times.back(), c.last, 1e-12);
  }
}

TEST(DrawKageLine, ABoxAtNoonCastsItsShadowNorth) {
  const auto box = Buildings({Rect(0, 0, 10000, 10000)}, 10000);
  Recorded hooks;
  const TimeShadowResult r = DrawKageLine(box, RunSetup("12", "12", "1"), hooks);
  ASSERT_EQ(r.outlines, 1);
  const auto xs = Values(r.items, " 10"), ys = Values(r.items, " 20");
  // The POLYLINE's dummy point, the vertices (the sides keep the points where shadows of
  // other edges meet them), the label.
  ASSERT_GE(xs.size(), 6u);
  double top = 0;
  // The loop skips the first pair, which is the dummy point, and the last, which is the label. The
  // sun stands due south at noon, so every outline vertex must lie on one of the two side lines, x
  // = 0 or x = 10000.
  for (size_t i = 1; i + 1 < ys.size(); ++i) {
    top = std::max(top, std::stod(ys[i]));
    EXPECT_TRUE(std::fabs(std::stod(xs[i])) < 1e-6 || std::stod(xs[i]) == 10000) << xs[i];
  }
  // The shadow of the north edge at y = 10000 reaches farthest: 10000 of height times 1.6943 is
  // 16943 beyond it.
  EXPECT_NEAR(top, 10000 + 16943, 1);  // the factor 1.6943 at 36 degrees in winter
  EXPECT_EQ(std::stod(ys.back()), top);  // the label at a northern corner
  EXPECT_EQ(Values(r.items, "  1"), std::vector<std::string>{"12:00"});
  EXPECT_TRUE(r.failures.empty());
}

TEST(DrawKageLine, ABuildingNoHigherThanThePlaneDrawsNothing) {
  // A roof at or under the plane casts no shadow on it, and its footprint is no outline of
  // the plane either; a roof a hair above it casts a sliver round the footprint.
  const auto box = Buildings({Rect(0, 0, 10000, 10000)}, 10000);
  Recorded hooks;
  // The 10 m box is tested against a plane above its roof and one exactly level with it; the equal
  // case must count as no shadow.
  for (const char* plane : {"12.0", "10.0"}) {
    SCOPED_TRACE(plane);
    const TimeShadowResult r = DrawKageLine(box, RunSetup("9", "15", "3", plane), hooks);
    EXPECT_EQ(r.outlines, 0);
    EXPECT_TRUE(r.failures.empty());
  }
  const TimeShadowResult r = DrawKageLine(box, RunSetup("9", "15", "3", "9.999"), hooks);
  // From 9 to 15 in steps of 3 there are three instants, 9, 12 and 15, with one outline each.
  EXPECT_EQ(r.outlines, 3);
  // Only 1 mm of the box rises above this plane, so the outline may leave the footprint by a few
  // millimetres at most. The dummy point and the labels are in this list too and must keep within
  // the same bounds.
  for (const std::string& y : Values(r.items, " 20")) {
    const double v = std::stod(y);
    EXPECT_TRUE(v > -1 && v < 10010) << y;
  }
  EXPECT_EQ(Values(r.items, " 30").front(), "9999");  // the polyline at the plane's height
}

TEST(DrawKageLine, HalfHoursAreDashedAndLabelsMayCarryTheAzimuth) {
  const auto box = Buildings({Rect(0, 0, 10000, 10000)}, 10000);
  Recorded hooks;
  const TimeShadowResult r = DrawKageLine(box, RunSetup("8", "16", "0.5", "0.0", false), hooks);
  EXPECT_EQ(hooks.maximum(), 17);
  EXPECT_EQ(r.outlines, 17);
  // Group code 6 names a line type. It is expected on the half hours alone, so the nine whole
  // hours contribute none.
  EXPECT_EQ(Values(r.items, "  6").size(), 8u);  // 8:30 ... 15:30
  const auto labels = Values(r.items, "  1");
  ASSERT_EQ(labels.size(), 17u);
  // Label k belongs to 8 + 0.5k hours, so index 8 is noon. The azimuth is negative in the morning,
  // zero at noon and positive in the afternoon; %%d is the DXF code for the degree sign.
  EXPECT_EQ(labels[0], "08:00 -53.33%%d");
  EXPECT_EQ(labels[8], "12:00 0.00%%d");
  EXPECT_EQ(labels[16], "16:00 53.33%%d");
}

TEST(DrawKageLine, OverlappingShadowsMergeAndFarOnesStaySeparate) {
  struct Case { const char* name; double gap; int outlines; };
  // At noon shadows fall due north: a second box north of the first stands in its shadow.
  const Case cases[] = {{"one behind the other", 2000, 1}, {"far apart", 200000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto two = Buildings({Rect(0, 0, 10000, 10000), Rect(0, 10000 + c.gap, 10000, 10000)}, 10000);
    Recorded hooks;
    const TimeShadowResult r = DrawKageLine(two, RunSetup("12", "12", "1"), hooks);
    EXPECT_EQ(r.outlines, c.outlines);
    EXPECT_EQ(Values(r.items, "  1").size(), static_cast<size_t>(c.outlines));
  }
}

TEST(DrawKageLine, ACourtyardLeavesOnlyTheOuterOutline) {
  // The courtyard is 10000 deep, while walls 15000 high cast about 25400 northward at noon. The
  // southern wing's shadow therefore covers the whole yard, and no inner outline may remain.
  const auto block = Buildings({Rect(0, 0, 30000, 30000), Rect(10000, 10000, 10000, 10000)}, 15000);
  Recorded hooks;
  const TimeShadowResult r = DrawKageLine(block, RunSetup("12", "12", "1"), hooks);
  EXPECT_EQ(r.outlines, 1);
}

// The enclosed area of each polyline of the file, in file order.
std::vector<double> OutlineAreas(const DxfItems& items) {
  const auto xs = Values(items, " 10"), ys = Values(items, " 20"), kinds = Values(items, "  0");
  std::vector<double> areas;
  std::vector<std::pair<double, double>> ring;
  size_t point = 0;  // each POLYLINE, VERTEX and TEXT carries one 10/20 pair
  // The sum is twice the signed area, with the modulo joining the last vertex to the first. A ring
  // (0,0), (10,0), (10,5), (0,5) sums to 100 and gives 50. The absolute value makes the direction
  // of travel irrelevant, and clearing the ring keeps its vertices out of the next polyline.
  auto close = [&] {
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
      const auto [x1, y1] = ring[i];
      const auto [x2, y2] = ring[(i + 1) % ring.size()];
      twice += x1 * y2 - x2 * y1;
    }
    areas.push_back(std::fabs(twice / 2));
    ring.clear();
  };
  // The point index must advance for every entity that has coordinates, even those not collected,
  // or later vertices would read the wrong pair. SEQEND has no point and only closes the ring.
  for (const std::string& kind : kinds) {
    if (kind == "VERTEX") ring.emplace_back(std::stod(xs[point]), std::stod(ys[point]));
    if (kind == "SEQEND") close();
    else if (kind == "POLYLINE" || kind == "VERTEX" || kind == "TEXT") ++point;
  }
  return areas;
}

// Lines that bound no area among two houses: a garden wall lower than the plane and the site
// and road lines of no thickness, dangling from the shadows, crossing them, inside them and
// apart from them. They neither fail a time step nor change an outline.
TEST(DrawKageLine, LinesThatBoundNoAreaLeaveTheShadowsAsTheyAre) {
  const std::vector<std::vector<std::pair<double, double>>> houses = {Rect(0, 0, 10000, 8000),
                                                                      Rect(14000, 4000, 6000, 6000)};
  struct Case {
    const char* name;
    std::vector<ThickLine> lines;
  };
  const Case cases[] = {
      {"a garden wall apart, south-west of both", {{-6000, -7000, 25000, -6000, 1500}}},
      {"garden walls from house corners", {{0, 0, -4000, -4000, 1500}, {10000, 0, 10000, -5000, 1500},
                                           {20000, 10000, 26000, 10000, 1500}}},
      {"a garden wall continuing a house side", {{10000, 8000, 10000, 16000, 1500}}},
      {"a garden wall across the shadows, north of the houses", {{-30000, 12000, 50000, 13000, 1500}}},
      {"a garden wall inside a shadow", {{2000, 9000, 7000, 11000, 1500}}},
      {"site and road lines", {{-5000, -5000, 30000, -5000, 0}, {30000, -5000, 30000, 30000, 0},
                               {-5000, -5000, -5000, 30000, 0}, {-10000, -8000, 40000, -8000, 0},
                               {35000, -10000, 35000, 40000, 0}}},
  };
  // Both planes lie above the 1500 mm garden walls and below the 10000 mm houses, so only the
  // houses can cast a shadow on them.
  for (const char* plane : {"4.0", "6.5"}) {
    const TimeShadowSetup setup = RunSetup("8", "16", "1", plane);
    Recorded hooks;
    // The houses alone, drawn with the same setup, give the outlines and areas that each case
    // below must reproduce.
    const TimeShadowResult bare = DrawKageLine(Buildings(houses, 10000), setup, hooks);
    ASSERT_TRUE(bare.failures.empty());
    const std::vector<double> want = OutlineAreas(bare.items);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", plane " + plane);
      const TimeShadowResult r = DrawKageLine(Buildings(houses, 10000, 0, c.lines), setup, hooks);
      // The message is evaluated only when the expectation fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(r.failures.empty()) << r.failures.front().message;
      EXPECT_EQ(r.outlines, bare.outlines);
      const std::vector<double> got = OutlineAreas(r.items);
      EXPECT_EQ(got.size(), want.size());
      // The comparison below indexes both lists together, so differing sizes must skip it.
      // Continuing instead of ending the test lets the other cases still run.
      if (got.size() != want.size()) continue;
      // The tolerance is relative, a millionth of each area, as an extra crossing point may shift
      // the last digits. Areas are paired by file order, so the order of the outlines must hold as
      // well.
      for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6 * want[i]) << "outline " << i;
    }
  }
}

TEST(DrawKageLine, AStopLeavesNothingToSave) {
  const auto box = Buildings({Rect(0, 0, 10000, 10000)}, 10000);
  Recorded hooks;
  // The run has nine instants, so the stop comes with outlines still to draw; those already made
  // must not be returned as a partial diagram.
  hooks.stopAfterSteps = 3;
  const TimeShadowResult r = DrawKageLine(box, RunSetup("8", "16", "1"), hooks);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.items.empty());
}

TEST(GetKageHani, HoldsFootprintsAndEveryWholeHoursShadow) {
  const auto box = Buildings({Rect(0, 0, 10000, 10000)}, 10000);
  // Without buildings there is no extent at all, rather than an empty box at the origin.
  EXPECT_FALSE(GetKageHani({}, RunSetup("8", "16", "1")).has_value());
  const auto extent = GetKageHani(box, RunSetup("8.5", "16", "1"));
  ASSERT_TRUE(extent.has_value());
  // Evaluated at 8.5 ... 15.5 only: the 8:00 shadow (7.2 times the height long) is not in it.
  EXPECT_LT(extent->maxX, 10000 + 10000 * 7.0);
  // The sampled times 11.5 and 12.5 stand beside noon. In winter the northward reach is shortest
  // at noon, so the extent must go beyond the noon value.
  EXPECT_GT(extent->maxY, 10000 + 16943);
  // Winter shadows fall northward at these hours, so the southern limit is the footprint's own
  // south side, exactly.
  EXPECT_EQ(extent->minY, 0);
}

TEST(golden, TimeShadowTown) {
  DxfTables t;
  ReadDxf(test::Fixture("time_shadow_town.dxf"), t);
  // The drawing read from file goes through the same flattening and copying as the buildings made
  // in Buildings, so both kinds of input reach DrawKageLine in the same form.
  FlattenEntities(t, kChordsPerTurn, true);
  const auto buildings = CopyBuildingLines(t.EntityLines);
  Recorded hooks;
  const TimeShadowResult r = DrawKageLine(buildings, RunSetup("8", "16", "0.5", "0.0"), hooks);
  EXPECT_TRUE(r.failures.empty());
  // The comparison uses the file's bytes, so entity order and number formatting count as well as
  // geometry.
  test::ExpectGolden("time_shadow_town.dxf", DxfFileBytes(r.items));
}

}  // namespace
}  // namespace umbra
