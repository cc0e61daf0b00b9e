// bench/export_file.cpp — writes the large export file the reading benchmarks use, through the
// host CAD's export writer.
#include "bench/export_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "dxf/export_writer.h"

namespace umbra::bench {
namespace {

// The handles of the file's records count up from here, the tables' first.
constexpr unsigned long kFirstOwnHandle = 0x20;

// A small fixed-seed generator, so that every run reads the same file.
class Random {
 public:
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1p-53;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// The layers of the town, in the order of the LAYER table: the building, site, point and
// text layers, then twenty wall layers.
std::vector<TLayer> TownLayers() {
  std::vector<TLayer> layers = {{.Name = "0", .color = 7},      {.Name = "建物", .color = 3},
                                {.Name = "敷地", .color = 1},   {.Name = "測定点", .color = 2},
                                {.Name = "文字", .color = 4}};
  for (int i = 1; i <= 20; ++i) {
    const char n[3] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 0};
    layers.push_back({.Name = std::string("壁") + n, .color = static_cast<std::int16_t>(1 + (i - 1) % 9)});
  }
  return layers;
}

struct Town {
  ExportWriter& w;
  const std::vector<TLayer>& layers;
  Random random;
  ExportCounts counts;

  const std::string& layer(size_t i) const { return layers[i].Name; }
  const std::string& building() const { return layer(1); }
  const std::string& site() const { return layer(2); }
  const std::string& points() const { return layer(3); }
  const std::string& texts() const { return layer(4); }
  const std::string& wall(int i) const { return layer(5 + static_cast<size_t>(i)); }

  void line(const std::string& layer, double x1, double y1, double x2, double y2, double z,
            double thickness) {
    TAcadLineBlk e;
    e.layer = layer;
    e.st = {x1, y1, z};
    e.ed = {x2, y2, z};
    e.atsumi = thickness;
    if (thickness != 0.0) ++counts.thickLines;
    w.entity(w.ownHandle(), e);
    ++counts.lines;
  }

  // A building with walls as thick LINEs, on one of the wall layers.
  void lineBuilding(double x, double y) {
    const std::string& layer = wall(random.below(20));
    const double w1 = random.uniform(8000, 25000), d1 = random.uniform(8000, 20000);
    const double w2 = w1 * random.uniform(0.3, 0.7), d2 = d1 * random.uniform(0.3, 0.7);
    const double height = 3000.0 * (2 + random.below(8));
    // An L: six corners, six walls sharing their ends.
    const double px[6] = {x, x + w1, x + w1, x + w2, x + w2, x};
    const double py[6] = {y, y, y + d2, y + d2, y + d1, y + d1};
    for (int i = 0; i < 6; ++i)
      line(layer, px[i], py[i], px[(i + 1) % 6], py[(i + 1) % 6], 0.0, height);
  }

  // A closed LWPOLYLINE outline with elevation and thickness; some sides curved.
  void polylineBuilding(double x, double y) {
    TLwpBlk head;
    head.layer = building();
    head.code70 = kPolylineClosed;
    const int corners = 4 + 2 * random.below(3);
    const double size = random.uniform(10000, 30000);
    head.Koudo = random.below(4) == 0 ? random.uniform(0, 3000) : 0.0;
    head.atsumi = 3000.0 * (3 + random.below(8));
    std::vector<TLwpEle> vertices(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) {
      const double a = 2.0 * std::numbers::pi * i / corners;
      TLwpEle& v = vertices[static_cast<size_t>(i)];
      v.code10 = {x + size * (0.5 + 0.5 * std::cos(a)), y + size * (0.5 + 0.5 * std::sin(a)), 0};
      if (random.below(5) == 0) v.code42 = random.uniform(-0.4, 0.4);
    }
    w.polyline(w.ownHandle(), head, vertices);
    ++counts.polylines;
    counts.vertices += corners;
  }

  // The south and west edges of a block's site: plain lines, no thickness.
  void siteEdges(double x, double y) {
    line(site(), x - 1000.0, y - 1000.0, x + 39000.0, y - 1000.0, 0.0, 0.0);
    line(site(), x - 1000.0, y - 1000.0, x - 1000.0, y + 39000.0, 0.0, 0.0);
  }

  void measurementPoint(double x, double y, int number) {
    TCircleBlk circle;
    circle.layer = points();
    circle.center = {x, y, 0};
    circle.hankei = 300.0;
    w.entity(w.ownHandle(), circle);
    ++counts.circles;

    TTextBlk text;
    text.layer = texts();
    text.pt10 = {x + 400.0, y + 400.0, 0};
    text.code40 = 500.0;
    text.str = "測定点" + std::to_string(number) + " 日影 ４ｍ";
    w.entity(w.ownHandle(), text);
    ++counts.texts;
  }

  void siteArc(double x, double y) {
    TArcBlk arc;
    arc.layer = site();
    arc.atsumi = random.below(2) == 0 ? 0.0 : 1200.0;
    arc.center = {x, y, 0};
    arc.hankei = random.uniform(2000, 8000);
    arc.st = random.uniform(0, 360);
    arc.ed = random.uniform(0, 360);
    w.entity(w.ownHandle(), arc);
    ++counts.arcs;
  }
};

}  // namespace

ExportCounts WriteExportFile(const std::string& path, std::uint64_t targetBytes) {
  std::ofstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot write " + path);
  ExportWriter w(file, kFirstOwnHandle);
  const std::vector<TLayer> layers = TownLayers();
  // About 3.5 KB of entities per block of the town; the town is roughly square.
  const double blocks = std::max(1.0, static_cast<double>(targetBytes) / 3500.0);
  const int perRow = static_cast<int>(std::ceil(std::sqrt(blocks)));
  constexpr double kPitch = 40000.0;
  w.header();
  w.tables(layers);
  w.beginSection("BLOCKS");
  w.endSection();

  Town town{w, layers, Random{}, {}};
  w.beginSection("ENTITIES");
  const std::uint64_t entitiesStart = w.written();
  for (int block = 0; w.written() - entitiesStart < targetBytes; ++block) {
    const double x = (block % perRow) * kPitch + town.random.uniform(0, 500);
    const double y = (block / perRow) * kPitch + town.random.uniform(0, 500);
    town.siteEdges(x, y);
    town.lineBuilding(x, y);
    town.polylineBuilding(x + 20000.0, y);
    town.polylineBuilding(x, y + 20000.0);
    town.measurementPoint(x + 35000.0, y + 35000.0, block + 1);
    if (block % 4 == 0) town.siteArc(x + 30000.0, y + 10000.0);
  }
  w.endSection();
  if (!w.finish()) throw std::runtime_error("cannot write the DXF file");
  town.counts.bytes = w.written();
  return town.counts;
}

}  // namespace umbra::bench
