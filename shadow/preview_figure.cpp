// shadow/preview_figure.cpp — the shown preview as a flat figure of lines for the CAD.
#include <algorithm>

#include "dxf/number_format.h"
#include "shadow/preview3d.h"

namespace umbra {
namespace {

// The figure is drawn on the CAD's own layer; no layer setting names it.
constexpr const char* kPreviewLayer = "0";
// Colours: red edges; the light and the dark grey of the CAD's palette for footprints and
// verticals.
constexpr int kEdgeColour = 1;
constexpr int kFootprintColour = 9;
constexpr int kVerticalColour = 8;

int ColourOf(PreviewKind kind) {
  switch (kind) {
    case PreviewKind::kFootprint: return kFootprintColour;
    case PreviewKind::kVertical: return kVerticalColour;
    case PreviewKind::kEdge: break;
  }
  return kEdgeColour;
}

}  // namespace

DxfItems PreviewFigure(const PreviewProjection& shown, const std::vector<std::string>& exported) {
  DxfItems items;
  if (shown.empty()) return items;
  const bool dashed = std::any_of(shown.items.begin(), shown.items.end(), [](const TLineEnt& i) {
    return static_cast<PreviewKind>(i.id) != PreviewKind::kEdge;
  });
  if (dashed)
    BeginDxfWithCopiedLineTypesAndHidden2(items, exported);
  else
    BeginDxfWithCopiedLineTypes(items, exported);
  const std::string zero(kDxfZero);
  for (const TLineEnt& item : shown.items) {
    const auto kind = static_cast<PreviewKind>(item.id);
    AddLine(items, {.layer = kPreviewLayer,
                    .color = ColourOf(kind),
                    .hidden2 = kind != PreviewKind::kEdge,
                    .x1 = FormatGeneral(item.st.x - shown.minX),
                    .y1 = FormatGeneral(item.st.y - shown.minY),
                    .z1 = zero,
                    .x2 = FormatGeneral(item.ed.x - shown.minX),
                    .y2 = FormatGeneral(item.ed.y - shown.minY),
                    .z2 = zero});
  }
  EndDxf(items);
  return items;
}

}  // namespace umbra
