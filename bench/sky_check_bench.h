// bench/sky_check_bench.h — the sky-factor comparison of a corner site with a ten-storey plan:
// every point of every regulation through the whole check on two threads, against the same
// points' exact values alone.
#pragma once

namespace umbra::bench {

inline constexpr const char* kSkyCheckCorner = "sky_check_corner/ours";
inline constexpr const char* kSkyCheckCornerExact = "sky_check_corner/exact_only";

// What the run found, for the summary.
struct SkyCheckFigures {
  bool ran = false;
  long long areas = 0, points = 0, planEdges = 0;
  bool pass = false;
};

// tests/fixtures/sky_check_corner.dxf (建物, 敷地, 道路) in mid-high-1 at 200 %, the north limit
// held (no shadow regulation), true north 90.
void RegisterSkyCheckBenchmarks(SkyCheckFigures& figures);

// The check's time and its ratio to the exact values alone.
void PrintSkyCheckSummary(double checkMs, double exactMs, const SkyCheckFigures& figures);

}  // namespace umbra::bench
