// tests/duration_counts_test.cpp — the shadow-duration mesh: which cells a shadow covers,
// the counts against a cell-by-cell raster, the instants sampled, clipping and refusals.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "box_edges.h"
#include "duration/equal_time.h"
#include "duration/evaluation.h"
#include "duration/shadow_counts.h"
#include "recorded_run.h"
#include "refs/duration_reference.h"
#include "failure_text.h"

namespace umbra {
namespace {

using test::Box;
using test::Edge;
using test::Recorded;

// The setup is dereferenced without a test, so a caller may pass only texts that PrepareSun
// accepts. The defaults give the tests that don't study the sun itself one fixed sun.
SunSetup Sun(const std::string& latitude = "36", const std::string& north = "90.0", int season = 0) {
  SunInput input;
  input.latitudeDegrees = latitude;
  input.trueNorth = north;
  input.season = season;
  return *PrepareSun(input).setup;
}

// The spans are checked against a reference that asks of each cell's square whether it meets the
// hull of the four corners. Corners run from -6 to 30 on a mesh of 24 cells, so many shapes stick
// out on one or more sides and clipping is tested along with the filling.
TEST(QuadrilateralSpans, MatchesTheCellByCellTestOnRandomQuadrilaterals) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-6, 30);
  std::uniform_int_distribution<int> pick(0, 3);
  const int N = 24;
  for (int trial = 0; trial < 3000; ++trial) {
    CellPoint q[4];
    for (CellPoint& p : q) p = {coordinate(random), coordinate(random)};
    // Repeated and collinear corners: shadows that collapse to a segment or a point.
    if (trial % 5 == 1) q[pick(random)] = q[pick(random)];
    // Puts all four corners on one line: q[1] becomes the midpoint of q[0] and q[2]. With q[0] =
    // (1, 2) and q[1] = (4, 3), q[2] is (7, 4), and q[3] falls back on q[0], so the shape has no
    // area.
    if (trial % 7 == 2) {
      q[2] = {2 * q[1].col - q[0].col, 2 * q[1].row - q[0].row};
      q[3] = q[0];
    }
    std::vector<CellSpan> spans;
    QuadrilateralSpans(q, N, spans);
    // Spans are added up rather than marked, so a cell covered by two spans of the same row reads
    // 2 and fails. In the real count such an overlap would add one instant twice. The index has no
    // bounds test, so it relies on spans being clipped to the mesh.
    std::vector<int> fast(N * N, 0);
    for (const CellSpan& s : spans)
      for (int c = s.lo; c <= s.hi; ++c) ++fast[s.row * N + c];
    SCOPED_TRACE(testing::Message() << "trial " << trial << ": (" << q[0].col << "," << q[0].row
                                    << ") (" << q[1].col << "," << q[1].row << ") (" << q[2].col
                                    << "," << q[2].row << ") (" << q[3].col << "," << q[3].row << ")");
    // The array is stored row by row, while the reference takes the column first; keep the two
    // orders apart when editing this.
    for (int r = 0; r < N; ++r)
      for (int c = 0; c < N; ++c)
        ASSERT_EQ(fast[r * N + c], refs::SquareMeetsHull(q, c, r) ? 1 : 0) << "cell " << c << "," << r;
  }
}

TEST(QuadrilateralSpans, ThinDiagonalCoversTheSquaresItTouches) {
  // A segment through the corner shared by four cells touches all four.
  const CellPoint q[4] = {{2, 2}, {3, 3}, {3, 3}, {2, 2}};
  std::vector<CellSpan> spans;
  QuadrilateralSpans(q, 8, spans);
  // The corners act as cell centres: the segment from (2, 2) to (3, 3) passes (2.5, 2.5), where
  // columns 2 and 3 of rows 2 and 3 meet. Each of the two rows therefore covers columns 2 to 3,
  // and the rows are expected in ascending order.
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].row, 2);
  EXPECT_EQ(spans[0].lo, 2);
  EXPECT_EQ(spans[0].hi, 3);
  EXPECT_EQ(spans[1].row, 3);
  EXPECT_EQ(spans[1].lo, 2);
  EXPECT_EQ(spans[1].hi, 3);
}

// Random edges are counted by the production code and by a slow reference, and the two must agree
// in every cell. The seed is fixed, and each trial changes the number of edges, the mesh, the
// latitude, the north and the plane together.
TEST(AccumulateShadowCounts, EqualsTheCellByCellRasterOnRandomTowns) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> position(-20000.0, 80000.0);
  std::uniform_real_distribution<double> height(0.0, 30000.0);
  std::uniform_real_distribution<double> angle(0.0, 360.0);
  std::uniform_int_distribution<int> season(0, 2);
  auto counts = std::make_unique<ShadowCounts>();
  for (int trial = 0; trial < 12; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    std::vector<TLineEnt> edges;
    const int n = 1 + trial * 3;
    for (int i = 0; i < n; ++i) {
      const double x = position(random), y = position(random);
      // Every third trial uses level edges and the others sloped ones, so both kinds of wall
      // shadow are compared.
      const double h1 = height(random), h2 = trial % 3 == 0 ? h1 : height(random);
      edges.push_back(Edge(x, y, h1, x + position(random) / 8, y + position(random) / 8, h2));
    }
    const SunSetup sun = Sun(std::to_string(30 + trial), std::to_string(angle(random)),
                             season(random));
    // Both the cell count and the cell size grow: trial 0 has 40 cells of 1500 and trial 11 has
    // 128 cells of 4800. The origin is off zero and differs in x and y, so a mix-up of the axes
    // would show.
    const DurationMesh mesh{40 + 8 * trial, 1500.0 + 300.0 * trial, -5000.0, 1000.0};
    const double plane = trial % 2 ? 4000.0 : 0.0;
    // Steps of 12 minutes from 8 to 16 make 40 intervals and so 39 sampled instants. The reference
    // is worked out once per trial and serves both thread counts.
    const auto want = refs::ReferenceCounts(edges, mesh, 12.0, 8.0, 16.0, plane, sun);
    // Splitting the work over threads must not change a single count, so both runs are held to the
    // same reference.
    for (int threads : {1, 2}) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      // The counters are reused, so they are emptied first; otherwise counts from the previous run
      // could enter this comparison.
      counts->Clear();
      Recorded hooks;
      AccumulateOptions options;
      options.threads = threads;
      ASSERT_EQ(AccumulateShadowCounts(edges, mesh, 12.0, 8.0, 16.0, plane, sun, *counts, hooks,
                                       options),
                AccumulateOutcome::kDone);
      // Mismatches are totalled and reported once, so a wrong raster gives one failure per run
      // instead of thousands.
      long differing = 0;
      for (int r = 0; r < mesh.N; ++r)
        for (int c = 0; c < mesh.N; ++c)
          if (counts->at(r, c) != want[static_cast<size_t>(r * mesh.N + c)]) ++differing;
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST(AccumulateShadowCounts, SamplesEveryInstantBetweenStartAndEnd) {
  // A tall box over the mesh: the cell in its middle is in shadow at every instant.
  const auto box = Box(0, 0, 10000, 10000, 30000);
  const DurationMesh mesh{200, 500.0, -50000.0, -50000.0};
  const CellPoint middle = CellOf(mesh, 5000, 5000);
  struct Case {
    double stepMinutes;
    // The number of steps in the eight hours: 480 minutes at 0.5 minute gives 960, and at one
    // second 28800.
    long K;
  } cases[] = {{1.0, 480}, {0.5, 960}, {1.0 / 60.0, 28800}};
  auto counts = std::make_unique<ShadowCounts>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.stepMinutes << " min");
    counts->Clear();
    Recorded hooks;
    AccumulateOptions options;
    options.timeText = true;
    options.threads = 1;
    ASSERT_EQ(AccumulateShadowCounts(box, mesh, c.stepMinutes, 8.0, 16.0, 0.0, Sun(), *counts,
                                     hooks, options),
              AccumulateOutcome::kDone);
    // The progress maximum is the number of steps K, while the instants sampled are K - 1, since
    // both ends are left out: 480 against 479 at one minute. The cell count and the status count
    // below must both equal the smaller number.
    EXPECT_EQ(hooks.maximum(), c.K);
    EXPECT_EQ(counts->at(static_cast<int>(middle.row), static_cast<int>(middle.col)), c.K - 1);
    ASSERT_EQ(hooks.statuses.size(), static_cast<size_t>(c.K - 1));
    // Neither the start nor the end instant is sampled.
    if (c.stepMinutes == 1.0) {
      EXPECT_EQ(hooks.statuses.front(), "時刻：08:01");
      EXPECT_EQ(hooks.statuses.back(), "時刻：15:59");
    }
  }
}

// Input that yields no shadow is not an error: each case must finish with kDone and leave all
// counters at zero.
TEST(AccumulateShadowCounts, WhatCastsNothing) {
  auto counts = std::make_unique<ShadowCounts>();
  const DurationMesh mesh{100, 1000.0, -50000.0, -50000.0};
  // Each case carries its own plane, times and mesh, so that one condition alone explains the
  // empty result. The sloped edge only touches the plane at its upper end, the vertical one has no
  // length in plan, and the last box starts at x = 100000 while the mesh ends at 50000.
  struct Case {
    const char* name;
    std::vector<TLineEnt> edges;
    double plane, start, end;
    DurationMesh mesh;
  } cases[] = {
      {"a sloped edge rising to the plane", {Edge(0, 0, 0, 10000, 0, 4000)}, 4000, 8, 16, mesh},
      {"a vertical edge standing alone", {Edge(0, 0, 0, 0, 0, 20000)}, 4000, 8, 16, mesh},
      {"building below the plane", Box(0, 0, 10000, 10000, 3000), 4000, 8, 16, mesh},
      {"start after end", Box(0, 0, 10000, 10000, 30000), 0, 16, 8, mesh},
      {"no edges", {}, 0, 8, 16, mesh},
      {"cell size 0", Box(0, 0, 10000, 10000, 30000), 0, 8, 16, DurationMesh{100, 0.0, 0, 0}},
      {"wholly right of the mesh", Box(100000, 0, 10000, 10000, 3000), 0, 8, 16, mesh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    counts->Clear();
    Recorded hooks;
    EXPECT_EQ(AccumulateShadowCounts(c.edges, c.mesh, 1.0, c.start, c.end, c.plane, Sun(), *counts,
                                     hooks),
              AccumulateOutcome::kDone);
    // The sum runs over the whole counter array, not just the 100 cells in use, so a stray write
    // outside the mesh is caught as well.
    long total = 0;
    for (int r = 0; r < kMaxMeshCells; ++r)
      for (int col = 0; col < kMaxMeshCells; ++col) total += counts->at(r, col);
    EXPECT_EQ(total, 0);
  }
}

TEST(AccumulateShadowCounts, AnEdgeCrossingThePlaneCastsItsPartAbove) {
  // The part under the plane is a low wall and casts nothing: an edge rising from the ground
  // to 20 m counts as the edge from where it passes 4 m, whether it starts at the ground,
  // at the plane or at the crossing itself.
  const DurationMesh mesh{100, 1000.0, -50000.0, -50000.0};
  auto counts = std::make_unique<ShadowCounts>();
  auto want = std::make_unique<ShadowCounts>();
  Recorded hooks;
  // The expected counts come from an edge already cut at the plane. Rising from 0 to 20000 over a
  // length of 10000, the full edge reaches 4000 after 4000 / 20000 = 1/5 of its length, at x =
  // 2000.
  ASSERT_EQ(AccumulateShadowCounts({Edge(2000, 0, 4000, 10000, 0, 20000)}, mesh, 10.0, 8, 16, 4000,
                                   Sun(), *want, hooks),
            AccumulateOutcome::kDone);
  long total = 0;
  for (int r = 0; r < 100; ++r)
    for (int col = 0; col < 100; ++col) total += want->at(r, col);
  // Without this, two empty rasters would agree and the comparison below would prove nothing.
  EXPECT_GT(total, 0);
  // The same wall drawn in both directions, so the cut is tested with the low end first and with
  // it last.
  for (const TLineEnt& e : {Edge(0, 0, 0, 10000, 0, 20000), Edge(10000, 0, 20000, 0, 0, 0)}) {
    counts->Clear();
    ASSERT_EQ(AccumulateShadowCounts({e}, mesh, 10.0, 8, 16, 4000, Sun(), *counts, hooks),
              AccumulateOutcome::kDone);
    int differing = 0;
    for (int r = 0; r < 100; ++r)
      for (int col = 0; col < 100; ++col) differing += counts->at(r, col) != want->at(r, col);
    EXPECT_EQ(differing, 0);
  }
}

TEST(RasterizeShadows, BoxIsClampedToTheMesh) {
  const DurationMesh mesh{100, 1000.0, 0.0, 0.0};
  std::vector<CellSpan> spans;
  // The value -7 can't result from clamping to columns 0 to 99, so it shows whether the box was
  // written.
  CellBox box{-7, -7, -7, -7};
  // No edges or no cell size: nothing drawn, the box left alone.
  EXPECT_FALSE(RasterizeShadows({}, mesh, 0.0, Sun(), 12.0, spans, box));
  EXPECT_FALSE(RasterizeShadows(Box(0, 0, 1, 1, 1), DurationMesh{100, 0.0, 0, 0}, 0.0, Sun(), 12.0,
                                spans, box));
  EXPECT_EQ(box.colMin, -7);
  // Partly outside on every side: clamped, and every span inside the mesh.
  ASSERT_TRUE(RasterizeShadows(Box(-20000, -20000, 140000, 140000, 10000), mesh, 0.0, Sun(), 12.0,
                               spans, box));
  // The building reaches from -20000 to 120000 on both axes and the mesh from 0 to 100000, so the
  // clamped box is the full mesh.
  EXPECT_EQ(box.colMin, 0);
  EXPECT_EQ(box.colMax, 99);
  EXPECT_EQ(box.rowTop, 0);
  EXPECT_EQ(box.rowBottom, 99);
  for (const CellSpan& s : spans) {
    EXPECT_GE(s.lo, 0);
    EXPECT_LE(s.hi, 99);
    EXPECT_LE(s.lo, s.hi);
    EXPECT_GE(s.row, 0);
    EXPECT_LE(s.row, 99);
  }
  // Wholly right of the mesh: the low column stays beyond the last one and nothing is drawn.
  spans.clear();
  // The result is true although no span is added: false is returned above for missing edges or a
  // zero cell size, not for shadows that miss the mesh. A caller has to look at the box or the
  // spans to learn that.
  ASSERT_TRUE(RasterizeShadows(Box(150000, 10000, 10000, 10000, 3000), mesh, 0.0, Sun(), 12.0,
                               spans, box));
  EXPECT_GT(box.colMin, 99);
  EXPECT_TRUE(spans.empty());
}

// The run has 479 instants, far more than the 10 calls after which the hooks ask for a stop, so
// work is still left. Only the outcome is checked; what the counters hold after a stop is not
// fixed here.
TEST(AccumulateShadowCounts, StopsWhenAsked) {
  auto counts = std::make_unique<ShadowCounts>();
  Recorded hooks;
  hooks.stopAtCalls = 10;
  AccumulateOptions options;
  options.stoppable = true;
  for (int threads : {1, 2}) {
    options.threads = threads;
    // The hooks serve both runs, so the recorded positions are emptied to let the second start as
    // the first did.
    hooks.positions.clear();
    EXPECT_EQ(AccumulateShadowCounts(Box(0, 0, 10000, 10000, 30000),
                                     DurationMesh{100, 1000.0, -50000, -50000}, 1.0, 8.0, 16.0, 0.0,
                                     Sun(), *counts, hooks, options),
              AccumulateOutcome::kStopped);
  }
}

TEST(AccumulateShadowCounts, RefusesMoreInstantsThanTheCountersHold) {
  auto counts = std::make_unique<ShadowCounts>();
  Recorded hooks;
  // 65,536 instants of one second: one more than a counter holds.
  const double stepMinutes = 1.0 / 60.0;
  // Since both ends are left out, 65536 instants need 65537 steps. That puts the end at about 26.2
  // hours, past midnight, which the call must still answer with the instant limit.
  const double end = 8.0 + 65537.0 / 3600.0;
  EXPECT_EQ(AccumulateShadowCounts(Box(0, 0, 10000, 10000, 30000),
                                   DurationMesh{100, 1000.0, -50000, -50000}, stepMinutes, 8.0, end,
                                   0.0, Sun(), *counts, hooks),
            AccumulateOutcome::kTooManyInstants);
  // The recorder still holds -1, so no progress maximum was announced.
  EXPECT_EQ(hooks.maximum(), -1);  // refused before the run
}

// The counter limit is also applied when the texts are read, so a user hears of it before any run
// begins.
TEST(ReadEqualTime, RefusesWhatTheCountersCannotHold) {
  EqualTimeTexts texts;
  texts.start = "0";
  texts.end = "20";
  texts.evaluation = 0;
  texts.tenth = true;  // 1 second: 71,999 instants
  EqualTimeReading reading = ReadEqualTime(texts);
  ASSERT_FALSE(reading.setup.has_value());
  // The short line names the number of instants asked for, and the full message also names the
  // limit.
  EXPECT_NE(test::LineOf(reading.failure).find("71999 instants"), std::string::npos)
      << test::LineOf(reading.failure);
  EXPECT_NE(test::MessageOf(reading.failure).find("65535"), std::string::npos);
  // 8 to 16 at one second, 28,799 instants, is within reach.
  texts.start = "8";
  texts.end = "16";
  reading = ReadEqualTime(texts);
  ASSERT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  // Evaluation 0 means 10 seconds and the tenth option divides that by ten; the mesh stays at 2000
  // cells.
  EXPECT_EQ(reading.setup->stepSeconds(), 1);
  EXPECT_EQ(reading.setup->meshCells(), 2000);
}

// Each case spoils otherwise default texts, so the defaults themselves must be readable. The whole
// line is compared, which pins both the field blamed and the reason given.
TEST(ReadEqualTime, RefusedTexts) {
  struct Case {
    const char* name;
    void (*change)(EqualTimeTexts&);
    const char* words;
  } cases[] = {
      {"start", [](EqualTimeTexts& t) { t.start = "8.x"; }, "start time: '8.x' is not a number"},
      {"end", [](EqualTimeTexts& t) { t.end = ""; }, "end time: '' is not a number"},
      {"plane", [](EqualTimeTexts& t) { t.plane = "four"; }, "measurement plane height: 'four' is not a number"},
      {"text height", [](EqualTimeTexts& t) { t.textHeight = "-"; }, "text height: '-' is not a number"},
      {"smoothing", [](EqualTimeTexts& t) { t.smoothingFactor = 21; }, "smoothing factor: must lie between 2 and 20"},
      {"start after end", [](EqualTimeTexts& t) { t.start = "12"; t.end = "9"; }, "start time: is after the end time"},
      {"plane below the ground", [](EqualTimeTexts& t) { t.plane = "-4"; }, "measurement plane height: must not be negative"},
      {"text height 0", [](EqualTimeTexts& t) { t.textHeight = "0"; }, "text height: must be greater than 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EqualTimeTexts texts;
    c.change(texts);
    const EqualTimeReading reading = ReadEqualTime(texts);
    EXPECT_FALSE(reading.setup.has_value());
    EXPECT_EQ(test::LineOf(reading.failure), c.words);
    // A refused text ends the command line with the bad-input status.
    ASSERT_TRUE(reading.failure);
    EXPECT_EQ(reading.failure->kind, FailureKind::kBadInput);
  }
}

// The tenth option divides the step by ten and leaves the mesh alone, which is why
// EvaluationMeshCells doesn't take it. Choice -1 has the same step as choice 2 but a coarser mesh,
// 640 cells against 1200.
TEST(EvaluationChoice, StepsAndMeshes) {
  struct Case {
    int choice;
    bool tenth;
    int seconds, cells;
  } cases[] = {{0, false, 10, 2000}, {1, false, 30, 1600}, {2, false, 60, 1200},
               {0, true, 1, 2000},   {1, true, 3, 1600},   {2, true, 6, 1200},
               {-1, false, 60, 640}, {-1, true, 6, 640}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.choice << (c.tenth ? " tenth" : ""));
    EXPECT_EQ(EvaluationStepSeconds(c.choice, c.tenth), c.seconds);
    EXPECT_EQ(EvaluationMeshCells(c.choice), c.cells);
  }
}

// The command line gives the step in seconds, the window's groups show it as their items:
// both name the same choice as the step it stands for.
TEST(EvaluationChoice, SecondsNameTheChoiceWhoseStepTheyAre) {
  // Only exact steps name a choice: 20 lies between two accepted values and gives no choice
  // instead of the nearest one.
  const struct {
    int seconds;
    std::optional<int> choice;
    const char* caption;
  } cases[] = {{10, 0, "10秒"}, {30, 1, "30秒"}, {60, 2, "60秒"},
               {0, std::nullopt, nullptr}, {20, std::nullopt, nullptr}, {-10, std::nullopt, nullptr}};
  const std::vector<std::string> captions = EvaluationCaptions();
  const std::vector<int> accepted = EvaluationSeconds();
  // The captions are indexed by choice below, so a wrong size must end the test here.
  ASSERT_EQ(captions.size(), 3u);
  EXPECT_EQ(accepted, (std::vector<int>{10, 30, 60}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(EvaluationChoiceOfSeconds(c.seconds), c.choice);
    // With no choice there is nothing to convert back, and the optional must not be dereferenced.
    if (!c.choice) continue;
    EXPECT_EQ(EvaluationStepSeconds(*c.choice, false), c.seconds);  // and back
    EXPECT_EQ(captions[static_cast<size_t>(*c.choice)], c.caption);
  }
}

}  // namespace
}  // namespace umbra
