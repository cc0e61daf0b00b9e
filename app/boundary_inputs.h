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

}  // namespace umbra
