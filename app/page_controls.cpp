// app/page_controls.cpp — the makers of a page's controls.
#include "app/page_controls.h"

namespace umbra::page_controls {

// Builds Control values for the pages. Make sets the fields that the kinds have in common, and the
// other makers call it and then fill in what their own kind needs, such as items, a range or
// cells. Strings and vectors come in by value and are moved into the control. Apart from Buttons,
// which appends to the caller's list in the order given, a maker only returns the control, so it
// reaches a page once the caller pushes it.
Control Make(K kind, ControlId id, int page, std::string caption, std::string text) {
  Control c;
  c.kind = kind;
  c.id = id;
  c.page = page;
  c.caption = std::move(caption);
  c.text = std::move(text);
  return c;
}

// The label ends up in the control's caption and the text in its text, so the two swap places on
// the way to Make.
Control Edit(ControlId id, int page, std::string text, std::string label) {
  return Make(K::Edit, id, page, std::move(label), std::move(text));
}

Control Setting(ControlId id, int page, std::string label) {
  return Make(K::Edit, id, page, std::move(label));
}

Control Choice(ControlId id, int page, std::string caption, std::vector<std::string> items,
               int index) {
  Control c = Make(K::RadioGroup, id, page, std::move(caption));
  c.items = std::move(items);
  c.itemIndex = index;
  return c;
}

Control Check(ControlId id, int page, std::string caption, bool checked) {
  Control c = Make(K::CheckBox, id, page, std::move(caption));
  c.checked = checked;
  return c;
}

Control Range(ControlId id, int page, int minimum, int maximum, int position) {
  Control c = Make(K::UpDown, id, page);
  c.minimum = minimum;
  c.maximum = maximum;
  c.position = position;
  return c;
}

Control Grid(ControlId id, int page, TextGrid headers, std::vector<int> widths) {
  Control c = Make(K::StringGrid, id, page);
  c.cells = std::move(headers);
  c.columnWidths = std::move(widths);
  c.hint = "右クリックで順位反転";
  c.popupMenu = ControlId::GridMenu;
  return c;
}

Control Menu(ControlId id, std::vector<std::string> items) {
  Control c = Make(K::PopupMenu, id, kNoPage);
  // Must run before items is moved from on the next line: the flags take their count from it, one
  // enabled flag per entry.
  c.itemEnabled.assign(items.size(), true);
  c.items = std::move(items);
  return c;
}

void Buttons(std::vector<Control>& c, int page, std::initializer_list<Caption> buttons) {
  for (const Caption& b : buttons) c.push_back(Make(K::Button, b.id, page, b.caption));
}

}  // namespace umbra::page_controls
