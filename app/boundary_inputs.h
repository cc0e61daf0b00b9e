// app/boundary_inputs.h — what the boundary lines take from a selection: the site's segments
// and the exported text that supplies the line types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dxf/tables.h"
#include "geom/point.h"

namespace umbra {

// The text of an exported selection as it is kept in memory after a read: CP932 bytes
// decoded, one line per item, split at CR LF, LF or a lone CR, the ends not kept.
std::vector<std::string> ExportedLines(std::string_view bytes);

// The site's segments: the selection's entities flattened into chords (64 per turn) without
// turning thickness into walls, as start and end points. Flattens tables in place.
std::vector<TLineEnt> SiteSegments(DxfTables& tables);

}  // namespace umbra
