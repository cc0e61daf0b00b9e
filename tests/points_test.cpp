// tests/points_test.cpp — specific points: the grid intake, the shadow times against an
// independent reckoning and against the full outline loop, the texts, refused runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "duration/points.h"
#include "dxf/codec.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "app/points_grid.h"
#include "app/temp_points.h"
#include "failure_text.h"
#include "fixture_path.h"
#include "golden.h"
#include "recorded_run.h"
#include "refs/town.h"
#include "shadow/time_text.h"

namespace umbra {
namespace {

using test::Recorded;
using Ring = std::vector<std::pair<double, double>>;

// Closed thick polylines flattened with extrusion, as an acquisition makes them.
std::vector<TLineEnt> Buildings(const std::vector<std::pair<Ring, double>>& rings) {
  DxfTables t;
  for (const auto& [ring, height] : rings) {
    TLwpBlk polyline;
    polyline.ihand = static_cast<std::int32_t>(t.EntityPolylines.size());
    polyline.code70 = kPolylineClosed;
    polyline.atsumi = height;
    t.EntityPolylines.push_back(polyline);
    for (const auto& [x, y] : ring) t.EntityVertices.push_back({polyline.ihand, {x, y, 0}, 0.0});
  }
  FlattenEntities(t, kChordsPerTurn, true);
  return CopyBuildingLines(t.EntityLines);
}

Ring Rect(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

PointsSetup RunSetup(const std::string& start, const std::string& end, int evaluation,
                  const std::string& height = "0.0", bool tenth = false) {
  PointsTexts texts;
  texts.start = start;
  texts.end = end;
  texts.evaluation = evaluation;
  texts.height = height;
  texts.tenth = tenth;
  const PointsReading reading = ReadPoints(texts);
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  return *reading.setup;
}

// A grid of points as the batch intake fills it.
TextGrid GridOf(const std::vector<std::pair<TAcadPoint, std::string>>& points) {
  std::vector<TTempPoint> temp;
  for (const auto& [p, name] : points) temp.push_back({0, p, name});
  TextGrid grid = NewPointsGrid();
  TempPointsToSG(temp, grid);
  return grid;
}

// ---- intake -------------------------------------------------------------------------

TEST(TempPointsToSG, DropsCoincidentPointsSortsAndNames) {
  struct Case {
    const char* name;
    std::vector<TTempPoint> points;
    std::vector<std::vector<std::string>> rows;  // columns 0 to 4
  };
  const Case cases[] = {
      {"taller than wide: by y; the later of two coincident points stays",
       {{0, {10, 500, 0}, "a"}, {0, {20, 100, 2500}, ""}, {0, {10.000001L, 500, 0}, "b"}},
       {{"1", "20", "100", "1", "2.5"}, {"2", "10.000001", "500", "b", "0"}}},
      {"wider than high: by x",
       {{0, {300, 1, 0}, "p"}, {0, {-5.5, 2, 0}, "q"}, {0, {100, 3, 0}, ""}},
       {{"1", "-5.5", "2", "q", "0"}, {"2", "100", "3", "2", "0"}, {"3", "300", "1", "p", "0"}}},
      {"a square box sorts by y",
       {{0, {0, 10, 0}, "top"}, {0, {10, 0, 0}, "bottom"}},
       {{"1", "10", "0", "bottom", "0"}, {"2", "0", "10", "top", "0"}}},
      {"equal keys: the exchange sort moves only strictly smaller ones",
       {{0, {0, 5, 0}, "A"}, {0, {1, 5, 0}, "B"}, {0, {2, 0, 0}, "C"}},
       {{"1", "2", "0", "C", "0"}, {"2", "1", "5", "B", "0"}, {"3", "0", "5", "A", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TTempPoint> temp = c.points;
    TextGrid grid = NewPointsGrid();
    grid.push_back(std::vector<std::string>(kPointsColumns, "old"));
    TempPointsToSG(temp, grid);
    EXPECT_TRUE(temp.empty());
    ASSERT_EQ(grid.size(), c.rows.size() + 1);
    for (size_t r = 0; r < c.rows.size(); ++r) {
      ASSERT_EQ(grid[r + 1].size(), static_cast<size_t>(kPointsColumns));
      for (size_t k = 0; k < 5; ++k) EXPECT_EQ(grid[r + 1][k], c.rows[r][k]) << "row " << r + 1;
      for (int k = kPointIn1; k < kPointsColumns; ++k) EXPECT_EQ(grid[r + 1][k], "");
    }
  }
}

TEST(TempPointsToSG, FillsTheNarrowerMeasurementPointGridToo) {
  TextGrid grid = {{"番号", " X座標", " Y座標", " 測定点", " 測定面", " 内接", " 外接"}};
  std::vector<TTempPoint> temp = {{0, {1, 2, 1500}, ""}};
  TempPointsToSG(temp, grid);
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(grid[1], (std::vector<std::string>{"1", "1", "2", "1", "1.5", "", ""}));
}

TEST(TempPointsFromMarks, NamesEachCircleByTheFirstTextWithin1000) {
  std::vector<TCircleBlk> circles(3);
  circles[0].center = {0, 0, 0};
  circles[1].center = {5000, 5000, 0};
  circles[2].center = {9000, 0, 0};
  std::vector<TTextBlk> texts(3);
  texts[0].pt10 = {999.9, -999.9, 0};  // within 1000 of the first circle in x and y
  texts[0].pt11 = {50000, 50000, 0};
  texts[0].str = "near";
  texts[1].pt10 = {1000, 0, 0};  // exactly 1000 away: not within
  texts[1].pt11 = {50000, 50000, 0};
  texts[1].str = "edge";
  texts[2].pt10 = {0, 0, 0};  // its alignment point names the second circle
  texts[2].pt11 = {5500, 4500, 0};
  texts[2].str = "aligned";
  const std::vector<TTempPoint> points = TempPointsFromMarks(circles, texts);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].Name, "near");
  EXPECT_EQ(points[1].Name, "aligned");
  EXPECT_EQ(points[2].Name, "");
}

TEST(GridCopyText, HeaderAndRowsTabSeparatedEachEndedByCrLf) {
  TextGrid grid = NewPointsGrid();
  EXPECT_EQ(GridCopyText(grid),
            "番号\t X座標\t Y座標\t 測定点\t 日影時間\t 入時刻 1\t 出時刻 1\t 入時刻 2\t 出時刻 2\t 入時刻 "
            "3\t 出時刻 3\r\n");
  grid.push_back({"1", "2", "3", "", "", "", "", "", "", "", ""});
  EXPECT_EQ(GridCopyText(grid, "\n").substr(GridCopyText(grid, "\n").find('\n') + 1),
            "1\t2\t3\t\t\t\t\t\t\t\t\n");
}

// ---- inputs and refusals -------------------------------------------------------------

TEST(ReadPoints, StepsAndRefusals) {
  struct StepCase { int evaluation; bool tenth; std::optional<int> seconds; };
  for (const StepCase& c : {StepCase{0, false, 10}, StepCase{1, false, 30}, StepCase{2, false, 60},
                            StepCase{0, true, 1}, StepCase{1, true, 3}, StepCase{2, true, 6},
                            StepCase{3, false, std::nullopt}, StepCase{-1, true, std::nullopt}}) {
    SCOPED_TRACE(c.evaluation);
    EXPECT_EQ(PointsStepSeconds(c.evaluation, c.tenth), c.seconds);
  }
  struct Case { const char* name; PointsTexts texts; std::string words; };
  PointsTexts height;
  height.height = "four";
  PointsTexts early;
  early.start = "7.0";
  PointsTexts choice;
  choice.evaluation = 5;
  PointsTexts below;
  below.height = "-1.5";
  const Case cases[] = {
      {"height", height, "measurement plane height: 'four' is not a number"},
      {"height below the ground", below, "measurement plane height: must not be negative"},
      {"start", early, "start time: must lie between 8.0 and 16.0"},
      {"choice", choice, "evaluation step: choose 10, 30 or 60 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PointsReading reading = ReadPoints(c.texts);
    EXPECT_FALSE(reading.setup.has_value());
    EXPECT_EQ(test::LineOf(reading.failure), c.words);
    EXPECT_FALSE(test::MessageOf(reading.failure).empty());
    // A refused text ends the command line with the bad-input status.
    ASSERT_TRUE(reading.failure);
    EXPECT_EQ(reading.failure->kind, FailureKind::kBadInput);
  }
}

TEST(CheckPointsRun, NoBuildingsOrNoPointWithCoordinates) {
  const std::vector<TLineEnt> buildings = Buildings({{Rect(0, 0, 10, 10), 10}});
  TextGrid empty = NewPointsGrid();
  TextGrid unplaced = NewPointsGrid();
  unplaced.push_back({"1", "", "5", "a", "", "", "", "", "", "", ""});
  TextGrid placed = unplaced;
  placed.push_back({"2", "1", "5", "b", "", "", "", "", "", "", ""});
  const struct {
    const char* name;
    std::vector<TLineEnt> buildings;
    const TextGrid& grid;
    const char* message;  // nullptr: the run may start
    const char* words;
  } cases[] = {
      {"no buildings", {}, placed, "建物データがありません．", "no building edges"},
      {"header only", buildings, empty, "測定点データがありません．", "no measurement points"},
      {"no row with both coordinates", buildings, unplaced, "測定点データがありません．",
       "no measurement points"},
      {"a placed row", buildings, placed, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Failure> refused = CheckPointsRun(c.buildings, c.grid);
    ASSERT_EQ(refused.has_value(), c.message != nullptr);
    if (!refused) continue;
    EXPECT_EQ(refused->caption, "Penumbrix");
    EXPECT_EQ(refused->message, c.message);
    EXPECT_EQ(refused->commandLine, c.words);
    EXPECT_EQ(refused->kind, FailureKind::kNothing);
  }
}

TEST(GetTokuteiJikan, WithoutBuildingsLeavesTheGridAsItWas) {
  TextGrid grid = GridOf({{{5, 5, 2000}, "p"}});
  const TextGrid before = grid;
  Recorded hooks;
  const PointsRunResult result = GetTokuteiJikan({}, RunSetup("8", "16", 1), grid, hooks);
  EXPECT_FALSE(result.ran);
  EXPECT_EQ(grid, before);  // column 4 keeps the height in metres
}

// ---- times ---------------------------------------------------------------------------

TEST(PointsInstant, OneSecondStepsShowTheirSecondRaisedToFive) {
  const PointsSetup setup = RunSetup("8", "16", 0, "0.0", true);
  EXPECT_EQ(setup.stepSeconds, 1);
  EXPECT_EQ(PointsInstantCount(setup), 28800);
  EXPECT_EQ(FormatHms(PointsInstant(setup, 1)), "08:00'05\"");
  EXPECT_EQ(FormatHms(PointsInstant(setup, 5)), "08:00'05\"");
  EXPECT_EQ(FormatHms(PointsInstant(setup, 6)), "08:00'10\"");
  EXPECT_EQ(FormatHms(PointsInstant(setup, 3600)), "09:00'00\"");
  EXPECT_EQ(FormatHms(PointsInstant(setup, 28800)), "16:00'00\"");
  EXPECT_EQ(PointsInstantCount(RunSetup("8", "16", 2)), 480);
  EXPECT_EQ(PointsInstantCount(RunSetup("9.5", "9.5", 2)), 0);
}

TEST(GetTokuteiJikan, ShadowAllDayOnTheOutlineItself) {
  // The south side of a box stays on the shadow's outline all day: on the outline is in.
  const std::vector<TLineEnt> buildings = Buildings({{Rect(0, 0, 10000, 10000), 10000}});
  TextGrid grid = GridOf({{{5000, 0, 0}, "edge"}, {{0, 0, 0}, "corner"}});
  Recorded hooks;
  const PointsRunResult result = GetTokuteiJikan(buildings, RunSetup("8.0", "16.0", 2), grid, hooks);
  EXPECT_EQ(result.instants, 480);
  EXPECT_EQ(hooks.maximum(), 480);
  for (size_t r = 1; r <= 2; ++r) {
    SCOPED_TRACE(grid[r][kPointName]);
    EXPECT_EQ(grid[r][kPointTotal], "08:00'00\"");
    EXPECT_EQ(grid[r][kPointIn1], "08:00'00\"");
    EXPECT_EQ(grid[r][kPointOut1], "16:00'00\"");
    for (int c = kPointIn2; c < kPointsColumns; ++c) EXPECT_EQ(grid[r][c], "");
  }
}

// The regression of the traced-first-outline-only computation: two buildings whose shadows
// never meet; the one to the upper right does not hold the lowest-left vertex, and a point in
// its shadow was reported lit.
TEST(GetTokuteiJikan, PointInTheShadowOfABuildingAwayFromTheLowestLeftVertexIsInShadow) {
  const std::vector<TLineEnt> buildings =
      Buildings({{Rect(0, 0, 10000, 10000), 10000}, {Rect(100000, 20000, 10000, 10000), 10000}});
  const PointsSetup setup = RunSetup("8.0", "16.0", 1);
  const TAcadPoint west{5000, 11000, 0}, east{105000, 31000, 0};
  // The shadows stay apart all day, and the first outline traced is the western one.
  for (long s = 0; s < PointsInstantCount(setup); s += 60) {
    OutlineModel model;
    ASSERT_TRUE(ShadowOutlineAt(buildings, setup.planeHeight, setup.sun, PointsInstant(setup, s), model));
    const RayLength ray{model.Span() * 1000.0 * 100};
    EXPECT_TRUE(PointInOutline(west, model.Outline(), ray));
    EXPECT_FALSE(PointInOutline(east, model.Outline(), ray));
    ASSERT_TRUE(model.RemoveTraced());
    ASSERT_TRUE(model.TraceNext());
    EXPECT_TRUE(PointInOutline(east, model.Outline(), ray));
  }
  TextGrid grid = GridOf({{west, "west"}, {east, "east"}});
  Recorded hooks;
  GetTokuteiJikan(buildings, setup, grid, hooks);
  ASSERT_EQ(grid[2][kPointName], "east");
  EXPECT_EQ(grid[2][kPointTotal], "08:00'00\"");
  EXPECT_EQ(grid[2][kPointIn1], "08:00'00\"");
  EXPECT_EQ(grid[2][kPointOut1], "16:00'00\"");
  EXPECT_EQ(grid[1][kPointTotal], "08:00'00\"");
}

// ---- against an independent reckoning ---------------------------------------------------

struct Box3 {
  double x0, y0, x1, y1, height;
};

// Whether p lies in the shadow of a box: some point of the footprint moved along the shadow
// direction by at most the shadow length reaches p (closed intervals: the edge is in).
bool InBoxShadow(const Box3& b, const TAcadPoint& p, double planeHeight, double factor,
                 double direction) {
  const long double length = b.height > planeHeight ? (b.height - planeHeight) * factor : 0.0L;
  const long double ux = std::cos(direction), uy = std::sin(direction);
  long double lo = 0, hi = length;
  auto slab = [&](long double pc, long double uc, long double c0, long double c1) {
    if (std::fabs(uc) < 1e-15L) {
      if (pc < c0 || pc > c1) hi = -1;
      return;
    }
    long double a = (pc - c1) / uc, z = (pc - c0) / uc;
    if (a > z) std::swap(a, z);
    lo = std::max(lo, a);
    hi = std::min(hi, z);
  };
  slab(p.x, ux, b.x0, b.x1);
  slab(p.y, uy, b.y0, b.y1);
  return lo <= hi;
}

// The row a sampled reckoning gives: shadow time, then the first three entries and exits.
std::vector<std::string> ReckonedRow(const std::vector<Box3>& boxes, const TAcadPoint& p,
                                     const PointsSetup& setup) {
  const long K = PointsInstantCount(setup);
  std::vector<std::pair<long, long>> intervals;  // samples [in, out)
  long shaded = 0;
  for (long s = 0; s < K; ++s) {
    const SunPositionResult sun = SunPosition(setup.sun, static_cast<double>(PointsInstant(setup, s)));
    const double direction = static_cast<double>(ShadowDirection(setup.sun, sun.azimuth));
    bool in = false;
    for (const Box3& b : boxes) in = in || InBoxShadow(b, p, setup.planeHeight, sun.factor, direction);
    if (!in) continue;
    ++shaded;
    if (!intervals.empty() && intervals.back().second == s) intervals.back().second = s + 1;
    else intervals.push_back({s, s + 1});
  }
  std::vector<std::string> row(7);
  row[0] = FormatHms(static_cast<long double>(shaded) * setup.stepSeconds / 3600.0L);
  for (size_t i = 0; i < intervals.size() && i < 3; ++i) {
    row[1 + 2 * i] = FormatHms(PointsInstant(setup, intervals[i].first));
    row[2 + 2 * i] = FormatHms(PointsInstant(setup, intervals[i].second));
  }
  return row;
}

std::vector<std::pair<Ring, double>> Rings(const std::vector<Box3>& boxes) {
  std::vector<std::pair<Ring, double>> rings;
  for (const Box3& b : boxes) rings.push_back({Rect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0), b.height});
  return rings;
}

TEST(GetTokuteiJikan, EntryAndExitTimesAgreeWithTheSunDirectionAtWhichTheShadowArrives) {
  // Four slim towers south of the point, each in another direction: the sun passes behind
  // each in turn, so the point is shaded four times; only three pairs are listed and the
  // total holds all four. A box casts a morning or afternoon shadow over other points.
  std::vector<Box3> towers;
  for (double degrees : {-40.0, -15.0, 10.0, 35.0}) {
    const double a = degrees * 3.141592653589793 / 180, d = 15000;
    const double cx = -std::sin(a) * d, cy = -std::cos(a) * d;  // toward the sun from the point
    towers.push_back({cx - 1000, cy - 1000, cx + 1000, cy + 1000, 40000});
  }
  const std::vector<Box3> box = {{0, 0, 10000, 10000, 10000}};
  struct Case {
    const char* name;
    std::vector<Box3> boxes;
    TAcadPoint point;
    std::string height;
    int evaluation;
    int pairs;  // listed entry-exit pairs
  };
  const Case cases[] = {
      {"four towers, four intervals", towers, {0, 0, 0}, "0.0", 1, 3},
      {"afternoon shadow to the north-east", box, {15000, 14000, 0}, "0.0", 0, 1},
      {"morning shadow to the north-west", box, {-6000, 12000, 0}, "0.0", 2, 1},
      {"raised plane shortens the shadow", box, {-6000, 12000, 0}, "1.5", 2, 1},
      {"in shadow from 8:00 on", box, {2000, 16000, 0}, "0.0", 1, 1},
      {"never shaded", box, {30000, -5000, 0}, "0.0", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PointsSetup setup = RunSetup("8.0", "16.0", c.evaluation, c.height);
    TextGrid grid = GridOf({{c.point, "p"}});
    Recorded hooks;
    GetTokuteiJikan(Buildings(Rings(c.boxes)), setup, grid, hooks);
    const std::vector<std::string> want = ReckonedRow(c.boxes, c.point, setup);
    EXPECT_EQ(std::vector<std::string>(grid[1].begin() + kPointTotal, grid[1].end()), want);
    int pairs = 0;
    for (int k = kPointIn1; k < kPointsColumns; k += 2) pairs += grid[1][k].empty() ? 0 : 1;
    EXPECT_EQ(pairs, c.pairs);
  }
  // The towers' total holds the fourth interval: more than the three listed ones.
  const PointsSetup setup = RunSetup("8.0", "16.0", 1);
  TextGrid grid = GridOf({{{0, 0, 0}, "p"}});
  Recorded hooks;
  GetTokuteiJikan(Buildings(Rings(towers)), setup, grid, hooks);
  auto hours = [](const std::string& hms) {
    return std::stoi(hms.substr(0, 2)) + std::stoi(hms.substr(3, 2)) / 60.0 +
           std::stoi(hms.substr(6, 2)) / 3600.0;
  };
  double listed = 0;
  for (int k = kPointIn1; k < kPointsColumns; k += 2)
    listed += hours(grid[1][k + 1]) - hours(grid[1][k]);
  EXPECT_GT(hours(grid[1][kPointTotal]), listed + 1.0 / 60);
}

// The outline loop's inside test was handed a ray of the span x 10^5 (some 10^12 units for a
// small figure), along which a crossing a few millimetres from the point falls under the
// segment-start threshold and is lost: a point just outside a long shadow edge counted as
// shaded.
TEST(ShadedPoints, AMillimetreOutsideALongShadowEdgeIsLit) {
  const std::vector<TLineEnt> buildings = Buildings({{Rect(0, 0, 10000, 10000), 10000}});
  const PointsSetup setup = RunSetup("8.0", "16.0", 1);
  const long double t = 14.0L;  // the shadow falls to the north-east
  const SunPositionResult sun = SunPosition(setup.sun, 14.0);
  const double direction = static_cast<double>(ShadowDirection(setup.sun, sun.azimuth));
  // The west side of the shadow: from the north-west corner to the shadow of its top.
  const TAcadPoint a{0, 10000, 0};
  const TAcadPoint b = ShadowPoint({0, 10000, 10000}, 0, sun.factor, direction);
  const long double length = std::hypot(b.x - a.x, b.y - a.y);
  const TAcadPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
  const long double nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;  // to the west
  ASSERT_LT(nx, 0);
  const std::vector<TAcadPoint> points = {{middle.x + nx, middle.y + ny, 0},
                                          {middle.x - nx, middle.y - ny, 0}};
  std::vector<char> full, fast;
  ShadedPointsByFullLoop(buildings, 0, setup.sun, t, points, full);
  PointsShadowTester tester(buildings, 0, setup.sun);
  tester.shaded(t, points, fast);
  EXPECT_EQ(full, (std::vector<char>{0, 1}));
  EXPECT_EQ(fast, (std::vector<char>{0, 1}));
}

// ---- the fast answer equals the full loop ------------------------------------------------

TEST(PointsShadowTester, AnswersAsTheFullOutlineLoopOnRandomTowns) {
  std::mt19937 random(7);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for (int town = 0; town < 6; ++town) {
    SCOPED_TRACE("town " + std::to_string(town));
    std::vector<std::pair<Ring, double>> rings;
    std::vector<TAcadPoint> points;
    for (int b = 0; b < 14; ++b) {
      const double x = std::round(uniform(0, 120000)), y = std::round(uniform(0, 120000));
      const double w = std::round(uniform(4000, 20000)), d = std::round(uniform(4000, 20000));
      const double height = 3000.0 * std::round(uniform(2, 10));
      const double turn = b % 3 == 0 ? uniform(0, 1.5) : 0.0;
      Ring ring;
      for (auto [px, py] : Rect(0, 0, w, d))
        ring.push_back({x + px * std::cos(turn) - py * std::sin(turn), y + px * std::sin(turn) + py * std::cos(turn)});
      rings.push_back({ring, height});
      if (b % 5 == 4) {  // a courtyard: the outer outline holds the yard
        rings.push_back({Rect(x + 25000, y, 30000, 30000), 15000});
        rings.push_back({Rect(x + 33000, y + 8000, 14000, 14000), 15000});
        points.push_back({x + 40000, y + 15000, 0});
      }
      points.push_back({ring[0].first, ring[0].second, 0});                         // a corner
      points.push_back({(ring[0].first + ring[1].first) / 2, (ring[0].second + ring[1].second) / 2, 0});
      points.push_back({x + w / 3, y + d / 3, 0});                                  // inside
    }
    for (int p = 0; p < 60; ++p) points.push_back({uniform(-40000, 160000), uniform(-20000, 220000), 0});
    const std::vector<TLineEnt> buildings = Buildings(rings);
    const PointsSetup setup = RunSetup("8.0", "16.0", 1, town % 2 ? "4.0" : "0.0");
    PointsShadowTester tester(buildings, setup.planeHeight, setup.sun);
    for (long s = 0; s < PointsInstantCount(setup); s += 71) {
      const long double t = PointsInstant(setup, s);
      std::vector<char> fast, full;
      tester.shaded(t, points, fast);
      ShadedPointsByFullLoop(buildings, setup.planeHeight, setup.sun, t, points, full);
      ASSERT_EQ(fast, full) << FormatHms(t);
    }
  }
}

// A lit gap between two tall buildings' shadows, a metre wide and fifty long: open at its
// ends it is lit; closed at both ends by lower buildings it is enclosed, so in shadow,
// while the gap's stretch beyond the northern cap stays lit. Points in the middle, 2 mm from
// a shadow's side and 0.05 mm from it (left to the outlines) are decided as the full loop
// decides them.
TEST(PointsShadowTester, AGapBetweenShadowsIsLitUnlessTheFigureEnclosesIt) {
  const PointsSetup setup = RunSetup("8.0", "16.0", 1);
  const long double t = 12.0L;
  const SunPositionResult sun = SunPosition(setup.sun, 12.0);
  const double direction = static_cast<double>(ShadowDirection(setup.sun, sun.azimuth));
  // The gap runs between the east side of the western shadow and the west side of the
  // eastern one, from the buildings' north walls to the shadows' ends.
  const TAcadPoint westFoot{10000, 10000, 0}, eastFoot{11000, 10000, 0};
  const TAcadPoint westEnd = ShadowPoint({10000, 10000, 30000}, 0, sun.factor, direction);
  const TAcadPoint eastEnd = ShadowPoint({11000, 10000, 30000}, 0, sun.factor, direction);
  ASSERT_GT(westEnd.y, 55000);  // the shadows run north for some 50 m
  auto along = [](const TAcadPoint& a, const TAcadPoint& b, long double f, long double across) {
    const long double length = std::hypot(b.x - a.x, b.y - a.y);
    return TAcadPoint{a.x + (b.x - a.x) * f + (b.y - a.y) / length * across,
                      a.y + (b.y - a.y) * f - (b.x - a.x) / length * across, 0};
  };
  const std::vector<TAcadPoint> points = {
      along(westFoot, westEnd, 0.3L, 500),    // mid-gap, south of the northern cap
      along(westFoot, westEnd, 0.3L, 2),      // 2 mm east of the western shadow
      along(eastFoot, eastEnd, 0.5L, -0.05L),  // 0.05 mm west of the eastern shadow
      along(westFoot, westEnd, 0.9L, 500),    // mid-gap, north of the northern cap
  };
  const std::pair<Ring, double> west{Rect(0, 0, 10000, 10000), 30000};
  const std::pair<Ring, double> east{Rect(11000, 0, 10000, 10000), 30000};
  // Low blocks across the gap: one south of the buildings, whose shadow reaches both
  // footprints, and one standing in the gap at two thirds of its length.
  const TAcadPoint cap = along(westFoot, westEnd, 0.67L, 500);
  const std::pair<Ring, double> southCap{Rect(9000, -3000, 3000, 2000), 6000};
  const std::pair<Ring, double> northCap{
      Rect(static_cast<double>(cap.x) - 1500, static_cast<double>(cap.y), 3000, 2000), 3000};
  const struct {
    const char* name;
    std::vector<std::pair<Ring, double>> rings;
    std::vector<char> expected;
  } cases[] = {
      {"open at both ends", {west, east}, {0, 0, 0, 0}},
      {"closed at the south only", {west, east, southCap}, {0, 0, 0, 0}},
      {"closed at both ends", {west, east, southCap, northCap}, {1, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TLineEnt> buildings = Buildings(c.rings);
    std::vector<char> full, fast;
    ShadedPointsByFullLoop(buildings, 0, setup.sun, t, points, full);
    PointsShadowTester tester(buildings, 0, setup.sun);
    tester.shaded(t, points, fast);
    EXPECT_EQ(full, c.expected);
    EXPECT_EQ(fast, c.expected);
  }
}

// Densely built plots whose morning and evening shadows join into one figure with long lit
// gaps and enclosed yards between them: random points and points a few millimetres to
// either side of walls, at instants over the whole day.
TEST(PointsShadowTester, AnswersAsTheFullOutlineLoopWhereShadowsJoin) {
  refs::TownOptions options;
  options.buildings = 25;
  options.seed = 11;
  options.pitch = 30000;
  const refs::Town town = refs::MakeTown(options);
  std::mt19937 random(3);
  const refs::PlanBox box = refs::TownPlanBox(town);
  std::vector<TAcadPoint> points;
  for (int i = 0; i < 150; ++i)
    points.push_back({std::uniform_real_distribution<long double>(box.minX - 20000, box.maxX + 20000)(random),
                      std::uniform_real_distribution<long double>(box.minY - 20000, box.maxY + 20000)(random), 0});
  for (size_t i = 0; i < town.edges.size(); i += 5) {
    const TLineEnt& e = town.edges[i];
    const long double dx = e.ed.x - e.st.x, dy = e.ed.y - e.st.y, length = std::hypot(dx, dy);
    if (length == 0) continue;
    for (long double off : {-300.0L, -2.0L, 2.0L, 300.0L})
      points.push_back({(e.st.x + e.ed.x) / 2 - dy / length * off, (e.st.y + e.ed.y) / 2 + dx / length * off, 0});
  }
  for (const char* height : {"0.0", "4.0"}) {
    SCOPED_TRACE(std::string("plane ") + height);
    const PointsSetup setup = RunSetup("8.0", "16.0", 1, height);
    PointsShadowTester tester(town.edges, setup.planeHeight, setup.sun);
    for (long s = 0; s < PointsInstantCount(setup); s += 37) {
      const long double t = PointsInstant(setup, s);
      std::vector<char> fast, full;
      tester.shaded(t, points, fast);
      ShadedPointsByFullLoop(town.edges, setup.planeHeight, setup.sun, t, points, full);
      ASSERT_EQ(fast, full) << FormatHms(t);
    }
  }
}

TEST(GetTokuteiJikan, OneThreadAndTwoFillTheSameGrid) {
  const std::vector<TLineEnt> buildings = Buildings({{Rect(0, 0, 10000, 10000), 10000},
                                                     {Rect(14000, 4000, 6000, 6000), 20000},
                                                     {Rect(30000, -5000, 8000, 30000), 9000}});
  std::vector<std::pair<TAcadPoint, std::string>> points;
  for (int i = 0; i < 12; ++i) points.push_back({{-10000.0L + 5000 * i, 15000.0L + 1000 * (i % 3), 0}, ""});
  const PointsSetup setup = RunSetup("8.0", "16.0", 2);
  TextGrid one = GridOf(points), two = GridOf(points);
  Recorded hooks;
  GetTokuteiJikan(buildings, setup, one, hooks, 1);
  GetTokuteiJikan(buildings, setup, two, hooks, 2);
  EXPECT_EQ(one, two);
}

TEST(GetTokuteiJikan, StoppingKeepsTheTimesFoundAndLeavesTheTotalsEmpty) {
  const std::vector<TLineEnt> buildings = Buildings({{Rect(0, 0, 10000, 10000), 10000}});
  TextGrid grid = GridOf({{{-6000, 12000, 0}, "west"}, {{15000, 14000, 0}, "east"}});
  Recorded hooks;
  hooks.stopAtPosition = 480;  // 12:00 at 30-second steps
  const PointsRunResult result = GetTokuteiJikan(buildings, RunSetup("8.0", "16.0", 1), grid, hooks);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.instants, 480);
  EXPECT_EQ(hooks.lastPosition(), 0);
  const TextGrid& g = grid;
  EXPECT_FALSE(g[1][kPointIn1].empty());   // the morning shadow came and went
  EXPECT_FALSE(g[1][kPointOut1].empty());
  EXPECT_TRUE(g[2][kPointIn1].empty());    // the afternoon one never came
  EXPECT_EQ(g[1][kPointTotal], "");
  EXPECT_EQ(g[2][kPointTotal], "");
}

// ---- texts -------------------------------------------------------------------------------

std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = Cp932ToUtf8(bytes.str());
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(DrawNiniText, GoldenTableOfTheMarkedPoints) {
  const std::string path = test::Fixture("points_marks.dxf");
  DxfTables tables;
  ASSERT_TRUE(ReadDxf(path, tables).error.empty());
  std::vector<TCircleBlk> circles;
  std::vector<TTextBlk> texts;
  for (const TCircleBlk& c : tables.EntityCircles)
    if (c.layer == "特定点") circles.push_back(c);
  for (const TTextBlk& t : tables.EntityTexts)
    if (t.layer == "特定点") texts.push_back(t);
  std::vector<TTempPoint> temp = TempPointsFromMarks(circles, texts);
  ASSERT_EQ(temp.size(), 5u);
  TextGrid grid = NewPointsGrid();
  TempPointsToSG(temp, grid);
  ASSERT_EQ(grid.size(), 5u);  // the circle drawn twice is one row
  // Wider than high: by x.
  EXPECT_EQ(grid[1][kPointName], "北1");
  EXPECT_EQ(grid[2][kPointName], "2");
  EXPECT_EQ(grid[4][kPointName], "東");
  grid[2][kPointName] = "";  // as the continuous picking leaves a point without a text

  std::vector<TLineEnt> buildings;
  {
    DxfTables b = tables;
    b.EntityCircles.clear();
    FlattenEntities(b, kChordsPerTurn, true);
    buildings = CopyBuildingLines(b.EntityLines);
  }
  Recorded hooks;
  GetTokuteiJikan(buildings, RunSetup("8.0", "16.0", 1), grid, hooks);

  NiniTextInput input;
  input.textHeight = "250";
  input.heightText = "0.0";
  input.exported = FileLines(path);
  const NiniTextResult result = DrawNiniText(grid, input);
  ASSERT_FALSE(result.failure) << test::LineOf(result.failure);
  EXPECT_EQ(grid[2][kPointName], "2");  // written back into the grid
  test::ExpectGolden("points_texts.dxf", DxfFileBytes(result.items));

  for (const char* refused : {"big", "0", "-250"}) {
    SCOPED_TRACE(refused);
    input.textHeight = refused;
    const NiniTextResult none = DrawNiniText(grid, input);
    EXPECT_TRUE(none.items.empty());
    EXPECT_EQ(test::LineOf(none.failure).rfind("text height: ", 0), 0u);
    ASSERT_TRUE(none.failure);
    EXPECT_EQ(none.failure->kind, FailureKind::kBadInput);
  }
}

TEST(DrawNiniText, RowsTwoTextHeightsApartWithOnlyTheFilledPairs) {
  TextGrid grid = NewPointsGrid();
  grid.push_back({"1", "0", "0", "a", "01:30'00\"", "09:30'00\"", "11:00'00\"", "", "", "", ""});
  grid.push_back({"2", "0", "0", "b", "02:00'00\"", "08:00'00\"", "09:00'00\"", "10:00'00\"",
                  "11:00'00\"", "", ""});
  NiniTextInput input;
  input.textHeight = "300";
  input.heightText = "1.5";
  const DxfItems items = DrawNiniText(grid, input).items;
  std::string all;
  for (const std::string& item : items) all += item + "\r\n";
  EXPECT_NE(all.find(" 20\r\n-600\r\n 30\r\n0.0\r\n 40\r\n300\r\n  1\r\na 01:30'00\" [09:30'00\"-11:00'00\"] \r\n"),
            std::string::npos);
  EXPECT_NE(all.find(" 20\r\n-1200\r\n 30\r\n0.0\r\n 40\r\n300\r\n  1\r\nb 02:00'00\" [08:00'00\"-09:00'00\"]  "
                     "[10:00'00\"-11:00'00\"] \r\n"),
            std::string::npos);
  EXPECT_NE(all.find("  1\r\n測定面高さ = 1.5 メートル\r\n"), std::string::npos);
}

}  // namespace
}  // namespace umbra
