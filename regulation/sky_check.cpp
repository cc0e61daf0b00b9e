// regulation/sky_check.cpp — the comparison's study and the values of its points.
#include "regulation/sky_check.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

#include "regulation/deemed_boundary.h"
#include "regulation/slant_neighbour.h"
#include "regulation/slant_road.h"
#include "sky/exact_sky.h"
#include "support/two_threads.h"

namespace umbra {

// Runs the sky factor comparison for one site and zone, from the study to the values of each
// point. SkyCheck finds the zone, has MakeSlantStudy gather the road, adjacent and north areas,
// turns each area's conforming solid into edges once, then lets the workers fill in the points
// through TakeValues. The pass and worst methods only read what the points hold, so they mean
// something only after a run that neither failed nor stopped early.
const char* SlantKindKey(SlantKind kind) {
  switch (kind) {
    case SlantKind::kRoad:
      return "road";
    case SlantKind::kAdjacent:
      return "adjacent";
    case SlantKind::kNorth:
      return "north";
  }
  return "road";
}

const char* SlantKindJapanese(SlantKind kind) {
  switch (kind) {
    case SlantKind::kRoad:
      return "道路斜線";
    case SlantKind::kAdjacent:
      return "隣地斜線";
    case SlantKind::kNorth:
      return "北側斜線";
  }
  return "道路斜線";
}

bool SkyCheckArea::pass() const {
  for (const SkyCheckPoint& point : points)
    if (!point.pass()) return false;
  return true;
}

// Index of the point with the smallest difference, or -1 for an area without points. The
// comparison is strict, so the first of equal points wins: differences 0.3, 0.1, 0.1 give 1.
int SkyCheckArea::worst() const {
  int worst = -1;
  for (size_t i = 0; i < points.size(); ++i)
    if (worst < 0 || points[i].difference() < points[static_cast<size_t>(worst)].difference())
      worst = static_cast<int>(i);
  return worst;
}

// True also when there are no areas, as in a result that carries a failure, so read failure and
// stopped beside it.
bool SkyCheckResult::pass() const {
  for (const SkyCheckArea& area : areas)
    if (!area.pass()) return false;
  return true;
}

// Gives the site as one counter-clockwise ring, or nothing unless the segments close into exactly
// one outline without a fault.
std::vector<TLineEnt> SlantSiteOutline(const std::vector<TLineEnt>& segments) {
  const OutlineGroups groups = GroupClosedOutlines(segments);
  if (groups.outlines.size() != 1 || !groups.fault.empty()) return {};
  std::vector<TLineEnt> ring = groups.outlines.front();
  long double twiceArea = 0.0L;
  for (const TLineEnt& side : ring) twiceArea += side.st.x * side.ed.y - side.ed.x * side.st.y;
  // The sum is negative for a clockwise ring: (0,0), (0,1), (1,1), (1,0) gives -2. Reversing the
  // order of the sides is not enough; each side's ends must be swapped too, or the sides would no
  // longer join end to start.
  if (twiceArea < 0) {
    std::reverse(ring.begin(), ring.end());
    for (TLineEnt& side : ring) std::swap(side.st, side.ed);
  }
  return ring;
}

SlantStudy MakeSlantStudy(const SlantSite& site, const SlantZone& zone,
                          const SkyCheckOptions& options) {
  SlantStudy study;
  for (auto* make : {&RoadAreas, &AdjacentAreas, &NorthAreas})
    for (SkyCheckArea& area : make(site, zone, options, study.notes))
      study.areas.push_back(std::move(area));
  return study;
}

namespace {

// The four values of one point: exact, then the triangle method rounded to the safe side, or
// the exact value so rounded where the triangle method gives nothing.
void TakeValues(const SkyCheckArea& area, const std::vector<TLineEnt>& conformingEdges,
                double trueNorth, SkyCheckPoint& point) {
  point.planExact = ExactSkyFactor(area.plan, point.at);
  point.conformingExact = ExactSkyFactor(conformingEdges, point.at);
  const std::optional<double> plan =
      TriangleSkyFactor(area.plan, point.at, SkyRole::kPlan, trueNorth);
  const std::optional<double> conforming =
      TriangleSkyFactor(conformingEdges, point.at, SkyRole::kConforming, trueNorth);
  // Recorded before the fallback below, since the rounded value no longer tells which method gave
  // it.
  point.planTriangle = plan.has_value();
  point.conformingTriangle = conforming.has_value();
  point.plan = SafeSideRound(plan.value_or(point.planExact), SkyRole::kPlan);
  point.conforming =
      SafeSideRound(conforming.value_or(point.conformingExact), SkyRole::kConforming);
}

}  // namespace

SkyCheckResult SkyCheck(const SlantSite& site, const SkyCheckOptions& options, RunHooks& hooks,
                        int threads) {
  SkyCheckResult result;
  result.site = site.site;
  const SlantZone* zone = FindSlantZone(options.zone);
  if (!zone) {
    result.failure = Failure{FailureKind::kBadInput, "", "", "unknown zone '" + options.zone + "'"};
    return result;
  }
  SlantStudy study = MakeSlantStudy(site, *zone, options);
  if (study.failure) {
    result.failure = study.failure;
    return result;
  }
  result.notes = std::move(study.notes);
  result.areas = std::move(study.areas);

  // Every point of every area, one job each; the values do not depend on the order taken.
  std::vector<std::vector<TLineEnt>> edges;
  // Pairs of area index and point index; the area index also selects that area's entry in edges,
  // so both lists must keep the same order.
  std::vector<std::pair<size_t, size_t>> jobs;
  for (size_t a = 0; a < result.areas.size(); ++a) {
    edges.push_back(PieceEdges(result.areas[a].conforming, result.areas[a].base));
    for (size_t p = 0; p < result.areas[a].points.size(); ++p) jobs.emplace_back(a, p);
  }
  hooks.setMaximum(static_cast<int>(jobs.size()));
  hooks.setPosition(0);
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex progress;
  RunOnTwoThreads(TwoThreadCount(threads), stop, [&](int worker) {
    // The atomic counter hands each job to one worker, and a job writes only its own point, so the
    // values need no lock. After a stop, a job already drawn is dropped and its point keeps the
    // values it had.
    for (size_t job = next++; job < jobs.size() && !stop; job = next++) {
      const auto [a, p] = jobs[job];
      TakeValues(result.areas[a], edges[a], options.trueNorth, result.areas[a].points[p]);
      // Only worker 0 calls the hooks while the jobs run. The position shown counts jobs handed
      // out, not jobs finished.
      if (worker == 0) {
        std::lock_guard lock(progress);
        hooks.setPosition(static_cast<int>(next.load()));
        hooks.pump();
        if (hooks.stopRequested()) stop = true;
      }
    }
  });
  result.stopped = stop;
  return result;
}

}  // namespace umbra
