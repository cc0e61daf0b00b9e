// tests/label_boxes.h — the boxes of the TEXT records of a result, read back from its bytes,
// for the tests that keep labels apart.
#pragma once

#include <string>
#include <vector>

#include "dxf/reader.h"
#include "dxf/tables.h"
#include "dxf/writer.h"
#include "geom/label_layout.h"
#include "geom/tolerance.h"

namespace umbra::test {

// Every TEXT of the file as a label: its alignment point is the second point when it has an
// alignment, the first otherwise.
inline std::vector<LabelText> LabelsOfFile(const DxfTables& t, std::vector<TAcadPoint>* at = nullptr) {
  std::vector<LabelText> labels;
  for (const TTextBlk& x : t.EntityTexts) {
    if (x.mtflag) continue;
    labels.push_back({.text = x.str,
                      .height = x.code40,
                      .widthFactor = x.code41,
                      .rotation = x.code50 * kDegToRad,
                      .horizontal = x.code72,
                      .vertical = x.code73});
    if (at) at->push_back(x.code72 != 0 || x.code73 != 0 ? x.pt11 : x.pt10);
  }
  return labels;
}

inline std::vector<LabelBox> LabelBoxesOf(const DxfTables& t) {
  std::vector<TAcadPoint> at;
  const std::vector<LabelText> labels = LabelsOfFile(t, &at);
  std::vector<LabelBox> boxes;
  for (size_t i = 0; i < labels.size(); ++i) boxes.push_back(LabelBoxAt(labels[i], at[i]));
  return boxes;
}

inline std::vector<LabelBox> LabelBoxesOf(const DxfItems& items) {
  DxfTables t;
  ReadDxfBytes(DxfFileBytes(items), "result", t);
  return LabelBoxesOf(t);
}

// The texts of the labels whose boxes overlap, pair by pair, for a failure's message.
inline std::string OverlapsText(const DxfItems& items) {
  DxfTables t;
  ReadDxfBytes(DxfFileBytes(items), "result", t);
  const std::vector<LabelText> labels = LabelsOfFile(t);
  std::string text;
  for (const auto& [i, j] : OverlappingLabels(LabelBoxesOf(t)))
    text += "\"" + labels[i].text + "\" over \"" + labels[j].text + "\"; ";
  return text;
}

}  // namespace umbra::test
