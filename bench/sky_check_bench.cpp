// bench/sky_check_bench.cpp — the sky-factor comparison of the 30 m x 40 m corner site with
// its ten-storey plan, all points of every regulation. The reference measured in the same run
// is the exact sky factor of the plan and of the conforming building at the same points on one
// thread; the ratio shows what the triangle method and the study add on two threads.
#include "bench/sky_check_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/boundary_inputs.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "regulation/deemed_boundary.h"
#include "regulation/sky_check.h"
#include "sky/exact_sky.h"

#ifndef UMBRA_SOURCE_DIR
#define UMBRA_SOURCE_DIR "."
#endif

namespace umbra::bench {
namespace {

struct SkyScene {
  SlantSite site;
  SkyCheckOptions options;
};

// The segments of the fixture's entities on one layer: flattened and extruded for the plan,
// flat for the site and the roads.
std::vector<TLineEnt> LayerSegments(const std::string& path, const std::string& layer, bool plan) {
  DxfTables tables;
  if (!ReadDxf(path, tables).ok()) throw std::runtime_error("cannot read " + path);
  KeepEntitiesOnLayers(tables, {layer});
  if (!plan) return SiteSegments(tables);
  FlattenEntities(tables, kChordsPerTurn, true);
  return CopyBuildingLines(tables.EntityLines);
}

SkyScene CornerSite() {
  const std::string path = std::string(UMBRA_SOURCE_DIR) + "/tests/fixtures/sky_check_corner.dxf";
  SkyScene scene;
  scene.site.plan = LayerSegments(path, "建物", true);
  scene.site.site = SlantSiteOutline(LayerSegments(path, "敷地", false));
  scene.site.strips = GroupClosedOutlines(LayerSegments(path, "道路", false)).outlines;
  if (scene.site.plan.empty() || scene.site.site.empty() || scene.site.strips.size() != 2)
    throw std::runtime_error(path + " holds no corner site");
  scene.options.zone = "mid-high-1";
  scene.options.farPercent = 200.0;
  scene.options.shadowRegulated = false;
  return scene;
}

void RunSkyCheck(benchmark::State& state, const SkyScene& scene, SkyCheckFigures& figures) {
  SkyCheckResult result;
  for (auto _ : state) {
    RunHooks quiet;
    result = SkyCheck(scene.site, scene.options, quiet, 2);
    benchmark::DoNotOptimize(result.areas.data());
  }
  if (!result.checked()) state.SkipWithError("the comparison was not made");
  figures.areas = static_cast<long long>(result.areas.size());
  figures.points = 0;
  for (const SkyCheckArea& area : result.areas) figures.points += static_cast<long long>(area.points.size());
  figures.planEdges = static_cast<long long>(scene.site.plan.size());
  figures.pass = result.pass();
  figures.ran = figures.points > 0;
  if (!figures.ran) state.SkipWithError("no comparison placed a point");
}

// The exact values of the same points alone: the study made once, outside the timing.
void RunExactOnly(benchmark::State& state, const SkyScene& scene) {
  const SlantZone* zone = FindSlantZone(scene.options.zone);
  if (!zone) {
    state.SkipWithError("the benchmark's zone is unknown");
    return;
  }
  const SlantStudy study = MakeSlantStudy(scene.site, *zone, scene.options);
  std::vector<std::vector<TLineEnt>> edges;
  for (const SkyCheckArea& area : study.areas) edges.push_back(PieceEdges(area.conforming, area.base));
  for (auto _ : state) {
    double sum = 0.0;
    for (size_t a = 0; a < study.areas.size(); ++a)
      for (const SkyCheckPoint& point : study.areas[a].points)
        sum += ExactSkyFactor(study.areas[a].plan, point.at) + ExactSkyFactor(edges[a], point.at);
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

void RegisterSkyCheckBenchmarks(SkyCheckFigures& figures) {
  auto scene = std::make_shared<SkyScene>(CornerSite());
  benchmark::RegisterBenchmark(kSkyCheckCorner, [scene, &figures](benchmark::State& state) {
    RunSkyCheck(state, *scene, figures);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  benchmark::RegisterBenchmark(kSkyCheckCornerExact, [scene](benchmark::State& state) {
    RunExactOnly(state, *scene);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void PrintSkyCheckSummary(double checkMs, double exactMs, const SkyCheckFigures& figures) {
  std::printf("\nSummary: the sky-factor comparison of a 30 m x 40 m corner site with a ten-storey "
              "plan (mid-high-1, 200 %%, roads 6 m and 4 m), every point of every regulation\n");
  if (!figures.ran || checkMs <= 0.0) {
    std::printf("  not measured: no comparison placed a point\n");
    return;
  }
  std::printf("  %lld areas, %lld points, %lld plan edges: %.3f s on two threads (%s); the exact "
              "values alone %.3f s on one, ratio %.2f\n",
              figures.areas, figures.points, figures.planEdges, checkMs / 1e3,
              figures.pass ? "pass" : "fail", exactMs / 1e3, exactMs > 0.0 ? checkMs / exactMs : 0.0);
}

}  // namespace umbra::bench
