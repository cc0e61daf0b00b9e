// bench/flatten_bench.cpp — extruding many thick wall segments into their wire frames.
#include <benchmark/benchmark.h>

#include "bench/benchmarks.h"
#include "dxf/flatten.h"

namespace umbra::bench {
namespace {

// kThickSegments / 4 rectangular buildings on a grid, each drawn as four thick LINEs that
// share their corners, as walls drawn one by one are: the extrusion adds a top edge per
// wall and one vertical edge per corner.
DxfTables ThickTown() {
  DxfTables tables;
  const int buildings = kThickSegments / 4;
  const int perRow = 160;
  tables.EntityLines.reserve(kThickSegments);
  for (int b = 0; b < buildings; ++b) {
    const long double x = (b % perRow) * 30000.0L, y = (b / perRow) * 30000.0L;
    const long double w = 12000.0L + (b % 7) * 1000.0L, d = 9000.0L + (b % 5) * 1500.0L;
    const TAcadPoint corners[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + d, 0}, {x, y + d, 0}};
    for (int i = 0; i < 4; ++i) {
      TAcadLineBlk wall;
      wall.layer = "建物";
      wall.st = corners[i];
      wall.ed = corners[(i + 1) % 4];
      wall.atsumi = 3000.0 * (3 + b % 8);
      tables.EntityLines.push_back(wall);
    }
  }
  return tables;
}

}  // namespace

void RegisterFlattenBenchmarks() {
  benchmark::RegisterBenchmark(kFlattenThick, [](benchmark::State& state) {
    const DxfTables town = ThickTown();
    const std::size_t expected = 3 * town.EntityLines.size();  // walls, tops, corners
    DxfTables work;
    for (auto _ : state) {
      state.PauseTiming();
      work = town;
      state.ResumeTiming();
      FlattenEntities(work, kChordsPerTurn, true);
      if (work.EntityLines.size() != expected) {
        state.SkipWithError("extrusion gave an unexpected number of edges");
        break;
      }
    }
    state.counters["segments_in"] = static_cast<double>(town.EntityLines.size());
    state.counters["segments_out"] = static_cast<double>(work.EntityLines.size());
  })->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace umbra::bench
