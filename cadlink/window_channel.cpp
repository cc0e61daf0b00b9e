// cadlink/window_channel.cpp — finding the host CAD's windows, typing into its command line
// and reading its answers back.
#include "cadlink/window_channel.h"

#include <algorithm>
#include <optional>

#include "cadlink/utf8.h"
#include "geom/text.h"

namespace umbra {

namespace {

// Longest pause without letting the caller's window process its events.
constexpr int kPauseSlice = 50;
// How long the CAD is given to put its history on the clipboard.
constexpr int kClipboardPause = 50;
// How long the palette is given to show the count after the previous selection is
// selected again.
constexpr int kPalettePause = 50;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Frames of the CAD's main window carry ":8:" in their class name, its text window ":b:".
bool IsCadWindow(std::string_view title, std::string_view cls, std::string_view kind) {
  return StartsWith(title, kCadTitlePrefix) && StartsWith(cls, "Afx:") && Contains(cls, kind);
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

WindowHandle FindChildWindow(WindowSystem& windows, WindowHandle parent, std::string_view className,
                             std::string_view title) {
  for (WindowHandle child = windows.firstChild(parent); child != kNoWindow;
       child = windows.nextSibling(child)) {
    if (!className.empty() && windows.windowClass(child) != className) continue;
    if (!title.empty() && windows.windowTitle(child) != title) continue;
    return child;
  }
  return kNoWindow;
}

bool WindowCadChannel::refuseReentry() {
  if (!pumping_) return false;
  ++refusals_;
  return true;
}

void WindowCadChannel::pump() {
  pumping_ = true;
  hooks_.pump();
  pumping_ = false;
}

void WindowCadChannel::Pause(int milliseconds) {
  if (refuseReentry()) return;
  while (milliseconds > 0) {
    const int slice = std::min(milliseconds, kPauseSlice);
    windows_.sleep(slice);
    pump();
    milliseconds -= slice;
  }
}

void WindowCadChannel::FindCadWindow() {
  if (refuseReentry()) return;
  for (WindowHandle window : windows_.topLevelWindows()) {
    if (IsCadWindow(windows_.windowTitle(window), windows_.windowClass(window), ":8:")) {
      cadWindow_ = window;
      cadProcess_ = windows_.windowProcess(window);
      return;
    }
  }
}

bool WindowCadChannel::ActivateCad() {
  if (refuseReentry()) return false;
  FindCadWindow();
  if (!windows_.isWindow(cadWindow_)) return false;
  windows_.bringToForeground(cadWindow_);
  return true;
}

bool WindowCadChannel::CadAlive() {
  if (refuseReentry()) return false;
  cadWindow_ = kNoWindow;
  FindCadWindow();
  return cadWindow_ != kNoWindow && windows_.isVisible(cadWindow_) &&
         windows_.isEnabled(cadWindow_);
}

bool WindowCadChannel::CadKnown() {
  if (refuseReentry()) return false;
  return cadWindow_ != kNoWindow && windows_.isWindow(cadWindow_);
}

void WindowCadChannel::FindCadTextWindow() {
  if (refuseReentry()) return;
  FindCadWindow();
  textWindow_ = textCommandEdit_ = textHistoryEdit_ = kNoWindow;
  if (cadWindow_ == kNoWindow) return;
  for (WindowHandle window : windows_.topLevelWindows()) {
    const std::string title = windows_.windowTitle(window);
    if (!IsCadWindow(title, windows_.windowClass(window), ":b:") ||
        !Contains(title, kTextWindowName) || windows_.windowProcess(window) != cadProcess_) {
      continue;
    }
    textWindow_ = window;
    // The command edit is the first child of the window's first child; the history edit
    // is the second window after it.
    textCommandEdit_ = windows_.firstChild(windows_.firstChild(window));
    if (textCommandEdit_ != kNoWindow) {
      const WindowHandle between = windows_.nextSibling(textCommandEdit_);
      if (between != kNoWindow) textHistoryEdit_ = windows_.nextSibling(between);
    }
    return;
  }
}

WindowHandle WindowCadChannel::commandEdit() {
  // The docked command line: its first child's next sibling holds the edit.
  if (cadWindow_ != kNoWindow && windows_.isWindow(cadWindow_)) {
    const WindowHandle bar = FindChildWindow(windows_, cadWindow_, "", kCommandLineName);
    if (bar != kNoWindow) {
      const WindowHandle first = windows_.firstChild(bar);
      const WindowHandle pane = first == kNoWindow ? kNoWindow : windows_.nextSibling(first);
      const WindowHandle edit = pane == kNoWindow ? kNoWindow : windows_.firstChild(pane);
      if (edit != kNoWindow && windows_.isWindow(edit)) return edit;
    }
  }
  FindCadTextWindow();
  if (textCommandEdit_ != kNoWindow && windows_.isWindow(textCommandEdit_)) {
    return textCommandEdit_;
  }
  return kNoWindow;
}

bool WindowCadChannel::TypeCommand(std::string_view text) {
  if (refuseReentry()) return false;
  const WindowHandle edit = commandEdit();
  if (edit == kNoWindow) return false;
  for (char32_t c : DecodeUtf8(text)) {
    windows_.sendChar(edit, c);
    pump();
  }
  return true;
}

std::string WindowCadChannel::readEdit(WindowHandle edit) {
  if (edit == kNoWindow || !windows_.isWindow(edit)) return {};
  return windows_.windowText(edit);
}

std::string WindowCadChannel::ReadCommandLine() {
  if (refuseReentry()) return {};
  FindCadTextWindow();
  return readEdit(textCommandEdit_);
}

std::string WindowCadChannel::ReadHistoryLine() {
  if (refuseReentry()) return {};
  FindCadTextWindow();
  return readEdit(textHistoryEdit_);
}

int WindowCadChannel::ReadCommandHistory(std::vector<std::string>& lines) {
  lines.clear();
  if (refuseReentry()) return 0;
  TypeCommand(
      "\x1b\x1b"
      "COPYHIST\r");
  Pause(kClipboardPause);
  const std::string text = windows_.clipboardText();
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  lines.push_back(text.substr(start));
  return static_cast<int>(lines.size());
}

std::string WindowCadChannel::GetCadVariable(std::string_view name) {
  if (refuseReentry()) return {};
  if (cadWindow_ == kNoWindow || !windows_.isWindow(cadWindow_)) return {};
  const std::string upper = AsciiUpper(name);
  // These two are typed as commands of their own; every other variable through the
  // transparent SETVAR, which also works inside another command.
  if (upper == "ACADVER" || upper == "LAYERPMODE") {
    TypeCommand(std::string(name) + "\r");
  } else {
    TypeCommand("'SETVAR " + std::string(name) + "\r");
  }
  const std::string line = ReadCommandLine();
  if (line != kIdlePrompt) {
    // The CAD asks for a new value and shows the current one in angle brackets.
    std::string value;
    const std::size_t open = line.rfind('<');
    const std::size_t close = line.rfind('>');
    if (open != std::string::npos && close != std::string::npos && open < close) {
      value = std::string(Trim(std::string_view(line).substr(open + 1, close - open - 1)));
    }
    TypeCommand("\x1b");
    return value;
  }
  // A read-only variable: the CAD printed "NAME = value (remark)" and is idle again.
  std::vector<std::string> history;
  ReadCommandHistory(history);
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (!StartsWith(*it, upper)) continue;
    const std::size_t equals = it->find('=');
    if (equals == std::string::npos) return {};
    const std::size_t remark = it->find('(', equals);
    const std::size_t end = remark == std::string::npos ? it->size() : remark;
    return std::string(Trim(std::string_view(*it).substr(equals + 1, end - equals - 1)));
  }
  return {};
}

int WindowCadChannel::WaitForPrompt(int intervalMs, int seconds) {
  if (refuseReentry()) return kWaitFailed;
  intervalMs = std::max(intervalMs, 1);  // a zero interval would be a division by zero
  const long rounds = static_cast<long>(std::max(seconds, 0)) * 1000 / intervalMs + 1;
  int idle = 0;
  int empty = 0;  // never reset: two empty readings in one wait mean the CAD is not ready
  for (long round = 0; round < rounds; ++round) {
    pump();
    windows_.sleep(intervalMs);
    if (!CadAlive()) return kWaitFailed;
    const std::string line = ReadCommandLine();
    if (line == kIdlePrompt) {
      // Two idle readings with nothing between them skip the moment between two commands.
      if (++idle == 2) return kWaitIdle;
    } else if (line.empty()) {
      if (++empty == 2) return kWaitFailed;
    } else {
      idle = 0;
    }
    if (windows_.escapeKeyDown()) return kWaitCancelled;
  }
  return kWaitFailed;
}

// The palette docked in the main window, else floating as a top-level window of the CAD's
// own process (a second CAD's palette is not this one's).
WindowHandle WindowCadChannel::paletteCombo() {
  const WindowHandle docked = FindChildWindow(windows_, cadWindow_, "", kPropertiesName);
  if (docked != kNoWindow) {
    const WindowHandle combo = FindChildWindow(windows_, docked, "ComboBox", "");
    if (combo != kNoWindow) return combo;
  }
  for (WindowHandle window : windows_.topLevelWindows()) {
    if (windows_.windowTitle(window) != kPropertiesName ||
        windows_.windowProcess(window) != cadProcess_) {
      continue;
    }
    const WindowHandle pane = windows_.firstChild(window);
    return pane == kNoWindow ? kNoWindow : FindChildWindow(windows_, pane, "ComboBox", "");
  }
  return kNoWindow;
}

int WindowCadChannel::SelectionCount() {
  TypeCommand("\x1b\x1bSELECT P\r\r");
  Pause(kPalettePause);
  const WindowHandle combo = paletteCombo();
  const std::string text = combo == kNoWindow ? std::string() : windows_.windowText(combo);
  TypeCommand("\x1b\x1b");
  if (text.starts_with("何も選択")) return 0;
  if (text.find('(') == std::string::npos) return text.empty() ? 0 : 1;
  const std::optional<long> count = ParseInteger(TextBetween("(", ")", text));
  return count ? static_cast<int>(*count) : 0;
}

}  // namespace umbra
