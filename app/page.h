// app/page.h — a page of the window as one record: its tab caption, the controls it adds to
// the window, their boxes and the texts and frames drawn round them. The window's controls
// and layout are read from the list of records (app/page_list.h), in tab order.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "app/controls.h"
#include "app/window_controls.h"
#include "app/window_layout.h"

namespace umbra {

// Rows of the pages: the tab headers end at 24, the progress bar starts at 251.
inline constexpr int kButtonRow = 222;

struct Page {
  std::string_view caption;  // on its tab
  // Appends the page's controls in the order the view creates them (tab order, z-order).
  void (*addControls)(std::vector<Control>&) = nullptr;
  std::span<const Placement> placements{};  // in the order the view lays them out
  std::span<const Decoration> decorations{};
};

}  // namespace umbra
