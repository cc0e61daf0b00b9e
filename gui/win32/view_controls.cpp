// gui/win32/view_controls.cpp — the page control with its panels, the string grid and the
// preview image.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "app/window_controls.h"
#include "cadlink/win32/wide_text.h"
#include "gui/win32/control_kinds.h"

namespace umbra::gui {

using win32::Wide;

namespace {

// Seven tabs share the window's width.
constexpr int kTabWidth = 46;
constexpr int kTabHeight = 20;
constexpr int kHeaderPadding = 14;  // beside a column header's text

}  // namespace

// Makes the tabs, measures the area they leave free and lays one panel per tab over it. The panels
// are siblings of the tab control, not its children; refresh() settles which of them shows.
PageControl::PageControl(ControlHost& host, const Control& c, const Placement& place,
                         const Surface& window)
    : NativeControl(host, c.id), window_(window) {
  ControlArgs a =
      window.at(place.box, WC_TABCONTROLW, WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FIXEDWIDTH);
  a.id = host.route(*this);
  main_ = Create(a);
  SendMessageW(main_, TCM_SETITEMSIZE, 0,
               MAKELPARAM(window.scaled(kTabWidth), window.scaled(kTabHeight)));
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    const std::wstring caption = Wide(c.items[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(caption.c_str());
    SendMessageW(main_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  // The pages' area is the page control's display rectangle.
  RECT area{};
  GetClientRect(main_, &area);
  SendMessageW(main_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  // The rectangle is in the tab control's coordinates, but the panels are children of the window.
  // The count of 2 maps it as two corner points.
  MapWindowPoints(main_, window.parent, reinterpret_cast<POINT*>(&area), 2);
  // The panels' corner goes back to layout units, 30 pixels at 1.5 times kLayoutDpi giving 20, and
  // surface() hands it out with the panel.
  origin_ = {MulDiv(area.left, kLayoutDpi, window.dpi), MulDiv(area.top, kLayoutDpi, window.dpi)};
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    HWND panel = Create(
        {window.parent, kPanelClass, WS_CLIPSIBLINGS, area, 0, nullptr, L"", WS_EX_CONTROLPARENT});
    // The tab control covers the same area, so a panel must lie above it to be seen.
    SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    panels_.push_back(panel);
  }
}

Surface PageControl::surface(int page) const {
  // A page without a panel, such as -1, stands for the window itself.
  if (page < 0 || page >= static_cast<int>(panels_.size())) return window_;
  return {panels_[static_cast<std::size_t>(page)], origin_, window_.dpi, window_.font};
}

void PageControl::refresh(const Control& c) {
  SendMessageW(main_, TCM_SETCURSEL, static_cast<WPARAM>(c.itemIndex), 0);
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    // SW_SHOWNA shows the panel without activating it. An itemIndex that fits no panel hides them
    // all.
    ShowWindow(panels_[i], static_cast<int>(i) == c.itemIndex ? SW_SHOWNA : SW_HIDE);
  }
}

LRESULT PageControl::notify(const NMHDR& header) {
  // The tab control has already switched by now; the refresh swaps the panels and brings the tab
  // back if the model kept another page.
  if (header.code == TCN_SELCHANGE) {
    model().choose(id_, static_cast<int>(SendMessageW(main_, TCM_GETCURSEL, 0, 0)));
    host_.refresh(id_);
  }
  return 0;
}

Grid::Grid(ControlHost& host, const Control& c, const Placement& place, const Surface& s)
    : NativeControl(host, c.id), dpi_(s.dpi) {
  ControlArgs a =
      s.at(place.box, WC_LISTVIEWW, WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  a.exStyle = WS_EX_CLIENTEDGE;
  a.id = host.route(*this);
  main_ = Create(a);
  SendMessageW(main_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

void Grid::addColumns(const Control& c) {
  // Row 0 of the cells is the header; refresh() has made sure that it exists.
  const auto& header = c.cells.front();
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::wstring text = Wide(header[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // The grid's own width, or what its header needs to be read whole.
    const int needed = static_cast<int>(
        SendMessageW(main_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    const int wanted = i < c.columnWidths.size() ? c.columnWidths[i] : 64;
    // At twice kLayoutDpi a wanted width of 64 gives 128, but a header measuring 110 needs 110 +
    // 28 = 138 and wins.
    column.cx = std::max(MulDiv(wanted, dpi_, kLayoutDpi),
                         needed + MulDiv(kHeaderPadding, dpi_, kLayoutDpi));
    column.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(main_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
}

void Grid::refresh(const Control& c) {
  if (c.cells.empty()) return;
  // The columns are put in when the list does not have them yet. addColumns() only inserts, so the
  // header must keep its length from then on.
  if (Header_GetItemCount(ListView_GetHeader(main_)) != static_cast<int>(c.cells[0].size())) {
    addColumns(c);
  }
  // Drawing is off while the rows are cleared and refilled, so the empty list does not flash; it
  // must be turned on again at the end.
  SendMessageW(main_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(main_, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t r = 1; r < c.cells.size(); ++r) {
    for (std::size_t col = 0; col < c.cells[r].size(); ++col) {
      const std::wstring text = Wide(c.cells[r][col]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r - 1);
      item.iSubItem = static_cast<int>(col);
      item.pszText = const_cast<wchar_t*>(text.c_str());
      // Column 0 creates the item and the others fill in an item that exists, so the columns have
      // to run from 0 upwards.
      SendMessageW(main_, col == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0,
                   reinterpret_cast<LPARAM>(&item));
    }
  }
  // Row 0 is the header and cannot be selected; row 3 is item 2. Selecting raises LVN_ITEMCHANGED,
  // which MainWindow drops while it refreshes.
  if (c.row > 0) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(main_, LVM_SETITEMSTATE, static_cast<WPARAM>(c.row - 1),
                 reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(main_, WM_SETREDRAW, TRUE, 0);
}

LRESULT Grid::notify(const NMHDR& header) {
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // The same notification reports lost selection and moved focus, so only the step from
    // unselected to selected counts. Item 0 is row 1 of the model.
    if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED)) {
      model().selectRow(id_, change.iItem + 1);
    }
  } else if (header.code == NM_RCLICK) {
    POINT at;
    // contextMenu() is given screen coordinates, as from WM_CONTEXTMENU, and the cursor's position
    // is in those.
    GetCursorPos(&at);
    contextMenu(at);
  }
  return 0;
}

PreviewImage::PreviewImage(ControlHost& host, const Control& c, const Placement& place,
                           const Surface& s)
    : NativeControl(host, c.id) {
  ControlArgs a = s.at(place.box, kPreviewClass, 0);
  a.id = host.route(*this);
  main_ = Create(a);
  // Procedure finds the object through this; until it is set, messages get the default treatment.
  SetWindowLongPtrW(main_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Nothing is erased first, since paint() covers the whole client area and erasing would only
// flicker.
void PreviewImage::refresh(const Control&) { InvalidateRect(main_, nullptr, FALSE); }

LRESULT CALLBACK PreviewImage::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<PreviewImage*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message != WM_PAINT || !self) return DefWindowProcW(hwnd, message, wparam, lparam);
  self->paint();
  return 0;
}

void PreviewImage::paint() {
  PAINTSTRUCT paint;
  // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(main_, &paint);
  // The model's image is RGB, row by row from the top; a DIB wants BGR with rows of 4 bytes.
  const std::vector<std::uint8_t>& rgb = model().preview();
  const int side = kPreviewSide;
  // Four bytes a pixel keep each row a multiple of 4 without padding. The zeros leave black
  // whatever the model's image does not cover.
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(side) * side * 4, 0);
  // A pixel is copied only if its last byte exists: with 6 bytes, pixel 1 ends at byte 5 and is
  // copied, while pixel 2 would need byte 8 and ends the loop. An empty image is thus drawn black.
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
  GetClientRect(main_, &r);
  StretchDIBits(dc, 0, 0, r.right, r.bottom, 0, 0, side, side, bgr.data(), &info, DIB_RGB_COLORS,
                SRCCOPY);
  EndPaint(main_, &paint);
}

}  // namespace umbra::gui
