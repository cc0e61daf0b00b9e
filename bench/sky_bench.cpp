// bench/sky_bench.cpp — the recalculation of the measurement-point grid ("再計算") for 1,000
// points on the 100-building town, and for 1,000 points round single buildings of it, against
// the sky factor swept over the azimuths at each point (every top edge a wall down to the
// plane). Prints both rates, their ratio, and how the two sets of values compare. Then one
// point's exact value against the triangle method's for the same point, with their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/sky_grid.h"
#include "refs/sky_reference.h"
#include "refs/town.h"
#include "sky/exact_sky.h"
#include "sky/recalc.h"

namespace umbra::bench {
namespace {

using refs::MakeTown;
using refs::ReferenceSkyFactorWalls;
using refs::Town;
using refs::TownLattice;

constexpr std::uint32_t kTownSeed = 20231222;  // the town of the outline benchmark
constexpr int kColumns = 40, kRows = 25;       // 1,000 points
constexpr int kAzimuths = 3600;                // sweep step 0.1 degree

struct SkyDay {
  Town town;
  std::vector<TAcadPoint> points;
  SkyGrid grid;
};

const SkyDay& Day() {
  static const SkyDay day = [] {
    SkyDay d;
    d.town = MakeTown({100, kTownSeed});
    d.grid = NewSkyGrid();
    d.points = TownLattice(d.town, kColumns, kRows);
    for (size_t k = 0; k < d.points.size(); ++k) {
      char x[64], y[64];
      std::snprintf(x, sizeof x, "%.3Lf", d.points[k].x);
      std::snprintf(y, sizeof y, "%.3Lf", d.points[k].y);
      d.grid.push_back({std::to_string(k + 1), x, y, "", "0", "", ""});
    }
    return d;
  }();
  return day;
}

struct Figures {
  double recalcSeconds = 0, sweepSeconds = 0;
  SkyGrid grid;
  std::vector<double> swept;
};
Figures& Shared() {
  static Figures f;
  return f;
}

void BM_SkyRecalc(benchmark::State& state) {
  const SkyDay& day = Day();
  SkyRecalcInput input;  // radii 25 and 250 at 1:200: type B
  RunHooks hooks;
  for (auto _ : state) {
    SkyGrid grid = day.grid;
    const auto start = std::chrono::steady_clock::now();
    const SkyRecalcResult result = RecalculateSkyGrid(day.town.edges, input, grid, hooks, nullptr);
    Shared().recalcSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(result.computed);
    Shared().grid = std::move(grid);
  }
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(day.points.size()),
                                                  benchmark::Counter::kIsRate);
}

void BM_SkySweep(benchmark::State& state) {
  const SkyDay& day = Day();
  for (auto _ : state) {
    std::vector<double> swept;
    const auto start = std::chrono::steady_clock::now();
    for (const TAcadPoint& p : day.points) swept.push_back(ReferenceSkyFactorWalls(day.town.edges, p, 0.0, kAzimuths));
    Shared().sweepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Shared().swept = std::move(swept);
  }
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(day.points.size()),
                                                  benchmark::Counter::kIsRate);

  const Figures& f = Shared();
  if (f.recalcSeconds <= 0 || f.sweepSeconds <= 0 || f.grid.size() != day.points.size() + 1) return;
  const double n = static_cast<double>(day.points.size());
  int valued = 0, within = 0, inRange = 0;
  for (size_t i = 0; i < f.swept.size(); ++i) {
    const std::vector<std::string>& row = f.grid[i + 1];
    if (row[kSkyInscribed].empty()) continue;
    ++valued;
    const double inscribed = std::stod(row[kSkyInscribed]);
    const double circumscribed = std::stod(row[kSkyCircumscribed]);
    if (inscribed >= 0 && inscribed <= 100 && circumscribed >= 0 && circumscribed <= 100) ++inRange;
    if (std::fabs(inscribed - f.swept[i]) <= 1.0 && std::fabs(circumscribed - f.swept[i]) <= 1.0) ++within;
  }
  std::printf("\nSummary: sky factor recalculation of %d points on a town of 100 buildings (%zu edges)\n",
              static_cast<int>(n), day.town.edges.size());
  std::printf("  recalculation (map, outline, both kinds)  %9.1f points/s  (%.2f s)\n", n / f.recalcSeconds,
              f.recalcSeconds);
  std::printf("  azimuth sweep, %d azimuths             %9.1f points/s  (%.2f s)\n", kAzimuths,
              n / f.sweepSeconds, f.sweepSeconds);
  std::printf("  ratio sweep/recalculation                  %9.1f\n", f.recalcSeconds / f.sweepSeconds);
  std::printf("  points with values %d, both within 0..100 %d, both within 1.0 of the sweep %d\n", valued,
              inRange, within);
}

// Each of the first ten buildings of the town alone (as a planned building is measured),
// seen from 100 points round it at 2 to 22 m beyond its bounding circle: the case the sky map
// method is made for. Timed against the sweep, with the values compared.
void BM_SkyRecalcOneBuilding(benchmark::State& state) {
  const SkyDay& day = Day();
  constexpr int kBuildings = 10, kPointsEach = 100;
  constexpr int kFineAzimuths = 36000;
  struct Measured {
    std::vector<TLineEnt> edges;
    SkyGrid grid;
    std::vector<TAcadPoint> points;
  };
  std::vector<Measured> sets;
  for (size_t f = 0; f < day.town.footprints.size() && static_cast<int>(sets.size()) < kBuildings; ++f) {
    long double minX = day.town.footprints[f].front().st.x, maxX = minX;
    long double minY = day.town.footprints[f].front().st.y, maxY = minY;
    for (const TLineEnt& e : day.town.footprints[f])
      for (const TAcadPoint* p : {&e.st, &e.ed}) {
        minX = std::min(minX, p->x);
        maxX = std::max(maxX, p->x);
        minY = std::min(minY, p->y);
        maxY = std::max(maxY, p->y);
      }
    Measured m;
    for (const TLineEnt& e : day.town.edges)
      if (e.st.x >= minX - 1 && e.st.x <= maxX + 1 && e.st.y >= minY - 1 && e.st.y <= maxY + 1 &&
          e.ed.x >= minX - 1 && e.ed.x <= maxX + 1 && e.ed.y >= minY - 1 && e.ed.y <= maxY + 1)
        m.edges.push_back(e);
    // A courtyard's inner ring comes after its outer one and lies inside it: skip it.
    if (!sets.empty() && m.edges.size() < sets.back().edges.size()) {
      bool inner = true;
      for (const TLineEnt& e : m.edges)
        if (std::find_if(sets.back().edges.begin(), sets.back().edges.end(), [&](const TLineEnt& o) {
              return o.st == e.st && o.ed == e.ed;
            }) == sets.back().edges.end())
          inner = false;
      if (inner) continue;
    }
    const long double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const long double reach = std::hypot(maxX - minX, maxY - minY) / 2;
    m.grid = NewSkyGrid();
    for (int k = 0; k < kPointsEach; ++k) {
      const long double a = 2 * M_PI * (k + 0.5L) / kPointsEach;
      const long double d = reach + 2000 + 5000 * (k % 5);
      const TAcadPoint p{std::round(cx + d * std::cos(a)), std::round(cy + d * std::sin(a)), 0};
      m.points.push_back(p);
      char x[64], y[64];
      std::snprintf(x, sizeof x, "%.3Lf", p.x);
      std::snprintf(y, sizeof y, "%.3Lf", p.y);
      m.grid.push_back({std::to_string(k + 1), x, y, "", "0", "", ""});
    }
    sets.push_back(std::move(m));
  }
  SkyRecalcInput input;
  RunHooks hooks;
  double recalcSeconds = 0, sweepSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (Measured& m : sets) RecalculateSkyGrid(m.edges, input, m.grid, hooks, nullptr);
    recalcSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  int points = 0, valued = 0, below = 0, above = 0, within = 0;
  const auto start = std::chrono::steady_clock::now();
  std::vector<double> swept;
  for (const Measured& m : sets)
    for (const TAcadPoint& p : m.points) swept.push_back(ReferenceSkyFactorWalls(m.edges, p, 0.0, kFineAzimuths));
  sweepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  size_t i = 0;
  for (const Measured& m : sets)
    for (size_t r = 1; r < m.grid.size(); ++r, ++i) {
      ++points;
      if (m.grid[r][kSkyInscribed].empty()) continue;
      ++valued;
      const double in = std::stod(m.grid[r][kSkyInscribed]), out = std::stod(m.grid[r][kSkyCircumscribed]);
      below += in <= swept[i] + 0.05;
      above += out >= swept[i] - 0.05;
      within += std::fabs(in - swept[i]) <= 1.0 && std::fabs(out - swept[i]) <= 1.0;
    }
  state.counters["points/s"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
  std::printf("\nSummary: sky factor recalculation of %d points round %zu single buildings of the town\n", points,
              sets.size());
  std::printf("  recalculation (map, outline, both kinds)  %9.1f points/s  (%.2f s)\n", points / recalcSeconds,
              recalcSeconds);
  std::printf("  azimuth sweep, %d azimuths            %9.1f points/s  (%.2f s)\n", kFineAzimuths,
              points / sweepSeconds, sweepSeconds);
  std::printf("  ratio sweep/recalculation                  %9.1f\n", recalcSeconds / sweepSeconds);
  std::printf("  points with values %d; inscribed <= sweep + 0.05: %d; circumscribed >= sweep - 0.05: %d; "
              "both within 1.0: %d\n", valued, below, above, within);
}

BENCHMARK(BM_SkyRecalc)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SkySweep)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkyRecalcOneBuilding)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One point's exact value (the upper envelope of the edges, integrated in closed form)
// against the triangle method's value of the same point (the map, its open sky's outline and
// the triangles, once for the plan's chords and once for the conforming building's tangents),
// on a small box town and on a sloped solid cut into pieces as a conforming building is.
// Prints the time of each per point and their ratio.
struct ExactScene {
  std::string name;
  std::vector<TLineEnt> edges;
  TAcadPoint eye;
};

TLineEnt SkyEdge(long double x1, long double y1, long double z1, long double x2, long double y2,
                 long double z2) {
  TLineEnt e;
  e.st = {x1, y1, z1};
  e.ed = {x2, y2, z2};
  return e;
}

ExactScene BoxTownScene() {
  // 16 buildings of the town: about 300 edges, as a conforming building has.
  const Town town = MakeTown({16, kTownSeed});
  const refs::PlanBox box = refs::TownPlanBox(town);
  // A point in the street between the first two rows of plots.
  const TAcadPoint eye{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2 - 22500, 0};
  return {"box town", town.edges, eye};
}

ExactScene SlopedSolidScene() {
  // A 30 x 40 m site behind a 6 m road, under the plane rising 1.25 from the road's far side,
  // cut into 5 x 5 pieces (each its roof, base and posts: 300 edges), seen from the far side.
  constexpr long double kRoad = 6000, kSlope = 1.25L, kWidth = 30000, kDepth = 40000;
  constexpr int kCuts = 5;
  auto z = [&](long double y) { return kSlope * (y + kRoad); };
  ExactScene scene{"sloped solid", {}, {kWidth / 2 + 700, -kRoad, 0}};
  for (int i = 0; i < kCuts; ++i)
    for (int j = 0; j < kCuts; ++j) {
      const long double x0 = kWidth * i / kCuts, x1 = kWidth * (i + 1) / kCuts;
      const long double y0 = kDepth * j / kCuts, y1 = kDepth * (j + 1) / kCuts;
      const long double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      for (int k = 0; k < 4; ++k) {
        const auto& a = corners[k];
        const auto& b = corners[(k + 1) % 4];
        scene.edges.push_back(SkyEdge(a[0], a[1], z(a[1]), b[0], b[1], z(b[1])));
        scene.edges.push_back(SkyEdge(a[0], a[1], 0, b[0], b[1], 0));
        scene.edges.push_back(SkyEdge(a[0], a[1], 0, a[0], a[1], z(a[1])));
      }
    }
  return scene;
}

void ExactAgainstTriangle(benchmark::State& state, const ExactScene& scene) {
  constexpr int kExactRuns = 200, kTriangleRuns = 5;
  using Clock = std::chrono::steady_clock;
  double exact = 0, exactSeconds = 0, triangleSeconds = 0;
  std::optional<double> plan, conforming;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int k = 0; k < kExactRuns; ++k) {
      exact = ExactSkyFactor(scene.edges, scene.eye);
      benchmark::DoNotOptimize(exact);
    }
    exactSeconds = std::chrono::duration<double>(Clock::now() - start).count() / kExactRuns;
    start = Clock::now();
    for (int k = 0; k < kTriangleRuns; ++k) {
      plan = TriangleSkyFactor(scene.edges, scene.eye, SkyRole::kPlan, 90.0);
      conforming = TriangleSkyFactor(scene.edges, scene.eye, SkyRole::kConforming, 90.0);
    }
    triangleSeconds =
        std::chrono::duration<double>(Clock::now() - start).count() / (2 * kTriangleRuns);
  }
  state.counters["exact ms"] = exactSeconds * 1e3;
  state.counters["triangle ms"] = triangleSeconds * 1e3;
  std::printf("\nSummary: one point's sky factor, %s (%zu edges)\n", scene.name.c_str(),
              scene.edges.size());
  std::printf("  exact (envelope, closed form)      %9.3f ms per point   value %.6f\n",
              exactSeconds * 1e3, exact);
  std::printf("  triangle method, one kind          %9.3f ms per point   chords %s, tangents %s\n",
              triangleSeconds * 1e3, plan ? std::to_string(*plan).c_str() : "none",
              conforming ? std::to_string(*conforming).c_str() : "none");
  if (exactSeconds > 0)
    std::printf("  ratio triangle/exact               %9.1f\n", triangleSeconds / exactSeconds);
}

void BM_SkyExactBoxTown(benchmark::State& state) {
  static const ExactScene scene = BoxTownScene();
  ExactAgainstTriangle(state, scene);
}

void BM_SkyExactSlopedSolid(benchmark::State& state) {
  static const ExactScene scene = SlopedSolidScene();
  ExactAgainstTriangle(state, scene);
}

BENCHMARK(BM_SkyExactBoxTown)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkyExactSlopedSolid)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace umbra::bench
