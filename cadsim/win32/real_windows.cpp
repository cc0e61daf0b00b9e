// cadsim/win32/real_windows.cpp — one real window per simulated window, kept in step.
#include "cadsim/win32/real_windows.h"

#include <algorithm>
#include <vector>

#include "cadlink/utf8.h"
#include "cadlink/win32/clipboard.h"
#include "cadlink/win32/wide_text.h"

namespace umbra::sim::win32 {

using umbra::win32::SetClipboardText;
using umbra::win32::Wide;

namespace {

// Child windows are stacked in rows of this height, each window two pixels shorter to leave a gap.
constexpr int kRowHeight = 24;

// Names the system keeps for itself (an atom written "#…") cannot be registered again.
std::wstring ClassToRegister(const std::wstring& name) {
  // "#32770" is registered as "cadsim#32770"; other names stay as they are, so another program can
  // find the window by its class.
  return !name.empty() && name[0] == L'#' ? L"cadsim" + name : name;
}

}  // namespace

// No window is created here; the first Sync does that.
RealWindows::RealWindows(Desktop& desktop, HINSTANCE instance)
    : desktop_(desktop), instance_(instance) {}

RealWindows::~RealWindows() {
  // Walks the desktop's list, not real_, because each DestroyWindow comes back through
  // WM_NCDESTROY and erases entries from real_. Children go with their parent.
  for (const WindowHandle top : desktop_.topLevelWindows()) {
    if (HWND hwnd = Real(top)) DestroyWindow(hwnd);
  }
}

HWND RealWindows::Real(WindowHandle simulated) const {
  const auto it = real_.find(simulated);
  return it == real_.end() ? nullptr : it->second;
}

void RealWindows::RegisterClassOnce(const std::wstring& name) {
  // Windows of the same class share one registration, so later calls for the name end here.
  if (classes_.contains(name)) return;
  // A class of this process's own takes precedence over a system class of the same name
  // ("Edit", "ComboBox") for the windows this process creates.
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Procedure;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name.c_str();
  RegisterClassExW(&wc);
  classes_[name] = true;
}

HWND RealWindows::Create(WindowHandle simulated, const Window& window, HWND parent, int index) {
  const std::wstring cls = ClassToRegister(Wide(window.className));
  RegisterClassOnce(cls);
  DWORD style = parent ? WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS : WS_OVERLAPPEDWINDOW;
  if (window.visible) style |= WS_VISIBLE;
  if (!window.enabled) style |= WS_DISABLED;
  // Top-level windows cascade: index 2 lands at 100,100.
  int x = 40 + 30 * index, y = 40 + 30 * index, width = 720, height = 420;
  if (parent) {
    RECT r{};
    GetClientRect(parent, &r);
    x = 4;
    // Child 2 starts at 4 + 2 * 24 = 52 and is 22 high. The width leaves a margin of 4 on both
    // sides but does not fall below 40, however narrow the parent.
    y = 4 + index * kRowHeight;
    width = r.right - 8 > 40 ? r.right - 8 : 40;
    height = kRowHeight - 2;
  }
  // Passing this lets Procedure find the object at WM_NCCREATE. Messages sent during this call
  // reach Handle before the maps below are filled, so Handle sees them as kNoWindow.
  HWND hwnd = CreateWindowExW(0, cls.c_str(), Wide(window.title).c_str(), style, x, y, width,
                              height, parent, nullptr, instance_, this);
  if (!hwnd) return nullptr;
  // The channel walks children in the order the CAD made them: each new one goes last.
  if (parent) SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The two maps mirror each other: they are filled together here and emptied together in
  // WM_NCDESTROY.
  real_[simulated] = hwnd;
  simulated_[hwnd] = simulated;
  return hwnd;
}

// Goes depth first, so a parent's real window exists before its children are created in it.
// Windows already there are only adjusted where they differ.
void RealWindows::SyncTree(WindowHandle simulated, HWND parent, int index,
                           std::map<WindowHandle, bool>& seen) {
  const Window* window = desktop_.window(simulated);
  if (!window) return;
  // Marked before the real window is looked up or made: Sync destroys what the desktop no longer
  // has, not what could not be created.
  seen[simulated] = true;
  HWND hwnd = Real(simulated);
  if (!hwnd) hwnd = Create(simulated, *window, parent, index);
  if (!hwnd) return;
  wchar_t caption[512];
  // Calls DefWindowProcW directly to read the caption the window itself stores. A sent WM_GETTEXT
  // would go to Handle, which answers with the simulated text instead.
  const int got = static_cast<int>(DefWindowProcW(hwnd, WM_GETTEXT, 512,
                                                  reinterpret_cast<LPARAM>(caption)));
  const std::wstring title = Wide(window->title);
  if (std::wstring_view(caption, static_cast<std::size_t>(got)) != title) {
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
  }
  if ((IsWindowVisible(hwnd) != 0) != window->visible) {
    // Shows the window without activating it, so that a sync does not take the focus from the
    // window in use.
    ShowWindow(hwnd, window->visible ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  if ((IsWindowEnabled(hwnd) != 0) != window->enabled) EnableWindow(hwnd, window->enabled);
  // Such a window is repainted at every sync, since WM_PAINT reads its text afresh and the caption
  // comparison above does not cover it.
  if (window->textSource) InvalidateRect(hwnd, nullptr, TRUE);
  int child = 0;
  for (WindowHandle c = desktop_.firstChild(simulated); c != kNoWindow;
       c = desktop_.nextSibling(c)) {
    SyncTree(c, hwnd, child++, seen);
  }
}

void RealWindows::Sync() {
  std::map<WindowHandle, bool> seen;
  int index = 0;
  for (const WindowHandle top : desktop_.topLevelWindows()) SyncTree(top, nullptr, index++, seen);
  // Collected first and destroyed afterwards: DestroyWindow sends WM_NCDESTROY before it returns,
  // and the erase from real_ there would invalidate this loop's iterator.
  std::vector<HWND> gone;
  for (const auto& [simulated, hwnd] : real_) {
    if (!seen.contains(simulated)) gone.push_back(hwnd);
  }
  for (HWND hwnd : gone) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);  // its children go with it
  }
  SyncClipboard();
  SyncEscape();
}

void RealWindows::SyncClipboard() {
  const std::string text = desktop_.clipboardText();
  // Compares with the text last delivered, so a copy made later by another program is not
  // overwritten until the simulated text changes. A real window is needed as the clipboard's
  // owner.
  if (text == clipboard_ || real_.empty()) return;
  // Tried again at the next step while another program holds the clipboard.
  if (SetClipboardText(real_.begin()->second, text)) clipboard_ = text;
}

void RealWindows::SyncEscape() {
  // The simulated person's Escape is a real key press, seen by every process's key state.
  const bool down = desktop_.escapeKeyDown();
  // Sync runs every few milliseconds, so only a change of state sends input: one press, later one
  // release.
  if (down == escapeDown_) return;
  escapeDown_ = down;
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = VK_ESCAPE;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

LRESULT CALLBACK RealWindows::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The object's pointer arrives with this message and is kept in the window. Messages that come
  // earlier find no pointer and get the default handling.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<RealWindows*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? self->Handle(hwnd, message, wparam, lparam)
              : DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT RealWindows::Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto found = simulated_.find(hwnd);
  const WindowHandle simulated = found == simulated_.end() ? kNoWindow : found->second;
  switch (message) {
    case WM_CHAR: {
      const auto unit = static_cast<wchar_t>(wparam);
      if (unit >= 0xD800 && unit < 0xDC00) {  // the first half of a pair: wait for the second
        highSurrogate_ = unit;
        return 0;
      }
      char32_t c = unit;
      if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate_) {
        // Joins the halves: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
      }
      highSurrogate_ = 0;
      if (simulated != kNoWindow) desktop_.sendChar(simulated, c);
      Sync();  // may destroy this very window: touch nothing of it afterwards
      return 0;
    }
    case WM_GETTEXTLENGTH:
      if (simulated == kNoWindow) return 0;
      // Counts UTF-16 units of the same text WM_GETTEXT copies, without the terminating null.
      return static_cast<LRESULT>(Wide(desktop_.windowText(simulated)).size());
    case WM_GETTEXT: {
      // A size of 0 has no room for the null, and wparam - 1 below would wrap round to a huge
      // count.
      if (simulated == kNoWindow || wparam == 0) return 0;
      const std::wstring text = Wide(desktop_.windowText(simulated));
      // The size includes the null: with room for 5, "Command" is cut to "Comm" and 4 is returned.
      const std::size_t count = std::min<std::size_t>(text.size(), wparam - 1);
      auto* to = reinterpret_cast<wchar_t*>(lparam);
      text.copy(to, count);
      to[count] = L'\0';
      return static_cast<LRESULT>(count);
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT r{};
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
      // Only child windows draw their text inside; a top-level window shows its title in its
      // frame.
      if (simulated != kNoWindow && GetParent(hwnd)) {
        const std::wstring text = Wide(desktop_.windowText(simulated));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_VCENTER |
                  DT_SINGLELINE | DT_NOPREFIX);
      }
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_CLOSE:
      // Closing any window of the CAD ends the program; the drawing is saved on the way out.
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      // The last message a window gets, so both maps drop it here, whether it was destroyed
      // directly or along with its parent.
      if (simulated != kNoWindow) real_.erase(simulated);
      simulated_.erase(hwnd);
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace umbra::sim::win32
