// shadow/preview3d.cpp — the preview's items, their projection, the view's arrows and the
// painting of one redraw.
#include "shadow/preview3d.h"

#include <algorithm>
#include <cmath>

#include "geom/tolerance.h"
#include "geom/trig.h"

namespace umbra {
namespace {

// The fitted figure fills 1/1.2 of the image: a 20 % margin around it.
constexpr long double kPreviewMargin = 1.2L;

// The kind travels in the id, which projection leaves alone, so the colour can still be chosen
// when the item is painted or written out.
TLineEnt Item(PreviewKind kind, const TAcadPoint& st, const TAcadPoint& ed) {
  TLineEnt item;
  item.id = static_cast<std::int32_t>(kind);
  item.st = st;
  item.ed = ed;
  return item;
}

TAcadPoint OnGround(const TAcadPoint& p) { return MakePoint(p.x, p.y, 0.0L); }

Rgb PenOf(std::int32_t kind) {
  switch (static_cast<PreviewKind>(kind)) {
    case PreviewKind::kFootprint: return kPreviewSilver;
    case PreviewKind::kVertical: return kPreviewGrey;
    case PreviewKind::kEdge: break;
  }
  return kPreviewRed;
}

// Pixel offset from the centre along one axis. A figure of no extent has no scale: all of
// it lies at the centre.
long double Pixels(long double projected, double centre, double cvsc) {
  // cvsc is drawing units per pixel, hence the division; the test also avoids 0/0 for a figure of
  // no extent.
  return cvsc > 0 ? (projected - centre) / cvsc : 0.0L;
}

}  // namespace

int TurnPreviewAngle(int degrees, PreviewArrow arrow) {
  // 360 is a stop of its own beside 0, though both show the same view: 355 goes to 360, and only
  // the next press gives 0.
  if (arrow == PreviewArrow::kNext)
    return degrees >= kPreviewFullTurn ? 0 : degrees + kPreviewArrowStep;
  return degrees <= 0 ? kPreviewFullTurn : degrees - kPreviewArrowStep;
}

std::vector<TLineEnt> PreviewItems(const std::vector<TLineEnt>& buildings, bool underLines) {
  std::vector<TLineEnt> items;
  // At most four items per edge: itself, its footprint and a vertical under each end.
  items.reserve(underLines ? 4 * buildings.size() : buildings.size());
  for (const TLineEnt& e : buildings) items.push_back(Item(PreviewKind::kEdge, e.st, e.ed));
  if (!underLines) return items;
  for (const TLineEnt& e : buildings)
    items.push_back(Item(PreviewKind::kFootprint, OnGround(e.st), OnGround(e.ed)));
  // Ends are not compared between edges, so a corner shared by two edges above the ground gets two
  // coinciding verticals.
  for (const TLineEnt& e : buildings)
    for (const TAcadPoint& end : {e.st, e.ed})
      if (end.z > 0) items.push_back(Item(PreviewKind::kVertical, end, OnGround(end)));
  return items;
}

TAcadPoint ProjectPreviewPoint(const TAcadPoint& p, const PreviewAngles& angles) {
  const long double tilt = angles.tilt * kDegToRad;
  // Subtracting this from the point's direction turns the plan clockwise: turn 315 leaves 45
  // degrees, so a point on +X moves to -45.
  const long double turn = (kPreviewFullTurn - angles.turn) * kDegToRad;
  const long double r = std::sqrt(p.x * p.x + p.y * p.y);
  const long double beta = std::atan2(p.y, p.x) - turn;
  // The tilt shortens plan depth by its cosine and raises height by its sine: at tilt 60, Y counts
  // half and z about 0.87.
  return MakePoint(r * CosL(beta), r * SinL(beta) * CosL(tilt) + p.z * SinL(tilt), 0.0L);
}

PreviewProjection ProjectPreview(const std::vector<TLineEnt>& buildings, bool underLines,
                                 const PreviewAngles& angles) {
  PreviewProjection shown;
  shown.items = PreviewItems(buildings, underLines);
  for (TLineEnt& item : shown.items) {
    item.st = ProjectPreviewPoint(item.st, angles);
    item.ed = ProjectPreviewPoint(item.ed, angles);
  }
  if (shown.empty()) return shown;
  // The bounds start from a real end, not from zero, which would stretch them to the origin for a
  // figure drawn far from it.
  shown.minX = shown.maxX = shown.items.front().st.x;
  shown.minY = shown.maxY = shown.items.front().st.y;
  for (const TLineEnt& item : shown.items)
    for (const TAcadPoint& p : {item.st, item.ed}) {
      shown.minX = std::min(shown.minX, p.x);
      shown.maxX = std::max(shown.maxX, p.x);
      shown.minY = std::min(shown.minY, p.y);
      shown.maxY = std::max(shown.maxY, p.y);
    }
  return shown;
}

void PaintPreview(const PreviewProjection& shown, PreviewScale& scale, PreviewRaster& image) {
  if (shown.empty()) return;
  // The centre follows the bounds on every redraw, while the scale below is set only when it is 0;
  // so a turned view stays centred at the same zoom.
  scale.xcen = static_cast<double>((shown.minX + shown.maxX) / 2);
  scale.ycen = static_cast<double>((shown.minY + shown.maxY) / 2);
  FillRaster(image, kPreviewBlack);
  if (scale.cvsc == 0) {
    const long double extent = std::max(shown.maxX - shown.minX, shown.maxY - shown.minY);
    // An extent of 1000 on an image 400 pixels wide gives 3 units per pixel, so the figure spans
    // about 333 pixels.
    scale.cvsc = static_cast<double>(std::fabs(extent * kPreviewMargin / image.width));
  }
  const long double half = image.width * 0.5L;  // the image is square
  const auto column = [&](const TAcadPoint& p) {
    return std::nearbyint(Pixels(p.x, scale.xcen, scale.cvsc) + half);
  };
  const auto row = [&](const TAcadPoint& p) {
    // Rows count downwards while projected Y grows upwards, hence the subtraction. Positions stay
    // floating-point because a kept zoom can put ends far outside the image; DrawRasterLine clips
    // them.
    return image.height - std::nearbyint(Pixels(p.y, scale.ycen, scale.cvsc) + half);
  };
  for (const TLineEnt& item : shown.items)
    DrawRasterLine(image, column(item.st), row(item.st), column(item.ed), row(item.ed),
                   PenOf(item.id));
}

PreviewProjection DrawWaku3D(const std::vector<TLineEnt>& buildings, bool underLines,
                             const PreviewAngles& angles, PreviewScale& scale,
                             PreviewRaster& image) {
  PreviewProjection shown = ProjectPreview(buildings, underLines, angles);
  PaintPreview(shown, scale, image);
  return shown;
}

}  // namespace umbra
