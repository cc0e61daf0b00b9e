// regulation/check.cpp — the boundary lines, the counting on the zone's plane, the durations
// on and beyond the lines, and the limits' contours.
#include "regulation/check.h"

#include <algorithm>
#include <cmath>

#include "dxf/number_format.h"
#include "geom/plan_box.h"
#include "geom/tolerance.h"
#include "regulation/line_cells.h"

namespace umbra {
namespace {

// The mesh reaches this far (drawing units) beyond the 10 m line, so that every cell the
// line meets lies inside it and clear of the border band where the contour walk gives up.
constexpr double kMeshBeyondLines = 1000.0;

// The index of the middle of the longest stretch of consecutive entries equal to value,
// the list read as a ring (a stretch may run from its end round to its start).
size_t MiddleOfLongestStretch(const std::vector<long>& counts, long value) {
  const size_t n = counts.size();
  size_t start = 0;  // an entry after which a stretch begins: one not equal to value
  while (start < n && counts[start] == value) ++start;
  if (start == n) return n / 2;  // all equal
  size_t bestBegin = 0, bestLength = 0;
  for (size_t k = 1; k <= n;) {
    const size_t i = (start + k) % n;
    if (counts[i] != value) {
      ++k;
      continue;
    }
    size_t length = 0;
    while (k <= n && counts[(start + k) % n] == value) {
      ++length;
      ++k;
    }
    if (length > bestLength) {
      bestLength = length;
      bestBegin = i;
    }
  }
  return (bestBegin + (bestLength - 1) / 2) % n;
}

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

// The samples of one line: its largest count and where.
void ReadLine(const ShadowCounts& counts, const DurationMesh& mesh, const BoundaryLine& line,
              double hoursPerCount, LineVerdict& verdict) {
  const std::vector<LineCell> cells = BoundaryLineCells(mesh, line);
  std::vector<long> values;
  values.reserve(cells.size());
  for (const LineCell& cell : cells) values.push_back(counts.at(cell.row, cell.col));
  verdict.samples = static_cast<long>(cells.size());
  if (values.empty()) return;
  verdict.maxCount = *std::max_element(values.begin(), values.end());
  verdict.maxHours = verdict.maxCount * hoursPerCount;
  if (verdict.maxCount > 0) verdict.worst = cells[MiddleOfLongestStretch(values, verdict.maxCount)].at;
}

// The ground beyond each line where its limit is reached. What is counted, per line: every
// cell of the mesh whose centre lies outside the line's closed curve (sides and arcs, by
// InsideBoundaryLine) and whose count reaches the line's limit (at least its threshold less
// kCountTolerance, as the contours take it); a cell the line crosses counts when its centre
// lies beyond. The area is that number of cells times the cell's area. Every such cell lies
// outside the site too: the line keeps 5 m or 10 m from the site everywhere. The 5 m line's
// count holds the cells beyond the 10 m line as well.
void CountOver(const ShadowCounts& counts, const DurationMesh& mesh,
               const std::vector<BoundaryLine>& lines, std::array<LineVerdict, 2>& verdicts) {
  const double lowest = std::min(verdicts[0].threshold, verdicts[1].threshold);
  for (int row = 0; row < mesh.N; ++row) {
    const std::uint16_t* values = counts.row(row);
    for (int col = 0; col < mesh.N; ++col) {
      if (!Reaches(values[col], lowest)) continue;
      const TAcadPoint centre = MakePoint(mesh.X0 + static_cast<long double>(col) * mesh.c,
                                          mesh.Y0 + static_cast<long double>(mesh.N - row) * mesh.c);
      for (size_t j = 0; j < verdicts.size(); ++j)
        if (Reaches(values[col], verdicts[j].threshold) && !InsideBoundaryLine(lines[j], centre))
          ++verdicts[j].cellsOver;
    }
  }
  for (LineVerdict& verdict : verdicts) verdict.areaOver = verdict.cellsOver * mesh.c * mesh.c;
}

}  // namespace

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
                            ShadowCounts& counts, RunHooks& hooks, int threads) {
  CheckResult result;
  hooks.status("boundary lines");
  BoundaryResult boundary = MakeKyoukaisen(site, {}, hooks);
  if (boundary.failure) {
    result.failure = boundary.failure;
    return result;
  }
  result.site = std::move(boundary.outline);
  result.lines = std::move(boundary.lines);

  const EqualTimeSetup& equal = setup.equal;
  result.mesh = CheckMesh(buildings, setup, result.site, counts, hooks, threads);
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
  for (size_t j = 0; j < result.verdicts.size(); ++j) {
    LineVerdict& verdict = result.verdicts[j];
    verdict.distance = result.lines[j].distance;
    verdict.limit = limits[j];
    verdict.threshold = DurationThreshold(limits[j], equal.stepMinutes(), equal.start, equal.end);
    ReadLine(counts, result.mesh, result.lines[j], hoursPerCount, verdict);
  }
  CountOver(counts, result.mesh, result.lines, result.verdicts);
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
