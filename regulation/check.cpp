// regulation/check.cpp — the boundary lines, the counting on the zone's plane, the durations
// on and beyond the lines, and the limits' contours.
#include "regulation/check.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>
#include <unordered_map>

#include "dxf/number_format.h"
#include "geom/plan_box.h"
#include "geom/tolerance.h"
#include "support/two_threads.h"
#include "regulation/deemed_boundary.h"
#include "regulation/line_cells.h"
#include "regulation/line_reading.h"
#include "regulation/zone_parts.h"

namespace umbra {
namespace {

// The mesh reaches this far (drawing units) beyond the 10 m line, so that every cell the
// line meets lies inside it and clear of the border band where the contour walk gives up.
constexpr double kMeshBeyondLines = 1000.0;

// The mesh over the region where the shorter limit can be reached (the coarse pass's
// rectangle, on each plane counted: a lower plane and a shorter limit reach further) and
// over the 10 m line.
DurationMesh CheckMesh(const std::vector<TLineEnt>& buildings, const std::vector<EqualTimeSetup>& planes,
                       const std::vector<TLineEnt>& site, ShadowCounts& counts, RunHooks& hooks,
                       int threads, const EqualTimeSetup& equal) {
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
  for (const EqualTimeSetup& plane : planes) {
    const std::optional<PlanBox<double>> coarse = GetToujiHani(buildings, plane, counts, hooks, threads);
    if (coarse && !coarse->empty()) rect.add(*coarse);
  }
  return FineMesh(rect, equal.meshCells());
}

bool Reaches(double count, double threshold) { return count >= threshold - kCountTolerance; }

// The centre of a cell of the mesh.
TAcadPoint CellCentre(const DurationMesh& mesh, int row, int col) {
  return MakePoint(mesh.X0 + static_cast<long double>(col) * mesh.c,
                   mesh.Y0 + static_cast<long double>(mesh.N - row) * mesh.c);
}

// The cells of one line (those whose centre within holds): what the mesh alone reads there.
void ReadLineCells(const ShadowCounts& counts, const DurationMesh& mesh, const BoundaryLine& line,
                   LineVerdict& verdict, const PlanTest* within) {
  std::vector<LineCell> cells = BoundaryLineCells(mesh, line);
  if (within)
    std::erase_if(cells, [&](const LineCell& cell) { return !(*within)(CellCentre(mesh, cell.row, cell.col)); });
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
// the two lines. With within, only the cells whose centre it holds are counted (one zone's
// part of the ground).
void CountOver(const ShadowCounts& counts, const DurationMesh& mesh,
               const std::vector<BoundaryLine>& lines, long slack, ExactShadowDay& day,
               std::span<LineVerdict, 2> verdicts, const PlanTest* within) {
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
      const TAcadPoint centre = CellCentre(mesh, row, col);
      if (within && !(*within)(centre)) continue;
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

// ---- The ground split by zones: a part per zone, each checked with its limits on its plane.

// One part of the ground checked with one zone's limits on its plane: the site's own zone
// outside every zone outline, or a neighbouring zone inside its outline.
struct PartCheck {
  int part = ZoneParts::kOwnZone;  // or the index of the zone
  std::string key;                 // empty for the site's own zone
  LimitPair limits;
  std::array<int, 2> items{};  // the limits' duration items
  double plane = 0.0;          // metres, raised
  size_t counting = 0;         // index of its plane's counting
};

// One counting of the day on one plane, shared by every part measured on that plane (the
// counting is the expensive step), with the exact days that read its parts' lines.
struct PlaneCounting {
  EqualTimeSetup equal;  // its plane height; checked: the limits of the parts on it
  ShadowCounts* counts = nullptr;
  std::unique_ptr<ShadowCounts> owned;        // counts of a plane beyond the caller's table
  std::array<std::unique_ptr<ExactShadowDay>, 2> days;  // one per thread reading its lines
};

// The parts with limits and the plane each is counted on. A plane equal to the site zone's
// keeps the height the setup read for it; planes stand higher by the raise of a lower site.
void PlanParts(const CheckSetup& setup, const SiteConditions& conditions, double raise,
               ShadowCounts& counts, std::vector<PartCheck>& parts,
               std::vector<PlaneCounting>& planes) {
  const auto add = [&](int part, const std::string& key, const Regulation& regulation,
                       std::array<int, 2> items) {
    const double height = (regulation.plane == setup.regulation.plane
                               ? setup.equal.planeHeight
                               : regulation.plane * 1000.0) + raise * 1000.0;
    size_t counting = 0;
    while (counting < planes.size() && planes[counting].equal.planeHeight != height) ++counting;
    if (counting == planes.size()) {
      PlaneCounting plane;
      plane.equal = setup.equal;
      plane.equal.planeHeight = height;
      plane.equal.checked.fill(false);
      if (planes.empty()) {
        plane.counts = &counts;
      } else {
        plane.owned = std::make_unique<ShadowCounts>();
        plane.counts = plane.owned.get();
      }
      planes.push_back(std::move(plane));
    }
    for (int item : items) planes[counting].equal.checked[static_cast<size_t>(item)] = true;
    parts.push_back({part, key, regulation.limits, items, regulation.plane + raise, counting});
  };
  if (conditions.unlistedSite.empty())
    add(ZoneParts::kOwnZone, "", setup.regulation, {setup.firstItem, setup.secondItem});
  for (size_t i = 0; i < conditions.zones.size(); ++i) {
    const ZoneArea& zone = conditions.zones[i];
    if (!zone.regulation) continue;  // a zone without limits holds its part to nothing
    add(static_cast<int>(i), zone.key, *zone.regulation,
        {DurationItemOfHours(zone.regulation->limits.first),
         DurationItemOfHours(zone.regulation->limits.second)});
  }
}

// The day counted on each plane. False when the counting was stopped or could not be made.
bool CountPlanes(const std::vector<TLineEnt>& buildings, std::vector<PlaneCounting>& planes,
                 RunHooks& hooks, int threads, CheckResult& result) {
  for (PlaneCounting& plane : planes) {
    plane.counts->Clear();
    const AccumulateOutcome outcome = CountDayOnMesh(buildings, result.mesh, plane.equal, *plane.counts,
                                                     hooks, threads, result.instants);
    if (outcome == AccumulateOutcome::kStopped) {
      result.stopped = true;
      return false;
    }
    if (outcome == AccumulateOutcome::kTooManyInstants) {  // ReadCheck refuses such a step
      result.failure = Failure{FailureKind::kBadInput, "", "", "more instants than the counters hold"};
      return false;
    }
  }
  return true;
}

// The largest exact durations on the lines, each row in its part; the two threads take the
// rows in turn, each with an exact day of its own per plane (the tester keeps tables per
// thread). A row's reading depends on nothing else, so the verdicts are the same for any
// number of threads. Returns the most stretches of shadow seen at a point.
int ReadPartLines(const std::vector<TLineEnt>& buildings, const std::vector<PartCheck>& parts,
                  std::vector<PlaneCounting>& planes, const std::vector<PlanTest>& within,
                  int threads, CheckResult& result) {
  const double hoursPerCount = result.stepSeconds / 3600.0;
  const bool two = threads >= 2 && result.verdicts.size() >= 2;
  for (PlaneCounting& plane : planes)
    if (two && !plane.days[1])
      plane.days[1] = std::make_unique<ExactShadowDay>(buildings, plane.equal.planeHeight, plane.equal.sun,
                                                       plane.equal.start, plane.equal.end);
  std::vector<ExactLineReading> readings(result.verdicts.size());
  std::atomic<bool> stopLines{false};
  RunOnTwoThreads(two ? 2 : 1, stopLines, [&](int thread) {
    for (size_t k = 0; k < readings.size(); ++k) {
      if (two && static_cast<int>(k % 2) != thread) continue;
      const PartCheck& part = parts[k / 2];
      PlaneCounting& plane = planes[part.counting];
      readings[k] = ReadLineExactly(result.lines[k % 2], *plane.counts, result.mesh, hoursPerCount,
                                    *plane.days[static_cast<size_t>(thread)],
                                    within.empty() ? nullptr : &within[k / 2]);
    }
  });
  int stretches = 0;
  for (size_t k = 0; k < readings.size(); ++k) {
    LineVerdict& verdict = result.verdicts[k];
    verdict.maxHours = static_cast<double>(readings[k].hours);
    verdict.worst = readings[k].worst;
    verdict.evaluated = readings[k].evaluated;
    stretches = std::max(stretches, readings[k].stretches);
  }
  return stretches;
}

// The contours of each part's limits on its plane, the longer limits of a plane first:
// tracing lowers the counts of what it has traced only to just below that limit, so a
// shorter limit still finds its regions. Cut to each part when zones lie beside the site.
bool TraceParts(const std::vector<PartCheck>& parts, std::vector<PlaneCounting>& planes,
                const ZoneParts& zoneParts, RunHooks& hooks, CheckResult& result) {
  for (size_t counting = 0; counting < planes.size(); ++counting) {
    PlaneCounting& plane = planes[counting];
    std::vector<std::pair<double, int>> limits;  // threshold, item
    for (size_t k = 0; k < result.verdicts.size(); ++k)
      if (parts[k / 2].counting == counting)
        limits.emplace_back(result.verdicts[k].threshold, parts[k / 2].items[k % 2]);
    std::sort(limits.begin(), limits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    limits.erase(std::unique(limits.begin(), limits.end()), limits.end());
    const ContourStyle style = ContourStyleOf(plane.equal);
    for (const auto& [threshold, item] : limits) {
      hooks.status("等時間：" + DurationCaption(item));
      const TracedContours traced = TraceContours(*plane.counts, result.mesh, threshold, item, style, hooks);
      if (traced.stopped) {
        result.stopped = true;
        return false;
      }
      if (traced.abandoned) result.warnings.push_back(*traced.abandoned);
      for (size_t k = 0; k < result.verdicts.size(); ++k) {
        const PartCheck& part = parts[k / 2];
        if (part.counting != counting || part.items[k % 2] != item) continue;
        if (zoneParts.empty()) {
          result.contours[k % 2] = traced.contours;
          continue;
        }
        ZoneContours cut{part.part, static_cast<int>(k % 2), item, plane.equal.planeHeight, {}};
        for (const std::vector<TAcadPoint>& contour : traced.contours)
          for (ContourPiece& piece : zoneParts.Clip(contour, part.part)) cut.pieces.push_back(std::move(piece));
        result.zoneContours.push_back(std::move(cut));
      }
    }
  }
  return true;
}

// After the boundary lines: the mesh, the counting on each plane, the durations on and beyond
// the lines of each part, its verdicts, and the contours.
void CountAndRead(const std::vector<TLineEnt>& buildings, const CheckSetup& setup,
                  const SiteConditions& conditions, ShadowCounts& counts, RunHooks& hooks, int threads,
                  CheckResult& result) {
  std::vector<std::vector<TLineEnt>> outlines;
  for (const ZoneArea& zone : conditions.zones) outlines.push_back(zone.outline);
  const ZoneParts zoneParts(std::move(outlines));
  std::vector<PartCheck> parts;
  std::vector<PlaneCounting> planes;
  PlanParts(setup, conditions, result.planeRaise, counts, parts, planes);
  std::vector<EqualTimeSetup> reaches;
  for (const PlaneCounting& plane : planes) reaches.push_back(plane.equal);
  const EqualTimeSetup& equal = setup.equal;
  result.mesh = CheckMesh(buildings, reaches, result.deemed, counts, hooks, threads, equal);
  hooks.meshChosen(result.mesh.c);
  result.stepSeconds = equal.stepSeconds();
  if (!CountPlanes(buildings, planes, hooks, threads, result)) return;

  hooks.status("exact durations on the lines");
  for (PlaneCounting& plane : planes)
    plane.days[0] = std::make_unique<ExactShadowDay>(buildings, plane.equal.planeHeight, equal.sun,
                                                     equal.start, equal.end);
  // Without zones beside the site no reading is restricted, and the site's zone reads the
  // whole of each line.
  std::vector<PlanTest> within;
  if (!zoneParts.empty())
    for (const PartCheck& part : parts)
      within.push_back([&zoneParts, p = part.part](const TAcadPoint& q) { return zoneParts.PartOf(q) == p; });
  for (size_t k = 0; k < 2 * parts.size(); ++k) {
    const PartCheck& part = parts[k / 2];
    const int j = static_cast<int>(k % 2);
    LineVerdict verdict;
    verdict.zone = part.key;
    verdict.line = j;
    verdict.plane = part.plane;
    verdict.distance = result.lines[static_cast<size_t>(j)].distance;
    verdict.limit = j == 0 ? part.limits.first : part.limits.second;
    verdict.threshold = DurationThreshold(verdict.limit, equal.stepMinutes(), equal.start, equal.end);
    ReadLineCells(*planes[part.counting].counts, result.mesh, result.lines[static_cast<size_t>(j)], verdict,
                  within.empty() ? nullptr : &within[k / 2]);
    result.verdicts.push_back(std::move(verdict));
  }
  // A stop request is honoured before the lines are read and before the ground beyond them:
  // each is a bounded piece of work, and a check stopped halfway has no verdict to show.
  const auto stopNow = [&] {
    hooks.pump();
    if (hooks.stopRequested()) result.stopped = true;
    return result.stopped;
  };
  if (stopNow()) return;
  const int stretches = ReadPartLines(buildings, parts, planes, within, threads, result);
  if (stopNow()) return;
  for (size_t p = 0; p < parts.size(); ++p)
    CountOver(*planes[parts[p].counting].counts, result.mesh, result.lines, StretchSlack(stretches),
              *planes[parts[p].counting].days[0], std::span<LineVerdict, 2>(&result.verdicts[2 * p], 2),
              within.empty() ? nullptr : &within[p]);
  for (LineVerdict& verdict : result.verdicts) verdict.pass = !verdict.reachedOnLine() && verdict.cellsOver == 0;
  TraceParts(parts, planes, zoneParts, hooks, result);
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

std::vector<CheckPart> CheckParts(const CheckSetup& setup, const SiteConditions& conditions,
                                  double planeRaise) {
  // The planes as the counting takes them: the site zone's plane keeps the height the setup
  // read for it.
  const auto height = [&](const Regulation& regulation) {
    return (regulation.plane == setup.regulation.plane ? setup.equal.planeHeight
                                                       : regulation.plane * 1000.0) +
           planeRaise * 1000.0;
  };
  std::vector<CheckPart> parts;
  if (conditions.unlistedSite.empty())
    parts.push_back({ZoneParts::kOwnZone, setup.regulation.limits, height(setup.regulation)});
  for (size_t i = 0; i < conditions.zones.size(); ++i) {
    const ZoneArea& zone = conditions.zones[i];
    if (zone.regulation)
      parts.push_back({static_cast<int>(i), zone.regulation->limits, height(*zone.regulation)});
  }
  return parts;
}

CheckResult PlaceCheckLines(const std::vector<TLineEnt>& site, const SiteConditions& conditions,
                            RunHooks& hooks) {
  CheckResult result;
  PlaceLines(site, conditions, hooks, result);
  return result;
}

CheckResult CheckRegulation(const std::vector<TLineEnt>& buildings,
                            const std::vector<TLineEnt>& site, const CheckSetup& setup,
                            ShadowCounts& counts, RunHooks& hooks, int threads,
                            const SiteConditions& conditions) {
  CheckResult result;
  hooks.status("boundary lines");
  if (!PlaceLines(site, conditions, hooks, result)) return result;
  CountAndRead(buildings, setup, conditions, counts, hooks, threads, result);
  return result;
}

}  // namespace umbra
