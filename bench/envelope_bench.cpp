// bench/envelope_bench.cpp — the allowed-height envelope of the 30 m x 40 m site. The reference
// measured in the same run is the tallest uniform block over the site found by bisection with the
// check: the plain answer, in time and in volume. Goals: the metre grid within 30 s, the half
// metre within 2 minutes, on two threads.
#include "bench/envelope_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "duration/evaluation.h"
#include "refs/uniform_block.h"
#include "regulation/check.h"
#include "regulation/envelope.h"

namespace umbra::bench {
namespace {

// The goals affect only the summary, which marks a slower run; exceeding one does not fail the
// benchmark.
constexpr double kGoalMetreSeconds = 30.0;
constexpr double kGoalHalfMetreSeconds = 120.0;

// The site and setup that the two envelope runs and the uniform block share, so that their volumes
// and times can be compared.
struct EnvelopeScene {
  std::vector<TLineEnt> site;
  CheckSetup setup;
};

// Builds the 30 m x 40 m rectangle and its setup. As in the check benchmark, a refused constant
// input is thrown as a logic_error.
EnvelopeScene SquareSite() {
  const ZoneTableReading& table = BuiltInZoneTable();
  if (!table.table) throw std::logic_error("the built-in zone table is broken");
  const RegulationReading regulation = ChooseRegulation(*table.table, {"mid-high-1", 1, "4", false});
  if (!regulation.regulation) throw std::logic_error("the benchmark's zone is refused");
  // True north 90; the closing check counts every 60 s on 1200 cells, as the command's does
  // unless told otherwise.
  CheckTexts texts;
  // The texts have to be filled in before ReadCheck, which turns them into the setup; later
  // changes to them would have no effect.
  texts.evaluation = *EvaluationChoiceOfSeconds(60);
  texts.sun.latitudeDegrees = "35";
  texts.sun.latitudeMinutes = "40";
  const CheckReading reading = ReadCheck(texts, *regulation.regulation);
  if (!reading.setup) throw std::logic_error("the benchmark's inputs are refused");
  EnvelopeScene scene;
  scene.setup = *reading.setup;
  // Coordinates are in millimetres, so 30000 by 40000 is the 30 m x 40 m site, with the corners
  // listed counter-clockwise.
  const TAcadPoint corners[4] = {MakePoint(0, 0), MakePoint(30000, 0), MakePoint(30000, 40000),
                                 MakePoint(0, 40000)};
  for (int i = 0; i < 4; ++i) {
    TLineEnt side;
    side.st = corners[i];
    // The last side returns to corner 0, which closes the outline.
    side.ed = corners[(i + 1) % 4];
    scene.site.push_back(side);
  }
  return scene;
}

// Times MakeEnvelope at one grid and passes its findings out through the references. They are
// written only when an envelope was made, so after a failure ran keeps its initial false and the
// summary prints n/a for that grid.
void RunEnvelope(benchmark::State& state, const EnvelopeScene& scene, double grid, bool& ran,
                 double& volume, double& highest, bool& pass) {
  EnvelopeOptions options;
  options.grid = grid;
  EnvelopeResult result;
  for (auto _ : state) {
    RunHooks quiet;
    result = MakeEnvelope(scene.site, scene.setup, {}, options, quiet);
    benchmark::DoNotOptimize(result.bands.data());
  }
  if (!result.made()) {
    state.SkipWithError("the envelope was not made");
    return;
  }
  ran = true;
  volume = result.volume;
  highest = result.maxHeight;
  // Passing takes three things in this order: a closing check exists, it was completed, and its
  // verdict is a pass. An envelope without a completed check therefore shows as FAIL in the
  // summary.
  pass = result.check && result.check->checked() && result.check->pass();
  state.counters["volume_m3"] = volume;
  state.counters["highest_m"] = highest;
  // The cast comes before the multiplication, so the product is formed in double and cannot
  // overflow an int on a fine grid.
  state.counters["cells"] = static_cast<double>(result.grid.columns) * result.grid.rows;
  state.counters["passes"] = pass ? 1 : 0;
}

// Times the whole bisection, which runs a number of checks; that number is reported beside the
// time. As with the envelope, the figures stay untouched when no block was found.
void RunUniformBlock(benchmark::State& state, const EnvelopeScene& scene, EnvelopeFigures& figures) {
  refs::UniformBlock block;
  for (auto _ : state) {
    RunHooks quiet;
    block = refs::TallestUniformBlock(scene.site, scene.setup, {}, quiet, 2);
    // Its address: the library's register form of DoNotOptimize read back a garbled double here.
    benchmark::DoNotOptimize(&block);
  }
  if (!block.made()) {
    state.SkipWithError("the uniform block was not found");
    return;
  }
  figures.blockRan = true;
  figures.blockVolume = block.volume;
  // The block's height is in millimetres and the figures hold metres, so 31500 becomes 31.5. The
  // volume is taken over as it is.
  figures.blockHeight = block.height / 1000.0;
  figures.blockChecks = block.checks;
  state.counters["volume_m3"] = block.volume;
  state.counters["height_m"] = figures.blockHeight;
  state.counters["checks"] = block.checks;
}

}  // namespace

// Only the small scene is built here; the costly work waits for the runs. The three lambdas share
// the scene and refer to figures, which must therefore outlive the benchmark run. One iteration
// each means that the times are single measurements without averaging.
void RegisterEnvelopeBenchmarks(EnvelopeFigures& figures) {
  auto scene = std::make_shared<EnvelopeScene>(SquareSite());
  benchmark::RegisterBenchmark(kEnvelopeUniformBlock, [scene, &figures](benchmark::State& state) {
    RunUniformBlock(state, *scene, figures);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark(kEnvelopeMetre, [scene, &figures](benchmark::State& state) {
    RunEnvelope(state, *scene, kEnvelopeGrid, figures.metreRan, figures.metreVolume, figures.metreHighest,
                figures.metrePass);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark(kEnvelopeHalfMetre, [scene, &figures](benchmark::State& state) {
    RunEnvelope(state, *scene, kEnvelopeFineGrid, figures.halfRan, figures.halfVolume, figures.halfHighest,
                figures.halfPass);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

// Takes the times in milliseconds and prints them in seconds. The block comes first because each
// envelope row is then set against it.
void PrintEnvelopeSummary(double metreMs, double halfMs, double blockMs, const EnvelopeFigures& figures) {
  std::printf("\nSummary: the allowed-height envelope of a 30 m x 40 m site in open ground (mid-high-1, "
              "3 h / 2 h, plane 4 m, 35 deg 40 min, 30-second steps), two threads, its closing check "
              "included, against the tallest uniform block that passes\n");
  if (figures.blockRan && blockMs > 0.0)
    std::printf("  uniform block    %9.1f s  %5.1f m high, %9.1f m3 (%d checks)\n", blockMs / 1e3,
                figures.blockHeight, figures.blockVolume, figures.blockChecks);
  else
    std::printf("  uniform block    n/a\n");
  const struct {
    const char* name;
    bool ran;
    double ms, volume, highest;
    bool pass;
    double goalSeconds;
  } rows[] = {{"grid 1 m", figures.metreRan, metreMs, figures.metreVolume, figures.metreHighest, figures.metrePass,
               kGoalMetreSeconds},
              {"grid 0.5 m", figures.halfRan, halfMs, figures.halfVolume, figures.halfHighest, figures.halfPass,
               kGoalHalfMetreSeconds}};
  for (const auto& row : rows) {
    // A grid that was filtered out or failed gets n/a, and the other row is still printed.
    if (!row.ran || row.ms <= 0.0) {
      std::printf("  %-16s n/a\n", row.name);
      continue;
    }
    // A run exactly on its goal still meets it: 30000 ms gives 30.0 s against 30, and only a
    // longer time adds the remark.
    std::printf("  %-16s %9.1f s  highest %5.1f m, %9.1f m3, check %s%s", row.name, row.ms / 1e3, row.highest,
                row.volume, row.pass ? "pass" : "FAIL",
                row.ms / 1e3 <= row.goalSeconds ? "" : "  OVER THE GOAL");
    // Left out when the block is missing, as its volume and time are the divisors. A volume ratio
    // above 1 means that the envelope holds more than the block; a time of 30000 ms against 12000
    // ms prints as 2.50.
    if (figures.blockRan && figures.blockVolume > 0.0 && blockMs > 0.0)
      std::printf("  ratio to the block: volume %.2f, time %.2f", row.volume / figures.blockVolume, row.ms / blockMs);
    std::printf("  (goal %.0f s)\n", row.goalSeconds);
  }
}

}  // namespace umbra::bench
