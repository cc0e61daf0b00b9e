// gui/win32/main_window.cpp — the native controls of the window and their mapping to the model.
#include "gui/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "app/input_filters.h"
#include "app/window_controls.h"
#include "cadlink/win32/wide_text.h"
#include "gui/win32/layout.h"

namespace umbra::gui {

using win32::Narrow;
using win32::Wide;

namespace {

constexpr const wchar_t* kPreviewClass = L"UmbrafellPreview";
constexpr const wchar_t* kPanelClass = L"UmbrafellPage";
// The window's font, then a Japanese font that a system without it may have, before the
// system's own UI font.
constexpr const wchar_t* kFontFaces[] = {L"ＭＳ Ｐゴシック", L"MS PGothic", L"IPAPGothic"};
constexpr int kFontPixels = 12;
constexpr int kTabWidth = 46;
constexpr int kHeaderPadding = 14;
constexpr int kTabHeight = 20;

MainWindow* Self(HWND hwnd) {
  return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FontInstalled(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

void RegisterClasses(HINSTANCE instance, WNDPROC main, WNDPROC preview, WNDPROC panel) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpfnWndProc = main;
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = preview;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kPreviewClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = panel;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kPanelClass;
  RegisterClassExW(&wc);
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, WindowModel& model)
    : instance_(instance), model_(model) {
  RegisterClasses(instance, Procedure, PreviewProcedure, PanelProcedure);
  pageBrush_ = GetSysColorBrush(COLOR_WINDOW);
  hwnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_CONTROLPARENT, kWindowClass, kWindowCaption,
                          WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                          CW_USEDEFAULT, CW_USEDEFAULT, kClientWidth, kClientHeight, nullptr,
                          nullptr, instance, this);
  dpi_ = static_cast<int>(GetDpiForWindow(hwnd_));
  if (dpi_ <= 0) dpi_ = kLayoutDpi;
  RECT frame{0, 0, scaled(kClientWidth), scaled(kClientHeight)};
  AdjustWindowRectExForDpi(&frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE,
                           WS_EX_TOPMOST, static_cast<UINT>(dpi_));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  if (model_.left && model_.top) {
    x = *model_.left;
    y = *model_.top;
  }
  SetWindowPos(hwnd_, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE);
  createFont();
  createPanels();
  createControls();
  createDecorations();
  model_.controls().onChange = [this](ControlId id) { refresh(id); };
  model_.hooks.previewPainted = [this] {
    InvalidateRect(native(ControlId::Preview), nullptr, FALSE);
  };
  for (const Control& c : model_.controls().all()) refresh(c.id);
}

MainWindow::~MainWindow() {
  model_.controls().onChange = nullptr;
  model_.hooks.previewPainted = nullptr;
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
}

int MainWindow::scaled(int pixels) const { return MulDiv(pixels, dpi_, kLayoutDpi); }

void MainWindow::createFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  for (const wchar_t* face : kFontFaces) {
    if (!FontInstalled(face)) continue;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfCharSet = SHIFTJIS_CHARSET;
    break;
  }
  font.lfHeight = -scaled(kFontPixels);
  font.lfWidth = 0;
  font_ = CreateFontIndirectW(&font);
}

void MainWindow::createPanels() {
  // The pages' area is the page control's display rectangle.
  const Placement* pages = PlacementOf(ControlId::Pages);
  HWND tab = child(kNoPage, WC_TABCONTROLW, L"", WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FIXEDWIDTH,
                   pages->box, newId(ControlId::Pages));
  // Seven tabs share the window's width.
  SendMessageW(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(scaled(kTabWidth), scaled(kTabHeight)));
  const Control& control = model_[ControlId::Pages];
  for (std::size_t i = 0; i < control.items.size(); ++i) {
    const std::wstring caption = Wide(control.items[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(caption.c_str());
    SendMessageW(tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  RECT area{};
  GetClientRect(tab, &area);
  SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  MapWindowPoints(tab, hwnd_, reinterpret_cast<POINT*>(&area), 2);
  panelOrigin_ = {MulDiv(area.left, kLayoutDpi, dpi_), MulDiv(area.top, kLayoutDpi, dpi_)};
  for (std::size_t i = 0; i < control.items.size(); ++i) {
    HWND panel = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                                 WS_CHILD | WS_CLIPSIBLINGS, area.left, area.top,
                                 area.right - area.left, area.bottom - area.top, hwnd_, nullptr,
                                 instance_, nullptr);
    SetWindowLongPtrW(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    panels_.push_back(panel);
  }
  Native n{ControlId::Pages};
  n.main = tab;
  natives_.emplace(n.id, std::move(n));
}

HWND MainWindow::child(int page, const wchar_t* cls, const std::wstring& text, DWORD style,
                       const Box& box, int id, DWORD exStyle) {
  const bool onPanel = page >= 0 && page < static_cast<int>(panels_.size());
  HWND parent = onPanel ? panels_[static_cast<std::size_t>(page)] : hwnd_;
  const POINT origin = onPanel ? panelOrigin_ : POINT{0, 0};
  HWND hwnd = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | style,
                              scaled(box.x - origin.x), scaled(box.y - origin.y), scaled(box.w),
                              scaled(box.h), parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return hwnd;
}

int MainWindow::newId(ControlId control, int item) {
  const int id = nextId_++;
  targets_[id] = {control, item};
  return id;
}

void MainWindow::createControls() {
  for (const Control& c : model_.controls().all()) {
    if (c.kind == ControlKind::PopupMenu) continue;  // made when it opens
    const Placement* place = PlacementOf(c.id);
    if (!place) continue;
    Native n{c.id};
    const Box& box = place->box;
    switch (c.kind) {
      case ControlKind::Pages:
        continue;  // made with the pages' panels
      case ControlKind::Edit: {
        if (place->label.w > 0 && !c.caption.empty()) {
          n.label = child(c.page, WC_STATICW, Wide(c.caption), SS_LEFT, place->label, -1);
        }
        n.main = child(c.page, WC_EDITW, Wide(c.text), WS_TABSTOP | ES_AUTOHSCROLL, box,
                       newId(c.id), WS_EX_CLIENTEDGE);
        SetWindowSubclass(n.main, EditProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
        break;
      }
      case ControlKind::Button:
      case ControlKind::SpeedButton:
        n.main = child(c.page, WC_BUTTONW, Wide(c.caption), WS_TABSTOP | BS_PUSHBUTTON, box,
                       newId(c.id));
        break;
      case ControlKind::CheckBox:
        n.main =
            child(c.page, WC_BUTTONW, Wide(c.caption), WS_TABSTOP | BS_CHECKBOX, box, newId(c.id));
        break;
      case ControlKind::RadioGroup: {
        n.main = child(c.page, WC_BUTTONW, Wide(c.caption), BS_GROUPBOX, box, -1);
        const int count = static_cast<int>(c.items.size());
        const int top = c.caption.empty() ? 8 : 14;
        const int width = (box.w - 8) / std::max(count, 1);
        for (int i = 0; i < count; ++i) {
          const Box item{box.x + 6 + i * width, box.y + top, width - 2, 16};
          n.items.push_back(child(c.page, WC_BUTTONW, Wide(c.items[i]),
                                  BS_RADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), item,
                                  newId(c.id, i)));
        }
        break;
      }
      case ControlKind::CheckListBox: {
        // A sunken frame holding one check box per item, in two columns.
        n.main = child(c.page, WC_STATICW, L"", SS_SUNKEN, box, -1);
        const int count = static_cast<int>(c.items.size());
        const int rows = (count + 1) / 2;
        const int height = (box.h - 6) / std::max(rows, 1);
        for (int i = 0; i < count; ++i) {
          const Box item{box.x + 4 + (i / rows) * (box.w - 8) / 2, box.y + 3 + (i % rows) * height,
                         (box.w - 8) / 2 - 2, height};
          n.items.push_back(child(c.page, WC_BUTTONW, Wide(c.items[i]),
                                  BS_CHECKBOX | (i == 0 ? WS_TABSTOP : 0), item, newId(c.id, i)));
        }
        break;
      }
      case ControlKind::ComboBox:
        n.main = child(c.page, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, box,
                       newId(c.id));
        break;
      case ControlKind::UpDown: {
        const DWORD horizontal = box.w > box.h ? UDS_HORZ : 0;
        n.main = child(c.page, UPDOWN_CLASSW, L"", horizontal, box, newId(c.id));
        break;
      }
      case ControlKind::StringGrid:
        n.main = child(c.page, WC_LISTVIEWW, L"",
                       WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, box,
                       newId(c.id), WS_EX_CLIENTEDGE);
        SendMessageW(n.main, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                     LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        break;
      case ControlKind::ProgressBar:
        n.main = child(c.page, PROGRESS_CLASSW, L"", WS_VISIBLE, box, newId(c.id));
        break;
      case ControlKind::Label:
        n.main = child(c.page, WC_STATICW, Wide(c.caption), SS_LEFT, box, newId(c.id));
        break;
      case ControlKind::Image:
        n.main = child(c.page, kPreviewClass, L"", 0, box, newId(c.id));
        SetWindowLongPtrW(n.main, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        break;
      case ControlKind::PopupMenu:
        break;
    }
    natives_.emplace(c.id, std::move(n));
  }
}

void MainWindow::createDecorations() {
  for (const Decoration& d : Decorations()) {
    const DWORD style = d.frame ? BS_GROUPBOX : SS_LEFT;
    HWND hwnd = child(d.page, d.frame ? WC_BUTTONW : WC_STATICW, Wide(d.text), style | WS_VISIBLE,
                      d.box, -1);
    // Frames lie under the controls they hold.
    if (d.frame) SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    decorations_.emplace_back(d.page, hwnd);
  }
}

HWND MainWindow::native(ControlId id, int item) const {
  const auto it = natives_.find(id);
  if (it == natives_.end()) return nullptr;
  if (item < 0) return it->second.main;
  return item < static_cast<int>(it->second.items.size()) ? it->second.items[item] : nullptr;
}

void MainWindow::refresh(ControlId name) {
  const auto it = natives_.find(name);
  if (it == natives_.end()) return;
  const Native& n = it->second;
  const Control& c = model_[name];
  const bool shown = c.visible;  // the page's panel shows or hides the page as a whole
  const bool wasRefreshing = refreshing_;
  refreshing_ = true;
  std::vector<HWND> all{n.main};
  all.insert(all.end(), n.items.begin(), n.items.end());
  if (n.label) all.push_back(n.label);
  for (HWND hwnd : all) {
    ShowWindow(hwnd, shown ? SW_SHOWNA : SW_HIDE);
    EnableWindow(hwnd, c.enabled);
  }
  switch (c.kind) {
    case ControlKind::Pages:
      SendMessageW(n.main, TCM_SETCURSEL, static_cast<WPARAM>(c.itemIndex), 0);
      for (std::size_t i = 0; i < panels_.size(); ++i) {
        ShowWindow(panels_[i], static_cast<int>(i) == c.itemIndex ? SW_SHOWNA : SW_HIDE);
      }
      break;
    case ControlKind::Edit: {
      const std::wstring text = Wide(c.text);
      wchar_t shownText[512];
      GetWindowTextW(n.main, shownText, 512);
      if (text != shownText) SetWindowTextW(n.main, text.c_str());
      SendMessageW(n.main, EM_SETREADONLY, c.readOnly, 0);
      break;
    }
    case ControlKind::Button:
    case ControlKind::SpeedButton:
    case ControlKind::Label:
      SetWindowTextW(
          n.main,
          Wide(c.caption.empty() && c.id == ControlId::PreviewDraw ? "作図" : c.caption).c_str());
      break;
    case ControlKind::CheckBox:
      SendMessageW(n.main, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case ControlKind::RadioGroup:
      for (std::size_t i = 0; i < n.items.size(); ++i) {
        SendMessageW(n.items[i], BM_SETCHECK,
                     static_cast<int>(i) == c.itemIndex ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    case ControlKind::CheckListBox:
      for (std::size_t i = 0; i < n.items.size() && i < c.itemChecks.size(); ++i) {
        SendMessageW(n.items[i], BM_SETCHECK, c.itemChecks[i] ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    case ControlKind::ComboBox: {
      const auto count = static_cast<std::size_t>(SendMessageW(n.main, CB_GETCOUNT, 0, 0));
      if (count != c.items.size() + 1) {
        SendMessageW(n.main, CB_RESETCONTENT, 0, 0);
        // The first line is the prompt the box shows before a place is chosen.
        SendMessageW(n.main, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(c.text).c_str()));
        for (const std::string& entry : c.items) {
          SendMessageW(n.main, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry).c_str()));
        }
      }
      SendMessageW(n.main, CB_SETCURSEL, static_cast<WPARAM>(c.itemIndex + 1), 0);
      break;
    }
    case ControlKind::UpDown:
      SendMessageW(n.main, UDM_SETRANGE32, c.minimum, c.maximum);
      SendMessageW(n.main, UDM_SETPOS32, 0, c.position);
      break;
    case ControlKind::StringGrid:
      refreshGrid(c, n.main);
      break;
    case ControlKind::ProgressBar:
      SendMessageW(n.main, PBM_SETRANGE32, c.minimum, c.maximum);
      SendMessageW(n.main, PBM_SETPOS, c.position, 0);
      break;
    case ControlKind::Image:
      InvalidateRect(n.main, nullptr, FALSE);
      break;
    case ControlKind::PopupMenu:
      break;
  }
  refreshing_ = wasRefreshing;
}

void MainWindow::refreshGrid(const Control& c, HWND list) {
  if (c.cells.empty()) return;
  const auto& header = c.cells.front();
  const int columns = Header_GetItemCount(ListView_GetHeader(list));
  if (columns != static_cast<int>(header.size())) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      const std::wstring text = Wide(header[i]);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      // The grid's own width, or what its header needs to be read whole.
      const int header = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                                       reinterpret_cast<LPARAM>(text.c_str())));
      const int wanted = scaled(i < c.columnWidths.size() ? c.columnWidths[i] : 64);
      column.cx = std::max(wanted, header + scaled(kHeaderPadding));
      column.pszText = const_cast<wchar_t*>(text.c_str());
      SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
  }
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t r = 1; r < c.cells.size(); ++r) {
    for (std::size_t col = 0; col < c.cells[r].size(); ++col) {
      const std::wstring text = Wide(c.cells[r][col]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r - 1);
      item.iSubItem = static_cast<int>(col);
      item.pszText = const_cast<wchar_t*>(text.c_str());
      SendMessageW(list, col == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0,
                   reinterpret_cast<LPARAM>(&item));
    }
  }
  if (c.row > 0) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(c.row - 1),
                 reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

int MainWindow::run() {
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

LRESULT CALLBACK MainWindow::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<MainWindow*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  MainWindow* self = Self(hwnd);
  return self ? self->handle(message, wparam, lparam) : DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (lparam) command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_NOTIFY:
      return notify(*reinterpret_cast<const NMHDR*>(lparam));
    case WM_CTLCOLORSTATIC: {
      // Captions, boxes and frames on a page take the page's colour.
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(pageBrush_);
    }
    case WM_CONTEXTMENU:
      contextMenu(reinterpret_cast<HWND>(wparam), {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_MOVE: {
      RECT r{};
      GetWindowRect(hwnd_, &r);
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

void MainWindow::command(int id, int code, HWND from) {
  const auto it = targets_.find(id);
  if (it == targets_.end() || refreshing_) return;
  const ControlId name = it->second.id;
  const int item = it->second.item;
  const Control& c = model_[name];
  switch (c.kind) {
    case ControlKind::Button:
    case ControlKind::SpeedButton:
      if (code == BN_CLICKED) model_.click(name);
      break;
    case ControlKind::CheckBox:
      if (code == BN_CLICKED) model_.setChecked(name, !c.checked);
      refresh(name);  // refused: the box shows the model's state again
      break;
    case ControlKind::RadioGroup:
      if (code == BN_CLICKED) model_.choose(name, item);
      refresh(name);
      break;
    case ControlKind::CheckListBox:
      if (code == BN_CLICKED && item >= 0) {
        model_.setItemChecked(name, item, !c.itemChecks[static_cast<std::size_t>(item)]);
      }
      refresh(name);
      break;
    case ControlKind::ComboBox:
      if (code == CBN_SELCHANGE) {
        const int chosen = static_cast<int>(SendMessageW(from, CB_GETCURSEL, 0, 0)) - 1;
        if (chosen >= 0) model_.choose(name, chosen);
        refresh(name);
      }
      break;
    case ControlKind::Edit:
      if (code == EN_CHANGE) {
        const int length = GetWindowTextLengthW(from);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(from, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        if (Narrow(text) != c.text) model_.setText(name, Narrow(text));
      }
      break;
    default:
      break;
  }
}

LRESULT MainWindow::notify(const NMHDR& header) {
  const auto it = targets_.find(static_cast<int>(header.idFrom));
  if (it == targets_.end() || refreshing_) return 0;
  const ControlId name = it->second.id;
  const Control& c = model_[name];
  switch (c.kind) {
    case ControlKind::Pages:
      if (header.code == TCN_SELCHANGE) {
        model_.choose(name, static_cast<int>(SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0)));
        refresh(name);
      }
      break;
    case ControlKind::UpDown:
      if (header.code == UDN_DELTAPOS) {
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        model_.pressArrow(name, change.iDelta > 0);
        refresh(name);
        return TRUE;  // the model keeps the position
      }
      break;
    case ControlKind::StringGrid:
      if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED)) {
          model_.selectRow(name, change.iItem + 1);
        }
      } else if (header.code == NM_RCLICK) {
        POINT at;
        GetCursorPos(&at);
        contextMenu(header.hwndFrom, at);
      }
      break;
    default:
      break;
  }
  return 0;
}

void MainWindow::contextMenu(HWND from, POINT at) {
  for (const auto& [name, n] : natives_) {
    if (n.main != from) continue;
    const std::optional<ControlId> menu = model_[name].popupMenu;
    if (menu && model_.rightClick(name)) openMenu(*menu, at);
    return;
  }
}

void MainWindow::openMenu(ControlId menuName, POINT at) {
  const Control& menu = model_[menuName];
  HMENU popup = CreatePopupMenu();
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    if (menu.items[i] == "-") {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    } else {
      const bool enabled = i < menu.itemEnabled.size() && menu.itemEnabled[i];
      AppendMenuW(popup, MF_STRING | (enabled ? 0 : MF_GRAYED), i + 1, Wide(menu.items[i]).c_str());
    }
  }
  const int chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_,
                                    nullptr);
  DestroyMenu(popup);
  if (chosen > 0) model_.chooseMenuItem(menuName, chosen - 1);
}

LRESULT CALLBACK MainWindow::PanelProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  MainWindow* self = Self(hwnd);
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
    case WM_CTLCOLORSTATIC:
      if (self) return self->handle(message, wparam, lparam);
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK MainWindow::EditProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR, DWORD_PTR self) {
  auto* window = reinterpret_cast<MainWindow*>(self);
  for (const auto& [name, n] : window->natives_) {
    if (n.main == hwnd) return window->editKey(name, hwnd, message, wparam, lparam);
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT MainWindow::editKey(ControlId name, HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GETDLGCODE && wparam == VK_RETURN) {
    return DLGC_WANTALLKEYS;  // Enter is the box's, not the dialog's default button
  }
  if (message != WM_CHAR) return DefSubclassProc(edit, message, wparam, lparam);
  const auto key = static_cast<char32_t>(wparam);
  // A half of a pair passes: only the boxes that take any key take such characters.
  if (key < 0xD800 || key >= 0xE000) {
    const KeyVerdict verdict = FilterKey(name, key);
    if (!verdict.accepted) return 0;
    if (key == kEnterKey) {
      model_.typeKeys(name, "\r");
      if (HWND next = model_.focus() ? native(*model_.focus()) : nullptr; next && next != edit) {
        SetFocus(next);
        SendMessageW(next, EM_SETSEL, 0, -1);
      }
      return 0;
    }
  }
  return DefSubclassProc(edit, message, wparam, lparam);
}

LRESULT CALLBACK MainWindow::PreviewProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  MainWindow* self = Self(hwnd);
  if (message != WM_PAINT || !self) return DefWindowProcW(hwnd, message, wparam, lparam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  // The model's image is RGB, row by row from the top; a DIB wants BGR with rows of 4 bytes.
  const std::vector<std::uint8_t>& rgb = self->model_.preview();
  const int side = kPreviewSide;
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(side) * side * 4, 0);
  for (int i = 0; i < side * side && static_cast<std::size_t>(i) * 3 + 2 < rgb.size(); ++i) {
    bgr[i * 4 + 0] = rgb[i * 3 + 2];
    bgr[i * 4 + 1] = rgb[i * 3 + 1];
    bgr[i * 4 + 2] = rgb[i * 3 + 0];
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = side;
  info.bmiHeader.biHeight = -side;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  RECT r{};
  GetClientRect(hwnd, &r);
  StretchDIBits(dc, 0, 0, r.right, r.bottom, 0, 0, side, side, bgr.data(), &info, DIB_RGB_COLORS,
                SRCCOPY);
  EndPaint(hwnd, &paint);
  return 0;
}

}  // namespace umbra::gui
