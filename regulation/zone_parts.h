// regulation/zone_parts.h — the ground split by the outlines of neighbouring zones: which zone
// a point of the plan lies in, and the pieces of a polyline that lie in one zone.
#pragma once

#include <utility>
#include <vector>

#include "geom/point.h"

namespace umbra {

// Whether p lies inside the closed outline drawn by segments (in any order and direction):
// an even-odd count of the segments a ray from p crosses, each segment taken as holding its
// lower end and not its upper, so that a ray through a corner counts it once.
bool InsideOutline(const std::vector<TLineEnt>& outline, const TAcadPoint& p);

// A piece of a contour: the whole closed ring, or an open stretch of it cut at outlines.
struct ContourPiece {
  std::vector<TAcadPoint> points;
  bool closed = false;
};

// The site's own zone is every point outside the outlines; a point inside several lies in the
// first of them.
class ZoneParts {
 public:
  static constexpr int kOwnZone = -1;

  explicit ZoneParts(std::vector<std::vector<TLineEnt>> outlines) : outlines_(std::move(outlines)) {}

  bool empty() const { return outlines_.empty(); }
  // kOwnZone, or the index of the outline p lies in.
  int PartOf(const TAcadPoint& p) const;
  // The pieces of a closed ring of points (its last point joined to its first) that lie in
  // part, cut where it crosses an outline: the ring itself when none cuts it.
  std::vector<ContourPiece> Clip(const std::vector<TAcadPoint>& ring, int part) const;

 private:
  std::vector<std::vector<TLineEnt>> outlines_;
};

}  // namespace umbra
