// tests/app_fixture.h — the window's model over the simulated CAD, with a Ui that records
// what the person would see and lets a test act while the window processes its events.
#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/boundary_inputs.h"
#include "app/ui.h"
#include "app/window_model.h"
#include "cadsim/cad.h"
#include "cadsim/desktop.h"
#include "cadsim_fixture.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "fixture_path.h"

namespace umbra {

// Failures name a control by its form's name.
inline void PrintTo(ControlId id, std::ostream* os) { *os << FormName(id); }

}  // namespace umbra

namespace umbra::test {

// The window's messages as the person reads them, written out here rather than taken from the
// program's constants, so that a changed text fails the sessions.
inline constexpr const char* kNoCad = "有効な IJCAD が見つかりません．";
inline constexpr const char* kNoBuildings = "建物データがありません．";
inline constexpr const char* kNoPoints = "測定点データがありません．";

// What the person saw and did besides clicking: message boxes, the window minimised and
// restored, the clipboard. onPump acts while the window processes events (a click on a
// stop button in the middle of a run).
struct RecordingUi : Ui {
  std::vector<std::pair<std::string, std::string>> shown;  // text, caption
  int minimised = 0, restored = 0, pumps = 0;
  std::string clipboard;
  bool onTop = false;
  std::function<void()> onPump;

  void message(std::string_view text, std::string_view caption) override {
    shown.emplace_back(text, caption);
  }
  void minimise() override { ++minimised; }
  void restore() override { ++restored; }
  void setClipboardText(std::string_view text) override { clipboard = text; }
  void pumpEvents() override {
    ++pumps;
    if (onPump) onPump();
  }
  void pause(int) override {}
  void stayOnTop(bool on) override { onTop = on; }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& [text, caption] : shown) out.push_back(text);
    return out;
  }
};

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::string PathText8(const std::filesystem::path& path) {
  const std::u8string p = path.u8string();
  return std::string(p.begin(), p.end());
}

// A window over a CAD whose drawing is the small town of cadsim_fixture.h, its files in a
// scratch folder. restart() closes the window and opens a new one on the same files.
struct ModelSetup {
  std::filesystem::path dir;
  sim::Desktop desktop;
  sim::Cad& cad;
  RecordingUi ui;
  UiPumpHooks pumping{ui};
  std::unique_ptr<WindowCadChannel> channel;  // each window finds the CAD afresh
  std::unique_ptr<WindowModel> model;

  explicit ModelSetup(const std::string& name, const sim::CadOptions& options = {})
      : dir(ScratchDir(name)), cad(desktop.AddCad(options)) {
    cad.drawing().Load(WriteTown(dir));
  }

  ProgramFiles files() const {
    return {dir,
            dir,
            dir / "Umbrafell.ini",
            dir / "kage_ido.txt",
            dir / "Umbrafell.dxf",
            dir / "dxfnow.dxf",
            dir / "dxfpre.dxf"};
  }
  WindowModel& open() {
    channel = std::make_unique<WindowCadChannel>(desktop, pumping);
    model = std::make_unique<WindowModel>(ui, *channel, files());
    model->open();
    return *model;
  }
  WindowModel& restart() {
    model->close();
    model.reset();
    return open();
  }
  WindowModel& m() { return *model; }

  // The two thick walls, selected by the person when the CAD asks.
  bool acquireWalls() {
    cad.Idle(300).Select({kWallA, kWallB}, TAcadPoint{1, 1, 0});
    return m().click(ControlId::Acquire);
  }

  std::size_t mark() const { return cad.received().size(); }
  std::string typedSince(std::size_t from) const { return cad.received().substr(from); }
  std::vector<const sim::Entity*> onLayer(const std::string& layer) const {
    std::vector<const sim::Entity*> found;
    for (const sim::Entity& e : cad.drawing().entities()) {
      if (sim::LayerOf(e) == layer) found.push_back(&e);
    }
    return found;
  }
};

// The handles of the simulated CAD's entities on a layer, in drawing order.
inline std::vector<std::string> HandlesOn(sim::Cad& cad, const std::string& layer) {
  std::vector<std::string> handles;
  for (const sim::Entity& e : cad.drawing().entities())
    if (sim::LayerOf(e) == layer) handles.push_back(e.handle);
  return handles;
}

// The segments of one layer of a drawing, as the command line reads its site and roads.
inline std::vector<TLineEnt> LayerSegments(const std::string& path, const std::string& layer) {
  DxfTables tables;
  EXPECT_TRUE(ReadDxf(path, tables).ok());
  KeepEntitiesOnLayers(tables, {layer});
  return SiteSegments(tables);
}

// The index of a combo box's item, -1 when it has none of that text.
inline int ItemNamed(const Control& combo, const std::string& item) {
  for (std::size_t i = 0; i < combo.items.size(); ++i)
    if (combo.items[i] == item) return static_cast<int>(i);
  return -1;
}

}  // namespace umbra::test
