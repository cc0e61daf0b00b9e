// tests/equal_time_test.cpp — the equal-time shadow diagram: thresholds, the coarse pass, the
// boundary walk and region erasing on hand-made counts, smoothing, labels, enclosed areas
// against an independent count, refusals and the result file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "box_edges.h"
#include "duration/equal_time.h"
#include "dxf/flatten.h"
#include "dxf/number_format.h"
#include "dxf/reader.h"
#include "failure_text.h"
#include "fixture_path.h"
#include "golden.h"
#include "recorded_run.h"
#include "refs/duration_reference.h"
#include "refs/shadow_compare.h"

namespace umbra {
namespace {

using test::Box;
using test::Edge;

EqualTimeSetup RunSetup(const std::string& start = "8.0", const std::string& end = "16.0",
                     int evaluation = 2, const std::string& plane = "0.0") {
  EqualTimeTexts texts;
  texts.start = start;
  texts.end = end;
  texts.plane = plane;
  texts.evaluation = evaluation;
  const EqualTimeReading reading = ReadEqualTime(texts);
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  return *reading.setup;
}

using test::Messages;
using test::Recorded;

// The values of every pair with a group code, in file order.
std::vector<std::string> Values(const DxfItems& items, const std::string& code) {
  std::string all;
  for (const std::string& item : items) all += item + "\r\n";
  std::vector<std::string> values;
  size_t at = 0;
  std::vector<std::string> lines;
  while (at < all.size()) {
    const size_t end = all.find("\r\n", at);
    lines.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  for (size_t i = 0; i + 1 < lines.size(); i += 2)
    if (lines[i] == code) values.push_back(lines[i + 1]);
  return values;
}

TEST(DurationItems, CaptionsHoursColours) {
  EXPECT_EQ(DurationCaption(0), "1.5Hr");
  EXPECT_EQ(DurationCaption(1), "2.0Hr");
  EXPECT_EQ(DurationCaption(13), "8.0Hr");
  EXPECT_EQ(DurationHours(13), 8.0);
  const int colours[kDurationItemCount] = {2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 2, 3, 4, 5};
  for (int i = 0; i < kDurationItemCount; ++i) EXPECT_EQ(DurationColour(i), colours[i]) << i;
}

TEST(DurationThreshold, OneInstantLessForTheWholeWindow) {
  EXPECT_EQ(DurationThreshold(8.0, 1.0, 8.0, 16.0), 479.0);  // all 479 samples qualify
  EXPECT_EQ(DurationThreshold(7.0, 1.0, 9.0, 15.0), 419.0);  // above every count (359)
  EXPECT_EQ(DurationThreshold(1.5, 0.5, 8.0, 16.0), 180.0);
  EXPECT_EQ(DurationThreshold(1.5, 2.0, 8.0, 16.0), 45.0);
}

// A run with only "8.0Hr" checked in an 8-hour window used to find no coarse cell, because
// only the fine pass took one instant off the threshold, and drew nothing without a word.
TEST(GetToujiHani, DurationAsLongAsTheWindowStillFindsItsRegion) {
  auto counts = std::make_unique<ShadowCounts>();
  EqualTimeSetup setup = RunSetup("8.0", "16.0", 2);
  setup.checked.fill(false);
  setup.checked[13] = true;
  Recorded hooks;
  const auto rect = GetToujiHani(Box(0, 0, 20000, 20000, 30000), setup, *counts, hooks);
  ASSERT_TRUE(rect.has_value());
  EXPECT_FALSE(rect->empty());
  const EqualTimeResult result =
      DrawToujikan5A(Box(0, 0, 20000, 20000, 30000), setup, {}, *counts, hooks);
  EXPECT_GE(result.contours, 1);
  const auto labels = Values(result.items, "  1");
  EXPECT_NE(std::find(labels.begin(), labels.end(), "8.0Hr"), labels.end());
}

TEST(GetToujiHani, DurationBeyondTheWindowFindsNothing) {
  auto counts = std::make_unique<ShadowCounts>();
  EqualTimeSetup setup = RunSetup("9.0", "15.0", 2);
  setup.checked.fill(false);
  setup.checked[11] = true;  // 7.0Hr in a 6-hour window
  Recorded hooks;
  Messages messages;
  const EqualTimeResult result =
      DrawToujikan5A(Box(0, 0, 20000, 20000, 30000), setup, {}, *counts, hooks, &messages);
  EXPECT_TRUE(result.emptyExtent);
  EXPECT_EQ(result.contours, 0);
  EXPECT_TRUE(result.items.empty());
  EXPECT_TRUE(messages.shown.empty());
}

TEST(MeshSizePreview, CellSizeOfTheChoice) {
  auto counts = std::make_unique<ShadowCounts>();
  Recorded hooks;
  const auto box = Box(0, 0, 20000, 20000, 30000);
  EqualTimeSetup setup = RunSetup();
  const auto rect = GetToujiHani(box, setup, *counts, hooks);
  ASSERT_TRUE(rect.has_value());
  const double side = std::max(rect->maxY - rect->minY, rect->maxX - rect->minX);
  for (int choice : {0, 1, 2, -1}) {
    for (bool tenth : {false, true}) {
      setup.evaluation = choice;
      setup.tenth = tenth;  // does not enter
      const auto size = MeshSizePreview(box, setup, *counts, hooks);
      ASSERT_TRUE(size.has_value());
      EXPECT_DOUBLE_EQ(*size, side / EvaluationMeshCells(choice));
    }
  }
  // With none checked the coarse pass takes 1.5 hours, as with the first item checked.
  setup.checked.fill(false);
  EXPECT_DOUBLE_EQ(*MeshSizePreview(box, setup, *counts, hooks), side / 640);
  EXPECT_EQ(MeshSizeLabel(12.345), "ﾒｯｼｭｻｲｽﾞ : 12.3");
  EXPECT_FALSE(MeshSizePreview({}, setup, *counts, hooks).has_value());
}

// Hand-made counts on a small mesh, threshold 10.
class Contours : public testing::Test {
 protected:
  static constexpr int N = 40;
  void SetUp() override { counts_->Clear(); }
  void Fill(int row0, int col0, int rows, int cols, int value = 12) {
    for (int r = row0; r < row0 + rows; ++r)
      for (int c = col0; c < col0 + cols; ++c) counts_->at(r, c) = static_cast<std::uint16_t>(value);
  }
  // Traces and writes the contours as the ground run does.
  struct Traced {
    int written;
  };
  Traced Trace(int item = 0, bool smoothing = false) {
    style_.smoothing = smoothing;
    const TracedContours traced = TraceContours(*counts_, mesh_, 10.0, item, style_, hooks_);
    for (const std::vector<TAcadPoint>& contour : traced.contours) {
      WriteContour(contour, item, style_, items_);
      contours_.push_back(contour);
    }
    abandoned_ = traced.abandoned;
    return {static_cast<int>(traced.contours.size())};
  }
  long Reaching() const {
    long n = 0;
    for (int r = 0; r < N; ++r)
      for (int c = 0; c < N; ++c) n += counts_->at(r, c) >= 10;
    return n;
  }
  TAcadPoint Centre(int row, int col) const {
    return MakePoint(mesh_.X0 + (col + 0.5L) * mesh_.c, mesh_.Y0 + (N - row) * static_cast<long double>(mesh_.c));
  }

  std::unique_ptr<ShadowCounts> counts_ = std::make_unique<ShadowCounts>();
  DurationMesh mesh_{N, 1000.0, 0.0, 0.0};
  ContourStyle style_;
  DxfItems items_;
  Recorded hooks_;
  std::optional<std::string> abandoned_;
  std::vector<std::vector<TAcadPoint>> contours_;
};

TEST_F(Contours, RectangleIsWalkedOnceAndErased) {
  Fill(5, 5, 6, 8);
  EXPECT_EQ(Trace().written, 1);
  ASSERT_EQ(contours_.size(), 1u);
  // Through the centres of the boundary cells, counterclockwise from the top-left cell; the
  // cell walked just before returning to it is left out.
  const auto& ring = contours_[0];
  EXPECT_EQ(ring.size(), 2u * (6 + 8) - 4 - 1);
  EXPECT_TRUE(SamePoint(ring.front(), Centre(5, 5), 1e-9L));
  EXPECT_TRUE(SamePoint(ring[1], Centre(6, 5), 1e-9L));
  EXPECT_GT(refs::RingArea(ring), 0);
  EXPECT_EQ(Reaching(), 0);
  EXPECT_EQ(counts_->at(7, 7), 9);  // lowered to the integer part of A less one
  EXPECT_FALSE(abandoned_.has_value());
}

TEST_F(Contours, RegionsInRowOrderAndHolesLeftOut) {
  Fill(20, 3, 5, 5);   // second: its top-left cell comes later in row order
  Fill(4, 20, 10, 10);  // first, with a hole holding an island
  Fill(7, 23, 4, 4, 0);
  Fill(8, 24, 2, 2);
  EXPECT_EQ(Trace().written, 2);
  ASSERT_EQ(contours_.size(), 2u);
  EXPECT_TRUE(SamePoint(contours_[0].front(), Centre(4, 20), 1e-9L));
  EXPECT_TRUE(SamePoint(contours_[1].front(), Centre(20, 3), 1e-9L));
  EXPECT_EQ(Reaching(), 0);  // the island went with its region
  EXPECT_EQ(Values(items_, "  0").size(), 2u * (1 + 1 + 1) + contours_[0].size() + contours_[1].size());
}

TEST_F(Contours, IsolatedCells) {
  struct Case {
    const char* name;
    int others;  // cells of a region further down
    int written;
  } cases[] = {{"alone: the duration ends", 0, 0},
               {"with too few others: the duration ends", 8, 0},
               {"with enough others: the next pass finds them", 9, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    counts_->Clear();
    contours_.clear();
    Fill(3, 3, 1, 1);
    if (c.others) Fill(10, 10, 1, c.others);
    EXPECT_EQ(Trace().written, c.written);
    EXPECT_EQ(counts_->at(3, 3), 9);
  }
}

// A two-cell region: the walk steps onto the second cell, finds it a dead end, backs out onto
// the start and closes with no point left. It used to drop a point from the empty contour
// (a wild write) and, had it survived, find the same start again and end the duration
// before the regions below were traced.
TEST_F(Contours, TwoCellRegionClosesEmptyAndTheNextRegionIsStillTraced) {
  struct Case {
    const char* name;
    int row2, col2;
  } cases[] = {{"side by side", 3, 4}, {"one below", 4, 3}, {"diagonal", 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    counts_->Clear();
    contours_.clear();
    Fill(3, 3, 1, 1);
    Fill(c.row2, c.col2, 1, 1);
    Fill(10, 10, 4, 4);
    EXPECT_EQ(Trace().written, 1);
    ASSERT_EQ(contours_.size(), 1u);
    EXPECT_TRUE(SamePoint(contours_[0].front(), Centre(10, 10), 1e-9L));
    EXPECT_EQ(Reaching(), 0);
  }
}

TEST_F(Contours, SpurTipIsLoweredAndLeftOut) {
  Fill(5, 5, 5, 5);
  Fill(5, 10, 1, 3);  // a one-cell-wide spur to the right of the top row
  EXPECT_EQ(Trace().written, 1);
  ASSERT_EQ(contours_.size(), 1u);
  // The walk reaches the tip (5, 12) as a dead end, drops it and backs out.
  bool tip = false, beforeTip = false;
  for (const TAcadPoint& p : contours_[0]) {
    tip = tip || SamePoint(p, Centre(5, 12), 1e-9L);
    beforeTip = beforeTip || SamePoint(p, Centre(5, 11), 1e-9L);
  }
  EXPECT_FALSE(tip);
  EXPECT_TRUE(beforeTip);
  EXPECT_EQ(Reaching(), 0);
}

TEST_F(Contours, RegionAtTheBorderEndsTheDurationWithAMessage) {
  Fill(30, 3, 10, 5);  // reaches the rows N - 2 and beyond
  Fill(3, 20, 3, 3);   // first in row order: written before the walk reaches the border
  EXPECT_EQ(Trace(2).written, 1);
  EXPECT_EQ(abandoned_, "等時間：2.5Hr 時刻範囲を超えているため、作成しません．(1) ");
  // A duration longer than the window words it the other way.
  counts_->Clear();
  Fill(30, 3, 10, 5);
  style_.window = 2.0;
  EXPECT_EQ(Trace(2).written, 0);
  EXPECT_EQ(abandoned_, "等時間：2.5Hr 継続不能のため、処理を中止します．(1) ");
}

TEST_F(Contours, AtMostFiftyPasses) {
  int regions = 0;
  for (int r = 2; r + 2 < N - 2; r += 3)
    for (int c = 2; c + 2 < N - 2 && regions < 60; c += 3, ++regions) Fill(r, c, 2, 2);
  ASSERT_EQ(regions, 60);
  EXPECT_EQ(Trace().written, 50);
}

TEST_F(Contours, LabelOnThePointFurthestTowardTrueNorth) {
  Fill(5, 5, 6, 8);
  for (double north : {90.0, 0.0, 270.0, 30.0}) {
    SCOPED_TRACE(north);
    counts_->Clear();
    Fill(5, 5, 6, 8);
    items_.clear();
    contours_.clear();
    style_.trueNorth = north * kNorthDegToRad;
    ASSERT_EQ(Trace().written, 1);
    // The later of the points with the largest value along north.
    const auto& ring = contours_[0];
    size_t best = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
      const long double v = ring[i].x * std::cos(style_.trueNorth) + ring[i].y * std::sin(style_.trueNorth);
      const long double b = ring[best].x * std::cos(style_.trueNorth) + ring[best].y * std::sin(style_.trueNorth);
      if (v >= b - 1e-6L) best = i;
    }
    const auto x = Values(items_, " 10");
    const auto y = Values(items_, " 20");
    EXPECT_EQ(x.back(), FormatGeneral(ring[best].x));
    EXPECT_EQ(y.back(), FormatGeneral(ring[best].y));
    // North up: of the top row, the point walked last (the one right of the start cell
    // was dropped when the walk closed).
    if (north == 90.0) {
      EXPECT_TRUE(SamePoint(ring[best], Centre(5, 7), 1e-9L));
    }
    if (north == 0.0) {
      EXPECT_TRUE(SamePoint(ring[best], Centre(5, 12), 1e-9L));
    }
  }
}

TEST(SmoothContour, StraightRunsKeepTheirEnds) {
  // The boundary of a 6 x 4 block of cells, counterclockwise: straight runs along each side.
  std::vector<TAcadPoint> ring;
  for (int y = 3; y >= 0; --y) ring.push_back(MakePoint(0, y));
  for (int x = 1; x <= 5; ++x) ring.push_back(MakePoint(x, 0));
  for (int y = 1; y <= 3; ++y) ring.push_back(MakePoint(5, y));
  for (int x = 4; x >= 1; --x) ring.push_back(MakePoint(x, 3));
  const std::vector<TAcadPoint> before = ring;
  SmoothContour(ring, 4);
  ASSERT_GE(ring.size(), 2u);
  EXPECT_LT(ring.size(), before.size());
  EXPECT_TRUE(SamePoint(ring.front(), before.front(), 1e-12L));
  // What is kept comes from the walk, in its order, with no inner point on the line through
  // the two before it.
  size_t from = 0;
  for (const TAcadPoint& p : ring) {
    while (from < before.size() && !SamePoint(before[from], p, 1e-12L)) ++from;
    ASSERT_LT(from, before.size());
  }
  for (size_t i = 1; i + 1 < ring.size(); ++i)
    EXPECT_FALSE(NearLine(ring[i - 1], ring[i], ring[i + 1], ring[i + 1])) << i;
}

TEST_F(Contours, SmoothingOnlyAboveFactorPlusTwoPoints) {
  struct Case {
    int rows, cols;
    size_t walked;
  } cases[] = {{2, 3, 5}, {2, 4, 7}};  // 6 and 8 boundary cells, one dropped at the close
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walked);
    counts_->Clear();
    contours_.clear();
    Fill(5, 5, c.rows, c.cols);
    style_.smoothingFactor = c.walked == 5 ? 3 : 4;  // 5 = M + 2: left as walked
    ASSERT_EQ(Trace(0, true).written, 1);
    if (c.walked == 5) {
      EXPECT_EQ(contours_[0].size(), 5u);
    } else {
      EXPECT_LT(contours_[0].size(), 7u);
    }
  }
}

// The area inside each duration's contours against the cells that a cell-by-cell count puts
// in shadow that long: they agree within the ring of boundary cells.
TEST(EqualTime, EnclosedAreasAgreeWithAnIndependentCount) {
  auto counts = std::make_unique<ShadowCounts>();
  EqualTimeSetup setup = RunSetup("8.0", "16.0", 2);
  const auto buildings = Box(0, 0, 20000, 12000, 24000);
  Recorded hooks;
  const auto rect = GetToujiHani(buildings, setup, *counts, hooks);
  ASSERT_TRUE(rect.has_value());
  const DurationMesh mesh = FineMesh(*rect, 160);
  const double stepMinutes = 2.0;
  counts->Clear();
  ASSERT_EQ(AccumulateShadowCounts(buildings, mesh, stepMinutes, 8.0, 16.0, 0.0, setup.sun, *counts,
                                   hooks),
            AccumulateOutcome::kDone);
  const auto independent =
      refs::ReferenceCounts(buildings, mesh, stepMinutes, 8.0, 16.0, 0.0, setup.sun);
  ContourStyle style;
  style.smoothing = false;
  for (int item = kDurationItemCount - 1; item >= 0; --item) {
    SCOPED_TRACE(DurationCaption(item));
    const double A = DurationThreshold(DurationHours(item), stepMinutes, 8.0, 16.0);
    long cells = 0;
    for (std::uint32_t n : independent) cells += n >= A;
    const TracedContours traced = TraceContours(*counts, mesh, A, item, style, hooks);
    EXPECT_FALSE(traced.abandoned.has_value());
    const std::vector<std::vector<TAcadPoint>>& contours = traced.contours;
    long double area = 0, ring = 0;
    for (const auto& contour : contours) {
      area += refs::RingArea(contour);
      ring += static_cast<long double>(contour.size()) + 4;
    }
    const long double cellArea = mesh.c * mesh.c;
    if (cells == 0) {
      EXPECT_TRUE(contours.empty());
      continue;
    }
    EXPECT_NEAR(static_cast<double>(area / cellArea), static_cast<double>(cells),
                static_cast<double>(ring))
        << contours.size() << " contours";
  }
}

TEST(DrawToujikan5A, NothingToDraw) {
  auto counts = std::make_unique<ShadowCounts>();
  struct Case {
    const char* name;
    std::vector<TLineEnt> buildings;
    std::string plane;
    bool noBuildings;
  } cases[] = {{"no buildings", {}, "0.0", true},
               {"buildings below the plane", Box(0, 0, 10000, 10000, 3000), "4.0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorded hooks;
    Messages messages;
    const EqualTimeResult result =
        DrawToujikan5A(c.buildings, RunSetup("8.0", "16.0", 2, c.plane), {}, *counts, hooks, &messages);
    EXPECT_TRUE(result.emptyExtent);
    EXPECT_TRUE(result.items.empty());
    EXPECT_EQ(result.contours, 0);
    if (c.noBuildings) {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].first, kNoBaseDataMessage);
    }
  }
}

TEST(DrawToujikan5A, StoppedRunWritesNothing) {
  auto counts = std::make_unique<ShadowCounts>();
  // The coarse pass does not look; the fine pass and the contour stage do.
  for (const char* when : {"fine pass", "contour stage"}) {
    SCOPED_TRACE(when);
    Recorded hooks;
    if (std::string(when) == "fine pass") hooks.stopAtCalls = 400;
    else hooks.stopOn = "等時間：";
    const EqualTimeResult result =
        DrawToujikan5A(Box(0, 0, 20000, 20000, 30000), RunSetup("8.0", "16.0", 2), {}, *counts, hooks);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.items.empty());
  }
}

TEST(golden, EqualTimeTown) {
  DxfTables t;
  ReadDxf(test::Fixture("time_shadow_town.dxf"), t);
  FlattenEntities(t, kChordsPerTurn, true);
  const auto buildings = CopyBuildingLines(t.EntityLines);
  auto counts = std::make_unique<ShadowCounts>();
  Recorded hooks;
  Messages messages;
  const EqualTimeResult result =
      DrawToujikan5A(buildings, RunSetup("8.0", "16.0", 2), {}, *counts, hooks, &messages, 2);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_GT(result.contours, 0);
  test::ExpectGolden("equal_time_town.dxf", DxfFileBytes(result.items));
}

}  // namespace
}  // namespace umbra
