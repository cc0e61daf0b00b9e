// bench/check_bench.cpp — the regulation check of the example town and of a 100-building town.
// The reference measured in the same run is the counting of the day on the check's own mesh
// (the coarse pass, the fine pass and the limits' contours), which is what the check spends
// most of its time on; the ratio shows what reading the lines and the ground beyond them adds.
#include "bench/check_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/boundary_inputs.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "refs/town.h"
#include "regulation/check.h"

#ifndef UMBRA_SOURCE_DIR
// Fallback for a build that does not set the macro: examples/town.dxf is then found relative to
// the working directory, so the program has to start in the directory that holds examples.
#define UMBRA_SOURCE_DIR "."
#endif

namespace umbra::bench {
namespace {

// The duration runs write the same number into their own MakeTown call, so changing it here alone
// gives the two benchmarks different towns.
constexpr std::uint32_t kTownSeed = 20231222;  // the town of the other benchmarks
constexpr int kTownBuildings = 100;

// Everything one check takes as input. It is built once at registration and then handed as const
// to both the timed check and the timed mesh counting, so the two measure the same work.
struct CheckScene {
  std::vector<TLineEnt> buildings;
  std::vector<TLineEnt> site;
  CheckSetup setup;
};

// Turns the fixed zone name and an option number into a setup in three steps, each returning a
// reading that is empty on refusal. All inputs are constants of the program, so a refusal is
// thrown as a logic_error instead of being reported as a failed run.
CheckSetup MidHighSetup(int option) {
  const ZoneTableReading& table = BuiltInZoneTable();
  if (!table.table) throw std::logic_error("the built-in zone table is broken");
  const RegulationReading regulation = ChooseRegulation(*table.table, {"mid-high-1", option, "", false});
  if (!regulation.regulation) throw std::logic_error("the benchmark's zone is refused");
  CheckTexts texts;  // 36 degrees, true north 90, 30-second steps on 1600 cells
  const CheckReading reading = ReadCheck(texts, *regulation.regulation);
  if (!reading.setup) throw std::logic_error("the benchmark's inputs are refused");
  return *reading.setup;
}

// Reads the drawing twice, because KeepEntitiesOnLayers narrows the tables it is given: after
// keeping 建物 the 敷地 entities are no longer there to select. The separate scopes release the first
// tables before the second read.
CheckScene ExampleTown() {
  const std::string path = std::string(UMBRA_SOURCE_DIR) + "/examples/town.dxf";
  CheckScene scene;
  {
    DxfTables tables;
    if (!ReadDxf(path, tables).ok()) throw std::runtime_error("cannot read " + path);
    KeepEntitiesOnLayers(tables, {"建物"});
    // Runs after the layer filter, so that only building entities are flattened, and before the
    // copy, which takes its lines from EntityLines.
    FlattenEntities(tables, kChordsPerTurn, true);
    scene.buildings = CopyBuildingLines(tables.EntityLines);
  }
  {
    DxfTables tables;
    if (!ReadDxf(path, tables).ok()) throw std::runtime_error("cannot read " + path);
    KeepEntitiesOnLayers(tables, {"敷地"});
    scene.site = SiteSegments(tables);
  }
  // An empty result for either layer stops the program at registration, before a run could time a
  // check of nothing.
  if (scene.buildings.empty() || scene.site.empty()) throw std::runtime_error(path + " holds no town");
  scene.setup = MidHighSetup(2);
  return scene;
}

// The plot in the middle of the town's grid, as the site.
CheckScene GeneratedTown() {
  CheckScene scene;
  const refs::Town town = refs::MakeTown({kTownBuildings, kTownSeed});
  scene.buildings = town.edges;
  const refs::TownOptions options;
  // The site is the square from 5 to 6 pitches in both directions. The 5 is written out and not
  // derived from kTownBuildings, so another town size needs another index to keep the plot in the
  // middle. The pitch is the default of TownOptions, which fits only while MakeTown is called
  // without a pitch of its own.
  const long double x0 = 5 * options.pitch, y0 = 5 * options.pitch, x1 = x0 + options.pitch,
                    y1 = y0 + options.pitch;
  const TAcadPoint corners[4] = {MakePoint(x0, y0), MakePoint(x1, y0), MakePoint(x1, y1), MakePoint(x0, y1)};
  for (int i = 0; i < 4; ++i) {
    TLineEnt side;
    side.st = corners[i];
    // The modulo closes the ring: side 3 runs from corner 3 back to corner 0.
    side.ed = corners[(i + 1) % 4];
    scene.site.push_back(side);
  }
  scene.setup = MidHighSetup(1);
  return scene;
}

// Times the whole check. The counts are allocated before the loop and reused, so their allocation
// is not part of the measurement, and the result outlives the loop so that the verdict can be read
// after the timing ends.
void RunCheck(benchmark::State& state, const CheckScene& scene, bool& pass) {
  auto counts = std::make_unique<ShadowCounts>();
  CheckResult result;
  for (auto _ : state) {
    RunHooks quiet;
    result = CheckRegulation(scene.buildings, scene.site, scene.setup, *counts, quiet, 2);
    benchmark::DoNotOptimize(result.verdicts.data());
  }
  if (!result.checked()) state.SkipWithError("the check was not made");
  pass = result.pass();
}

// The counting alone, on the mesh the check chose: the coarse pass, the fine pass and the
// contours of the two limits.
void RunMeshCount(benchmark::State& state, const CheckScene& scene) {
  auto counts = std::make_unique<ShadowCounts>();
  RunHooks quiet;
  // One untimed check supplies the mesh and the two thresholds, so the loop repeats the counting
  // on exactly the mesh that the check used.
  const CheckResult check = CheckRegulation(scene.buildings, scene.site, scene.setup, *counts, quiet, 2);
  const EqualTimeSetup& equal = scene.setup.equal;
  for (auto _ : state) {
    // The coarse pass is run for its cost alone. Its return value is dropped because check.mesh is
    // already known, and the counts are cleared afterwards so that the fine pass does not add to
    // what the coarse one left.
    GetToujiHani(scene.buildings, equal, *counts, quiet, 2);
    counts->Clear();
    long instants = 0;
    CountDayOnMesh(scene.buildings, check.mesh, equal, *counts, quiet, 2, instants);
    // The order matters: items[j] is traced at the threshold of verdicts[j], the first limit at 0
    // and the second at 1.
    const int items[2] = {scene.setup.firstItem, scene.setup.secondItem};
    const ContourStyle style = ContourStyleOf(equal);
    for (int j = 0; j < 2; ++j)
      benchmark::DoNotOptimize(
          TraceContours(*counts, check.mesh, check.verdicts[j].threshold, items[j], style, quiet));
  }
}

}  // namespace

// Both scenes are built here, so the example file must be readable even when a filter leaves these
// runs out. The lambdas share ownership of the scenes but hold figures by reference, so the caller
// must keep figures alive until the benchmarks have run. Real time is used because the work is
// spread over two threads, where the main thread's CPU time would miss part of it.
void RegisterCheckBenchmarks(CheckFigures& figures) {
  auto example = std::make_shared<CheckScene>(ExampleTown());
  auto town = std::make_shared<CheckScene>(GeneratedTown());
  // Set at registration, not in the run, so the edge counts do not depend on which benchmarks are
  // selected.
  figures.exampleEdges = static_cast<long long>(example->buildings.size());
  figures.townEdges = static_cast<long long>(town->buildings.size());
  benchmark::RegisterBenchmark(kCheckExample, [example, &figures](benchmark::State& state) {
    RunCheck(state, *example, figures.examplePass);
    figures.exampleRan = true;
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  benchmark::RegisterBenchmark(kCheckExampleMesh, [example](benchmark::State& state) {
    RunMeshCount(state, *example);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  benchmark::RegisterBenchmark(kCheckTown, [town, &figures](benchmark::State& state) {
    RunCheck(state, *town, figures.townPass);
    figures.townRan = true;
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  benchmark::RegisterBenchmark(kCheckTownMesh, [town](benchmark::State& state) {
    RunMeshCount(state, *town);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void PrintCheckSummary(double exampleMs, double exampleMeshMs, double townMs, double townMeshMs,
                       const CheckFigures& figures) {
  std::printf("\nSummary: the regulation check (mid-high-1, winter solstice 8:00-16:00, 36 deg, "
              "30-second steps, 1600 cells), against the counting of the day on its mesh\n");
  const struct {
    const char* name;
    bool ran;
    long long edges;
    bool pass;
    double ours, mesh;
  } rows[] = {{"example town", figures.exampleRan, figures.exampleEdges, figures.examplePass, exampleMs, exampleMeshMs},
              {"town of 100", figures.townRan, figures.townEdges, figures.townPass, townMs, townMeshMs}};
  for (const auto& row : rows) {
    // Both times are needed, since the mesh time is the divisor: a check that ran without its mesh
    // counting still prints n/a. With 1200 ms for the check and 1000 ms for the mesh the ratio is
    // 1.20.
    if (!row.ran || row.ours <= 0.0 || row.mesh <= 0.0) {
      std::printf("  %-13s n/a\n", row.name);
      continue;
    }
    std::printf("  %-13s %6lld edges  check %9.1f ms (%s)  mesh counting %9.1f ms  ratio check/mesh %5.2f\n",
                row.name, row.edges, row.ours, row.pass ? "pass" : "FAIL", row.mesh, row.ours / row.mesh);
  }
}

}  // namespace umbra::bench
