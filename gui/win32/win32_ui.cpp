// gui/win32/win32_ui.cpp — message boxes, minimising, the clipboard and the event pump.
#include "gui/win32/win32_ui.h"

#include <algorithm>
#include <string>

#include "cadlink/win32/clipboard.h"
#include "cadlink/win32/wide_text.h"

namespace umbra::gui {

using win32::Wide;

namespace {

// Carries out the model's requests on the attached window and keeps the program answering while it
// waits. pause() sleeps in slices of at most 20 ms and calls pumpEvents() after each, so 50 ms
// become 20, 20 and 10, with the time spent on messages on top. Minimising, restoring and staying
// on top do nothing before attach().
constexpr int kPauseSlice = 20;

}  // namespace

void Win32Ui::message(std::string_view text, std::string_view caption) {
  showMessageBox(window_, Wide(text), Wide(caption));
}

void Win32Ui::showMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption) {
  MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_TOPMOST);
}

void Win32Ui::minimise() {
  if (window_) ShowWindow(window_, SW_MINIMIZE);
}

void Win32Ui::restore() {
  if (window_) ShowWindow(window_, SW_RESTORE);
}

void Win32Ui::setClipboardText(std::string_view text) { win32::SetClipboardText(window_, text); }

void Win32Ui::pumpEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message is already off the queue, so it is posted again; without the return this
      // loop would fetch it over and over.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32Ui::pause(int milliseconds) {
  while (milliseconds > 0) {
    const int slice = std::min(milliseconds, kPauseSlice);
    Sleep(static_cast<DWORD>(slice));
    pumpEvents();
    milliseconds -= slice;
  }
}

void Win32Ui::stayOnTop(bool onTop) {
  if (window_) {
    SetWindowPos(window_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

}  // namespace umbra::gui
