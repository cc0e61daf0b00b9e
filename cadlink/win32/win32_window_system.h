// cadlink/win32/win32_window_system.h — the channel's window system on Windows: the host CAD's
// real windows, reached through the Windows API.
#pragma once

#include "cadlink/window_system.h"

namespace umbra::win32 {

// Handles are the HWND values themselves. Messages to the CAD's windows are sent with a bound:
// a CAD that does not answer one within kAnswerBoundMs is taken as not answering (an empty
// text, a character not delivered), so no call of the channel can wait for ever.
class Win32WindowSystem : public WindowSystem {
 public:
  static constexpr unsigned kAnswerBoundMs = 20000;

  std::vector<WindowHandle> topLevelWindows() override;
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
  bool escapeKeyDown() override;
  std::string clipboardText() override;
  void sleep(int milliseconds) override;
};

}  // namespace umbra::win32
