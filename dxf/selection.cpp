// dxf/selection.cpp — keeping the entities of chosen layers.
#include "dxf/selection.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

namespace umbra {
namespace {

// Narrows a drawing to chosen layers and tells which layers hold entities, and which of those have
// height. Narrowing erases records in place, first the entities, then the vertices whose polyline
// went. Counting leaves the tables alone: one pass tallies each layer, and the height test gathers
// evidence upwards, from vertices to polylines through ihand, and from block entities to the
// references that name the block. Both counting queries share one routine and differ by a flag.
template <typename Record>
void KeepOn(std::vector<Record>& table, const std::vector<std::string>& layers) {
  std::erase_if(table, [&](const Record& r) {
    return std::find(layers.begin(), layers.end(), r.layer) == layers.end();
  });
}

// The comparison is strict and looks at z alone: a point at z = 0 or below the ground does not
// count as height.
bool Above(const TAcadPoint& p) { return p.z > 0.0L; }

// A thickness counts whichever its sign, while a point must lie above the ground: a line from z =
// 0 to z = 3 has height, one from z = -3 to z = 0 has none.
bool HasHeight(const TAcadLineBlk& r) { return r.atsumi != 0.0 || Above(r.st) || Above(r.ed); }
bool HasHeight(const TCircleBlk& r) { return r.atsumi != 0.0 || Above(r.center); }
bool HasHeight(const TArcBlk& r) { return r.atsumi != 0.0 || Above(r.center); }
bool HasHeight(const TEllipseBlk& r) { return Above(r.center); }

// Polyline numbers (ihand) of vertices above the ground, of one table of vertices.
std::unordered_set<std::int32_t> RaisedPolylines(const std::vector<TLwpEle>& vertices) {
  std::unordered_set<std::int32_t> raised;
  for (const TLwpEle& vertex : vertices)
    if (Above(vertex.code10)) raised.insert(vertex.ihand);
  return raised;
}

// The set must come from the vertex table of the same section as r, since ihand numbers start at 0
// in each table.
bool HasHeight(const TLwpBlk& r, const std::unordered_set<std::int32_t>& raised) {
  return r.atsumi != 0.0 || r.Koudo > 0.0 || raised.contains(r.ihand);
}

// The names of the blocks that hold an entity with a height.
std::set<std::string> BlocksWithHeight(const DxfTables& tables) {
  std::set<std::string> blocks;
  const auto add = [&blocks](const auto& table) {
    for (const auto& r : table)
      if (HasHeight(r)) blocks.insert(r.bname);
  };
  add(tables.BlockLines);
  add(tables.BlockCircles);
  add(tables.BlockArcs);
  add(tables.BlockEllipses);
  const std::unordered_set<std::int32_t> raised = RaisedPolylines(tables.BlockVertices);
  for (const TLwpBlk& r : tables.BlockPolylines)
    if (HasHeight(r, raised)) blocks.insert(r.bname);
  return blocks;
}

// Counts of the ENTITIES section's records per layer; with heightOnly, the layers that hold
// an entity with a height, each with all its entities counted.
std::vector<LayerCount> CountLayers(const DxfTables& tables, bool heightOnly) {
  // The map keeps the layers in name order, which the stable sort below relies on for ties.
  std::map<std::string, size_t> counts;
  std::set<std::string> raisedLayers;
  const auto count = [&](const auto& table) {
    for (const auto& r : table) {
      ++counts[r.layer];
      // Texts, polylines and inserts have no one-argument HasHeight, so here they are just
      // counted; the heightOnly branch judges polylines and inserts.
      if constexpr (requires { HasHeight(r); })
        if (HasHeight(r)) raisedLayers.insert(r.layer);
    }
  };
  count(tables.EntityLines);
  count(tables.EntityCircles);
  count(tables.EntityArcs);
  count(tables.EntityEllipses);
  count(tables.EntityTexts);
  count(tables.EntityPolylines);
  count(tables.EntityInserts);
  if (heightOnly) {
    const std::unordered_set<std::int32_t> raised = RaisedPolylines(tables.EntityVertices);
    for (const TLwpBlk& r : tables.EntityPolylines)
      if (HasHeight(r, raised)) raisedLayers.insert(r.layer);
    const std::set<std::string> blocks = BlocksWithHeight(tables);
    for (const TInsertBlk& r : tables.EntityInserts)
      if (Above(r.base) || blocks.contains(r.name)) raisedLayers.insert(r.layer);
  }
  std::vector<LayerCount> layers;
  for (const auto& [layer, entities] : counts)
    if (!heightOnly || raisedLayers.contains(layer)) layers.push_back({layer, entities});
  // Counts of A 2, B 5 and C 2 come out as B, A, C.
  std::stable_sort(layers.begin(), layers.end(), [](const LayerCount& a, const LayerCount& b) {
    return a.entities > b.entities;
  });
  return layers;
}

}  // namespace

std::vector<LayerCount> EntityLayers(const DxfTables& tables) { return CountLayers(tables, false); }

std::vector<LayerCount> LayersWithHeight(const DxfTables& tables) { return CountLayers(tables, true); }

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
  // Once polyline 1 of 0, 1 and 2 is gone, the numbers left are 0 and 2, so ihand no longer equals
  // a position in the table and the vertices are matched through this set.
  std::unordered_set<std::int32_t> kept;
  for (const TLwpBlk& polyline : tables.EntityPolylines) kept.insert(polyline.ihand);
  std::erase_if(tables.EntityVertices,
                [&](const TLwpEle& vertex) { return !kept.contains(vertex.ihand); });
}

}  // namespace umbra
