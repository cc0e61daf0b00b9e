// regulation/slant_points.h — what the comparisons share: points spaced evenly along a span,
// and the plan cut to a part of the site.
#pragma once

#include <vector>

#include "geom/point.h"
#include "regulation/height_pieces.h"

namespace umbra {

// Points from a to b, both ends included, evenly spaced no further apart than spacing: there
// are ceil(span / spacing) + 1 of them (one when the span is nothing). z is taken from a.
std::vector<TAcadPoint> EvenPoints(const TAcadPoint& a, const TAcadPoint& b, long double spacing);

// The plan's edges cut to a part of the site (convex pieces), as a solid cut there: the edges
// inside, and the edges of the cut faces where the part's outline runs through a building.
// A building is a prism as a thick outline flattens: a closed loop of level edges over the
// same loop lower down, with vertical edges joining them at every corner; a cut one comes
// back as its roof, base and corner edges round what is left of it. Other edges are cut one
// by one, the height taken along them. A plan wholly inside comes back unchanged.
std::vector<TLineEnt> ClipPlan(const std::vector<TLineEnt>& plan,
                               const std::vector<std::vector<TAcadPoint>>& region);

}  // namespace umbra
