// cadsim/desktop.h — a simulated window system: windows of simulated CADs (and of anything
// else a test puts there), a clock, the clipboard and the Escape key, seen through the
// channel's WindowSystem interface.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cadlink/window_system.h"

namespace umbra::sim {

class Cad;
struct CadOptions;

struct Window {
  WindowHandle parent = kNoWindow;
  std::string title{};
  std::string className{};
  std::uint32_t process = 0;
  bool visible = true;
  bool enabled = true;
  std::vector<WindowHandle> children{};
  std::function<void(char32_t)> onChar{};     // the window's keyboard input, if it takes any
  std::function<std::string()> textSource{};  // its text, when it is not the title
};

class Desktop : public WindowSystem {
 public:
  Desktop();
  ~Desktop() override;

  // A new CAD process; its windows come after those already there in enumeration order.
  Cad& AddCad(const CadOptions& options);
  // A window of its own (kNoWindow parent: top-level, behind the others).
  WindowHandle AddWindow(WindowHandle parent, Window window);
  void DestroyWindow(WindowHandle window);
  Window* window(WindowHandle handle);
  // Moves a top-level window to the front of the enumeration order.
  void Raise(WindowHandle window);

  long now() const { return now_; }
  void HoldEscape(int milliseconds) { escapeUntil_ = now_ + milliseconds; }
  void SetClipboard(std::string text) { clipboard_ = std::move(text); }
  WindowHandle foreground() const { return foreground_; }

  // WindowSystem
  std::vector<WindowHandle> topLevelWindows() override { return topLevel_; }
  std::string windowTitle(WindowHandle window) override;
  std::string windowClass(WindowHandle window) override;
  std::uint32_t windowProcess(WindowHandle window) override;
  bool isWindow(WindowHandle window) override;
  bool isVisible(WindowHandle window) override;
  bool isEnabled(WindowHandle window) override;
  WindowHandle firstChild(WindowHandle window) override;
  WindowHandle nextSibling(WindowHandle window) override;
  void sendChar(WindowHandle window, char32_t character) override;
  std::string windowText(WindowHandle window) override;
  bool bringToForeground(WindowHandle window) override;
  bool escapeKeyDown() override { return now_ < escapeUntil_; }
  std::string clipboardText() override { return clipboard_; }
  // Simulated time passes at once; the simulated people act in it.
  void sleep(int milliseconds) override;

 private:
  std::map<WindowHandle, Window> windows_;
  std::vector<WindowHandle> topLevel_;
  std::vector<std::unique_ptr<Cad>> cads_;
  WindowHandle nextHandle_ = 0x10010;
  std::uint32_t nextProcess_ = 4000;
  WindowHandle foreground_ = kNoWindow;
  long now_ = 0;
  long escapeUntil_ = 0;
  std::string clipboard_;
};

}  // namespace umbra::sim
