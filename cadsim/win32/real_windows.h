// cadsim/win32/real_windows.h — the simulated desktop's windows shown as real windows of this
// process, so that another process reaches them through the Windows API as it would reach the
// host CAD's.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "cadsim/desktop.h"

namespace umbra::sim::win32 {

// Each simulated window has one real window of the same class name, caption, parent, order
// among its siblings, visibility and enabled state. Characters sent to a real window go to
// its simulated one, and its text is the simulated window's text. The simulated clipboard
// and Escape key are carried over to the real ones.
class RealWindows {
 public:
  RealWindows(Desktop& desktop, HINSTANCE instance);
  ~RealWindows();
  RealWindows(const RealWindows&) = delete;
  RealWindows& operator=(const RealWindows&) = delete;

  // Makes the real windows match the simulated ones.
  void Sync();
  HWND Real(WindowHandle simulated) const;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void SyncTree(WindowHandle simulated, HWND parent, int index, std::map<WindowHandle, bool>& seen);
  HWND Create(WindowHandle simulated, const Window& window, HWND parent, int index);
  void RegisterClassOnce(const std::wstring& name);
  void SyncClipboard();
  void SyncEscape();

  Desktop& desktop_;
  HINSTANCE instance_;
  std::map<WindowHandle, HWND> real_;
  std::map<HWND, WindowHandle> simulated_;
  std::map<std::wstring, bool> classes_;
  std::string clipboard_;
  bool escapeDown_ = false;
  wchar_t highSurrogate_ = 0;
};

}  // namespace umbra::sim::win32
