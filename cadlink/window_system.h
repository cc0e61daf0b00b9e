// cadlink/window_system.h — the operating-system services the CAD channel is written over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace umbra {

// An opaque window handle; kNoWindow names no window. A realisation maps its own handles
// onto these values and back.
using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

// What the channel needs from the window system, one call per service so that the Win32
// realisation is a thin mapping (EnumWindows, GetWindowText, GetClassName,
// GetWindowThreadProcessId, IsWindow, IsWindowVisible, IsWindowEnabled, GetWindow with
// GW_CHILD and GW_HWNDNEXT, WM_CHAR, WM_GETTEXTLENGTH and WM_GETTEXT, SetForegroundWindow,
// GetAsyncKeyState, the clipboard, Sleep). Texts are UTF-8 here; a realisation converts at
// its own boundary.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Top-level windows in enumeration order (front to back).
  virtual std::vector<WindowHandle> topLevelWindows() = 0;
  virtual std::string windowTitle(WindowHandle window) = 0;
  virtual std::string windowClass(WindowHandle window) = 0;
  virtual std::uint32_t windowProcess(WindowHandle window) = 0;
  virtual bool isWindow(WindowHandle window) = 0;
  virtual bool isVisible(WindowHandle window) = 0;
  virtual bool isEnabled(WindowHandle window) = 0;
  // The first child and the next window of the same parent; kNoWindow when there is none.
  virtual WindowHandle firstChild(WindowHandle window) = 0;
  virtual WindowHandle nextSibling(WindowHandle window) = 0;

  // One typed character, as the window would receive it from the keyboard (sent, so it is
  // handled before the call returns).
  virtual void sendChar(WindowHandle window, char32_t character) = 0;
  // The window's text as the window itself reports it (an edit's content).
  virtual std::string windowText(WindowHandle window) = 0;
  virtual bool bringToForeground(WindowHandle window) = 0;
  // Whether the Escape key is held down at this moment, whichever window has the focus.
  virtual bool escapeKeyDown() = 0;
  virtual std::string clipboardText() = 0;
  virtual void sleep(int milliseconds) = 0;
};

}  // namespace umbra
