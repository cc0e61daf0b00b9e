// app/controls.h — the window's controls as plain records: what each one shows and holds,
// by its stable name, so that a view maps them one by one and tests drive them by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
  std::string name;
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
  std::string popupMenu{};  // the menu a right click opens

  bool operator==(const Control&) const = default;
};

// The controls in the order they are created, found by name. Every change goes through
// change(), which tells the view which control to refresh.
class ControlTable {
 public:
  explicit ControlTable(std::vector<Control> controls);

  const std::vector<Control>& all() const { return controls_; }
  bool has(std::string_view name) const;
  // The control of that name; a name the table lacks is a programming error (asserted).
  const Control& operator[](std::string_view name) const;

  // Runs edit on the control and tells the listener.
  void change(std::string_view name, const std::function<void(Control&)>& edit);
  void setText(std::string_view name, std::string text);
  void setCaption(std::string_view name, std::string caption);
  void setEnabled(std::string_view name, bool enabled);
  void setItemIndex(std::string_view name, int index);
  void setChecked(std::string_view name, bool checked);
  void setPosition(std::string_view name, int position);

  // The view's refresh: called with the name of every control changed.
  std::function<void(std::string_view)> onChange;

 private:
  Control& find(std::string_view name);
  std::vector<Control> controls_;
};

}  // namespace umbra
