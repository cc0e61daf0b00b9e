// gui/win32/text_controls.cpp — edit boxes, the place list, up-downs, labels and the progress
// bar: what holds a text or a number.
#include <windows.h>

#include <commctrl.h>

#include "app/input_filters.h"
#include "cadlink/win32/wide_text.h"
#include "gui/win32/control_kinds.h"

namespace umbra::gui {

using win32::Narrow;
using win32::Wide;

// Wraps the native controls that hold a text or a number. Each constructor creates its window
// under an id from host.route(), refresh() writes the model's state into it, and command() or
// notify() carries what the person did to the model. The list and the up-down refresh themselves
// after such a call, so the screen ends on the model's value even if the model did not follow.
// Edit also subclasses its window, so that characters pass FilterKey before the box sees them.
Edit::Edit(ControlHost& host, const Control& c, const Placement& place, const Surface& s)
    : NativeControl(host, c.id) {
  if (place.label.w > 0 && !c.caption.empty()) {
    label_ = Create(s.at(place.label, WC_STATICW, SS_LEFT, Wide(c.caption)));
  }
  ControlArgs a = s.at(place.box, WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, Wide(c.text));
  a.exStyle = WS_EX_CLIENTEDGE;
  a.id = host.route(*this);
  main_ = Create(a);
  SetWindowSubclass(main_, KeyProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

// Removal needs the same procedure and id as the constructor used. Left on a live window, the
// subclass would call key() on a destroyed Edit.
Edit::~Edit() { RemoveWindowSubclass(main_, KeyProcedure, 1); }

void Edit::refresh(const Control& c) {
  const std::wstring text = Wide(c.text);
  wchar_t shown[512];
  GetWindowTextW(main_, shown, 512);
  // Setting the text moves the caret to the start, so a box that already shows it is left alone
  // while someone types.
  if (text != shown) SetWindowTextW(main_, text.c_str());
  SendMessageW(main_, EM_SETREADONLY, c.readOnly, 0);
}

void Edit::command(int, int code) {
  if (code != EN_CHANGE) return;
  const int length = GetWindowTextLengthW(main_);
  // One place more for the terminating null that GetWindowTextW writes: a text of 2 characters
  // needs 3, and the resize below drops the null again.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(main_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  if (Narrow(text) != state().text) model().setText(id_, Narrow(text));
}

LRESULT CALLBACK Edit::KeyProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                    DWORD_PTR self) {
  auto* edit = reinterpret_cast<Edit*>(self);
  if (edit->main_ != hwnd) return DefSubclassProc(hwnd, message, wparam, lparam);
  return edit->key(message, wparam, lparam);
}

LRESULT Edit::key(UINT message, WPARAM wparam, LPARAM lparam) {
  // Only Enter is claimed, so Tab still moves between the controls.
  if (message == WM_GETDLGCODE && wparam == VK_RETURN) {
    return DLGC_WANTALLKEYS;  // Enter is the box's, not the dialog's default button
  }
  if (message != WM_CHAR) return DefSubclassProc(main_, message, wparam, lparam);
  const auto key = static_cast<char32_t>(wparam);
  // A half of a pair passes: only the boxes that take any key take such characters.
  if (key < 0xD800 || key >= 0xE000) {
    const KeyVerdict verdict = FilterKey(id_, key);
    // Returning without DefSubclassProc swallows the character.
    if (!verdict.accepted) return 0;
    if (key == kEnterKey) {
      // The focus is read after the key is handed over, because the model may move it in answer.
      model().typeKeys(id_, "\r");
      const KeyTarget focus = model().focus();
      if (HWND next = focus ? host_.windowOf(*focus) : nullptr; next && next != main_) {
        SetFocus(next);
        // 0 to -1 selects the whole text, so that typing replaces it.
        SendMessageW(next, EM_SETSEL, 0, -1);
      }
      // Enter is kept from the single-line box, which would beep at it.
      return 0;
    }
  }
  return DefSubclassProc(main_, message, wparam, lparam);
}

ComboBox::ComboBox(ControlHost& host, const Control& c, const Placement& place, const Surface& s)
    : NativeControl(host, c.id) {
  ControlArgs a = s.at(place.box, WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
  a.id = host.route(*this);
  main_ = Create(a);
}

void ComboBox::refresh(const Control& c) {
  std::vector<std::string> lines{c.text};
  lines.insert(lines.end(), c.items.begin(), c.items.end());
  // The list is refilled only when its lines differ; a mere change of choice leaves it as it is.
  if (lines != lines_) {
    SendMessageW(main_, CB_RESETCONTENT, 0, 0);
    // The first line is the prompt the box shows before a place is chosen.
    for (const std::string& line : lines) {
      SendMessageW(main_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(line).c_str()));
    }
    lines_ = std::move(lines);
  }
  SendMessageW(main_, CB_SETCURSEL, static_cast<WPARAM>(c.itemIndex + 1), 0);
}

void ComboBox::command(int, int code) {
  if (code != CBN_SELCHANGE) return;
  const int chosen = static_cast<int>(SendMessageW(main_, CB_GETCURSEL, 0, 0)) - 1;
  // The prompt comes out as -1 and is no choice; the refresh then puts the model's choice back.
  if (chosen >= 0) model().choose(id_, chosen);
  host_.refresh(id_);
}

UpDown::UpDown(ControlHost& host, const Control& c, const Placement& place, const Surface& s)
    : NativeControl(host, c.id) {
  const DWORD horizontal = place.box.w > place.box.h ? UDS_HORZ : 0;
  ControlArgs a = s.at(place.box, UPDOWN_CLASSW, horizontal);
  a.id = host.route(*this);
  main_ = Create(a);
}

void UpDown::refresh(const Control& c) {
  // The range goes first because the position is held within it.
  SendMessageW(main_, UDM_SETRANGE32, c.minimum, c.maximum);
  SendMessageW(main_, UDM_SETPOS32, 0, c.position);
}

LRESULT UpDown::notify(const NMHDR& header) {
  if (header.code != UDN_DELTAPOS) return 0;
  const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
  // The notification comes before the position changes, and iDelta is the proposed step: 1 passes
  // true, -1 passes false.
  model().pressArrow(id_, change.iDelta > 0);
  host_.refresh(id_);
  return TRUE;  // the model keeps the position
}

Label::Label(ControlHost& host, const Control& c, const Placement& place, const Surface& s)
    : NativeControl(host, c.id) {
  ControlArgs a = s.at(place.box, WC_STATICW, SS_LEFT, Wide(c.caption));
  a.id = host.route(*this);
  main_ = Create(a);
}

void Label::refresh(const Control& c) { SetWindowTextW(main_, Wide(c.caption).c_str()); }

ProgressBar::ProgressBar(ControlHost& host, const Control& c, const Placement& place,
                         const Surface& s)
    : NativeControl(host, c.id) {
  ControlArgs a = s.at(place.box, PROGRESS_CLASSW, WS_VISIBLE);
  a.id = host.route(*this);
  main_ = Create(a);
}

void ProgressBar::refresh(const Control& c) {
  // Here too the range goes first, or a position beyond the old range would be cut to it.
  SendMessageW(main_, PBM_SETRANGE32, c.minimum, c.maximum);
  SendMessageW(main_, PBM_SETPOS, c.position, 0);
}

}  // namespace umbra::gui
