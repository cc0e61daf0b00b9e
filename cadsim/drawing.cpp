// cadsim/drawing.cpp — the simulated drawing: loading, selection extents, the DXF 2000
// export of a selection, and the insertion, explosion and purging of result files.
#include "cadsim/drawing.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "dxf/export_writer.h"
#include "dxf/reader.h"

namespace umbra::sim {

namespace {

// Holds the drawing as lists of entities, loose ones in entities_ and block contents in blocks_,
// and moves them in from and out to DXF files. Files read by Load, InsertExploded and DefineBlock
// all pass through addFromTables, which gives every entity a new handle and registers its layer.
// Placed applies scale, rotation and position when a file is inserted exploded or a reference is
// broken up. Export goes the other way, writing chosen entities with the layers and blocks they
// name. Code that depends on the kind of entity visits the geometry variant, with Overload joining
// one lambda per kind.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};

// Uppercase without a prefix: 43 gives "2B".
std::string Hex(unsigned long value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << value;
  return text.str();
}

// Scales first, then turns about the origin by degrees, then moves; another order would give other
// points. With scale 3, rotation 90 and insertion point (10, 5), the point (2, 0) becomes (6, 0),
// then (0, 6), then (10, 11).
TAcadPoint PlacePoint(const TAcadPoint& p, const Placement& at) {
  const long double a = at.rotation * std::numbers::pi_v<long double> / 180.0L;
  const long double x = p.x * at.scale, y = p.y * at.scale;
  return {at.point.x + x * std::cos(a) - y * std::sin(a),
          at.point.y + x * std::sin(a) + y * std::cos(a), at.point.z + p.z * at.scale};
}

// A direction turned by the placement's rotation and scaled, not moved.
TAcadPoint PlaceVector(const TAcadPoint& v, const Placement& at) {
  return PlacePoint(v, {.point = {}, .scale = at.scale, .rotation = at.rotation});
}

// Grows the box to take in p with r around it in x and y; z plays no part.
void Widen(TAcadPoint& lo, TAcadPoint& hi, const TAcadPoint& p, long double r = 0.0L) {
  lo.x = std::min(lo.x, p.x - r), lo.y = std::min(lo.y, p.y - r);
  hi.x = std::max(hi.x, p.x + r), hi.y = std::max(hi.y, p.y + r);
}

std::pair<TAcadPoint, TAcadPoint> Extent(const Geometry& g) {
  // The box starts inside out, so the first Widen sets all four sides. A polyline without vertices
  // leaves it that way and so misses any ordinary window.
  constexpr long double kHuge = 1e300L;
  TAcadPoint lo{kHuge, kHuge, 0}, hi{-kHuge, -kHuge, 0};
  std::visit(Overload{
                 [&](const TAcadLineBlk& e) { Widen(lo, hi, e.st), Widen(lo, hi, e.ed); },
                 [&](const TCircleBlk& e) { Widen(lo, hi, e.center, e.hankei); },
                 [&](const TArcBlk& e) { Widen(lo, hi, e.center, e.hankei); },
                 [&](const Polyline& e) {
                   for (const TLwpEle& v : e.vertices) Widen(lo, hi, v.code10);
                 },
                 [&](const TTextBlk& e) { Widen(lo, hi, e.pt10); },
                 [&](const TInsertBlk& e) { Widen(lo, hi, e.base); },
                 [&](const TEllipseBlk& e) {
                   // The endpoint is relative to the centre, so its length is the half axis, taken
                   // as a radius in all directions: (3, 4) gives 5.
                   Widen(lo, hi, e.center, std::hypot(e.endpoint.x, e.endpoint.y));
                 },
                 [&](const TFaceBlk& e) {
                   for (const TAcadPoint& p : e.pt) Widen(lo, hi, p);
                 },
             },
             g);
  return {lo, hi};
}

// The record of one entity of the drawing (or of a block) under its handle.
void WriteEntity(ExportWriter& out, const Entity& entity) {
  // A polyline keeps its vertices apart from its head and needs its own writer call; the generic
  // lambda covers the other kinds.
  std::visit(Overload{[&](const Polyline& e) { out.polyline(entity.handle, e.head, e.vertices); },
                      [&](const auto& e) { out.entity(entity.handle, e); }},
             entity.geometry);
}

}  // namespace

std::string LayerOf(const Entity& entity) {
  return std::visit(Overload{[](const Polyline& e) { return e.head.layer; },
                             [](const auto& e) { return e.layer; }},
                    entity.geometry);
}

std::string KindOf(const Entity& entity) {
  // Indexed by the variant's position, so the names must stay in the order of the alternatives of
  // Geometry. A new kind needs its name at the same place.
  static constexpr const char* kNames[] = {"LINE", "CIRCLE", "ARC",     "LWPOLYLINE",
                                           "TEXT", "INSERT", "ELLIPSE", "3DFACE"};
  return kNames[entity.geometry.index()];
}

// Works on copies: each lambda takes its entity by value, so the source, such as a block's
// contents, stays unplaced and can be used again.
Geometry Placed(const Geometry& geometry, const Placement& at) {
  const auto s = static_cast<double>(at.scale);
  const auto r = static_cast<double>(at.rotation);
  return std::visit(
      Overload{
          [&](TAcadLineBlk e) -> Geometry {
            e.st = PlacePoint(e.st, at), e.ed = PlacePoint(e.ed, at), e.atsumi *= s;
            return e;
          },
          [&](TCircleBlk e) -> Geometry {
            e.center = PlacePoint(e.center, at), e.hankei *= s, e.atsumi *= s;
            return e;
          },
          [&](TArcBlk e) -> Geometry {
            e.center = PlacePoint(e.center, at), e.hankei *= s, e.atsumi *= s;
            // The angles turn with the placement and aren't brought back below 360: 300 turned by
            // 90 becomes 390.
            e.st += r, e.ed += r;
            return e;
          },
          [&](Polyline e) -> Geometry {
            for (TLwpEle& v : e.vertices) {
              // Only the position of the vertex changes; its other values are kept.
              v.code10 = PlacePoint(v.code10, at);
            }
            // Follows the same rule as z in PlacePoint, scaled and then raised: 2 with scale 3 and
            // an insertion point at z 5 gives 11.
            e.head.Koudo = e.head.Koudo * s + static_cast<double>(at.point.z);
            e.head.atsumi *= s;
            return e;
          },
          [&](TTextBlk e) -> Geometry {
            e.pt10 = PlacePoint(e.pt10, at), e.pt11 = PlacePoint(e.pt11, at);
            e.code40 *= s, e.code50 += r;
            return e;
          },
          [&](TInsertBlk e) -> Geometry {
            // A reference inside the placed geometry stays a reference; its scale is multiplied
            // and its rotation added to.
            e.base = PlacePoint(e.base, at), e.scale = e.scale * at.scale, e.rotate += r;
            return e;
          },
          [&](TEllipseBlk e) -> Geometry {
            // The endpoint is measured from the centre, so it is turned and scaled but not moved;
            // moving it too would count the insertion point twice.
            e.center = PlacePoint(e.center, at), e.endpoint = PlaceVector(e.endpoint, at);
            return e;
          },
          [&](TFaceBlk e) -> Geometry {
            for (TAcadPoint& p : e.pt) p = PlacePoint(p, at);
            return e;
          },
      },
      geometry);
}

// One counter serves loose entities and block contents alike, and it only goes up, so a handle
// isn't given out again after its entity is gone.
std::string Drawing::nextHandle() { return Hex(handleSeed_++); }

void Drawing::addLayer(const std::string& name, std::int16_t color) {
  for (const TLayer& layer : layers_) {
    // The first colour given for a layer stays; later calls with the same name change nothing.
    if (layer.Name == name) return;
  }
  layers_.push_back(TLayer{.Name = name, .color = color});
}

// Appends one block's entities, or the drawing's own, to into. They come out grouped by kind,
// lines first, not in the order of the file, and that order also decides what lastHandle returns
// after a load.
void Drawing::addFromTables(const DxfTables& t, bool inBlock, const std::string& blockName,
                            std::vector<Entity>& into) {
  auto add = [&](Geometry g) { into.push_back(Entity{nextHandle(), std::move(g)}); };
  auto mine = [&](const std::string& bname) { return bname == blockName; };
  for (const auto& e : inBlock ? t.BlockLines : t.EntityLines)
    if (mine(e.bname)) add(e);
  for (const auto& e : inBlock ? t.BlockCircles : t.EntityCircles)
    if (mine(e.bname)) add(e);
  for (const auto& e : inBlock ? t.BlockArcs : t.EntityArcs)
    if (mine(e.bname)) add(e);
  const auto& vertices = inBlock ? t.BlockVertices : t.EntityVertices;
  for (const auto& e : inBlock ? t.BlockPolylines : t.EntityPolylines) {
    if (!mine(e.bname)) continue;
    Polyline p{e, {}};
    for (const TLwpEle& v : vertices) {
      // Vertices lie in one table for all polylines and are matched to their owner by ihand. Their
      // order in the table becomes the order along the polyline.
      if (v.ihand == e.ihand) p.vertices.push_back(v);
    }
    add(p);
  }
  for (const auto& e : inBlock ? t.BlockTexts : t.EntityTexts)
    if (mine(e.bname)) add(e);
  // References are taken from the drawing's own entities only; a block read from a BLOCKS section
  // gets none.
  if (!inBlock) {
    for (const auto& e : t.EntityInserts) add(e);
  }
  for (const auto& e : inBlock ? t.BlockEllipses : t.EntityEllipses)
    if (mine(e.bname)) add(e);
  if (!inBlock) {  // the reader keeps the faces of the drawing's entities only
    for (const auto& e : t.FaceTable) add(e);
  }
  // Catches layers that entities use but the layer table doesn't list. Callers add the table
  // first, so its colours win over this default.
  for (const Entity& e : into) addLayer(LayerOf(e), kDefaultLayerColor);
}

bool Drawing::Load(const std::filesystem::path& path) {
  // Cleared before the file is looked at, so a failed load leaves an empty drawing, not the
  // earlier one.
  entities_.clear(), layers_.clear(), blocks_.clear();
  if (!std::filesystem::exists(path)) return false;
  DxfTables tables;
  if (!ReadDxf(path, tables).ok()) return false;
  for (const TLayer& layer : tables.LayerTable) addLayer(layer.Name, layer.color);
  for (const TBlockBlk& block : tables.BlockTable) {
    // The index creates the entry, so a block without entities is still known by name.
    addFromTables(tables, true, block.name, blocks_[block.name]);
  }
  addFromTables(tables, false, "", entities_);
  return true;
}

// The pointer leads into entities_ and is good only until that list next changes.
const Entity* Drawing::find(const std::string& handle) const {
  for (const Entity& e : entities_) {
    if (e.handle == handle) return &e;
  }
  return nullptr;
}

std::optional<std::string> Drawing::lastHandle() const {
  if (entities_.empty()) return std::nullopt;
  return entities_.back().handle;
}

// The corners may come in any order. An entity is caught when its box overlaps or just touches the
// window, so this judges by boxes, not by the drawn shape.
std::vector<std::string> Drawing::Crossing(const TAcadPoint& a, const TAcadPoint& b) const {
  const long double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const long double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  std::vector<std::string> handles;
  for (const Entity& e : entities_) {
    const auto [lo, hi] = Extent(e.geometry);
    if (lo.x <= x1 && hi.x >= x0 && lo.y <= y1 && hi.y >= y0) handles.push_back(e.handle);
  }
  return handles;
}

std::optional<std::pair<long double, long double>> Drawing::AreaOf(
    const std::string& handle) const {
  const Entity* e = find(handle);
  const Polyline* p = e ? std::get_if<Polyline>(&e->geometry) : nullptr;
  // Only a closed polyline with at least three vertices has an area; an unknown handle and other
  // kinds of entity give nothing.
  if (!p || !(p->head.code70 & kPolylineClosed) || p->vertices.size() < 3) return std::nullopt;
  long double twice = 0.0L, perimeter = 0.0L;
  for (std::size_t i = 0; i < p->vertices.size(); ++i) {
    const TAcadPoint& u = p->vertices[i].code10;
    const TAcadPoint& v = p->vertices[(i + 1) % p->vertices.size()].code10;
    // The shoelace sum over straight sides, with the modulo joining the last vertex to the first.
    // A rectangle of 4 by 3 from the origin sums to 24, so the area is 12 and the perimeter 14.
    // The sign depends on the direction of drawing, hence the fabs below.
    twice += u.x * v.y - v.x * u.y;
    perimeter += std::hypot(v.x - u.x, v.y - u.y);
  }
  return std::make_pair(std::fabs(twice) / 2.0L, perimeter);
}

bool Drawing::Export(const std::filesystem::path& path,
                     const std::vector<std::string>& handles) const {
  std::vector<const Entity*> chosen;
  // Layer "0" is written first, whether or not a chosen entity lies on it.
  std::vector<std::string> layerNames{"0"}, blockNames;
  for (const std::string& h : handles) {
    const Entity* e = find(h);
    // Handles that are not in the drawing are skipped, and the export goes on with the others.
    if (!e) continue;
    chosen.push_back(e);
    if (std::ranges::find(layerNames, LayerOf(*e)) == layerNames.end()) {
      layerNames.push_back(LayerOf(*e));
    }
    // Each block is listed once however many references are chosen, and only if it is defined,
    // because the at call below would throw for an unknown name.
    if (const auto* ref = std::get_if<TInsertBlk>(&e->geometry);
        ref && blocks_.count(ref->name) &&
        std::ranges::find(blockNames, ref->name) == blockNames.end()) {
      blockNames.push_back(ref->name);
    }
  }
  std::vector<TLayer> layers;
  for (const std::string& name : layerNames) {
    std::int16_t color = kDefaultLayerColor;
    for (const TLayer& layer : layers_) {
      if (layer.Name == name) color = layer.color;
    }
    layers.push_back(TLayer{.Name = name, .color = color});
  }
  std::ofstream file(path, std::ios::binary);
  // The gap above the next free handle keeps these apart from the entities' own handles, which
  // appear in the same file.
  ExportWriter out(file, handleSeed_ + 0x10000);  // handles of the file's own records
  out.header();
  out.tables(layers);
  out.beginSection("BLOCKS");
  for (const std::string& name : blockNames) {
    out.beginBlock(name);
    // Block contents get handles from the writer, while the chosen entities below keep theirs, so
    // a reader of the file can match them to the drawing.
    for (const Entity& e : blocks_.at(name)) WriteEntity(out, Entity{out.ownHandle(), e.geometry});
    out.endBlock();
  }
  out.endSection();
  out.beginSection("ENTITIES");
  for (const Entity* e : chosen) WriteEntity(out, *e);
  out.endSection();
  return out.finish();
}

bool Drawing::InsertExploded(const std::filesystem::path& path, const Placement& placement) {
  if (!std::filesystem::exists(path)) return false;
  DxfTables tables;
  if (!ReadDxf(path, tables).ok()) return false;
  for (const TLayer& layer : tables.LayerTable) addLayer(layer.Name, layer.color);
  // Collected apart from entities_, so that the placement reaches the new entities and none of
  // those already drawn.
  std::vector<Entity> added;
  addFromTables(tables, false, "", added);
  for (Entity& e : added) {
    e.geometry = Placed(e.geometry, placement);
    addLayer(LayerOf(e), kDefaultLayerColor);
    entities_.push_back(std::move(e));
  }
  return true;
}

bool Drawing::DefineBlock(const std::string& name, const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return false;
  DxfTables tables;
  if (!ReadDxf(path, tables).ok()) return false;
  for (const TLayer& layer : tables.LayerTable) addLayer(layer.Name, layer.color);
  // Reached only after a successful read, so a bad file leaves the old definition alone. A good
  // one replaces it, and existing references to the name then mean the new contents.
  std::vector<Entity>& block = blocks_[name];
  block.clear();
  addFromTables(tables, false, "", block);
  return true;
}

std::string Drawing::AddReference(const std::string& name, const Placement& at) {
  TInsertBlk ref;
  ref.name = name;
  ref.base = at.point;
  // One factor for all three axes, which is what lets Explode read back x alone.
  ref.scale = {at.scale, at.scale, at.scale};
  ref.rotate = static_cast<double>(at.rotation);
  entities_.push_back(Entity{nextHandle(), ref});
  return entities_.back().handle;
}

bool Drawing::Explode(const std::string& handle) {
  const auto it = std::ranges::find(entities_, handle, &Entity::handle);
  if (it == entities_.end()) return false;
  const auto* ref = std::get_if<TInsertBlk>(&it->geometry);
  // Only a reference to a known block can be exploded; anything else is left as it is and reported
  // with false.
  if (!ref || !blocks_.count(ref->name)) return false;
  const Placement at{ref->base, ref->scale.x, ref->rotate};
  // The parts are built before anything in entities_ changes, since ref and it point into that
  // list and erasing or appending would invalidate them.
  std::vector<Entity> parts;
  for (const Entity& e : blocks_.at(ref->name)) {
    parts.push_back(Entity{nextHandle(), Placed(e.geometry, at)});
  }
  entities_.erase(it);
  // The parts go to the end with new handles, so the last of them is what lastHandle then returns.
  for (Entity& e : parts) entities_.push_back(std::move(e));
  return true;
}

bool Drawing::PurgeBlock(const std::string& name) {
  if (!blocks_.count(name)) return false;
  for (const Entity& e : entities_) {
    const auto* ref = std::get_if<TInsertBlk>(&e.geometry);
    // A single reference left among the drawing's entities keeps the block. Once that reference is
    // exploded or was never placed, the block can go.
    if (ref && ref->name == name) return false;
  }
  blocks_.erase(name);
  return true;
}

}  // namespace umbra::sim
