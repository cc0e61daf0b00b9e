// app/controls.cpp — finding controls by name and telling the view of changes.
#include "app/controls.h"

#include <cassert>
#include <cstdlib>

namespace umbra {

ControlTable::ControlTable(std::vector<Control> controls) : controls_(std::move(controls)) {}

bool ControlTable::has(std::string_view name) const {
  for (const Control& c : controls_) {
    if (c.name == name) return true;
  }
  return false;
}

const Control& ControlTable::operator[](std::string_view name) const {
  return const_cast<ControlTable*>(this)->find(name);
}

Control& ControlTable::find(std::string_view name) {
  for (Control& c : controls_) {
    if (c.name == name) return c;
  }
  // The names are the model's own constants: a miss is a slip in this program.
  assert(false && "no control of that name");
  std::abort();
}

void ControlTable::change(std::string_view name, const std::function<void(Control&)>& edit) {
  edit(find(name));
  if (onChange) onChange(name);
}

void ControlTable::setText(std::string_view name, std::string text) {
  change(name, [&](Control& c) { c.text = std::move(text); });
}
void ControlTable::setCaption(std::string_view name, std::string caption) {
  change(name, [&](Control& c) { c.caption = std::move(caption); });
}
void ControlTable::setEnabled(std::string_view name, bool enabled) {
  change(name, [&](Control& c) { c.enabled = enabled; });
}
void ControlTable::setItemIndex(std::string_view name, int index) {
  change(name, [&](Control& c) { c.itemIndex = index; });
}
void ControlTable::setChecked(std::string_view name, bool checked) {
  change(name, [&](Control& c) { c.checked = checked; });
}
void ControlTable::setPosition(std::string_view name, int position) {
  change(name, [&](Control& c) { c.position = position; });
}

}  // namespace umbra
