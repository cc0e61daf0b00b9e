// tests/cadsim_fixture.h — a simulated CAD on a simulated desktop, the channel to it, and a
// small drawing of known handles.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "cadlink/window_channel.h"
#include "cadsim/cad.h"
#include "cadsim/desktop.h"
#include "dxf/save_dxf.h"
#include "dxf/writer.h"
#include "recorded_run.h"

namespace umbra::test {

// Counts the pumps; onPump runs inside each one (a click on another button meanwhile).
struct PumpHooks : RunHooks {
  int pumps = 0;
  std::function<void()> onPump;
  void pump() override {
    ++pumps;
    if (onPump) onPump();
  }
};

// The drawing's entities take handles in this order: lines, circles, polylines, texts.
inline constexpr const char* kWallA = "100";    // LINE (0,0)-(10000,0), thickness 10000
inline constexpr const char* kWallB = "101";    // LINE (10000,0)-(10000,10000)
inline constexpr const char* kMarker = "102";   // CIRCLE at (50000,50000), radius 500
inline constexpr const char* kOutline = "103";  // closed POLYLINE, square 20000..30000
inline constexpr const char* kLabel = "104";    // TEXT "A棟" at (5000,5000)

inline void WriteItems(const std::filesystem::path& path, const DxfItems& items) {
  ASSERT_TRUE(SaveDxf(path, items).ok());
}

// The town's two walls on "建物": lines 10 m thick from (0,0) to (10000,0) to (10000,10000).
inline void AddTownWalls(DxfItems& items) {
  auto thick = [&](DxfLine line) {
    AddLine(items, line);
    items.push_back(Pair(39, "10000.0"));
  };
  thick(LineBetween("建物", {0, 0, 0}, {10000, 0, 0}));
  thick(LineBetween("建物", {10000, 0, 0}, {10000, 10000, 0}));
}

inline std::filesystem::path WriteTown(const std::filesystem::path& dir) {
  DxfItems items;
  BeginDxfWithHidden2(items);
  AddTownWalls(items);
  AddCircle(items, {.layer = "印", .x = "50000", .y = "50000", .radius = "500"});
  AddPolyline(items, {.layer = "建物", .closed = true});
  for (auto [x, y] : {std::pair{20000, 20000}, {30000, 20000}, {30000, 30000}, {20000, 30000}}) {
    AddVertex(items,
              VertexAt("建物", {static_cast<long double>(x), static_cast<long double>(y), 0}));
  }
  AddSeqend(items);
  AddText(items, {.layer = "文字", .x = "5000", .y = "5000", .height = "300", .text = "A棟"});
  EndDxf(items);
  const std::filesystem::path path = dir / "town.dxf";
  WriteItems(path, items);
  return path;
}

// A result as the features write it: a line along +x and a text above its start.
inline void WriteResult(const std::filesystem::path& path) {
  DxfItems items;
  BeginDxfWithHidden2(items);
  AddLine(items, LineBetween("KAGE_JIKOKU", {0, 0, 0}, {1000, 0, 0}));
  AddText(items, {.layer = "KAGE_MOJI", .x = "0", .y = "1000", .height = "250", .text = "12:00"});
  EndDxf(items);
  WriteItems(path, items);
}

struct CadSetup {
  sim::Desktop desktop;
  sim::Cad& cad;
  PumpHooks hooks;
  Messages messages;
  WindowCadChannel channel{desktop, hooks};

  explicit CadSetup(const sim::CadOptions& options = {}) : cad(desktop.AddCad(options)) {}

  // The CAD asks for a point.
  void id() { channel.TypeCommand("_iD\r"); }

  // The characters the CAD received from here on.
  std::size_t mark() const { return cad.received().size(); }
  std::string typedSince(std::size_t from) const { return cad.received().substr(from); }
};

}  // namespace umbra::test
