// bench/points_bench.cpp — specific points over a day on a generated town: GetTokuteiJikan
// with two threads and with one, against the outline loop over the whole shadow figure with
// every point tested against every outline (timed on a sample of the instants).
#include "bench/points_bench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/points_grid.h"
#include "app/temp_points.h"
#include "duration/points.h"
#include "refs/town.h"

namespace umbra::bench {
namespace {

using refs::MakeTown;
using refs::Town;
using refs::TownLattice;

constexpr std::uint32_t kTownSeed = 20231222;  // the town of the outline benchmark
constexpr int kBuildings = 100;
constexpr int kPointsPerSide = 10;             // 100 points
// At 10-second steps this is one sample every 960 s, or 16 minutes.
constexpr long kSampleEvery = 96;              // the full loop runs on every 96th instant

// The points are held twice: as a text grid for GetTokuteiJikan, and as coordinates for the full
// loop and the comparison.
struct Day {
  Town town;
  PointsSetup setup;
  TextGrid grid;
  std::vector<TAcadPoint> points;
};

// Each benchmark builds its own day from the same constants, so all of them work on the same
// input. A refused reading throws instead of being dereferenced.
Day MakeDay() {
  Day day;
  day.town = MakeTown({kBuildings, kTownSeed});
  PointsTexts texts;  // 36 degrees, true north 90, winter, 8:00 to 16:00, plane 0 m
  texts.evaluation = 0;  // 10 seconds
  const PointsReading reading = ReadPoints(texts);
  if (!reading.setup) throw std::logic_error("the benchmark's inputs are refused");
  day.setup = *reading.setup;
  day.points = TownLattice(day.town, kPointsPerSide, kPointsPerSide);
  std::vector<TTempPoint> temp;
  for (const TAcadPoint& p : day.points) temp.push_back({0, p, ""});
  day.grid = NewPointsGrid();
  TempPointsToSG(temp, day.grid);
  return day;
}

// The thread count goes to GetTokuteiJikan and not to the benchmark library. Both variants fill
// the same figures; only their times, kept under separate names, differ.
void RunOurs(benchmark::State& state, int threads, PointsFigures& figures) {
  const Day day = MakeDay();
  PointsRunResult result;
  for (auto _ : state) {
    // Every iteration starts from a fresh copy, so nothing a run leaves in the grid reaches the
    // next one. The copy is part of the measured time.
    TextGrid grid = day.grid;
    RunHooks quiet;
    result = GetTokuteiJikan(day.town.edges, day.setup, grid, quiet, threads);
    benchmark::DoNotOptimize(grid.data());
  }
  figures.ran = true;
  figures.edges = static_cast<long long>(day.town.edges.size());
  figures.points = static_cast<long long>(day.points.size());
  figures.instants = result.instants;
  state.counters["instants"] = static_cast<double>(result.instants);
}

// Times one pass over the sampled instants per iteration, then checks the answers of the fast
// method against the full loop on those same instants.
void RunFullLoop(benchmark::State& state, PointsFigures& figures) {
  const Day day = MakeDay();
  const long K = PointsInstantCount(day.setup);
  long sampled = 0;
  for (auto _ : state) {
    // Restarted in each iteration, so it ends as the count of one pass and not of all of them,
    // which the extrapolation to a day relies on.
    sampled = 0;
    // Starts at instant 0 and stays below K: with K = 200 it visits 0, 96 and 192, and sampled
    // ends at 3.
    for (long s = 0; s < K; s += kSampleEvery, ++sampled) {
      std::vector<char> shaded;
      ShadedPointsByFullLoop(day.town.edges, day.setup.planeHeight, day.setup.sun,
                             PointsInstant(day.setup, s), day.points, shaded);
      benchmark::DoNotOptimize(shaded.data());
    }
  }
  figures.fullLoopRan = true;
  figures.sampledInstants = sampled;
  // The answers, compared outside the timing.
  PointsShadowTester tester(day.town.edges, day.setup.planeHeight, day.setup.sun);
  // The timed loop kept no answers, so the full loop is run again here for the same instants.
  for (long s = 0; s < K; s += kSampleEvery) {
    std::vector<char> full, ours;
    ShadedPointsByFullLoop(day.town.edges, day.setup.planeHeight, day.setup.sun,
                           PointsInstant(day.setup, s), day.points, full);
    tester.shaded(PointsInstant(day.setup, s), day.points, ours);
    // Compares the flags point by point, in the order of day.points. The flag is only ever
    // lowered, so one mismatch at any instant stays visible in the summary.
    if (full != ours) figures.sameAnswers = false;
  }
}

constexpr int kRoadTownBuildings = 122;
constexpr int kRoadTownEdges = 31510;

struct RoadDay {
  Town town;
  std::vector<TLineEnt> buildingsOnly;  // the same town without its zero-height drawing
  PointsSetup setup;
  TAcadPoint onLine, offLine;
  TAcadPoint onWall;  // on the base line of a building's wall, which casts
};

// Builds the town with and without its clutter and picks the measurement points near its middle.
// The work is repeated for each of the four runs, outside their timing.
RoadDay MakeRoadDay() {
  RoadDay day;
  refs::TownOptions options;
  options.buildings = kRoadTownBuildings;
  options.seed = kTownSeed;
  options.totalEdges = kRoadTownEdges;
  day.town = MakeTown(options);
  // Only the edge total changes; building count and seed stay, because the reference is meaningful
  // only if both towns have the same buildings.
  options.totalEdges = 0;
  day.buildingsOnly = MakeTown(options).edges;
  const PointsReading reading = ReadPoints(PointsTexts{});  // 30 s, 8:00 to 16:00, plane 0 m
  if (!reading.setup) throw std::logic_error("the benchmark's inputs are refused");
  day.setup = *reading.setup;
  // The middle of the street edge nearest the middle of the town, and 10 mm across it.
  const refs::PlanBox box = refs::TownPlanBox(day.town);
  // The middle of the town's bounding box in plan, from which the nearest street edge and wall are
  // chosen.
  const long double mx = (box.minX + box.maxX) / 2, my = (box.minY + box.maxY) / 2;
  long double best = std::numeric_limits<long double>::infinity();
  for (const TLineEnt& e : day.town.streetEdges) {
    const TAcadPoint mid{(e.st.x + e.ed.x) / 2, (e.st.y + e.ed.y) / 2, 0};
    const long double d = std::hypot(mid.x - mx, mid.y - my);
    // Only edges running exactly along x qualify, so that adding 10 to y below moves the point
    // straight across the line. Of equally near edges the first is kept.
    if (d < best && e.st.y == e.ed.y) {
      best = d;
      day.onLine = mid;
    }
  }
  // Still infinite when there was no street edge along x, in which case onLine was never set.
  if (!std::isfinite(best)) throw std::logic_error("the town has no street edge");
  day.offLine = {day.onLine.x, day.onLine.y + 10, 0};
  // The middle of the first wall of the building nearest the middle of the town.
  best = std::numeric_limits<long double>::infinity();
  for (const std::vector<TLineEnt>& footprint : day.town.footprints) {
    // Takes the first edge as the wall, so each footprint must hold at least one. Its direction
    // does not matter here, since no offset point is derived from it.
    const TLineEnt& e = footprint.front();
    const TAcadPoint mid{(e.st.x + e.ed.x) / 2, (e.st.y + e.ed.y) / 2, 0};
    const long double d = std::hypot(mid.x - mx, mid.y - my);
    if (d < best) {
      best = d;
      day.onWall = mid;
    }
  }
  return day;
}

enum class RoadRun { kBuildingsOnly, kOnLine, kOffLine, kOnWall };

void RunRoadPoint(benchmark::State& state, RoadRun run, RoadPointFigures& figures) {
  const RoadDay day = MakeRoadDay();
  // Only the reference leaves out the clutter. Its point is the same onLine as in the on-line run,
  // so those two differ in nothing but the edges.
  const std::vector<TLineEnt>& edges = run == RoadRun::kBuildingsOnly ? day.buildingsOnly : day.town.edges;
  const TAcadPoint point = run == RoadRun::kOffLine ? day.offLine
                           : run == RoadRun::kOnWall ? day.onWall
                                                     : day.onLine;
  PointsDay result;
  for (auto _ : state) {
    RunHooks quiet;
    result = ShadowTimesAtPoints(edges, day.setup, {point}, quiet);
    benchmark::DoNotOptimize(result.points.data());
  }
  figures.ran = true;
  figures.edges = static_cast<long long>(day.town.edges.size());
  figures.buildingEdges = static_cast<long long>(day.buildingsOnly.size());
  figures.buildings = kRoadTownBuildings;
  figures.instants = result.instants;
  // There is one point, so its result is the first. The value -1 marks a missing result, the same
  // as the initial value in the figures, and cannot be mistaken for zero shaded samples.
  const long shaded = result.points.empty() ? -1 : result.points.front().shadedSamples;
  // Each run writes its own shadow count and leaves the others alone; the shared fields above get
  // the same values from every run.
  if (run == RoadRun::kBuildingsOnly) figures.shadedReference = shaded;
  if (run == RoadRun::kOnLine) figures.shadedOn = shaded;
  if (run == RoadRun::kOffLine) figures.shadedOff = shaded;
  if (run == RoadRun::kOnWall) figures.shadedWall = shaded;
}

}  // namespace

void RegisterRoadPointBenchmarks(RoadPointFigures& figures) {
  const std::pair<const char*, RoadRun> runs[] = {{kRoadPointReference, RoadRun::kBuildingsOnly},
                                                  {kRoadPointOffLine, RoadRun::kOffLine},
                                                  {kRoadPointOnLine, RoadRun::kOnLine},
                                                  {kRoadPointOnWall, RoadRun::kOnWall}};
  for (const auto& [name, run] : runs) {
    // The init-capture copies run because a structured binding cannot be captured directly before
    // C++20. A single iteration is fixed, as each one already covers a whole day.
    benchmark::RegisterBenchmark(name, [&figures, run = run](benchmark::State& state) {
      RunRoadPoint(state, run, figures);
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  }
}

// Real time is measured because the CPU time of the calling thread would leave out work done on a
// second thread. The figures are captured by reference and must outlive the runs.
void RegisterPointsBenchmarks(PointsFigures& figures) {
  benchmark::RegisterBenchmark(kPointsOurs, [&figures](benchmark::State& state) {
    RunOurs(state, 2, figures);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark(kPointsOneThread, [&figures](benchmark::State& state) {
    RunOurs(state, 1, figures);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark(kPointsFullLoop, [&figures](benchmark::State& state) {
    RunFullLoop(state, figures);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

}  // namespace umbra::bench
