// regulation/height_pieces.h — solids bounded above by planes: the lowest of several height
// limits over a part of a site, as convex pieces each under one plane.
//
// A limit is a plane of heights that holds over a convex domain of the plan (a half-plane, a
// strip along a boundary, a wedge round a corner). Where several hold, the building must keep
// under all of them, so its roof is the lowest; where none holds, the limit does not reach
// and the solid has nothing there. The solid is cut into convex pieces, each under one plane,
// by clipping convex polygons with half-planes, so that every edge of it is straight and a
// sky factor of its edges is exact.
#pragma once

#include <vector>

#include "geom/point.h"

namespace umbra {

// z = a + bx x + by y, drawing units.
struct HeightPlane {
  long double a = 0.0L;
  long double bx = 0.0L;
  long double by = 0.0L;
  long double at(long double x, long double y) const { return a + bx * x + by * y; }
};

// The points with nx x + ny y <= c.
struct HalfPlane {
  long double nx = 0.0L;
  long double ny = 0.0L;
  long double c = 0.0L;
  bool holds(long double x, long double y) const { return nx * x + ny * y <= c; }
};

// The half-plane on the left of the directed line from a to b (counter-clockwise inside).
HalfPlane LeftOf(const TAcadPoint& a, const TAcadPoint& b);

// A height limit and where it holds: the intersection of the domain's half-planes (the whole
// plan when there are none).
struct HeightLimit {
  HeightPlane plane;
  std::vector<HalfPlane> domain;
};

// A convex piece of a solid: its outline in plan, counter-clockwise, not closed, and the
// plane of its roof. The piece stands from the solid's base up to the roof.
struct HeightPiece {
  std::vector<TAcadPoint> outline;
  HeightPlane roof;
  int limit = -1;  // which limit gives the roof (index into the limits given)
};

// A simple polygon (counter-clockwise or clockwise, not closed) cut into convex pieces,
// counter-clockwise: triangles of an ear clipping, merged while they stay convex.
std::vector<std::vector<TAcadPoint>> ConvexPieces(const std::vector<TAcadPoint>& polygon);

// A convex polygon cut to a half-plane; empty when nothing of it lies inside.
std::vector<TAcadPoint> ClipConvex(const std::vector<TAcadPoint>& polygon, const HalfPlane& half);

// The solid under the lowest of the limits over the region (convex pieces), standing on the
// plane z = base: the parts where no limit holds and where the lowest limit lies at or below
// the base are left out. Pieces thinner than a hundredth of a millimetre are dropped.
std::vector<HeightPiece> LowestLimits(const std::vector<std::vector<TAcadPoint>>& region,
                                      const std::vector<HeightLimit>& limits, long double base);

// The edges of a solid of pieces on the base, each piece's roof edges, base edges and vertical
// edges (3-D, drawing units): every edge of the solid is among them, and every one lies in it,
// so that the solid's silhouette from any point is theirs.
std::vector<TLineEnt> PieceEdges(const std::vector<HeightPiece>& pieces, long double base);

// The plan outline of a solid of pieces: the boundary edges of the union (edges that no other
// piece shares), each as a plan segment.
std::vector<TLineEnt> PieceOutline(const std::vector<HeightPiece>& pieces);

// The contour of the roofs at height z: one plan segment per piece the height crosses.
std::vector<TLineEnt> PieceContour(const std::vector<HeightPiece>& pieces, long double z);

// The volume of the solid above the base, drawing units cubed.
long double PieceVolume(const std::vector<HeightPiece>& pieces, long double base);

}  // namespace umbra
