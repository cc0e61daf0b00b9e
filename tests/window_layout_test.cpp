// tests/window_layout_test.cpp — the window's layout against the model's controls: every
// control a view shows has one place, and every box lies on a page the window has, inside
// its client area.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window_controls.h"
#include "app/window_layout.h"

namespace umbra {
namespace {

void ExpectInside(const LayoutBox& box, bool belowMayOpen) {
  EXPECT_GE(box.x, 0);
  EXPECT_GE(box.y, 0);
  EXPECT_GT(box.w, 0);
  EXPECT_GT(box.h, 0);
  EXPECT_LE(box.x + box.w, kClientWidth);
  // A drop-down list's height is that of its list open, which may pass the window's edge.
  if (!belowMayOpen) {
    EXPECT_LE(box.y + box.h, kClientHeight);
  }
}

TEST(WindowLayout, EveryControlHasOnePlaceInsideTheWindow) {
  const ControlTable controls(MainWindowControls());
  for (const Control& c : controls.all()) {
    SCOPED_TRACE(FormName(c.id));
    const auto places = std::count_if(Placements().begin(), Placements().end(),
                                      [&](const Placement& p) { return p.id == c.id; });
    // A pop-up menu opens where the person clicks.
    EXPECT_EQ(places, c.kind == ControlKind::PopupMenu ? 0 : 1);
    if (places == 0) continue;
    const Placement& place = *PlacementOf(c.id);
    ExpectInside(place.box, c.kind == ControlKind::ComboBox);
    if (place.label.w > 0) ExpectInside(place.label, false);
  }
}

TEST(WindowLayout, EveryDecorationLiesOnAPageInsideTheWindow) {
  const ControlTable controls(MainWindowControls());
  const int pages = static_cast<int>(controls[ControlId::Pages].items.size());
  for (const Decoration& d : Decorations()) {
    SCOPED_TRACE(d.text);
    EXPECT_GE(d.page, kNoPage);
    EXPECT_LT(d.page, pages);
    ExpectInside(d.box, false);
  }
}

}  // namespace
}  // namespace umbra
