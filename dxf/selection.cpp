// dxf/selection.cpp — keeping the entities of chosen layers.
#include "dxf/selection.h"

#include <algorithm>
#include <unordered_set>

namespace umbra {
namespace {

template <typename Record>
void KeepOn(std::vector<Record>& table, const std::vector<std::string>& layers) {
  std::erase_if(table, [&](const Record& r) {
    return std::find(layers.begin(), layers.end(), r.layer) == layers.end();
  });
}

}  // namespace

void KeepEntitiesOnLayers(DxfTables& tables, const std::vector<std::string>& layers) {
  if (layers.empty()) return;
  KeepOn(tables.EntityLines, layers);
  KeepOn(tables.EntityCircles, layers);
  KeepOn(tables.EntityArcs, layers);
  KeepOn(tables.EntityTexts, layers);
  KeepOn(tables.EntityInserts, layers);
  KeepOn(tables.EntityEllipses, layers);
  // Vertices find their polyline by its number, which stays as read.
  KeepOn(tables.EntityPolylines, layers);
  std::unordered_set<std::int32_t> kept;
  for (const TLwpBlk& polyline : tables.EntityPolylines) kept.insert(polyline.ihand);
  std::erase_if(tables.EntityVertices,
                [&](const TLwpEle& vertex) { return !kept.contains(vertex.ihand); });
}

}  // namespace umbra
