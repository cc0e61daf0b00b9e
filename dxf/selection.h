// dxf/selection.h — narrowing a read drawing to what the person selected.
#pragma once

#include <string>
#include <vector>

#include "dxf/tables.h"

namespace umbra {

// Keeps only the ENTITIES-section records on the named layers (exact names), as if those
// were all the person had selected. Polyline vertices go with their polylines; blocks,
// faces, points and the layer table are left as read. No names keep everything.
void KeepEntitiesOnLayers(DxfTables& tables, const std::vector<std::string>& layers);

}  // namespace umbra
