// regulation/check.cpp — the boundary lines, the counting on the zone's plane, the durations
// on and beyond the lines, and the limits' contours.
#include "regulation/check.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "dxf/number_format.h"
#include "geom/plan_box.h"
#include "geom/tolerance.h"
#include "support/two_threads.h"
#include "regulation/deemed_boundary.h"
#include "regulation/line_cells.h"
#include "regulation/line_reading.h"

namespace umbra {
namespace {

// The mesh reaches this far (drawing units) beyond the 10 m line, so that every cell the
// line meets lies inside it and clear of the border band where the contour walk gives up.
constexpr double kMeshBeyondLines = 1000.0;

// The mesh over the region where the shorter limit can be reached (the coarse pass's
// rectangle) and over the 10 m line.
DurationMesh CheckMesh(const std::vector<TLineEnt>& buildings, const CheckSetup& setup,
                       const std::vector<TLineEnt>& site, ShadowCounts& counts, RunHooks& hooks,
                       int threads) {
  PlanBox<double> rect = PlanBox<double>::HoldingNothing();
  for (const TLineEnt& side : site) {
    rect.add(side.st);
    rect.add(side.ed);
  }
  const double room = kBoundaryLines * kBoundaryStep + kMeshBeyondLines;
  rect.minX -= room;
  rect.minY -= room;
  rect.maxX += room;
  rect.maxY += room;
  const std::optional<PlanBox<double>> coarse =
      GetToujiHani(buildings, setup.equal, counts, hooks, threads);
  if (coarse && !coarse->empty()) rect.add(*coarse);
  return FineMesh(rect, setup.equal.meshCells());
}

bool Reaches(double count, double threshold) { return count >= threshold - kCountTolerance; }

// The cells of one line: what the mesh alone reads there.
void ReadLineCells(const ShadowCounts& counts, const DurationMesh& mesh, const BoundaryLine& line,
                   LineVerdict& verdict) {
  const std::vector<LineCell> cells = BoundaryLineCells(mesh, line);
  std::vector<long> values;
  values.reserve(cells.size());
  for (const LineCell& cell : cells) values.push_back(counts.at(cell.row, cell.col));
  verdict.samples = static_cast<long>(cells.size());
  if (values.empty()) return;
  verdict.maxCount = *std::max_element(values.begin(), values.end());
}

// The ground beyond each line where its limit is reached. What is counted, per line: every
// cell of the mesh whose centre lies outside the line's closed curve (sides and arcs, by
// InsideBoundaryLine) and where the line's limit is reached; a cell the line crosses counts
// when its centre lies beyond. The area is that number of cells times the cell's area. Every
// such cell lies outside the site too: the line keeps 5 m or 10 m from the site everywhere.
// The 5 m line's count holds the cells beyond the 10 m line as well.
//
// Where the limit is reached. A cell's count over-reads its centre: a shadow counts when it
// touches the cell's square grown by half a cell, so along the limit's contour the mesh finds
// cells over the limit whose ground is not, and a line whose ground beyond is all under its
// limit would fail for them. Sampling under-reads by up to a step per stretch of shadow. So:
// - a count more than slack (StretchSlack) under the threshold is under the limit: the
//   exact duration of the centre is at most the count plus its stretches and one, in steps;
// - a count at least slack over it, with every cell within two cells round it so too, lies
//   inside the contour well clear of where the counting's reach of a cell could carry it,
//   and is over the limit as the mesh says;
// - every other cell, the band along the contour, is over the limit when the exact duration
//   of its centre reaches it (duration/exact_day.h), whatever its count.
// A line whose own largest duration reaches its limit fails whatever lies beyond it: its
// area is the mesh's (every cell counted at or over the threshold), as the contours draw
// it, and no centre is evaluated for it. The exact durations of centres are kept between
// the two lines.
void CountOver(const ShadowCounts& counts, const DurationMesh& mesh,
               const std::vector<BoundaryLine>& lines, long slack, ExactShadowDay& day,
               std::array<LineVerdict, 2>& verdicts) {
  const double lowest = std::min(verdicts[0].threshold, verdicts[1].threshold) - slack;
  std::unordered_map<std::int64_t, long double> exact;
  const auto hoursAt = [&](int row, int col, const TAcadPoint& centre, LineVerdict& verdict) {
    const std::int64_t key = static_cast<std::int64_t>(row) * mesh.N + col;
    auto it = exact.find(key);
    if (it == exact.end()) {
      ++verdict.evaluated;
      it = exact.emplace(key, day.at(centre).hours).first;
    }
    return it->second;
  };
  // The least count of the cells within two cells round (row, col), clipped to the mesh.
  const auto leastAround = [&](int row, int col) {
    long least = counts.at(row, col);
    for (int r = std::max(0, row - 2); r <= std::min(mesh.N - 1, row + 2); ++r)
      for (int c = std::max(0, col - 2); c <= std::min(mesh.N - 1, col + 2); ++c)
        least = std::min<long>(least, counts.at(r, c));
    return least;
  };
  for (int row = 0; row < mesh.N; ++row) {
    const std::uint16_t* values = counts.row(row);
    for (int col = 0; col < mesh.N; ++col) {
      if (!Reaches(values[col], lowest)) continue;
      const TAcadPoint centre = MakePoint(mesh.X0 + static_cast<long double>(col) * mesh.c,
                                          mesh.Y0 + static_cast<long double>(mesh.N - row) * mesh.c);
      for (size_t j = 0; j < verdicts.size(); ++j) {
        LineVerdict& verdict = verdicts[j];
        if (!Reaches(values[col], verdict.threshold - slack)) continue;
        if (InsideBoundaryLine(lines[j], centre)) continue;
        const bool over =
            verdict.reachedOnLine()
                ? Reaches(values[col], verdict.threshold)
                : Reaches(leastAround(row, col), verdict.threshold + slack) ||
                      hoursAt(row, col, centre, verdict) >= verdict.limit - kReachesLimit;
        if (over) ++verdict.cellsOver;
      }
    }
  }
  for (LineVerdict& verdict : verdicts) verdict.areaOver = verdict.cellsOver * mesh.c * mesh.c;
}

// The site and what the lines are measured from. A site edge beside a road, water or rail is
// deemed moved outward across the strip, and the lines are drawn round the boundary so
// moved; a site lower than the ground its shadow falls on has its planes raised. False, with
// the failure in result, when the site or its deemed boundary gives no lines.
bool PlaceLines(const std::vector<TLineEnt>& site, const SiteConditions& conditions,
                RunHooks& hooks, CheckResult& result) {
  if (!(conditions.siteLower >= 0) || !std::isfinite(conditions.siteLower)) {
    result.failure = Failure{FailureKind::kBadInput, "", "",
                             "the site's ground below its surroundings must be 0 m or more, not " +
                                 FormatGeneral(conditions.siteLower)};
    return false;
  }
  result.planeRaise = std::max(0.0, (conditions.siteLower - kLowerSiteAllowance) / 2.0);
  BoundaryResult boundary = MakeKyoukaisen(site, {}, hooks);
  if (boundary.failure) {
    result.failure = boundary.failure;
    return false;
  }
  result.site = std::move(boundary.outline);
  DeemedBoundary deemed = MakeDeemedBoundary(result.site, conditions.strips);
  result.faced = std::move(deemed.faced);
  result.notes = std::move(deemed.notes);
  if (result.faced.empty()) {  // nothing moved: the lines round the site itself
    result.deemed = result.site;
    result.lines = std::move(boundary.lines);
    return true;
  }
  // A road along part of an edge leaves a step, shorter than the lines' distance as a rule.
  BoundaryResult moved = MakeKyoukaisen(deemed.outline, {}, hooks, nullptr, true);
  if (moved.failure) {
    result.failure = moved.failure;
    result.failure->commandLine = "round the deemed boundary (the site's edges beside roads, "
                                  "water or rail moved outward): " + moved.failure->commandLine;
    return false;
  }
  result.deemed = std::move(moved.outline);
  result.lines = std::move(moved.lines);
  return true;
}

// The check's setup with the plane raised by raise metres (a lower site).
CheckSetup OnRaisedPlane(const CheckSetup& setup, double raise) {
  CheckSetup raised = setup;
  raised.equal.planeHeight += raise * 1000.0;  // metres x 1000, as the plane is held
  return raised;
}

}  // namespace

bool LineVerdict::reachedOnLine() const { return maxHours >= limit - kReachesLimit; }

int DurationItemOfHours(double hours) {
  return static_cast<int>(std::lround((hours - DurationHours(0)) * 2.0));
}

CheckReading ReadCheck(const CheckTexts& texts, const Regulation& regulation) {
  EqualTimeTexts equal;
  equal.sun = texts.sun;
  equal.sun.season = static_cast<int>(Season::kWinterSolstice);
  equal.start = FormatGeneral(regulation.window.start);
  equal.end = FormatGeneral(regulation.window.end);
  equal.plane = FormatGeneral(regulation.plane);
  equal.textHeight = texts.textHeight;
  equal.layer = texts.contourLayer;
  equal.checked.fill(false);
  const int first = DurationItemOfHours(regulation.limits.first);
  const int second = DurationItemOfHours(regulation.limits.second);
  equal.checked[static_cast<size_t>(first)] = true;
  equal.checked[static_cast<size_t>(second)] = true;
  equal.evaluation = texts.evaluation;
  equal.tenth = texts.tenth;
  equal.smoothing = texts.smoothing;
  equal.smoothingFactor = texts.smoothingFactor;
  const EqualTimeReading reading = ReadEqualTime(equal);
  CheckReading check;
  if (reading.failure) {
    check.failure = reading.failure;
    return check;
  }
  check.setup = CheckSetup{regulation, *reading.setup, first, second};
  return check;
}

CheckResult CheckRegulation(const std::vector<TLineEnt>& buildings,
                            const std::vector<TLineEnt>& site, const CheckSetup& setup,
                            ShadowCounts& counts, RunHooks& hooks, int threads,
                            const SiteConditions& conditions) {
  CheckResult result;
  hooks.status("boundary lines");
  if (!PlaceLines(site, conditions, hooks, result)) return result;
  const CheckSetup raised = OnRaisedPlane(setup, result.planeRaise);

  const EqualTimeSetup& equal = raised.equal;
  result.mesh = CheckMesh(buildings, raised, result.deemed, counts, hooks, threads);
  hooks.meshChosen(result.mesh.c);
  counts.Clear();
  result.stepSeconds = equal.stepSeconds();
  const AccumulateOutcome outcome =
      CountDayOnMesh(buildings, result.mesh, equal, counts, hooks, threads, result.instants);
  if (outcome == AccumulateOutcome::kStopped) {
    result.stopped = true;
    return result;
  }
  if (outcome == AccumulateOutcome::kTooManyInstants) {  // ReadCheck refuses such a step
    result.failure = Failure{FailureKind::kBadInput, "", "", "more instants than the counters hold"};
    return result;
  }

  const double hoursPerCount = result.stepSeconds / 3600.0;
  const double limits[2] = {setup.regulation.limits.first, setup.regulation.limits.second};
  hooks.status("exact durations on the lines");
  ExactShadowDay day(buildings, equal.planeHeight, equal.sun, equal.start, equal.end);
  int stretches = 0;
  // A stop request is honoured before the lines are read and before the ground beyond them:
  // each is a bounded piece of work, and a check stopped halfway has no verdict to show.
  const auto stopNow = [&] {
    hooks.pump();
    if (hooks.stopRequested()) result.stopped = true;
    return result.stopped;
  };
  for (size_t j = 0; j < result.verdicts.size(); ++j) {
    LineVerdict& verdict = result.verdicts[j];
    verdict.distance = result.lines[j].distance;
    verdict.limit = limits[j];
    verdict.threshold = DurationThreshold(limits[j], equal.stepMinutes(), equal.start, equal.end);
    ReadLineCells(counts, result.mesh, result.lines[j], verdict);
  }
  if (stopNow()) return result;
  // The two lines are read at once where the run has two threads, each with an exact day of
  // its own (the tester keeps tables per thread); a line's reading depends on nothing else,
  // so the verdicts are the same for any number of threads.
  std::array<ExactLineReading, 2> readings;
  std::unique_ptr<ExactShadowDay> secondDay;
  if (threads >= 2)
    secondDay = std::make_unique<ExactShadowDay>(buildings, equal.planeHeight, equal.sun,
                                                 equal.start, equal.end);
  std::atomic<bool> stopLines{false};
  RunOnTwoThreads(secondDay ? 2 : 1, stopLines, [&](int part) {
    for (size_t j = 0; j < readings.size(); ++j) {
      if (secondDay && static_cast<int>(j) != part) continue;
      readings[j] = ReadLineExactly(result.lines[j], counts, result.mesh, hoursPerCount,
                                    part == 0 ? day : *secondDay);
    }
  });
  for (size_t j = 0; j < readings.size(); ++j) {
    LineVerdict& verdict = result.verdicts[j];
    verdict.maxHours = static_cast<double>(readings[j].hours);
    verdict.worst = readings[j].worst;
    verdict.evaluated = readings[j].evaluated;
    stretches = std::max(stretches, readings[j].stretches);
  }
  if (stopNow()) return result;
  CountOver(counts, result.mesh, result.lines, StretchSlack(stretches), day, result.verdicts);
  for (LineVerdict& verdict : result.verdicts)
    verdict.pass = !verdict.reachedOnLine() && verdict.cellsOver == 0;

  // The contours, the longer limit first: tracing lowers the counts of what it has traced
  // only to just below that limit, so the shorter limit still finds its regions.
  const ContourStyle style = ContourStyleOf(equal);
  const int items[2] = {setup.firstItem, setup.secondItem};
  for (size_t j = 0; j < 2; ++j) {
    hooks.status("等時間：" + DurationCaption(items[j]));
    const TracedContours traced =
        TraceContours(counts, result.mesh, result.verdicts[j].threshold, items[j], style, hooks);
    if (traced.stopped) {
      result.stopped = true;
      return result;
    }
    result.contours[j] = traced.contours;
    if (traced.abandoned) result.warnings.push_back(*traced.abandoned);
  }
  return result;
}

}  // namespace umbra
