// cadlink/win32/win32_window_system.cpp — EnumWindows, GetWindow, WM_CHAR, WM_GETTEXT and the
// clipboard, mapped onto the channel's window system.
#include "cadlink/win32/win32_window_system.h"

#include <windows.h>

#include "cadlink/win32/wide_text.h"

namespace umbra::win32 {

namespace {

HWND Hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle Handle(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(Handle(hwnd));
  return TRUE;
}

// Sends a message and waits for its answer at most kAnswerBoundMs; false when none came.
bool SendBounded(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, DWORD_PTR& result) {
  return SendMessageTimeoutW(hwnd, message, wparam, lparam, SMTO_NORMAL,
                             Win32WindowSystem::kAnswerBoundMs, &result) != 0;
}

// Another program may hold the clipboard for a moment.
constexpr int kClipboardTries = 10;
constexpr int kClipboardRetryMs = 10;

}  // namespace

std::vector<WindowHandle> Win32WindowSystem::topLevelWindows() {
  std::vector<WindowHandle> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::string Win32WindowSystem::windowTitle(WindowHandle window) {
  // GetWindowText reads the caption the system keeps; it sends nothing to another process.
  const int length = GetWindowTextLengthW(Hwnd(window));
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(Hwnd(window), text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return Narrow(text);
}

std::string Win32WindowSystem::windowClass(WindowHandle window) {
  wchar_t name[257];
  const int got = GetClassNameW(Hwnd(window), name, 257);
  return got > 0 ? Narrow(std::wstring_view(name, static_cast<std::size_t>(got))) : std::string();
}

std::uint32_t Win32WindowSystem::windowProcess(WindowHandle window) {
  DWORD process = 0;
  GetWindowThreadProcessId(Hwnd(window), &process);
  return process;
}

bool Win32WindowSystem::isWindow(WindowHandle window) {
  return window != kNoWindow && IsWindow(Hwnd(window));
}
bool Win32WindowSystem::isVisible(WindowHandle window) { return IsWindowVisible(Hwnd(window)); }
bool Win32WindowSystem::isEnabled(WindowHandle window) { return IsWindowEnabled(Hwnd(window)); }

WindowHandle Win32WindowSystem::firstChild(WindowHandle window) {
  return Handle(GetWindow(Hwnd(window), GW_CHILD));
}

WindowHandle Win32WindowSystem::nextSibling(WindowHandle window) {
  return Handle(GetWindow(Hwnd(window), GW_HWNDNEXT));
}

void Win32WindowSystem::sendChar(WindowHandle window, char32_t character) {
  // A character outside the basic plane arrives as its two UTF-16 halves, as typed.
  wchar_t units[2];
  int count = 1;
  if (character >= 0x10000) {
    const char32_t v = character - 0x10000;
    units[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<wchar_t>(character);
  }
  DWORD_PTR ignored = 0;
  for (int i = 0; i < count; ++i) {
    if (!SendBounded(Hwnd(window), WM_CHAR, units[i], 1, ignored)) return;
  }
}

std::string Win32WindowSystem::windowText(WindowHandle window) {
  DWORD_PTR length = 0;
  if (!SendBounded(Hwnd(window), WM_GETTEXTLENGTH, 0, 0, length) || length == 0) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendBounded(Hwnd(window), WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                   got)) {
    return {};
  }
  text.resize(got <= length ? got : length);
  return Narrow(text);
}

bool Win32WindowSystem::bringToForeground(WindowHandle window) {
  return SetForegroundWindow(Hwnd(window)) != 0;
}

bool Win32WindowSystem::escapeKeyDown() {
  // The high bit: the key is down now, whichever window has the keyboard.
  return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

std::string Win32WindowSystem::clipboardText() {
  bool open = false;
  for (int i = 0; i < kClipboardTries && !open; ++i) {
    open = OpenClipboard(nullptr) != 0;
    if (!open) Sleep(kClipboardRetryMs);
  }
  if (!open) return {};
  std::string text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The clipboard's text ends at its first null, within the block it lies in.
      const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
      std::size_t length = 0;
      while (length < capacity && units[length] != L'\0') ++length;
      text = Narrow(std::wstring_view(units, length));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void Win32WindowSystem::sleep(int milliseconds) {
  Sleep(static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0));
}

}  // namespace umbra::win32
