// bench/envelope_bench.h — the allowed-height envelope of a 30 m x 40 m site in open ground at
// the metre grid and at the half metre, against the tallest uniform block that passes the check.
#pragma once

namespace umbra::bench {

inline constexpr const char* kEnvelopeMetre = "envelope_30x40/grid_1m";
inline constexpr const char* kEnvelopeHalfMetre = "envelope_30x40/grid_0.5m";
inline constexpr const char* kEnvelopeUniformBlock = "envelope_30x40/uniform_block";

// What the runs found, for the summary.
struct EnvelopeFigures {
  bool metreRan = false, halfRan = false, blockRan = false;
  double metreVolume = 0.0, halfVolume = 0.0, blockVolume = 0.0;  // cubic metres
  double metreHighest = 0.0, halfHighest = 0.0, blockHeight = 0.0;  // metres
  bool metrePass = false, halfPass = false;
  int blockChecks = 0;
};

// The site in mid-high-1, option 1 (3 h / 2 h), plane 4 m, 35 deg 40 min, true north 90, the
// check's 30-second steps: MakeEnvelope at each grid (its closing check included) and the
// uniform block's bisection. Each run is made once; nothing is computed when they are filtered
// out. Alone, with a small export file and without the duration runs:
//   UMBRA_BENCH_MB=1 UMBRA_BENCH_NO_DURATION=1 umbrafell-bench --benchmark_filter=^envelope
void RegisterEnvelopeBenchmarks(EnvelopeFigures& figures);

// The times, volumes and each envelope's ratio to the uniform block, with the goals beside them.
void PrintEnvelopeSummary(double metreMs, double halfMs, double blockMs, const EnvelopeFigures& figures);

}  // namespace umbra::bench
