// shadow/casting.h — what of a building edge casts a shadow on the measurement plane: only
// what stands above the plane. Every consumer of the shadow figure (the time diagram, the
// duration mesh and so the equal-time diagram and the regulation check, the specific points)
// takes its edges through here, so that a low wall, a line drawn at the plane's height or
// below it, or the base edges of a building can never bound or join a shadow outline.
#pragma once

#include <optional>
#include <vector>

#include "geom/point.h"

namespace umbra {

// The part of edge that stands above the plane at planeHeight:
//  - both ends above: the edge itself;
//  - both ends at or under the plane: nothing (it casts nothing, and its footprint is no
//    wall standing in the plane either);
//  - one end above, one at or under (a sloped edge crossing the plane, a vertical edge from
//    the base to the top): the edge from the point where it crosses the plane, at z =
//    planeHeight exactly, to its end above, in the edge's own direction. Below the crossing
//    the wall face under the edge is lower than the plane: it is a low wall there, and its
//    footprint would close pockets the sun reaches. A vertical edge keeps its plan point.
// Taking the part of a part gives the part again.
std::optional<TLineEnt> CastingPart(const TLineEnt& edge, double planeHeight);

// The casting parts of the edges, in table order (the edges that cast nothing left out).
std::vector<TLineEnt> CastingEdges(const std::vector<TLineEnt>& edges, double planeHeight);

}  // namespace umbra
