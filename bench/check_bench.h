// bench/check_bench.h — the regulation check of the example town and of a generated town:
// the whole check against the counting of the day on its mesh that the check is built on.
#pragma once

namespace umbra::bench {

inline constexpr const char* kCheckExample = "check_example_town/ours";
inline constexpr const char* kCheckExampleMesh = "check_example_town/mesh_count";
inline constexpr const char* kCheckTown = "check_town_100/ours";
inline constexpr const char* kCheckTownMesh = "check_town_100/mesh_count";

// What the runs found, for the summary.
struct CheckFigures {
  bool exampleRan = false, townRan = false;
  long long exampleEdges = 0, townEdges = 0;
  bool examplePass = false, townPass = false;
};

// The example town (examples/town.dxf, its layers 建物 and 敷地) in the mid-high-1 zone's second
// option, and the 100-building town with a plot in its middle as the site, in the same zone;
// 36 degrees, true north 90, 30-second steps on 1600 cells.
void RegisterCheckBenchmarks(CheckFigures& figures);

// The times of the two checks, and each one's ratio to the counting of its mesh.
void PrintCheckSummary(double exampleMs, double exampleMeshMs, double townMs, double townMeshMs,
                       const CheckFigures& figures);

}  // namespace umbra::bench
