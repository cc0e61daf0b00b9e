// gui/win32/button_controls.cpp — push buttons, check boxes, radio groups and check list
// boxes. A click the model refuses leaves the box showing the model's state again.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "cadlink/win32/wide_text.h"
#include "gui/win32/control_kinds.h"

namespace umbra::gui {

using win32::Wide;

namespace {

// The boxes and radio buttons here use the non-automatic styles BS_CHECKBOX and BS_RADIOBUTTON, so
// Windows leaves their mark alone on a click; it changes through this call, made from refresh().
void Check(HWND button, bool checked) {
  SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

PushButton::PushButton(ControlHost& host, const Control& c, const Placement& place,
                       const Surface& s)
    : NativeControl(host, c.id) {
  ControlArgs a = s.at(place.box, WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, Wide(c.caption));
  // The id must be set before Create, which hands it to the new window as its child id.
  a.id = host.route(*this);
  main_ = Create(a);
}

void PushButton::refresh(const Control& c) { SetWindowTextW(main_, Wide(c.caption).c_str()); }

void PushButton::command(int, int code) {
  if (code == BN_CLICKED) model().click(id_);
}

CheckBox::CheckBox(ControlHost& host, const Control& c, const Placement& place, const Surface& s)
    : NativeControl(host, c.id) {
  ControlArgs a = s.at(place.box, WC_BUTTONW, WS_TABSTOP | BS_CHECKBOX, Wide(c.caption));
  a.id = host.route(*this);
  main_ = Create(a);
}

void CheckBox::refresh(const Control& c) { Check(main_, c.checked); }

void CheckBox::command(int, int code) {
  // Asks for the opposite of what the model holds, not of what the box shows; the refresh that
  // follows runs whether or not the model agreed.
  if (code == BN_CLICKED) model().setChecked(id_, !state().checked);
  host_.refresh(id_);
}

RadioGroup::RadioGroup(ControlHost& host, const Control& c, const Placement& place,
                       const Surface& s)
    : NativeControl(host, c.id) {
  const LayoutBox& box = place.box;
  main_ = Create(s.at(box, WC_BUTTONW, BS_GROUPBOX, Wide(c.caption)));
  const int count = static_cast<int>(c.items.size());
  const int top = c.caption.empty() ? 8 : 14;
  // With box.w 308 and three items each gets (308 - 8) / 3 = 100 pixels, starting 6, 106 and 206
  // from the frame's left. The max keeps an empty list from dividing by zero.
  const int width = (box.w - 8) / std::max(count, 1);
  for (int i = 0; i < count; ++i) {
    const LayoutBox item{box.x + 6 + i * width, box.y + top, width - 2, 16};
    // WS_GROUP opens a dialog group at the first button, which also takes the Tab stop; the
    // buttons after it join that group.
    const DWORD first = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
    ControlArgs a = s.at(item, WC_BUTTONW, BS_RADIOBUTTON | first, Wide(c.items[i]));
    a.id = host.route(*this, i);
    items_.push_back(Create(a));
  }
}

void RadioGroup::refresh(const Control& c) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // An itemIndex that matches no button, such as -1, clears them all.
    Check(items_[i], static_cast<int>(i) == c.itemIndex);
  }
}

void RadioGroup::command(int item, int code) {
  if (code == BN_CLICKED) model().choose(id_, item);
  host_.refresh(id_);
}

CheckListBox::CheckListBox(ControlHost& host, const Control& c, const Placement& place,
                           const Surface& s)
    : NativeControl(host, c.id) {
  const LayoutBox& box = place.box;
  main_ = Create(s.at(box, WC_STATICW, SS_SUNKEN));
  const int count = static_cast<int>(c.items.size());
  // Rounded up, so five items give three rows: 0 to 2 on the left, 3 and 4 on the right. With no
  // items rows is 0, but then the loop that divides by it does not run.
  const int rows = (count + 1) / 2;
  const int height = (box.h - 6) / std::max(rows, 1);
  for (int i = 0; i < count; ++i) {
    const LayoutBox item{box.x + 4 + (i / rows) * (box.w - 8) / 2, box.y + 3 + (i % rows) * height,
                         (box.w - 8) / 2 - 2, height};
    const DWORD first = i == 0 ? WS_TABSTOP : 0;
    ControlArgs a = s.at(item, WC_BUTTONW, BS_CHECKBOX | first, Wide(c.items[i]));
    a.id = host.route(*this, i);
    items_.push_back(Create(a));
  }
}

void CheckListBox::refresh(const Control& c) {
  // Stops at the shorter list; a box without an entry in itemChecks keeps its mark.
  for (std::size_t i = 0; i < items_.size() && i < c.itemChecks.size(); ++i) {
    Check(items_[i], c.itemChecks[i]);
  }
}

void CheckListBox::command(int item, int code) {
  // An item of -1 stands for the control's own window, which has no entry in itemChecks.
  if (code == BN_CLICKED && item >= 0) {
    model().setItemChecked(id_, item, !state().itemChecks[static_cast<std::size_t>(item)]);
  }
  host_.refresh(id_);
}

}  // namespace umbra::gui
