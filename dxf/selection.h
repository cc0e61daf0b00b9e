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

// A layer of the ENTITIES section and the number of its entities (a polyline counts once,
// whatever its vertices).
struct LayerCount {
  std::string layer;
  size_t entities = 0;
};

// The layers that hold entities of the ENTITIES section, the largest first, layers of as many
// entities in the order of their names.
std::vector<LayerCount> EntityLayers(const DxfTables& tables);

// Of those, the layers that hold an entity with a height: a thickness, a point above the
// ground (z > 0: a top edge, a rising line, an elevated polyline), or a block reference whose
// block holds such an entity. Flat entities (a site outline, roads, marks and their texts)
// have none; texts never count.
std::vector<LayerCount> LayersWithHeight(const DxfTables& tables);

}  // namespace umbra
