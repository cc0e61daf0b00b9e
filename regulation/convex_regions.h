// regulation/convex_regions.h — parts of a site as lists of convex pieces, cut by convex sets
// (intersections of half-planes) and by unions of them, with no piece counted twice.
#pragma once

#include <vector>

#include "geom/point.h"
#include "regulation/height_pieces.h"

namespace umbra {

using ConvexPiece = std::vector<TAcadPoint>;  // counter-clockwise, not closed
using ConvexSet = std::vector<HalfPlane>;     // the intersection of its half-planes

// A piece no thicker than this (drawing units) is a sliver of rounding and is dropped.
inline constexpr long double kRegionSliver = 1e-2L;

// The parts of the pieces inside the set.
std::vector<ConvexPiece> InsideSet(const std::vector<ConvexPiece>& pieces, const ConvexSet& set);

// The parts of the pieces outside the set, as disjoint convex pieces.
std::vector<ConvexPiece> OutsideSet(const std::vector<ConvexPiece>& pieces, const ConvexSet& set);

// The parts of the pieces inside any of the sets, each place once.
std::vector<ConvexPiece> InsideUnion(const std::vector<ConvexPiece>& pieces,
                                     const std::vector<ConvexSet>& sets);

// The parts of the pieces outside every one of the sets.
std::vector<ConvexPiece> OutsideUnion(const std::vector<ConvexPiece>& pieces,
                                      const std::vector<ConvexSet>& sets);

// The area of the pieces, drawing units squared.
long double PiecesArea(const std::vector<ConvexPiece>& pieces);

}  // namespace umbra
