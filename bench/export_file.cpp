// bench/export_file.cpp — writes the large export-shaped DXF file the reading benchmarks use.
#include "bench/export_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "dxf/codec.h"

namespace umbra::bench {
namespace {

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

// Buffered writer of group-code/value pairs with CR LF line ends.
class PairWriter {
 public:
  explicit PairWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) throw std::runtime_error("cannot write " + path);
    buffer_.reserve(kFlushAt + 4096);
  }
  ~PairWriter() {
    if (file_) std::fclose(file_);
  }
  PairWriter(const PairWriter&) = delete;
  PairWriter& operator=(const PairWriter&) = delete;

  void text(int code, std::string_view value) {
    groupCode(code);
    buffer_.append(value);
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushAt) flush();
  }
  // Reals as the CAD writes them at 16 significant digits: shortest form, ".0" on integers.
  void real(int code, double value) {
    char digits[40];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value,
                                   std::chars_format::general, 16);
    std::string_view s(digits, static_cast<size_t>(end - digits));
    if (s.find_first_of(".e") == std::string_view::npos) {
      *end++ = '.';
      *end++ = '0';
      s = std::string_view(digits, static_cast<size_t>(end - digits));
    }
    text(code, s);
  }
  void integer(int code, long value) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    text(code, std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  void handle(std::uint64_t value) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, 16);
    for (char* c = digits; c < end; ++c)
      if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
    text(5, std::string_view(digits, static_cast<size_t>(end - digits)));
  }

  std::uint64_t written() const { return written_ + buffer_.size(); }

  void close() {
    flush();
    if (std::fclose(file_) != 0) throw std::runtime_error("cannot finish the DXF file");
    file_ = nullptr;
  }

 private:
  static constexpr size_t kFlushAt = 1 << 20;

  void groupCode(int code) {
    // Right-aligned in three columns, as CAD exports write them.
    if (code < 10) buffer_.append("  ");
    else if (code < 100) buffer_.push_back(' ');
    char digits[8];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, code);
    buffer_.append(digits, end);
    buffer_.append("\r\n");
  }
  void flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
      throw std::runtime_error("cannot write the DXF file");
    written_ += buffer_.size();
    buffer_.clear();
  }

  std::FILE* file_;
  std::string buffer_;
  std::uint64_t written_ = 0;
};

constexpr std::string_view kModelSpaceRecord = "1F";

struct Layers {
  std::string building = Utf8ToCp932("建物");
  std::string site = Utf8ToCp932("敷地");
  std::string points = Utf8ToCp932("測定点");
  std::string texts = Utf8ToCp932("文字");
  std::vector<std::string> walls;  // 壁01 … 壁20
  Layers() {
    for (int i = 1; i <= 20; ++i) {
      char n[4] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 0, 0};
      walls.push_back(Utf8ToCp932("壁") + n);
    }
  }
};

void WriteHeader(PairWriter& w, double extent) {
  w.text(0, "SECTION");
  w.text(2, "HEADER");
  w.text(9, "$ACADVER");
  w.text(1, "AC1015");
  w.text(9, "$ACADMAINTVER");
  w.integer(70, 6);
  w.text(9, "$DWGCODEPAGE");
  w.text(3, "ANSI_932");
  w.text(9, "$INSBASE");
  w.real(10, 0.0);
  w.real(20, 0.0);
  w.real(30, 0.0);
  w.text(9, "$EXTMIN");
  w.real(10, -1000.0);
  w.real(20, -1000.0);
  w.real(30, 0.0);
  w.text(9, "$EXTMAX");
  w.real(10, extent);
  w.real(20, extent);
  w.real(30, 60000.0);
  w.text(9, "$INSUNITS");
  w.integer(70, 4);
  w.text(9, "$MEASUREMENT");
  w.integer(70, 1);
  w.text(9, "$HANDSEED");
  w.text(5, "FFFFFFF");
  w.text(0, "ENDSEC");
  w.text(0, "SECTION");
  w.text(2, "CLASSES");
  w.text(0, "ENDSEC");
}

void TableStart(PairWriter& w, std::string_view name, std::uint64_t handle, int count) {
  w.text(0, "TABLE");
  w.text(2, name);
  w.handle(handle);
  w.text(330, "0");
  w.text(100, "AcDbSymbolTable");
  w.integer(70, count);
}

void Layer(PairWriter& w, std::uint64_t& handle, std::string_view name, int color) {
  w.text(0, "LAYER");
  w.handle(handle++);
  w.text(330, "2");
  w.text(100, "AcDbSymbolTableRecord");
  w.text(100, "AcDbLayerTableRecord");
  w.text(2, name);
  w.integer(70, 0);
  w.integer(62, color);
  w.text(6, "Continuous");
  w.integer(370, -3);
  w.text(390, "F");
}

void WriteTables(PairWriter& w, const Layers& layers) {
  std::uint64_t handle = 0x20;
  w.text(0, "SECTION");
  w.text(2, "TABLES");

  TableStart(w, "LTYPE", 5, 3);
  for (std::string_view name : {"ByBlock", "ByLayer", "Continuous"}) {
    w.text(0, "LTYPE");
    w.handle(handle++);
    w.text(330, "5");
    w.text(100, "AcDbSymbolTableRecord");
    w.text(100, "AcDbLinetypeTableRecord");
    w.text(2, name);
    w.integer(70, 0);
    w.text(3, name == "Continuous" ? "Solid line" : "");
    w.integer(72, 65);
    w.integer(73, 0);
    w.real(40, 0.0);
  }
  w.text(0, "ENDTAB");

  TableStart(w, "LAYER", 2, 5 + static_cast<int>(layers.walls.size()));
  Layer(w, handle, "0", 7);
  Layer(w, handle, layers.building, 3);
  Layer(w, handle, layers.site, 1);
  Layer(w, handle, layers.points, 2);
  Layer(w, handle, layers.texts, 4);
  for (size_t i = 0; i < layers.walls.size(); ++i)
    Layer(w, handle, layers.walls[i], static_cast<int>(1 + i % 9));
  w.text(0, "ENDTAB");

  TableStart(w, "STYLE", 3, 1);
  w.text(0, "STYLE");
  w.handle(handle++);
  w.text(330, "3");
  w.text(100, "AcDbSymbolTableRecord");
  w.text(100, "AcDbTextStyleTableRecord");
  w.text(2, "Standard");
  w.integer(70, 0);
  w.real(40, 0.0);
  w.real(41, 1.0);
  w.text(3, "txt");
  w.text(4, "bigfont.shx");
  w.text(0, "ENDTAB");

  TableStart(w, "VIEW", 6, 0);
  w.text(0, "ENDTAB");

  TableStart(w, "BLOCK_RECORD", 1, 2);
  for (std::string_view name : {"*Model_Space", "*Paper_Space"}) {
    w.text(0, "BLOCK_RECORD");
    w.text(5, name == "*Model_Space" ? kModelSpaceRecord : "1B");
    w.text(330, "1");
    w.text(100, "AcDbSymbolTableRecord");
    w.text(100, "AcDbBlockTableRecord");
    w.text(2, name);
  }
  w.text(0, "ENDTAB");
  w.text(0, "ENDSEC");

  w.text(0, "SECTION");
  w.text(2, "BLOCKS");
  for (std::string_view name : {"*Model_Space", "*Paper_Space"}) {
    w.text(0, "BLOCK");
    w.handle(handle++);
    w.text(330, name == "*Model_Space" ? kModelSpaceRecord : "1B");
    w.text(100, "AcDbEntity");
    w.text(8, "0");
    w.text(100, "AcDbBlockBegin");
    w.text(2, name);
    w.integer(70, 0);
    w.real(10, 0.0);
    w.real(20, 0.0);
    w.real(30, 0.0);
    w.text(3, name);
    w.text(1, "");
    w.text(0, "ENDBLK");
    w.handle(handle++);
    w.text(330, name == "*Model_Space" ? kModelSpaceRecord : "1B");
    w.text(100, "AcDbEntity");
    w.text(8, "0");
    w.text(100, "AcDbBlockEnd");
  }
  w.text(0, "ENDSEC");
}

// The common start of an entity in model space.
void EntityStart(PairWriter& w, std::uint64_t& handle, std::string_view type,
                 std::string_view layer) {
  w.text(0, type);
  w.handle(handle++);
  w.text(330, kModelSpaceRecord);
  w.text(100, "AcDbEntity");
  w.text(8, layer);
}

struct Town {
  PairWriter& w;
  const Layers& layers;
  Random random;
  ExportCounts counts;
  std::uint64_t handle = 0x400;

  void line(std::string_view layer, double x1, double y1, double x2, double y2, double z,
            double thickness) {
    EntityStart(w, handle, "LINE", layer);
    w.text(100, "AcDbLine");
    if (thickness != 0.0) {
      w.real(39, thickness);
      ++counts.thickLines;
    }
    w.real(10, x1);
    w.real(20, y1);
    w.real(30, z);
    w.real(11, x2);
    w.real(21, y2);
    w.real(31, z);
    ++counts.lines;
  }

  // A building with walls as thick LINEs, on one of the wall layers.
  void lineBuilding(double x, double y) {
    const std::string& layer = layers.walls[static_cast<size_t>(random.below(20))];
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
    EntityStart(w, handle, "LWPOLYLINE", layers.building);
    const int corners = 4 + 2 * random.below(3);
    const double size = random.uniform(10000, 30000);
    w.text(100, "AcDbPolyline");
    w.integer(90, corners);
    w.integer(70, 1);
    w.real(43, 0.0);
    const double elevation = random.below(4) == 0 ? random.uniform(0, 3000) : 0.0;
    if (elevation != 0.0) w.real(38, elevation);
    w.real(39, 3000.0 * (3 + random.below(8)));
    for (int i = 0; i < corners; ++i) {
      const double a = 2.0 * std::numbers::pi * i / corners;
      w.real(10, x + size * (0.5 + 0.5 * std::cos(a)));
      w.real(20, y + size * (0.5 + 0.5 * std::sin(a)));
      if (random.below(5) == 0) w.real(42, random.uniform(-0.4, 0.4));
    }
    ++counts.polylines;
    counts.vertices += corners;
  }

  // The south and west edges of a block's site: plain lines, no thickness.
  void siteEdges(double x, double y) {
    line(layers.site, x - 1000.0, y - 1000.0, x + 39000.0, y - 1000.0, 0.0, 0.0);
    line(layers.site, x - 1000.0, y - 1000.0, x - 1000.0, y + 39000.0, 0.0, 0.0);
  }

  void measurementPoint(double x, double y, int number) {
    EntityStart(w, handle, "CIRCLE", layers.points);
    w.text(100, "AcDbCircle");
    w.real(10, x);
    w.real(20, y);
    w.real(30, 0.0);
    w.real(40, 300.0);
    ++counts.circles;

    EntityStart(w, handle, "TEXT", layers.texts);
    w.text(100, "AcDbText");
    w.real(10, x + 400.0);
    w.real(20, y + 400.0);
    w.real(30, 0.0);
    w.real(40, 500.0);
    w.text(1, Utf8ToCp932("測定点" + std::to_string(number) + " 日影 ４ｍ"));
    w.text(7, "Standard");
    w.text(100, "AcDbText");
    ++counts.texts;
  }

  void siteArc(double x, double y) {
    EntityStart(w, handle, "ARC", layers.site);
    w.text(100, "AcDbCircle");
    w.real(39, random.below(2) == 0 ? 0.0 : 1200.0);
    w.real(10, x);
    w.real(20, y);
    w.real(30, 0.0);
    w.real(40, random.uniform(2000, 8000));
    w.text(100, "AcDbArc");
    w.real(50, random.uniform(0, 360));
    w.real(51, random.uniform(0, 360));
    ++counts.arcs;
  }
};

void WriteObjects(PairWriter& w) {
  w.text(0, "SECTION");
  w.text(2, "OBJECTS");
  w.text(0, "DICTIONARY");
  w.text(5, "C");
  w.text(330, "0");
  w.text(100, "AcDbDictionary");
  w.integer(281, 1);
  w.text(0, "ENDSEC");
  w.text(0, "EOF");
}

}  // namespace

ExportCounts WriteExportFile(const std::string& path, std::uint64_t targetBytes) {
  PairWriter w(path);
  Layers layers;
  // About 2.7 KB of entities per block of the town; the town is roughly square.
  const double blocks = std::max(1.0, static_cast<double>(targetBytes) / 2700.0);
  const int perRow = static_cast<int>(std::ceil(std::sqrt(blocks)));
  constexpr double kPitch = 40000.0;
  WriteHeader(w, perRow * kPitch);
  WriteTables(w, layers);

  Town town{w, layers, Random{}, {}};
  w.text(0, "SECTION");
  w.text(2, "ENTITIES");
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
  w.text(0, "ENDSEC");
  WriteObjects(w);
  w.close();
  town.counts.bytes = w.written();
  return town.counts;
}

}  // namespace umbra::bench
