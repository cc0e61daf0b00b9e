// bench/duration_bench.cpp — the fine pass of the equal-time diagram on generated towns, at
// each evaluation choice, against (a) the cell-by-cell raster (every cell of each shadow's box
// tested on its own, the picture added up) and (b) what a general GIS tool would do: per
// instant the GEOS union of the shadow quadrilaterals, and every cell centre of the union's
// box tested against it (prepared geometry). The references are timed on a sample of the
// instants and compared per instant; their counts on the sample are checked against ours.
// UMBRA_BENCH_DURATION_SAMPLE sets the number of sampled instants (default 6),
// UMBRA_BENCH_DURATION_TOWN one town size only, UMBRA_BENCH_DURATION_NO_TENTH leaves out the
// 1-second case (28,799 instants).
#include <geos_c.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "duration/equal_time.h"
#include "refs/duration_reference.h"
#include "refs/town.h"

namespace umbra::bench {
namespace {

using refs::MakeTown;
using refs::Town;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Choice {
  const char* name;
  int evaluation;
  bool tenth;
};
constexpr Choice kChoices[] = {{"10 s / 2000", 0, false},
                               {"30 s / 1600", 1, false},
                               {"60 s / 1200", 2, false},
                               {"1 s (10 s, 1/10) / 2000", 0, true}};

// Counts at instant k by the GEOS union of that instant's shadows, into counts (N x N).
void GeosInstant(GEOSContextHandle_t g, const std::vector<TLineEnt>& buildings,
                 const DurationMesh& mesh, const EqualTimeSetup& setup, double t,
                 std::vector<std::uint32_t>& counts) {
  const SunPositionResult position = SunPosition(setup.sun, t);
  const double direction = static_cast<double>(ShadowDirection(setup.sun, position.azimuth));
  std::vector<GEOSGeometry*> pieces;
  for (const TLineEnt& e : buildings) {
    if (!(e.st.z > setup.planeHeight && e.ed.z > setup.planeHeight)) continue;
    const TAcadPoint s2 = ShadowPoint(e.st, setup.planeHeight, position.factor, direction);
    const TAcadPoint e2 = ShadowPoint(e.ed, setup.planeHeight, position.factor, direction);
    const TAcadPoint ring[5] = {e.st, e.ed, e2, s2, e.st};
    long double twice = 0;
    for (int i = 0; i < 4; ++i) twice += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    if (std::fabs(static_cast<double>(twice)) < 1e-6) continue;  // no area
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(g, 5, 2);
    for (unsigned i = 0; i < 5; ++i)
      GEOSCoordSeq_setXY_r(g, seq, i, static_cast<double>(ring[i].x), static_cast<double>(ring[i].y));
    pieces.push_back(GEOSGeom_createPolygon_r(g, GEOSGeom_createLinearRing_r(g, seq), nullptr, 0));
  }
  if (pieces.empty()) return;
  GEOSGeometry* collection = GEOSGeom_createCollection_r(g, GEOS_GEOMETRYCOLLECTION, pieces.data(),
                                                         static_cast<unsigned>(pieces.size()));
  GEOSGeometry* shadow = GEOSUnaryUnion_r(g, collection);
  GEOSGeom_destroy_r(g, collection);
  if (!shadow) return;
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(g, shadow);
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  GEOSGeom_getXMin_r(g, shadow, &xmin);
  GEOSGeom_getYMin_r(g, shadow, &ymin);
  GEOSGeom_getXMax_r(g, shadow, &xmax);
  GEOSGeom_getYMax_r(g, shadow, &ymax);
  const int N = mesh.N;
  const int c0 = std::max(0, static_cast<int>(std::floor((xmin - mesh.X0) / mesh.c)));
  const int c1 = std::min(N - 1, static_cast<int>(std::ceil((xmax - mesh.X0) / mesh.c)));
  const int r0 = std::max(0, N - static_cast<int>(std::ceil((ymax - mesh.Y0) / mesh.c)));
  const int r1 = std::min(N - 1, N - static_cast<int>(std::floor((ymin - mesh.Y0) / mesh.c)));
  GEOSCoordSequence* one = nullptr;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      one = GEOSCoordSeq_create_r(g, 1, 2);
      GEOSCoordSeq_setXY_r(g, one, 0, mesh.X0 + c * mesh.c, mesh.Y0 + (N - r) * mesh.c);
      GEOSGeometry* point = GEOSGeom_createPoint_r(g, one);
      if (GEOSPreparedIntersects_r(g, prepared, point) == 1) ++counts[static_cast<size_t>(r) * N + c];
      GEOSGeom_destroy_r(g, point);
    }
  }
  GEOSPreparedGeom_destroy_r(g, prepared);
  GEOSGeom_destroy_r(g, shadow);
}

int SampleSize() {
  if (const char* text = std::getenv("UMBRA_BENCH_DURATION_SAMPLE")) {
    const int n = std::atoi(text);
    if (n > 0) return n;
  }
  return 6;
}

}  // namespace

void RunDurationBenchmarks() {
  std::printf("\nSummary: fine pass of the equal-time diagram (winter solstice, 36 deg, 8:00-16:00, "
              "plane 4 m) on generated towns; references timed on %d sampled instants\n",
              SampleSize());
  std::printf("  %-6s %-24s %9s %8s %10s %10s %8s %10s %8s %12s %s\n", "bldgs", "choice", "instants",
              "ours s", "ours ms/i", "(a) ms/i", "ours/(a)", "(b) ms/i", "ours/(b)",
              "cells*i/s", "sample counts");
  auto counts = std::make_unique<ShadowCounts>();
  GEOSContextHandle_t g = GEOS_init_r();
  std::vector<int> sizes = {10, 100, 1000};
  if (const char* only = std::getenv("UMBRA_BENCH_DURATION_TOWN")) sizes = {std::atoi(only)};
  const bool skipTenth = std::getenv("UMBRA_BENCH_DURATION_NO_TENTH") != nullptr;
  for (int buildings : sizes) {
    const Town town = MakeTown({buildings, 20231222});
    for (const Choice& choice : kChoices) {
      if (skipTenth && choice.tenth) continue;
      EqualTimeTexts texts;
      texts.evaluation = choice.evaluation;
      texts.tenth = choice.tenth;
      const EqualTimeSetup setup = *ReadEqualTime(texts).setup;
      RunHooks quiet;
      const auto rect = GetToujiHani(town.edges, setup, *counts, quiet, 2);
      const DurationMesh mesh = FineMesh(*rect, setup.meshCells());
      const double step = setup.stepMinutes();
      const long K = StepCount(setup.start, setup.end, step);
      const long instants = K - 1;

      counts->Clear();
      auto started = Clock::now();
      AccumulateOptions options;
      options.threads = 2;
      AccumulateShadowCounts(town.edges, mesh, step, setup.start, setup.end, setup.planeHeight,
                             setup.sun, *counts, quiet, options);
      const double ours = Seconds(started);
      const double oursPerInstant = ours / static_cast<double>(instants) * 1e3;

      // The references on a sample of instants, each against our count of that instant.
      const int S = SampleSize();
      double a = 0, b = 0;
      long differing = 0;
      auto single = std::make_unique<ShadowCounts>();
      for (int i = 0; i < S; ++i) {
        const long k = 1 + static_cast<long>(i) * (instants - 1) / std::max(S - 1, 1);
        const double t = setup.start + static_cast<double>(k) * step / 60.0;
        single->Clear();
        // Our one instant: a window whose only sampled instant is t.
        AccumulateShadowCounts(town.edges, mesh, step, t - step / 60.0, t + 1.5 * step / 60.0,
                               setup.planeHeight, setup.sun, *single, quiet);
        started = Clock::now();
        const auto reference = refs::ReferenceCounts(town.edges, mesh, step, setup.start, setup.end,
                                                     setup.planeHeight, setup.sun, k, k);
        a += Seconds(started);
        std::vector<std::uint32_t> geos(static_cast<size_t>(mesh.N) * mesh.N, 0);
        started = Clock::now();
        GeosInstant(g, town.edges, mesh, setup, t, geos);
        b += Seconds(started);
        for (int r = 0; r < mesh.N; ++r)
          for (int c = 0; c < mesh.N; ++c)
            differing += single->at(r, c) != reference[static_cast<size_t>(r) * mesh.N + c];
      }
      const double aPerInstant = a / S * 1e3, bPerInstant = b / S * 1e3;
      const double rate = static_cast<double>(mesh.N) * mesh.N * static_cast<double>(instants) / ours;
      std::printf("  %-6d %-24s %9ld %8.2f %10.3f %10.2f %8.1fx %10.2f %8.1fx %12.3e %s\n", buildings,
                  choice.name, instants, ours, oursPerInstant, aPerInstant,
                  aPerInstant / oursPerInstant, bPerInstant, bPerInstant / oursPerInstant, rate,
                  differing == 0 ? "equal to (a)" : ("DIFFER from (a) in " + std::to_string(differing) + " cells").c_str());
      std::fflush(stdout);
    }
  }
  GEOS_finish_r(g);
}

}  // namespace umbra::bench
