// dxf/held_labels.h — TEXT records held back until every label of a file is known, then
// placed apart (geom/label_layout.h) and written where each was due.
#pragma once

#include <optional>
#include <vector>

#include "dxf/writer.h"
#include "geom/label_layout.h"
#include "geom/point.h"

namespace umbra {

// The labels of one file, in the order they are due. Each is due at the end of the items as
// they stood when it was held, so that the file reads as if it had been written at once.
class HeldLabels {
 public:
  // A label standing at `at` (the alignment point its record gives) that may slide along
  // line (closed or open; empty: it stays), toward lean on ties (see LabelRequest).
  void hold(const DxfItems& items, const DxfText& text, const TAcadPoint& at,
            std::vector<TAcadPoint> line = {}, bool closed = false, TAcadPoint lean = {});

  // Places the labels apart and writes each TEXT record where it was due. A label that keeps
  // its place is written exactly as it was held; a moved one has its alignment point
  // written anew. Empties the held list.
  void writeInto(DxfItems& items);

  bool empty() const { return held_.empty(); }

 private:
  struct Held {
    size_t due = 0;
    DxfText text;
    LabelRequest request;
  };
  std::vector<Held> held_;
};

// The room a TEXT record's text takes: its height and width factor read from their texts
// (a text that is no number measures nothing), its rotation in degrees, its alignment codes.
LabelText LabelTextOf(const DxfText& text);

}  // namespace umbra
