// bench/read_bench.cpp — reading the export-shaped file: our reader against dxflib.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"

namespace umbra::bench {
namespace {

// Keeps what dxflib reports of the entities our reader keeps, with layer and colour, so
// that both readers do comparable work: parse every pair, convert the numbers, store.
class DxflibStore : public DL_CreationAdapter {
 public:
  // dxflib hands a callback only the geometry; layer and colour sit in the adapter's current
  // attributes, so each entity takes its own copy of them here.
  template <typename Data>
  struct Entity {
    Data data;
    std::string layer;
    int color;
  };

  void addLayer(const DL_LayerData& data) override { layers.push_back(data); }
  void addLine(const DL_LineData& data) override { lines.push_back(with(data)); }
  void addPolyline(const DL_PolylineData& data) override { polylines.push_back(with(data)); }
  // Vertices arrive one call at a time and are stored bare, without the layer and colour that
  // their polyline's entry already holds.
  void addVertex(const DL_VertexData& data) override { vertices.push_back(data); }
  void addArc(const DL_ArcData& data) override { arcs.push_back(with(data)); }
  void addCircle(const DL_CircleData& data) override { circles.push_back(with(data)); }
  void addText(const DL_TextData& data) override { texts.push_back(with(data)); }

  std::vector<DL_LayerData> layers;
  std::vector<Entity<DL_LineData>> lines;
  std::vector<Entity<DL_PolylineData>> polylines;
  // The vertices of all polylines in one run, in the order reported; the vertex count is checked
  // against its size.
  std::vector<DL_VertexData> vertices;
  std::vector<Entity<DL_ArcData>> arcs;
  std::vector<Entity<DL_CircleData>> circles;
  std::vector<Entity<DL_TextData>> texts;

 private:
  // Must be called from within an add callback: the inherited attributes describe the entity being
  // reported and are replaced as reading goes on.
  template <typename Data>
  Entity<Data> with(const Data& data) const {
    return Entity<Data>{data, attributes.getLayer(), attributes.getColor()};
  }
};

// Empty when every count read equals the count written; else which one differs.
std::string CheckCounts(std::size_t lines, std::size_t polylines, std::size_t vertices,
                        std::size_t circles, std::size_t arcs, std::size_t texts,
                        const ExportCounts& c) {
  const struct {
    const char* what;
    std::size_t read;
    std::int64_t written;
  } kinds[] = {{"LINE", lines, c.lines},       {"LWPOLYLINE", polylines, c.polylines},
               {"vertex", vertices, c.vertices}, {"CIRCLE", circles, c.circles},
               {"ARC", arcs, c.arcs},            {"TEXT", texts, c.texts}};
  // Stops at the first mismatch in table order: 999 lines read of 1000 written gives "LINE count
  // differs: read 999, written 1000", and later kinds go unmentioned.
  for (const auto& kind : kinds)
    if (static_cast<std::int64_t>(kind.read) != kind.written)
      return std::string(kind.what) + " count differs: read " + std::to_string(kind.read) +
             ", written " + std::to_string(kind.written);
  return "";
}

// Six sizes of one type are passed by position, circles before arcs, so a swapped pair would still
// compile. Keep both overloads in the order CheckCounts declares.
std::string CheckRead(const DxfTables& t, const ExportCounts& c) {
  return CheckCounts(t.EntityLines.size(), t.EntityPolylines.size(), t.EntityVertices.size(),
                     t.EntityCircles.size(), t.EntityArcs.size(), t.EntityTexts.size(), c);
}

std::string CheckRead(const DxflibStore& s, const ExportCounts& c) {
  return CheckCounts(s.lines.size(), s.polylines.size(), s.vertices.size(), s.circles.size(),
                     s.arcs.size(), s.texts.size(), c);
}

// Call it after the timing loop, when the iteration count is final: 10 iterations over 5,000,000
// bytes report 50,000,000 bytes processed. The entities counter is per file, not per run, and
// leaves vertices out, so a polyline counts once.
void Finish(benchmark::State& state, const ExportCounts& counts) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(counts.bytes));
  state.counters["entities"] = static_cast<double>(counts.lines + counts.polylines +
                                                   counts.circles + counts.arcs + counts.texts);
}

}  // namespace

// The lambdas run after this function has returned, so they capture path and counts by value. The
// file must still be at path then, and counts must describe it.
void RegisterReadBenchmarks(const std::string& path, const ExportCounts& counts) {
  benchmark::RegisterBenchmark(kReadFlattenOurs, [path, counts](benchmark::State& state) {
    std::size_t segments = 0;
    for (auto _ : state) {
      DxfTables tables;
      ReadDxf(path, tables);
      if (std::string error = CheckRead(tables, counts); !error.empty()) {
        state.SkipWithError(error.c_str());
        break;
      }
      // Flattening adds its chords to EntityLines, so the counts have to be checked before it;
      // afterwards the line count would no longer match what was written.
      FlattenEntities(tables, kChordsPerTurn, true);
      segments = tables.EntityLines.size();
      benchmark::DoNotOptimize(tables.EntityLines.data());
    }
    Finish(state, counts);
    // Comes from the last iteration that got through the check, and stays 0 if the first one
    // failed.
    state.counters["segments"] = static_cast<double>(segments);
  })->Unit(benchmark::kMillisecond)->UseRealTime();

  // The same read and check without flattening, which makes it the counterpart of the dxflib run
  // below.
  benchmark::RegisterBenchmark(kReadOurs, [path, counts](benchmark::State& state) {
    for (auto _ : state) {
      DxfTables tables;
      ReadDxf(path, tables);
      if (std::string error = CheckRead(tables, counts); !error.empty()) {
        state.SkipWithError(error.c_str());
        break;
      }
      benchmark::DoNotOptimize(tables.EntityLines.data());
    }
    Finish(state, counts);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

  benchmark::RegisterBenchmark(kReadDxflib, [path, counts](benchmark::State& state) {
    for (auto _ : state) {
      // Store and parser are built anew in each iteration, inside the timing as DxfTables is
      // above; a reused store would pile up entities and fail the count check on the second pass.
      DxflibStore store;
      DL_Dxf dxf;
      if (!dxf.in(path, &store)) {
        state.SkipWithError("dxflib cannot open the file");
        break;
      }
      if (std::string error = CheckRead(store, counts); !error.empty()) {
        state.SkipWithError(error.c_str());
        break;
      }
      benchmark::DoNotOptimize(store.lines.data());
    }
    Finish(state, counts);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

}  // namespace umbra::bench
