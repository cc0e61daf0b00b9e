// tests/window_layout_test.cpp — the window's layout against the model's controls: every
// control a view shows has one place, and every box lies on a page the window has, inside
// its client area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/page_list.h"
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

// The view creates the controls, lays out the boxes and draws the decorations in the order the
// model gives them: the tab order and which box lies over which follow it. The fingerprints
// below are of that order and of every value that comes with it (FNV-1a over a plain
// writing); a change that only moves where a page's rows are written keeps them.
class Fingerprint {
 public:
  template <class... T>
  void add(const T&... values) {
    ((text_ += ToText(values), text_ += '|'), ...);
  }
  std::uint64_t value() const {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char ch : text_) h = (h ^ ch) * 1099511628211ULL;
    return h;
  }

 private:
  static std::string ToText(const std::string& s) { return s; }
  static std::string ToText(std::string_view s) { return std::string(s); }
  static std::string ToText(int v) { return std::to_string(v); }
  static std::string ToText(bool v) { return v ? "1" : "0"; }
  static std::string ToText(ControlId id) { return std::string(FormName(id)); }
  static std::string ToText(const LayoutBox& b) {
    return std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.w) + "," +
           std::to_string(b.h);
  }
  std::string text_;
};

TEST(WindowLayout, ControlsBoxesAndDecorationsKeepTheirOrder) {
  Fingerprint controls;
  for (const Control& c : MainWindowControls()) {
    controls.add(c.id, static_cast<int>(c.kind), c.page, c.caption, c.text, c.hint, c.itemIndex,
                 c.checked, c.minimum, c.maximum, c.position, c.readOnly, c.enabled, c.visible);
    for (const std::string& item : c.items) controls.add(item);
    for (int width : c.columnWidths) controls.add(width);
    if (c.popupMenu) controls.add(*c.popupMenu);
  }
  Fingerprint places;
  for (const Placement& p : Placements()) places.add(p.id, p.box, p.label);
  Fingerprint decorations;
  for (const Decoration& d : Decorations()) decorations.add(d.page, d.frame, d.text, d.box);
  EXPECT_EQ(controls.value(), 3671884417374614637u);
  EXPECT_EQ(places.value(), 11565611457423639176u);
  EXPECT_EQ(decorations.value(), 18195120631837562374u);
}

// A page's record holds its own controls, their boxes and its decorations, all on the page
// whose index is the record's place in the list.
TEST(WindowLayout, EachPageRecordHoldsTheRowsOfItsOwnPage) {
  for (int page = 0; page < static_cast<int>(std::size(kPages)); ++page) {
    SCOPED_TRACE(kPages[page]->caption);
    std::vector<Control> controls;
    kPages[page]->addControls(controls);
    EXPECT_FALSE(controls.empty());
    std::vector<ControlId> created, placed;
    for (const Control& c : controls) {
      EXPECT_EQ(c.page, page) << FormName(c.id);
      created.push_back(c.id);
    }
    for (const Placement& p : kPages[page]->placements) placed.push_back(p.id);
    std::ranges::sort(created);
    std::ranges::sort(placed);
    EXPECT_EQ(placed, created);
    for (const Decoration& d : kPages[page]->decorations) EXPECT_EQ(d.page, page) << d.text;
  }
}

}  // namespace
}  // namespace umbra
