// app/controls.cpp — the table of the window's controls and telling the view of changes.
#include "app/controls.h"

#include <stdexcept>
#include <string>

namespace umbra {

// Keeps the controls in creation order beside an index from id to place, so a lookup is two array
// reads. The constructor fills that index and throws std::logic_error on a double or a gap, which
// is why find and operator[] need no check of their own. The setters all go through change(),
// which edits the record before it calls the listener, so the listener sees the new state.
ControlTable::ControlTable(std::vector<Control> controls) : controls_(std::move(controls)) {
  std::array<bool, kControlCount> seen{};
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const std::size_t id = IndexOf(controls_[i].id);
    // The range test must come first, as seen[id] would otherwise be read past its end.
    if (id >= kControlCount || seen[id]) {
      throw std::logic_error("control table: " + std::string(FormName(controls_[i].id)) +
                             " listed twice");
    }
    seen[id] = true;
    where_[id] = i;
  }
  for (std::size_t id = 0; id < kControlCount; ++id) {
    if (!seen[id]) {
      throw std::logic_error("control table: " + std::string(FormName(static_cast<ControlId>(id))) +
                             " missing");
    }
  }
}

void ControlTable::change(ControlId id, const std::function<void(Control&)>& edit) {
  edit(find(id));
  // Calling an empty std::function throws, so a table without a listener needs this test.
  if (onChange) onChange(id);
}

void ControlTable::setText(ControlId id, std::string text) {
  change(id, [&](Control& c) { c.text = std::move(text); });
}
void ControlTable::setCaption(ControlId id, std::string caption) {
  change(id, [&](Control& c) { c.caption = std::move(caption); });
}
void ControlTable::setEnabled(ControlId id, bool enabled) {
  change(id, [&](Control& c) { c.enabled = enabled; });
}
void ControlTable::setItemIndex(ControlId id, int index) {
  change(id, [&](Control& c) { c.itemIndex = index; });
}
void ControlTable::setChecked(ControlId id, bool checked) {
  change(id, [&](Control& c) { c.checked = checked; });
}
void ControlTable::setPosition(ControlId id, int position) {
  change(id, [&](Control& c) { c.position = position; });
}

}  // namespace umbra
