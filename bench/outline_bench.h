// bench/outline_bench.h — shadow outlines of generated towns against the GEOS polygon union.
#pragma once

#include <map>
#include <string>

namespace umbra::bench {

inline constexpr int kTownSizes[] = {10, 100, 1000};

// The benchmark names of one town size: "outline_town_100/ours" and ".../geos".
std::string OutlineBenchName(int buildings, bool geos);

// What one town's instant gave, filled by the benchmarks as they run, for the summary.
struct OutlineFigures {
  bool oursRan = false, geosRan = false;
  long long edges = 0;           // building edges after flattening and extrusion
  long long figureSegments = 0;  // segments of the shadow figure
  long long pieces = 0;          // polygons handed to GEOS
  long long outlines = 0;        // traced by us
  long long polygons = 0;        // of the GEOS union, not counting islands in holes
  bool traceFailed = false;
  long double oursArea = 0;  // enclosed by our outlines
  double geosArea = 0;       // enclosed by the exteriors of those polygons
};
using OutlineRecords = std::map<int, OutlineFigures>;  // by number of buildings

// One time step of the time shadow diagram (winter solstice, latitude 36 degrees, true
// north 90, 9:00, plane 4 m) over towns of kTownSizes buildings: our outline loop over the
// shadow figure, and GEOSUnaryUnion of the footprints and wall quadrilaterals.
void RegisterOutlineBenchmarks(OutlineRecords& records);

}  // namespace umbra::bench
