// bench/benchmarks.h — the benchmark families of umbrafell-bench and their names.
#pragma once

#include <string>

#include "bench/export_file.h"

namespace umbra::bench {

// Names under which the runs are reported; the summary looks them up.
inline constexpr const char* kReadFlattenOurs = "read_and_flatten/ours";
inline constexpr const char* kReadOurs = "read/ours";
inline constexpr const char* kReadDxflib = "read/dxflib";
inline constexpr const char* kFlattenThick = "flatten_extrude_100k_thick_segments/ours";

inline constexpr int kThickSegments = 100000;

// Reading the export file at path: ReadDxf with and without flattening, and dxflib.
void RegisterReadBenchmarks(const std::string& path, const ExportCounts& counts);

// FlattenEntities with extrusion on kThickSegments thick wall segments built in memory.
void RegisterFlattenBenchmarks();

}  // namespace umbra::bench
