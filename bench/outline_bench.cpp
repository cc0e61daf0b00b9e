// bench/outline_bench.cpp — one time step's shadow outlines: our outline loop against the
// GEOS polygon union of the same shadow pieces, in the same process.
#include "bench/outline_bench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

#include "refs/shadow_compare.h"
#include "refs/town.h"

namespace umbra::bench {
namespace {

using refs::GeosUnion;
using refs::Instant;
using refs::InstantOf;
using refs::MakeTown;
using refs::OutlineArea;
using refs::PlanRing;
using refs::ShadowFigure;
using refs::ShadowPieces;
using refs::Town;
using refs::TraceOutlines;
using refs::TracedOutlines;
using refs::UnionPolygon;

// The two benchmarks of a size each build their own town, so the shared seed is what lets their
// areas be compared.
constexpr std::uint32_t kTownSeed = 20231222;  // any fixed seed; the town must not vary
constexpr double kTime = 9.0;
constexpr double kPlaneHeight = 4000.0;        // 4 m

Instant WinterMorning() {
  SunInput input;  // the window's first-run texts: 36 degrees, true north 90
  input.latitudeDegrees = "36";
  input.trueNorth = "90.0";
  input.season = static_cast<int>(Season::kWinterSolstice);
  const SunPreparation sun = PrepareSun(input);
  // Stops with a clear message rather than dereferencing a setup that is not there, should the
  // inputs above no longer be accepted.
  if (!sun) throw std::logic_error("the benchmark's sun inputs are refused");
  return InstantOf(*sun.setup, kTime, kPlaneHeight);
}

struct TownInstant {
  Town town;
  Instant at;
  std::vector<TLineEnt> figure;
};

// Runs before the timed loops. The figure is derived from both the edges and the instant, so it
// has to be made last.
TownInstant MakeTownInstant(int buildings) {
  TownInstant c;
  c.town = MakeTown({buildings, kTownSeed});
  c.at = WinterMorning();
  c.figure = ShadowFigure(c.town.edges, c.at);
  return c;
}

// Times the tracing alone; the town and its shadow figure are made beforehand.
void RunOurs(benchmark::State& state, int buildings, OutlineFigures& figures) {
  const TownInstant c = MakeTownInstant(buildings);
  TracedOutlines traced;
  for (auto _ : state) {
    // The result lives outside the loop so that the last trace can be measured afterwards. Each
    // iteration traces the same figure.
    traced = TraceOutlines(c.figure);
    benchmark::DoNotOptimize(traced.outlines.data());
  }
  figures.oursRan = true;
  figures.edges = static_cast<long long>(c.town.edges.size());
  figures.figureSegments = static_cast<long long>(c.figure.size());
  figures.outlines = static_cast<long long>(traced.outlines.size());
  figures.traceFailed = traced.failed;
  // The library may call this function several times while it settles on an iteration count, so
  // the figures are overwritten and the sum restarts at zero.
  figures.oursArea = 0;
  // The absolute value keeps outlines of opposite sign from cancelling: areas of 30 and -20 add up
  // to 50, not 10.
  for (const auto& outline : traced.outlines) figures.oursArea += std::fabs(OutlineArea(outline));
  state.counters["outlines"] = static_cast<double>(traced.outlines.size());
  state.counters["figure_segments"] = static_cast<double>(c.figure.size());
}

void RunGeos(benchmark::State& state, int buildings, OutlineFigures& figures) {
  const TownInstant c = MakeTownInstant(buildings);
  // The pieces are prepared outside the timing, as the figure is for our side, so the comparison
  // is of union against tracing.
  const std::vector<PlanRing> pieces = ShadowPieces(c.town.footprints, c.town.edges, c.at);
  GeosUnion geos;
  std::vector<UnionPolygon> polygons;
  for (auto _ : state) {
    polygons = geos.Union(pieces);
    benchmark::DoNotOptimize(polygons.data());
  }
  figures.geosRan = true;
  figures.pieces = static_cast<long long>(pieces.size());
  figures.polygons = 0;
  figures.geosArea = 0;
  for (const UnionPolygon& p : polygons) {
    if (p.enclosed) continue;  // an island in a hole has no outer outline
    ++figures.polygons;
    // An exterior's area includes its holes, so counting an island inside one would add that
    // ground twice.
    figures.geosArea += p.exteriorArea;
  }
  state.counters["polygons"] = static_cast<double>(figures.polygons);
  state.counters["pieces"] = static_cast<double>(pieces.size());
}

}  // namespace

std::string OutlineBenchName(int buildings, bool geos) {
  return "outline_town_" + std::to_string(buildings) + (geos ? "/geos" : "/ours");
}

void RegisterOutlineBenchmarks(OutlineRecords& records) {
  for (int buildings : kTownSizes) {
    // A map reference stays valid while further sizes are inserted, so the lambdas can hold it.
    // The building count is captured by value because the loop variable is gone when they run.
    OutlineFigures& figures = records[buildings];
    benchmark::RegisterBenchmark(OutlineBenchName(buildings, false).c_str(),
                                 [buildings, &figures](benchmark::State& state) {
                                   RunOurs(state, buildings, figures);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(OutlineBenchName(buildings, true).c_str(),
                                 [buildings, &figures](benchmark::State& state) {
                                   RunGeos(state, buildings, figures);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

}  // namespace umbra::bench
