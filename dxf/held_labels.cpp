// dxf/held_labels.cpp — labels held back, placed apart and written where they were due.
#include "dxf/held_labels.h"

#include "dxf/number_format.h"
#include "geom/text.h"
#include "geom/tolerance.h"

namespace umbra {

LabelText LabelTextOf(const DxfText& text) {
  LabelText label;
  label.text = text.text;
  // An unreadable height becomes 0, whereas an unreadable width factor becomes 1, which leaves the
  // width unscaled.
  label.height = ParseReal(text.height).value_or(0.0L);
  label.widthFactor = ParseReal(text.widthFactor).value_or(1.0L);
  if (text.rotation) label.rotation = ParseReal(*text.rotation).value_or(0.0L) * kDegToRad;
  label.horizontal = text.horizontal.value_or(0);
  label.vertical = text.vertical.value_or(0);
  return label;
}

void HeldLabels::hold(const DxfItems& items, const DxfText& text, const TAcadPoint& at,
                      std::vector<TAcadPoint> line, bool closed, TAcadPoint lean) {
  Held h;
  // The label is not added to items here, so the positions of later labels do not count earlier
  // ones.
  h.due = items.size();
  h.text = text;
  h.request = {.label = LabelTextOf(text), .at = at, .line = std::move(line), .closed = closed,
               .lean = lean};
  held_.push_back(std::move(h));
}

// Merges in one forward pass, so items may only grow between calls to hold, keeping due from
// decreasing. With dues 5, 5 and 8, out receives items 0 to 4, two labels, items 5 to 7, the third
// label, then the rest.
void HeldLabels::writeInto(DxfItems& items) {
  std::vector<LabelRequest> requests;
  // Requests keep the order of held_, so places[i] belongs to held_[i].
  for (const Held& h : held_) requests.push_back(h.request);
  const std::vector<TAcadPoint> places = PlaceLabels(requests);

  DxfItems out;
  // Only a capacity estimate; out still grows if the records need more.
  out.reserve(items.size() + held_.size() * 12);
  size_t next = 0;
  for (size_t i = 0; i < held_.size(); ++i) {
    Held& h = held_[i];
    while (next < h.due && next < items.size()) out.push_back(std::move(items[next++]));
    if (!(places[i] == h.request.at)) {
      // Aligned records hang on their second point, the others stand on their first.
      const bool second = h.text.horizontal.value_or(0) != 0 || h.text.vertical.value_or(0) != 0;
      if (second) {
        h.text.x2 = FormatGeneral(places[i].x);
        h.text.y2 = FormatGeneral(places[i].y);
      } else {
        h.text.x = FormatGeneral(places[i].x);
        h.text.y = FormatGeneral(places[i].y);
      }
    }
    AddText(out, h.text);
  }
  while (next < items.size()) out.push_back(std::move(items[next++]));
  // The loops have moved the records out of items, so its old elements must be replaced.
  items = std::move(out);
  held_.clear();
}

}  // namespace umbra
