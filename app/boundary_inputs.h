// app/boundary_inputs.h — what the boundary lines take from a selection: the site's segments
// and the exported text that supplies the line types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/exported_text.h"
#include "dxf/tables.h"
#include "geom/point.h"

namespace umbra {

// The site's segments: the selection's entities flattened into chords (64 per turn) without
// turning thickness into walls, as start and end points. Flattens tables in place.
std::vector<TLineEnt> SiteSegments(DxfTables& tables);

// Why the site's segments are not one closed outline, or empty when they are: every end of a
// segment meets the end of exactly one other (within kSiteCornerGap in plan), and the
// segments make one ring of three sides or more. Open lines (roads, a fence), lines that
// branch and outlines apart from each other are each named with a place, in drawing units.
// Segments of no length are passed over.
std::string SiteOutlineFault(const std::vector<TLineEnt>& site);

}  // namespace umbra
