// app/window_layout.h — where each control of the window sits, in pixels at 96 DPI inside the
// client area (336 × 261), and the texts and frames that only a view shows. Every view of the
// window lays it out from this table.
#pragma once

#include <span>
#include <string_view>

#include "app/control_id.h"

namespace umbra {

inline constexpr int kClientWidth = 336;
inline constexpr int kClientHeight = 261;
inline constexpr int kLayoutDpi = 96;

struct LayoutBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// A control of the model: its box, and where its caption goes when the model gives an edit
// box one (w 0: no caption shown beside it).
struct Placement {
  ControlId id;
  LayoutBox box;
  LayoutBox label{};
};

// What the window draws around the controls: a caption or unit beside a box, or a frame
// round a group. page -1: below the pages.
struct Decoration {
  int page;
  bool frame;
  std::string_view text;
  LayoutBox box;
};

std::span<const Placement> Placements();
std::span<const Decoration> Decorations();
const Placement* PlacementOf(ControlId id);

}  // namespace umbra
