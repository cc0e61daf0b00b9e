// bench/main.cpp — umbrafell-bench: DXF reading against dxflib, the extrusion step, and shadow
// outlines against the GEOS union. Writes a large export-shaped DXF file into a fresh
// temporary folder, runs the benchmarks, prints a summary with the ratios to dxflib and to
// GEOS, and removes the folder.
// UMBRA_BENCH_MB sets the size of the file in megabytes (default 50).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/check_bench.h"
#include "bench/envelope_bench.h"
#include "bench/sky_check_bench.h"
#include "bench/export_file.h"
#include "bench/outline_bench.h"
#include "bench/points_bench.h"

namespace umbra::bench {
void RunDurationBenchmarks();  // bench/duration_bench.cpp: prints its own summary
}  // namespace umbra::bench

namespace {

using umbra::bench::ExportCounts;

// The console report, plus the totals of each benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own console report does.
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  // Sums for one benchmark name. Keeping time and iterations apart lets a rate or a mean be formed
  // from the totals, so repetitions with different iteration counts are weighted correctly.
  struct Total {
    double seconds = 0.0;  // real time of all timed iterations
    double iterations = 0.0;
  };

  // The library calls this while the benchmarks run. The base class prints the usual table first,
  // and then the times are added up for the Print functions, which read them after the last run.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // A run ended by SkipWithError has no meaningful time, and aggregate rows (mean, median,
      // stddev) would count the same iterations again. A benchmark with nothing but skipped runs
      // gets no entry, so the getters below give 0 for it.
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      // The function name is the registered name without the suffixes added for display, such as
      // /iterations:1 or /real_time, so the name constants can be used for the lookup. A new entry
      // starts at zero.
      Total& total = totals_[run.run_name.function_name];
      // The accumulated time is in seconds over all iterations of the run, whatever unit the
      // benchmark displays.
      total.seconds += run.real_accumulated_time;
      total.iterations += static_cast<double>(run.iterations);
    }
  }

  // Megabytes (10^6 bytes) per second over the file, or 0 when the benchmark did not run.
  double megabytesPerSecond(const char* name, std::uint64_t bytes) const {
    auto it = totals_.find(name);
    if (it == totals_.end() || it->second.seconds <= 0.0) return 0.0;
    // Counts the whole file once per iteration: 50,000,000 bytes read 10 times in 2 s give 250
    // MB/s.
    return static_cast<double>(bytes) * it->second.iterations / it->second.seconds / 1e6;
  }
  // Mean real time of one iteration, or 0 when no run was recorded: 3 iterations in 0.6 s give 200
  // ms. Callers must treat 0 as "did not run", not as a very fast result.
  double millisecondsPerRun(const char* name) const {
    auto it = totals_.find(name);
    if (it == totals_.end() || it->second.iterations <= 0.0) return 0.0;
    return it->second.seconds / it->second.iterations * 1e3;
  }

 private:
  std::map<std::string, Total> totals_;
};

// A rate of 0 is the getter's mark for a benchmark without a result, so it prints as n/a.
void PrintRate(const char* what, double mbPerSecond) {
  if (mbPerSecond > 0.0) std::printf("  %-34s %8.1f MB/s\n", what, mbPerSecond);
  else std::printf("  %-34s      n/a\n", what);
}

// Divides rates, not times, so a value above 1 means ours is faster: 300 MB/s against 100 MB/s
// prints 3.00. Both must be positive, which also keeps a missing dxflib run from becoming a
// division by zero.
void PrintRatio(const char* what, double ours, double theirs) {
  if (ours > 0.0 && theirs > 0.0)
    std::printf("  ratio ours/dxflib, %-15s %8.2f\n", what, ours / theirs);
  else
    std::printf("  ratio ours/dxflib, %-15s      n/a\n", what);
}

// Every line is printed whichever benchmarks ran. One left out by a command-line filter yields 0
// from the reporter and shows as n/a.
void PrintSummary(const SummaryReporter& reporter, const ExportCounts& counts) {
  using namespace umbra::bench;
  const double readFlatten = reporter.megabytesPerSecond(kReadFlattenOurs, counts.bytes);
  const double read = reporter.megabytesPerSecond(kReadOurs, counts.bytes);
  const double dxflib = reporter.megabytesPerSecond(kReadDxflib, counts.bytes);
  std::printf("\nSummary: DXF 2000 export of %.1f MB (%lld LINEs of which %lld thick, "
              "%lld LWPOLYLINEs, %lld CIRCLEs, %lld ARCs, %lld TEXTs)\n",
              static_cast<double>(counts.bytes) / 1e6, static_cast<long long>(counts.lines),
              static_cast<long long>(counts.thickLines), static_cast<long long>(counts.polylines),
              static_cast<long long>(counts.circles), static_cast<long long>(counts.arcs),
              static_cast<long long>(counts.texts));
  PrintRate("ours, ReadDxf + FlattenEntities", readFlatten);
  PrintRate("ours, ReadDxf", read);
  PrintRate("dxflib, DL_Dxf::in", dxflib);
  PrintRatio("read:", read, dxflib);
  PrintRatio("read+flatten:", readFlatten, dxflib);
  // This benchmark extrudes a generated town held in memory, not the exported file, so it is
  // reported as a time and not as MB/s.
  const double flatten = reporter.millisecondsPerRun(kFlattenThick);
  if (flatten > 0.0)
    std::printf("  FlattenEntities with extrusion, %d thick segments: %.1f ms\n",
                kThickSegments, flatten);
  else
    std::printf("  FlattenEntities with extrusion, %d thick segments: n/a\n", kThickSegments);
}

// Per town size: the two times, their ratio, and how far the enclosed areas lie apart.
void PrintOutlineSummary(const SummaryReporter& reporter, const umbra::bench::OutlineRecords& records) {
  using namespace umbra::bench;
  std::printf("\nSummary: shadow outlines of one time step (winter solstice 9:00, 36 deg, plane "
              "4 m) against the GEOS union of the same footprints and wall quadrilaterals\n");
  // Registration creates one record per town size even if its benchmarks are then filtered out, so
  // a record being present does not mean that it was filled. The map order prints the sizes
  // ascending.
  for (const auto& [buildings, f] : records) {
    // The name is rebuilt by the function that registration used; the two must agree exactly or
    // the lookup finds nothing.
    const double ours = reporter.millisecondsPerRun(OutlineBenchName(buildings, false).c_str());
    const double geos = reporter.millisecondsPerRun(OutlineBenchName(buildings, true).c_str());
    // Both sides must have run: the flags vouch for the areas, the times for the ratio. Without
    // the GEOS run the area below would be divided by zero.
    if (!f.oursRan || !f.geosRan || ours <= 0.0 || geos <= 0.0) {
      std::printf("  %5d buildings: n/a\n", buildings);
      continue;
    }
    // Relative to the GEOS area and computed in long double before narrowing: 1000.001 against
    // 1000 gives 1e-6, which is flagged below because it exceeds 1e-9.
    const double difference =
        static_cast<double>(std::fabs(f.oursArea - f.geosArea) / f.geosArea);
    std::printf("  %5d buildings, %lld edges, %lld figure segments, %lld GEOS pieces\n", buildings,
                f.edges, f.figureSegments, f.pieces);
    std::printf("    ours %10.2f ms, %lld outlines%s\n", ours, f.outlines,
                f.traceFailed ? ", A TRACE FAILED" : "");
    std::printf("    GEOS %10.2f ms, %lld polygons\n", geos, f.polygons);
    // Here times are divided, so below 1 means ours is faster, the opposite of the dxflib ratios:
    // 5 ms against 20 ms prints 0.25.
    std::printf("    ratio ours/GEOS %8.2f   enclosed area %.6e mm2, relative difference %.2e%s\n",
                ours / geos, static_cast<double>(f.oursArea), difference,
                difference <= 1e-9 ? "" : "  ABOVE 1e-9");
  }
}

// The day's run of the specific points, and the full outline loop extrapolated from its sample.
void PrintPointsSummary(const SummaryReporter& reporter, const umbra::bench::PointsFigures& f) {
  using namespace umbra::bench;
  std::printf("\nSummary: specific points, %lld points over a day at 10-second steps (%lld instants) "
              "on a town of 100 buildings (%lld edges)\n", f.points, f.instants, f.edges);
  const double ours = reporter.millisecondsPerRun(kPointsOurs);
  const double one = reporter.millisecondsPerRun(kPointsOneThread);
  const double sample = reporter.millisecondsPerRun(kPointsFullLoop);
  // The flag is set by the two-thread and the one-thread run alike, so the time has to be checked
  // as well to know that the two-thread run took place.
  if (!f.ran || ours <= 0.0) {
    std::printf("  n/a\n");
    return;
  }
  std::printf("  ours, two threads  %10.2f s   (%.3f ms per instant)\n", ours / 1e3,
              ours / static_cast<double>(f.instants));
  if (one > 0.0) std::printf("  ours, one thread   %10.2f s\n", one / 1e3);
  if (f.fullLoopRan && sample > 0.0 && f.sampledInstants > 0) {
    // One iteration of the sampled loop covers all sampled instants. If 30 of them take 600 ms,
    // that is 20 ms each, and a day of 2,880 instants is put at 57.6 s.
    const double perInstant = sample / static_cast<double>(f.sampledInstants);
    const double day = perInstant * static_cast<double>(f.instants);
    std::printf("  full outline loop  %10.2f s   (%.3f ms per instant over %lld sampled instants, "
                "extrapolated)\n", day / 1e3, perInstant, f.sampledInstants);
    // The divisor is the two-thread time, not the one-thread time printed above.
    std::printf("  ratio full loop / ours %8.1f   answers on the sampled instants: %s\n", day / ours,
                f.sameAnswers ? "the same" : "DIFFERENT");
  }
}

// One point on a street's edge line and 10 mm off it, against the same point on the
// buildings alone: both ratios should be near 1, and the point on the line take at most 2 s.
void PrintRoadPointSummary(const SummaryReporter& reporter,
                           const umbra::bench::RoadPointFigures& f) {
  using namespace umbra::bench;
  std::printf("\nSummary: one specific point over a day at 30-second steps (%lld instants) on a "
              "town of %lld buildings (%lld edges) with zero-height clutter (%lld edges in all)\n",
              f.instants, f.buildings, f.buildingEdges, f.edges);
  const double reference = reporter.millisecondsPerRun(kRoadPointReference);
  const double on = reporter.millisecondsPerRun(kRoadPointOnLine);
  const double off = reporter.millisecondsPerRun(kRoadPointOffLine);
  // The reference and the two street-line points are needed together for the ratios. The wall
  // point is optional and is looked up separately below.
  if (!f.ran || reference <= 0.0 || on <= 0.0 || off <= 0.0) {
    std::printf("  n/a\n");
    return;
  }
  std::printf("  buildings only (reference)  %8.3f s   (%ld samples in shadow)\n", reference / 1e3,
              f.shadedReference);
  // The limit is 2000 ms because the getter returns milliseconds. Exceeding it only adds the
  // remark; the exit status does not change.
  std::printf("  on a street edge line       %8.3f s   (%ld samples in shadow)%s\n", on / 1e3,
              f.shadedOn, on <= 2000.0 ? "" : "  ABOVE 2 s");
  std::printf("  10 mm off the line          %8.3f s   (%ld samples in shadow)\n", off / 1e3,
              f.shadedOff);
  std::printf("  ratio on line / reference %8.2f   10 mm off / reference %8.2f\n",
              on / reference, off / reference);
  const double wall = reporter.millisecondsPerRun(kRoadPointOnWall);
  if (wall > 0.0)
    std::printf("  (on a building's wall line  %8.3f s, %ld samples in shadow, ratio %.2f: traced "
                "at every instant)\n", wall / 1e3, f.shadedWall, wall / reference);
}

std::uint64_t TargetBytes() {
  double megabytes = 50.0;
  if (const char* text = std::getenv("UMBRA_BENCH_MB")) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The whole text must be a positive number. "20" is taken; "20MB" leaves characters unread, an
    // empty text converts nothing, and "0" is not positive, so these are reported and the default
    // stays.
    if (end != text && *end == '\0' && value > 0.0) megabytes = value;
    else std::fprintf(stderr, "umbrafell-bench: ignoring UMBRA_BENCH_MB=%s\n", text);
  }
  return static_cast<std::uint64_t>(megabytes * 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  // Initialize removes the library's own flags from argv, so whatever is left is unknown and ends
  // the program before a folder or file is made.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string folderTemplate =
      (std::filesystem::temp_directory_path() / "umbrafell-bench-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the folder
  // name may be read from the string only after this call.
  if (!mkdtemp(folderTemplate.data())) {
    std::perror("umbrafell-bench: cannot make a temporary folder");
    return 1;
  }
  const std::filesystem::path folder = folderTemplate;
  const std::string path = (folder / "export.dxf").string();

  // Failures inside the try block set this instead of returning, so that the folder is still
  // removed at the end.
  int status = 0;
  try {
    // The file must exist before the benchmarks run, and its counts are needed both for
    // registration and for the summary.
    const ExportCounts counts = umbra::bench::WriteExportFile(path, TargetBytes());
    umbra::bench::RegisterReadBenchmarks(path, counts);
    umbra::bench::RegisterFlattenBenchmarks();
    // The registered benchmarks keep references to this and to the figures below, so these objects
    // have to stay alive until RunSpecifiedBenchmarks returns.
    umbra::bench::OutlineRecords outlines;
    umbra::bench::RegisterOutlineBenchmarks(outlines);
    umbra::bench::PointsFigures points;
    umbra::bench::RegisterPointsBenchmarks(points);
    umbra::bench::RoadPointFigures roadPoint;
    umbra::bench::RegisterRoadPointBenchmarks(roadPoint);
    umbra::bench::CheckFigures checks;
    umbra::bench::RegisterCheckBenchmarks(checks);
    umbra::bench::SkyCheckFigures skyChecks;
    umbra::bench::RegisterSkyCheckBenchmarks(skyChecks);
    umbra::bench::EnvelopeFigures envelopes;
    umbra::bench::RegisterEnvelopeBenchmarks(envelopes);
    SummaryReporter reporter;
    // Registration only queues the benchmarks; they run here, filling the reporter's totals and
    // the figures. Every summary must therefore come after this call.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter, counts);
    PrintOutlineSummary(reporter, outlines);
    PrintPointsSummary(reporter, points);
    PrintRoadPointSummary(reporter, roadPoint);
    // SummaryReporter is local to this file, so the summaries defined elsewhere are given plain
    // times, with 0 for a benchmark that did not run.
    umbra::bench::PrintCheckSummary(reporter.millisecondsPerRun(umbra::bench::kCheckExample),
                                    reporter.millisecondsPerRun(umbra::bench::kCheckExampleMesh),
                                    reporter.millisecondsPerRun(umbra::bench::kCheckTown),
                                    reporter.millisecondsPerRun(umbra::bench::kCheckTownMesh), checks);
    umbra::bench::PrintSkyCheckSummary(reporter.millisecondsPerRun(umbra::bench::kSkyCheckCorner),
                                       reporter.millisecondsPerRun(umbra::bench::kSkyCheckCornerExact),
                                       skyChecks);
    umbra::bench::PrintEnvelopeSummary(reporter.millisecondsPerRun(umbra::bench::kEnvelopeMetre),
                                       reporter.millisecondsPerRun(umbra::bench::kEnvelopeHalfMetre),
                                       reporter.millisecondsPerRun(umbra::bench::kEnvelopeUniformBlock),
                                       envelopes);
    // Timed by itself rather than through the library: one full fine pass per case.
    if (const char* skip = std::getenv("UMBRA_BENCH_NO_DURATION"); !skip || std::string(skip) == "0")
      umbra::bench::RunDurationBenchmarks();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "umbrafell-bench: %s\n", e.what());
    status = 1;
  }
  // Reached after success and after a caught exception alike. The error_code overload keeps a
  // failed removal from throwing or changing the exit status.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  benchmark::Shutdown();
  return status;
}
