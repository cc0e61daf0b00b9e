// cadsim/drawing.h — the simulated CAD's open drawing: entities with handles on layers,
// block definitions, the export of a selection and the insertion of a result file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dxf/records.h"
#include "dxf/tables.h"
#include "geom/point.h"

namespace umbra::sim {

struct Polyline {
  TLwpBlk head;
  std::vector<TLwpEle> vertices;
};

using Geometry = std::variant<TAcadLineBlk, TCircleBlk, TArcBlk, Polyline, TTextBlk, TInsertBlk,
                              TEllipseBlk, TFaceBlk>;

struct Entity {
  std::string handle;  // upper-case hexadecimal, unique in the drawing
  Geometry geometry;
};

std::string LayerOf(const Entity& entity);
// The DXF name of the entity's kind ("LINE", "LWPOLYLINE", …).
std::string KindOf(const Entity& entity);

// Where an inserted block or file lands: scaled by scale about its base (the origin), turned
// by rotation degrees counter-clockwise, moved to point.
struct Placement {
  TAcadPoint point{};
  long double scale = 1.0L;
  long double rotation = 0.0L;
};

class Drawing {
 public:
  // Replaces the drawing by the file's content; false (drawing empty) when it cannot be read.
  bool Load(const std::filesystem::path& path);

  const std::vector<Entity>& entities() const { return entities_; }
  const std::vector<TLayer>& layers() const { return layers_; }
  const std::map<std::string, std::vector<Entity>>& blocks() const { return blocks_; }
  const Entity* find(const std::string& handle) const;
  // The entity created last, if any.
  std::optional<std::string> lastHandle() const;
  // Handles of the entities whose extent meets the rectangle of two corners.
  std::vector<std::string> Crossing(const TAcadPoint& a, const TAcadPoint& b) const;
  // Area and perimeter of a closed polyline.
  std::optional<std::pair<long double, long double>> AreaOf(const std::string& handle) const;

  // Writes the entities of the handles as a DXF 2000 file with 16 decimals, their layers in
  // its table and the blocks they refer to; false when the file cannot be written.
  bool Export(const std::filesystem::path& path, const std::vector<std::string>& handles) const;

  // The entities of a result file, placed and added to the drawing (an exploded insertion).
  // False, nothing added, when the file cannot be read.
  bool InsertExploded(const std::filesystem::path& path, const Placement& placement);
  // The file becomes (or replaces) the block definition of that name.
  bool DefineBlock(const std::string& name, const std::filesystem::path& path);
  // A reference to a defined block; its handle.
  std::string AddReference(const std::string& name, const Placement& placement);
  // Replaces a block reference by its block's entities, placed; false for anything else.
  bool Explode(const std::string& handle);
  // Removes a block definition that nothing refers to; false when referenced or absent.
  bool PurgeBlock(const std::string& name);

 private:
  std::string nextHandle();
  void addLayer(const std::string& name, std::int16_t color);
  void addFromTables(const DxfTables& tables, bool inBlock, const std::string& blockName,
                     std::vector<Entity>& into);

  std::vector<Entity> entities_;
  std::vector<TLayer> layers_;
  std::map<std::string, std::vector<Entity>> blocks_;
  unsigned long handleSeed_ = 0x100;
};

// A copy of the geometry, placed.
Geometry Placed(const Geometry& geometry, const Placement& placement);

}  // namespace umbra::sim
