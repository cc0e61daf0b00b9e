// app/controls.h — the window's controls as plain records: what each one shows and holds,
// by its typed name, so that a view maps them one by one and tests drive them by name.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/control_id.h"
#include "app/text_grid.h"

namespace umbra {

enum class ControlKind {
  Pages,         // the page control: items are the page captions, itemIndex the page shown
  Edit,          // text
  Button,        // caption
  SpeedButton,   // caption
  RadioGroup,    // caption, items, itemIndex
  CheckBox,      // caption, checked
  CheckListBox,  // items, itemChecks
  ComboBox,      // text, items, itemIndex
  UpDown,        // minimum, maximum, position
  StringGrid,    // cells (row 0 the headers), row selected, column widths
  ProgressBar,   // minimum, maximum, position
  Label,         // caption
  Image,         // the preview raster is the model's
  PopupMenu,     // items ("-" a separator), itemEnabled
};

inline constexpr int kNoPage = -1;  // a control below the pages, or a menu

// One control. Only the fields of its kind mean anything.
struct Control {
  ControlId id = ControlId::Pages;
  ControlKind kind = ControlKind::Edit;
  int page = kNoPage;
  std::string caption{};
  std::string text{};
  std::string hint{};
  std::vector<std::string> items{};
  int itemIndex = -1;
  bool checked = false;
  std::vector<bool> itemChecks{};
  std::vector<bool> itemEnabled{};
  int minimum = 0, maximum = 0, position = 0;
  TextGrid cells{};
  int row = 0;  // the selected grid row; 0 while the grid has no data row
  std::vector<int> columnWidths{};
  bool enabled = true;
  bool visible = true;
  bool readOnly = false;
  std::optional<ControlId> popupMenu{};  // the menu a right click opens

  bool operator==(const Control&) const = default;
};

// The controls in the order they are created, found by their typed name. Every change goes
// through change(), which tells the view which control to refresh.
class ControlTable {
 public:
  // Holds every control of the enumeration exactly once (checked when made, also in a
  // release build), so that a lookup cannot miss.
  explicit ControlTable(std::vector<Control> controls);

  const std::vector<Control>& all() const { return controls_; }
  const Control& operator[](ControlId id) const { return controls_[where_[IndexOf(id)]]; }

  // Runs edit on the control and tells the listener.
  void change(ControlId id, const std::function<void(Control&)>& edit);
  void setText(ControlId id, std::string text);
  void setCaption(ControlId id, std::string caption);
  void setEnabled(ControlId id, bool enabled);
  void setItemIndex(ControlId id, int index);
  void setChecked(ControlId id, bool checked);
  void setPosition(ControlId id, int position);

  // The view's refresh: called with every control changed.
  std::function<void(ControlId)> onChange;

 private:
  Control& find(ControlId id) { return controls_[where_[IndexOf(id)]]; }
  std::vector<Control> controls_;
  std::array<std::size_t, kControlCount> where_{};  // position in controls_ of each control
};

}  // namespace umbra
