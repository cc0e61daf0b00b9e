// gui/win32/controls.cpp — what every native control shares: its windows made from one record,
// shown and enabled as the model says, and the model's pop-up menus.
#include "gui/win32/controls.h"

#include "cadlink/win32/wide_text.h"
#include "gui/win32/control_kinds.h"

namespace umbra::gui {

using win32::Wide;

namespace {

// A page's panel: what its controls tell their parent goes on to the window.
LRESULT CALLBACK PanelProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Windows sends these messages to the direct parent only, which for a page's controls is the
  // panel. Both parameters go on unchanged so the ids still match, and the result goes back
  // because WM_CTLCOLORSTATIC answers with a brush and WM_NOTIFY with a value the control may act
  // on.
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
    case WM_CTLCOLORSTATIC:
      return SendMessageW(GetParent(hwnd), message, wparam, lparam);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The model's menu at a point of the screen; the item chosen goes to the model.
void OpenMenu(WindowModel& model, ControlId menuName, HWND owner, POINT at) {
  const Control& menu = model[menuName];
  HMENU popup = CreatePopupMenu();
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    if (menu.items[i] == "-") {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    } else {
      // An item with no entry in itemEnabled is greyed.
      const bool enabled = i < menu.itemEnabled.size() && menu.itemEnabled[i];
      // Ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen. Separators use up
      // an index too: in "A", "-", "B" the last has id 3 and reaches the model as item 2.
      AppendMenuW(popup, MF_STRING | (enabled ? 0 : MF_GRAYED), i + 1, Wide(menu.items[i]).c_str());
    }
  }
  // TPM_RETURNCMD makes the call wait for the menu to close and return the chosen id instead of
  // posting WM_COMMAND to the owner.
  const int chosen =
      TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
  DestroyMenu(popup);
  if (chosen > 0) model.chooseMenuItem(menuName, chosen - 1);
}

}  // namespace

HWND Create(const ControlArgs& a) {
  // The child takes the module instance of its parent, so the parent must exist already.
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(a.parent, GWLP_HINSTANCE));
  HWND hwnd =
      CreateWindowExW(a.exStyle, a.cls, a.text.c_str(), WS_CHILD | a.style, a.box.left, a.box.top,
                      a.box.right - a.box.left, a.box.bottom - a.box.top, a.parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(a.id)), instance, nullptr);
  // Without WM_SETFONT a control draws in the old system font.
  if (a.font) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(a.font), FALSE);
  return hwnd;
}

ControlArgs Surface::at(const LayoutBox& box, const wchar_t* cls, DWORD style,
                        std::wstring text) const {
  // The panel's origin comes off before scaling, as both are at 96 DPI: x 20 with origin 8 at 144
  // DPI gives 12 * 1.5 = 18. Width and height are scaled by themselves, so equal layout sizes stay
  // equal in pixels wherever the box lies.
  const int left = scaled(box.x - origin.x), top = scaled(box.y - origin.y);
  return {parent, cls,  style,          {left, top, left + scaled(box.w), top + scaled(box.h)},
          -1,     font, std::move(text)};
}

// A negative item means the main window; one past the last button gives nullptr.
HWND NativeControl::hwnd(int item) const {
  if (item < 0) return main_;
  return item < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(item)] : nullptr;
}

void NativeControl::show(const Control& c) {
  std::vector<HWND> all{main_};
  all.insert(all.end(), items_.begin(), items_.end());
  if (label_) all.push_back(label_);
  for (HWND hwnd : all) {
    // A page's panel shows or hides the page as a whole.
    ShowWindow(hwnd, c.visible ? SW_SHOWNA : SW_HIDE);
    // Done for the group's buttons and the caption as well, since they are siblings of the main
    // window and would not follow its state.
    EnableWindow(hwnd, c.enabled);
  }
  refresh(c);
}

void NativeControl::contextMenu(POINT at) {
  const std::optional<ControlId> menu = state().popupMenu;
  // The model's rightClick is asked only when the control has a menu, and can keep it from
  // opening. The top-level window owns the menu, not the control.
  if (menu && model().rightClick(id_)) OpenMenu(model(), *menu, GetAncestor(main_, GA_ROOT), at);
}

void RegisterControlClasses(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpfnWndProc = PreviewImage::Procedure;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kPreviewClass;
  RegisterClassExW(&wc);
  // The same record is changed and registered again; RegisterClassExW has already copied what the
  // first class needs.
  wc.lpfnWndProc = PanelProcedure;
  // A system colour is passed as its index plus one, so that index 0 is not taken for no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kPanelClass;
  RegisterClassExW(&wc);
}

std::unique_ptr<NativeControl> MakeControl(ControlHost& host, const Control& c,
                                           const Placement& place, const Surface& s) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a new kind; until it has a case it ends at the nullptr below.
  switch (c.kind) {
    case ControlKind::Button:
    case ControlKind::SpeedButton:
      return std::make_unique<PushButton>(host, c, place, s);
    case ControlKind::CheckBox:
      return std::make_unique<CheckBox>(host, c, place, s);
    case ControlKind::RadioGroup:
      return std::make_unique<RadioGroup>(host, c, place, s);
    case ControlKind::CheckListBox:
      return std::make_unique<CheckListBox>(host, c, place, s);
    case ControlKind::Edit:
      return std::make_unique<Edit>(host, c, place, s);
    case ControlKind::ComboBox:
      return std::make_unique<ComboBox>(host, c, place, s);
    case ControlKind::UpDown:
      return std::make_unique<UpDown>(host, c, place, s);
    case ControlKind::Label:
      return std::make_unique<Label>(host, c, place, s);
    case ControlKind::ProgressBar:
      return std::make_unique<ProgressBar>(host, c, place, s);
    case ControlKind::StringGrid:
      return std::make_unique<Grid>(host, c, place, s);
    case ControlKind::Image:
      return std::make_unique<PreviewImage>(host, c, place, s);
    case ControlKind::Pages:
    case ControlKind::PopupMenu:
      break;
  }
  return nullptr;
}

}  // namespace umbra::gui
