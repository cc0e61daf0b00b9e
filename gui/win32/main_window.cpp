// gui/win32/main_window.cpp — the window: its pages and controls made from the layout, and
// what its children report handed to the control each belongs to.
#include "gui/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cwchar>
#include <string>

#include "cadlink/win32/wide_text.h"

namespace umbra::gui {

using win32::Wide;

namespace {

// Builds the native window from the model and the layout and keeps the two in step. A child gets
// its id from route(); WM_COMMAND, WM_NOTIFY and WM_CONTEXTMENU look that id up and hand the
// message to the control, which turns to the model, and the model's onChange leads back through
// refresh() to the control's show(). refreshing_ breaks this circle by dropping the commands and
// notifications that a refresh sets off itself. The constructor's order counts: the DPI comes
// before the placing and the font, and the font and the pages before the controls made with them.
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFrameExStyle = WS_EX_CONTROLPARENT;
// The window's font, then a Japanese font that a system without it may have, before the
// system's own UI font.
constexpr const wchar_t* kFontFaces[] = {L"ＭＳ Ｐゴシック", L"MS PGothic", L"IPAPGothic"};
constexpr int kFontPixels = 12;

// Runs only if the wanted face exists; the 0 ends the enumeration at the first hit.
int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FontInstalled(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // The structure starts zeroed, so copying one character less than the array holds leaves the
  // name terminated.
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpfnWndProc = procedure;
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, WindowModel& model) : model_(model) {
  RegisterWindowClass(instance, Procedure);
  RegisterControlClasses(instance);
  // A system colour brush belongs to the system, so the destructor deletes the font but not this.
  pageBrush_ = GetSysColorBrush(COLOR_WINDOW);
  // On top or not is the model's to ask, through its Ui.
  hwnd_ = CreateWindowExW(kFrameExStyle, kWindowClass, Wide(model_.caption()).c_str(),
                          kFrameStyle | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, kClientWidth,
                          kClientHeight, nullptr, nullptr, instance, this);
  // The DPI can only be asked of an existing window, so the window is created at the unscaled size
  // and place() then corrects it. A DPI of 0, given on failure, would scale every size to nothing.
  dpi_ = static_cast<int>(GetDpiForWindow(hwnd_));
  if (dpi_ <= 0) dpi_ = kLayoutDpi;
  place();
  createFont();
  createControls();
  createDecorations();
  model_.controls().onChange = [this](ControlId id) { refresh(id); };
  model_.hooks.previewPainted = [this] {
    InvalidateRect(native(ControlId::Preview), nullptr, FALSE);
  };
  for (const Control& c : model_.controls().all()) refresh(c.id);
}

// The callbacks hold this, and the model outlives the window, so they are cleared first. The
// window may already be gone through WM_CLOSE. controls_ is destroyed after this body, so messages
// sent to the children by DestroyWindow still find their objects.
MainWindow::~MainWindow() {
  model_.controls().onChange = nullptr;
  model_.hooks.previewPainted = nullptr;
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
}

// The client area of the layout at the screen's DPI, where the model keeps the window or in
// the middle of the screen.
void MainWindow::place() {
  RECT frame{0, 0, MulDiv(kClientWidth, dpi_, kLayoutDpi), MulDiv(kClientHeight, dpi_, kLayoutDpi)};
  // Adds the caption and borders around the client area, which makes left and top negative; the
  // size is therefore taken as differences.
  AdjustWindowRectExForDpi(&frame, kFrameStyle, FALSE, kFrameExStyle, static_cast<UINT>(dpi_));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // Half a position is not used: both values must be held, and a held 0 counts.
  if (model_.left && model_.top) {
    x = *model_.left;
    y = *model_.top;
  }
  SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::createFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // The system's message font stays in use when none of kFontFaces is installed.
  LOGFONTW font = metrics.lfMessageFont;
  for (const wchar_t* face : kFontFaces) {
    if (!FontInstalled(face)) continue;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfCharSet = SHIFTJIS_CHARSET;
    break;
  }
  // A negative height asks for the height of the characters, not of the line cell: 12 pixels at
  // 1.5 times kLayoutDpi give -18.
  font.lfHeight = -MulDiv(kFontPixels, dpi_, kLayoutDpi);
  font.lfWidth = 0;
  font_ = CreateFontIndirectW(&font);
}

void MainWindow::createControls() {
  ControlHost& host = *this;
  const Surface window{hwnd_, {0, 0}, dpi_, font_};
  // The page control comes first because its panels are the parents of the other controls.
  // controls_ owns it and pages_ only borrows it.
  auto pages = std::make_unique<PageControl>(host, model_[ControlId::Pages],
                                             *PlacementOf(ControlId::Pages), window);
  pages_ = pages.get();
  controls_.emplace(ControlId::Pages, std::move(pages));
  for (const Control& c : model_.controls().all()) {
    const Placement* place = PlacementOf(c.id);
    if (!place) continue;
    if (auto made = MakeControl(host, c, *place, pages_->surface(c.page))) {
      controls_.emplace(c.id, std::move(made));
    }
  }
}

void MainWindow::createDecorations() {
  for (const Decoration& d : Decorations()) {
    const DWORD style = d.frame ? BS_GROUPBOX : SS_LEFT;
    HWND hwnd = Create(pages_->surface(d.page).at(d.box, d.frame ? WC_BUTTONW : WC_STATICW,
                                                  style | WS_VISIBLE, Wide(d.text)));
    // Frames lie under the controls they hold.
    if (d.frame) SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

// Ids count up from 1000 and are not used twice. They stay clear of IDOK and IDCANCEL (1 and 2),
// which IsDialogMessageW sends for Enter and Escape, and must fit in the 16 bits that WM_COMMAND
// has for them.
int MainWindow::route(NativeControl& control, int item) {
  const int id = nextId_++;
  routes_[id] = {&control, item};
  return id;
}

const MainWindow::Route* MainWindow::routeOf(int id) const {
  const auto it = routes_.find(id);
  return it == routes_.end() ? nullptr : &it->second;
}

HWND MainWindow::native(ControlId id, int item) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second->hwnd(item);
}

void MainWindow::refresh(ControlId id) {
  const auto it = controls_.find(id);
  if (it == controls_.end()) return;
  // The earlier value is put back instead of false: when one refresh leads to another, the inner
  // one must not lift the outer one's guard.
  const bool wasRefreshing = refreshing_;
  refreshing_ = true;
  it->second->show(model_[id]);
  refreshing_ = wasRefreshing;
}

int MainWindow::run() {
  // The model's position may have been set since the constructor placed the window.
  place();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // A message taken here has already been dealt with and must not be dispatched twice.
    if (IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

LRESULT CALLBACK MainWindow::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The creation parameter is the this of the constructor. hwnd_ is set here because handle()
  // needs it for messages that arrive before CreateWindowExW returns; those that come even before
  // this one find no object and get the default treatment.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<MainWindow*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? self->handle(message, wparam, lparam) : DefWindowProcW(hwnd, message, wparam, lparam);
}

// The children's reports, the pages' panels passing on those of theirs, go to the control
// each belongs to; the rest is the frame's.
LRESULT MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (const Route* r = lparam && !refreshing_ ? routeOf(LOWORD(wparam)) : nullptr) {
        r->control->command(r->item, HIWORD(wparam));
      }
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      const Route* r = refreshing_ ? nullptr : routeOf(static_cast<int>(header.idFrom));
      return r ? r->control->notify(header) : 0;
    }
    case WM_CONTEXTMENU:
      if (const Route* r = routeOf(GetDlgCtrlID(reinterpret_cast<HWND>(wparam)))) {
        r->control->contextMenu({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      }
      return 0;
    case WM_CTLCOLORSTATIC:
      // Captions, boxes and frames on a page take the page's colour.
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(pageBrush_);
    case WM_MOVE: {
      RECT r{};
      GetWindowRect(hwnd_, &r);
      // A minimised window reports a place far off the screen, which must not be kept as its
      // position.
      if (!IsIconic(hwnd_)) {
        model_.left = r.left;
        model_.top = r.top;
      }
      return 0;
    }
    case WM_CLOSE:
      if (model_.close()) DestroyWindow(hwnd_);  // refused while a command runs
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace umbra::gui
