// cadlink/window_channel.h — the channel to a host CAD seen as a tree of windows: find it,
// type into its command edit, read its edits and palette back, wait.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cadlink/cad_channel.h"
#include "cadlink/window_system.h"
#include "support/run_hooks.h"

namespace umbra {

// The texts the channel relies on in the host CAD's windows.
inline constexpr std::string_view kCadTitlePrefix = "IJCAD ";
inline constexpr std::string_view kCommandLineName = "コマンド ライン";
inline constexpr std::string_view kTextWindowName = "テキスト ウィンドウ";
inline constexpr std::string_view kPropertiesName = "プロパティ";

// The channel over a window system: the CAD's real windows on Windows, the simulated CAD's in
// tests. It owns the handles found by the last discovery. Every operation runs on the
// caller's thread; typing and waiting let the caller's window process its events through
// hooks.pump(). An operation started from inside such a pump (a second command while one
// types or waits) is refused, so two commands never interleave their keystrokes.
class WindowCadChannel final : public CadChannel {
 public:
  WindowCadChannel(WindowSystem& windows, RunHooks& hooks) : windows_(windows), hooks_(hooks) {}

  // Takes the first top-level window titled "IJCAD …" of an "Afx:…:8:…" class; keeps the
  // previous one when none matches.
  void FindCadWindow();
  // FindCadWindow, then brings it to the foreground; false when there is none.
  bool ActivateCad() override;
  // A fresh search; true when the window found is visible and enabled (no modal dialog).
  bool CadAlive();
  // The window recorded earlier still exists (no new search).
  bool CadKnown() override;
  // The text window of the CAD's process ("Afx:…:b:…"), its command and history edits.
  void FindCadTextWindow();

  // Sends each character of text to the command edit, pumping events after each one.
  // False, nothing sent, when no command edit is found or the call is a re-entry.
  bool TypeCommand(std::string_view text) override;
  // The text window's command edit and history edit.
  std::string ReadCommandLine() override;
  std::string ReadHistoryLine() override;
  // The CAD's command history through the clipboard, split at line feeds (pieces keep
  // their carriage returns). Returns the number of pieces.
  int ReadCommandHistory(std::vector<std::string>& lines) override;
  // A system variable's value as text; empty when the CAD is unknown or does not say.
  std::string GetCadVariable(std::string_view name) override;
  // The previous selection selected again, so that the properties palette (docked in the
  // main window, else floating as a window of the CAD's own process) counts it.
  int SelectionCount() override;
  // Waits for the idle prompt: kWaitIdle, kWaitCancelled (Escape) or kWaitFailed (time-out,
  // the CAD gone, hidden or showing a modal dialog, two empty readings, a re-entry).
  int WaitForPrompt(int intervalMs, int seconds) override;

  // A pause that keeps the caller's window alive: sleeps in short slices, pumping between.
  void Pause(int milliseconds) override;

  // Operations refused because they were started from inside a pump.
  int refusals() const { return refusals_; }
  // True while an operation of this channel is pumping events (a command is running).
  bool busy() const { return pumping_; }

  WindowHandle cadWindow() const { return cadWindow_; }
  std::uint32_t cadProcess() const { return cadProcess_; }

 private:
  bool refuseReentry();
  void pump();
  WindowHandle commandEdit();
  std::string readEdit(WindowHandle edit);
  WindowHandle paletteCombo();

  WindowSystem& windows_;
  RunHooks& hooks_;
  WindowHandle cadWindow_ = kNoWindow;
  std::uint32_t cadProcess_ = 0;
  WindowHandle textWindow_ = kNoWindow;
  WindowHandle textCommandEdit_ = kNoWindow;
  WindowHandle textHistoryEdit_ = kNoWindow;
  bool pumping_ = false;
  int refusals_ = 0;
};

// The first direct child of parent with that title (any class when className is empty) or
// with that class (any title when title is empty); kNoWindow when none.
WindowHandle FindChildWindow(WindowSystem& windows, WindowHandle parent, std::string_view className,
                             std::string_view title);

}  // namespace umbra
