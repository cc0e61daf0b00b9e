// shadow/preview3d.h — the wire-frame preview of the acquired buildings: its items, their
// projection at a turn and a tilt, the scale and centre that keep the zoom while the view
// turns, the arrows that turn it, and the flat figure of the shown view for the CAD.
//
// A redraw, as the window runs it:
//   PreviewProjection shown = DrawWaku3D(buildings, underLines, angles, scale, image);
//   if (drawButton) { DxfItems file = PreviewFigure(shown, exported); /* save, insert */ }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geom/point.h"
#include "shadow/preview_raster.h"

namespace umbra {

// The view every acquisition starts from: the plan turned 45 degrees clockwise, seen from
// 30 degrees above the horizon.
inline constexpr int kPreviewStartTurn = 315;
inline constexpr int kPreviewStartTilt = 60;
// Degrees per arrow press, and the value at which an angle wraps.
inline constexpr int kPreviewArrowStep = 5;
inline constexpr int kPreviewFullTurn = 360;

// The window's view angles in whole degrees: GB_Draw3dHdeg and GB_Draw3dVdeg.
struct PreviewAngles {
  int turn = kPreviewStartTurn;
  int tilt = kPreviewStartTilt;
};

enum class PreviewArrow { kNext, kPrevious };

// One press of a turn or tilt arrow: "next" adds 5 unless the angle is already 360 or more,
// which becomes 0; "previous" subtracts 5 unless it is 0 or less, which becomes 360. The
// up-down control's own position plays no part.
int TurnPreviewAngle(int degrees, PreviewArrow arrow);

// The kind of a preview item, kept in its id.
enum class PreviewKind : std::int32_t {
  kEdge = 0,       // a building edge as acquired
  kFootprint = 1,  // the edge laid on z = 0
  kVertical = 2,   // from an edge end above z = 0 straight down to z = 0
};

// The items of a redraw: every edge (kind 0); with "直下" ticked and enabled (underLines)
// also every edge's footprint (kind 1) and, edge by edge and start before end, the
// vertical under every end above the ground (kind 2). Kinds follow each other in that order.
std::vector<TLineEnt> PreviewItems(const std::vector<TLineEnt>& buildings, bool underLines);

// The projected point (X, Y) in drawing units, z 0: the plan turned clockwise by 360 minus
// the turn angle (the start view turns it by 45 degrees), then tipped about the X axis by
// the tilt (0 shows the plan from above, 90 an elevation seen from the -Y side of the
// turned plan).
TAcadPoint ProjectPreviewPoint(const TAcadPoint& p, const PreviewAngles& angles);

// The items with both ends projected, and the bounds of those ends.
struct PreviewProjection {
  std::vector<TLineEnt> items;  // id: the PreviewKind
  long double minX = 0.0L, minY = 0.0L, maxX = 0.0L, maxY = 0.0L;
  bool empty() const { return items.empty(); }
};

PreviewProjection ProjectPreview(const std::vector<TLineEnt>& buildings, bool underLines,
                                 const PreviewAngles& angles);

// The window's GB_cvsc, GB_xcen and GB_ycen, kept between redraws so that turning the view
// keeps the zoom. cvsc 0 asks the next redraw to fit the figure (an acquisition and a click
// on "直下" set it so).
struct PreviewScale {
  double cvsc = 0.0;  // drawing units per pixel
  double xcen = 0.0;  // centre of the figure, projected units
  double ycen = 0.0;
};

// Centres the view on the projection's bounds and, when cvsc is 0, fits the figure into the
// image with a 20 % margin; then paints the image black and draws every item: red edges,
// silver footprints, grey verticals, later items over earlier ones. A figure of no extent
// leaves cvsc 0 and paints at the centre pixel. With no items nothing changes: the image
// keeps the last view.
void PaintPreview(const PreviewProjection& shown, PreviewScale& scale, PreviewRaster& image);

// DrawWaku3D without its file: builds the items, projects and paints them. The projection
// returned is what PreviewFigure writes when the draw button asked for the figure.
PreviewProjection DrawWaku3D(const std::vector<TLineEnt>& buildings, bool underLines,
                             const PreviewAngles& angles, PreviewScale& scale,
                             PreviewRaster& image);

// The shown view as a flat figure for insertion as a block that the person places: one LINE
// per item on layer "0", red edges, footprints in colour 9 and verticals in colour 8 both
// dashed (HIDDEN2), at z 0 with the bounds' lower-left corner at the origin; after the line
// types of the exported selection (its text, one line per item), with HIDDEN2 defined too
// when the figure names it and the selection did not define it. Empty when there are no
// items: nothing to insert.
DxfItems PreviewFigure(const PreviewProjection& shown, const std::vector<std::string>& exported);

}  // namespace umbra
