// cadsim/drawing.cpp — the simulated drawing: loading, selection extents, the DXF 2000
// export of a selection, and the insertion, explosion and purging of result files.
#include "cadsim/drawing.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "dxf/codec.h"
#include "dxf/number_format.h"
#include "dxf/reader.h"

namespace umbra::sim {

namespace {

template <class... F>
struct Overload : F... {
  using F::operator()...;
};

// The exported text stores names and texts in the code page, as a DXF 2000 drawing does.
class DxfOut {
 public:
  void pair(int code, std::string_view value) {
    text_ += FormatIntRight(code, 3);
    text_ += "\r\n";
    text_ += Utf8ToCp932(value);
    text_ += "\r\n";
  }
  void real(int code, long double value) { pair(code, FormatFixed(value, 16)); }
  void integer(int code, long value) { pair(code, FormatInt(value)); }
  void point(int code, const TAcadPoint& p) {
    real(code, p.x);
    real(code + 10, p.y);
    real(code + 20, p.z);
  }
  void extrusion(const TAcadPoint& n) {
    if (n != kWorldZ && n != TAcadPoint{}) point(210, n);
  }
  // The start of every entity record: its kind, handle, layer and own look.
  void entity(std::string_view kind, const std::string& handle, const std::string& layer,
              std::int16_t color, std::string_view subclass) {
    pair(0, kind);
    pair(5, handle);
    pair(100, "AcDbEntity");
    pair(8, layer);
    if (color != kColorByLayer) integer(62, color);
    pair(100, subclass);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string Hex(unsigned long value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << value;
  return text.str();
}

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

void Widen(TAcadPoint& lo, TAcadPoint& hi, const TAcadPoint& p, long double r = 0.0L) {
  lo.x = std::min(lo.x, p.x - r), lo.y = std::min(lo.y, p.y - r);
  hi.x = std::max(hi.x, p.x + r), hi.y = std::max(hi.y, p.y + r);
}

std::pair<TAcadPoint, TAcadPoint> Extent(const Geometry& g) {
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
                   Widen(lo, hi, e.center, std::hypot(e.endpoint.x, e.endpoint.y));
                 },
             },
             g);
  return {lo, hi};
}

// A circle, or the circle an arc lies on.
template <class Round>
void WriteRound(DxfOut& out, std::string_view kind, const std::string& handle, const Round& e) {
  out.entity(kind, handle, e.layer, e.color, "AcDbCircle");
  if (e.atsumi != 0.0) out.real(39, e.atsumi);
  out.point(10, e.center);
  out.real(40, e.hankei);
  out.extrusion(e.code210);
}

void WriteEntity(DxfOut& out, const Entity& entity, unsigned long& seed) {
  const std::string& h = entity.handle;
  std::visit(Overload{
                 [&](const TAcadLineBlk& e) {
                   out.entity("LINE", h, e.layer, e.color, "AcDbLine");
                   if (e.atsumi != 0.0) out.real(39, e.atsumi);
                   out.point(10, e.st);
                   out.point(11, e.ed);
                   out.extrusion(e.code210);
                 },
                 [&](const TCircleBlk& e) { WriteRound(out, "CIRCLE", h, e); },
                 [&](const TArcBlk& e) {
                   WriteRound(out, "ARC", h, e);
                   out.pair(100, "AcDbArc");
                   out.real(50, e.st);
                   out.real(51, e.ed);
                 },
                 [&](const Polyline& e) {
                   if (e.head.code70 & kPolyline3D) {
                     out.entity("POLYLINE", h, e.head.layer, e.head.color, "AcDb3dPolyline");
                     out.integer(66, 1);
                     out.point(10, {});
                     out.integer(70, e.head.code70);
                     for (const TLwpEle& v : e.vertices) {
                       out.pair(0, "VERTEX");
                       out.pair(5, Hex(seed++));
                       out.pair(100, "AcDbEntity");
                       out.pair(8, e.head.layer);
                       out.pair(100, "AcDbVertex");
                       out.pair(100, "AcDb3dPolylineVertex");
                       out.point(10, v.code10);
                       out.integer(70, 32);
                     }
                     out.pair(0, "SEQEND");
                     out.pair(5, Hex(seed++));
                     out.pair(100, "AcDbEntity");
                     out.pair(8, e.head.layer);
                     return;
                   }
                   out.entity("LWPOLYLINE", h, e.head.layer, e.head.color, "AcDbPolyline");
                   out.integer(90, static_cast<long>(e.vertices.size()));
                   out.integer(70, e.head.code70 & kPolylineClosed);
                   if (e.head.Koudo != 0.0) out.real(38, e.head.Koudo);
                   if (e.head.atsumi != 0.0) out.real(39, e.head.atsumi);
                   for (const TLwpEle& v : e.vertices) {
                     out.real(10, v.code10.x);
                     out.real(20, v.code10.y);
                     if (v.code42 != 0.0) out.real(42, v.code42);
                   }
                   out.extrusion(e.head.code210);
                 },
                 [&](const TTextBlk& e) {
                   out.entity("TEXT", h, e.layer, e.color, "AcDbText");
                   out.point(10, e.pt10);
                   out.real(40, e.code40);
                   out.pair(1, e.str);
                   if (e.code50 != 0.0) out.real(50, e.code50);
                   if (e.code41 != 1.0) out.real(41, e.code41);
                   if (e.code72 != 0) out.integer(72, e.code72);
                   if (e.code72 != 0 || e.code73 != 0) out.point(11, e.pt11);
                   out.extrusion(e.code210);
                   out.pair(100, "AcDbText");
                   if (e.code73 != 0) out.integer(73, e.code73);
                 },
                 [&](const TInsertBlk& e) {
                   out.entity("INSERT", h, e.layer, e.color, "AcDbBlockReference");
                   out.pair(2, e.name);
                   out.point(10, e.base);
                   out.real(41, e.scale.x);
                   out.real(42, e.scale.y);
                   out.real(43, e.scale.z);
                   if (e.rotate != 0.0) out.real(50, e.rotate);
                 },
                 [&](const TEllipseBlk& e) {
                   out.entity("ELLIPSE", h, e.layer, e.color, "AcDbEllipse");
                   out.point(10, e.center);
                   out.point(11, e.endpoint);
                   out.extrusion(e.code210);
                   out.real(40, e.henpei);
                   out.real(41, e.kaisi);
                   out.real(42, e.owari);
                 },
             },
             entity.geometry);
}

}  // namespace

std::string LayerOf(const Entity& entity) {
  return std::visit(Overload{[](const Polyline& e) { return e.head.layer; },
                             [](const auto& e) { return e.layer; }},
                    entity.geometry);
}

std::string KindOf(const Entity& entity) {
  static constexpr const char* kNames[] = {"LINE", "CIRCLE", "ARC",    "LWPOLYLINE",
                                           "TEXT", "INSERT", "ELLIPSE"};
  return kNames[entity.geometry.index()];
}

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
            e.st += r, e.ed += r;
            return e;
          },
          [&](Polyline e) -> Geometry {
            for (TLwpEle& v : e.vertices) {
              v.code10 = PlacePoint(v.code10, at);
            }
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
            e.base = PlacePoint(e.base, at), e.scale = e.scale * at.scale, e.rotate += r;
            return e;
          },
          [&](TEllipseBlk e) -> Geometry {
            e.center = PlacePoint(e.center, at), e.endpoint = PlaceVector(e.endpoint, at);
            return e;
          },
      },
      geometry);
}

std::string Drawing::nextHandle() { return Hex(handleSeed_++); }

void Drawing::addLayer(const std::string& name, std::int16_t color) {
  for (const TLayer& layer : layers_) {
    if (layer.Name == name) return;
  }
  layers_.push_back(TLayer{.Name = name, .color = color});
}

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
      if (v.ihand == e.ihand) p.vertices.push_back(v);
    }
    add(p);
  }
  for (const auto& e : inBlock ? t.BlockTexts : t.EntityTexts)
    if (mine(e.bname)) add(e);
  if (!inBlock) {
    for (const auto& e : t.EntityInserts) add(e);
  }
  for (const auto& e : inBlock ? t.BlockEllipses : t.EntityEllipses)
    if (mine(e.bname)) add(e);
  for (const Entity& e : into) addLayer(LayerOf(e), kDefaultLayerColor);
}

bool Drawing::Load(const std::filesystem::path& path) {
  entities_.clear(), layers_.clear(), blocks_.clear();
  if (!std::filesystem::exists(path)) return false;
  DxfTables tables;
  if (!ReadDxf(path, tables).ok()) return false;
  for (const TLayer& layer : tables.LayerTable) addLayer(layer.Name, layer.color);
  for (const TBlockBlk& block : tables.BlockTable) {
    addFromTables(tables, true, block.name, blocks_[block.name]);
  }
  addFromTables(tables, false, "", entities_);
  return true;
}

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
  if (!p || !(p->head.code70 & kPolylineClosed) || p->vertices.size() < 3) return std::nullopt;
  long double twice = 0.0L, perimeter = 0.0L;
  for (std::size_t i = 0; i < p->vertices.size(); ++i) {
    const TAcadPoint& u = p->vertices[i].code10;
    const TAcadPoint& v = p->vertices[(i + 1) % p->vertices.size()].code10;
    twice += u.x * v.y - v.x * u.y;
    perimeter += std::hypot(v.x - u.x, v.y - u.y);
  }
  return std::make_pair(std::fabs(twice) / 2.0L, perimeter);
}

bool Drawing::Export(const std::filesystem::path& path,
                     const std::vector<std::string>& handles) const {
  std::vector<const Entity*> chosen;
  std::vector<std::string> layerNames{"0"}, blockNames;
  for (const std::string& h : handles) {
    const Entity* e = find(h);
    if (!e) continue;
    chosen.push_back(e);
    if (std::ranges::find(layerNames, LayerOf(*e)) == layerNames.end()) {
      layerNames.push_back(LayerOf(*e));
    }
    if (const auto* ref = std::get_if<TInsertBlk>(&e->geometry);
        ref && blocks_.count(ref->name) &&
        std::ranges::find(blockNames, ref->name) == blockNames.end()) {
      blockNames.push_back(ref->name);
    }
  }
  DxfOut out;
  unsigned long seed = handleSeed_ + 0x10000;  // handles of the file's own records
  auto own = [&] { return Hex(seed++); };
  out.pair(0, "SECTION"), out.pair(2, "HEADER");
  out.pair(9, "$ACADVER"), out.pair(1, "AC1015");
  out.pair(9, "$DWGCODEPAGE"), out.pair(3, "ANSI_932");
  out.pair(9, "$HANDSEED"), out.pair(5, "FFFFFF");
  out.pair(0, "ENDSEC");
  out.pair(0, "SECTION"), out.pair(2, "TABLES");
  out.pair(0, "TABLE"), out.pair(2, "LTYPE"), out.pair(5, own());
  out.pair(100, "AcDbSymbolTable"), out.integer(70, 1);
  out.pair(0, "LTYPE"), out.pair(5, own());
  out.pair(100, "AcDbSymbolTableRecord"), out.pair(100, "AcDbLinetypeTableRecord");
  out.pair(2, "CONTINUOUS"), out.integer(70, 0), out.pair(3, "Solid line");
  out.integer(72, 65), out.integer(73, 0), out.real(40, 0.0L);
  out.pair(0, "ENDTAB");
  out.pair(0, "TABLE"), out.pair(2, "LAYER"), out.pair(5, own());
  out.pair(100, "AcDbSymbolTable"), out.integer(70, static_cast<long>(layerNames.size()));
  for (const std::string& name : layerNames) {
    std::int16_t color = kDefaultLayerColor;
    for (const TLayer& layer : layers_) {
      if (layer.Name == name) color = layer.color;
    }
    out.pair(0, "LAYER"), out.pair(5, own());
    out.pair(100, "AcDbSymbolTableRecord"), out.pair(100, "AcDbLayerTableRecord");
    out.pair(2, name), out.integer(70, 0), out.integer(62, color), out.pair(6, "CONTINUOUS");
  }
  out.pair(0, "ENDTAB");
  out.pair(0, "ENDSEC");
  out.pair(0, "SECTION"), out.pair(2, "BLOCKS");
  for (const std::string& name : blockNames) {
    out.pair(0, "BLOCK"), out.pair(5, own()), out.pair(100, "AcDbEntity"), out.pair(8, "0");
    out.pair(100, "AcDbBlockBegin"), out.pair(2, name), out.integer(70, 0);
    out.point(10, {}), out.pair(3, name), out.pair(1, "");
    for (const Entity& e : blocks_.at(name)) WriteEntity(out, Entity{own(), e.geometry}, seed);
    out.pair(0, "ENDBLK"), out.pair(5, own()), out.pair(100, "AcDbEntity"), out.pair(8, "0");
    out.pair(100, "AcDbBlockEnd");
  }
  out.pair(0, "ENDSEC");
  out.pair(0, "SECTION"), out.pair(2, "ENTITIES");
  for (const Entity* e : chosen) WriteEntity(out, *e, seed);
  out.pair(0, "ENDSEC");
  out.pair(0, "EOF");
  std::ofstream file(path, std::ios::binary);
  file << out.text();
  return static_cast<bool>(file);
}

bool Drawing::InsertExploded(const std::filesystem::path& path, const Placement& placement) {
  if (!std::filesystem::exists(path)) return false;
  DxfTables tables;
  if (!ReadDxf(path, tables).ok()) return false;
  for (const TLayer& layer : tables.LayerTable) addLayer(layer.Name, layer.color);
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
  std::vector<Entity>& block = blocks_[name];
  block.clear();
  addFromTables(tables, false, "", block);
  return true;
}

std::string Drawing::AddReference(const std::string& name, const Placement& at) {
  TInsertBlk ref;
  ref.name = name;
  ref.base = at.point;
  ref.scale = {at.scale, at.scale, at.scale};
  ref.rotate = static_cast<double>(at.rotation);
  entities_.push_back(Entity{nextHandle(), ref});
  return entities_.back().handle;
}

bool Drawing::Explode(const std::string& handle) {
  const auto it = std::ranges::find(entities_, handle, &Entity::handle);
  if (it == entities_.end()) return false;
  const auto* ref = std::get_if<TInsertBlk>(&it->geometry);
  if (!ref || !blocks_.count(ref->name)) return false;
  const Placement at{ref->base, ref->scale.x, ref->rotate};
  std::vector<Entity> parts;
  for (const Entity& e : blocks_.at(ref->name)) {
    parts.push_back(Entity{nextHandle(), Placed(e.geometry, at)});
  }
  entities_.erase(it);
  for (Entity& e : parts) entities_.push_back(std::move(e));
  return true;
}

bool Drawing::PurgeBlock(const std::string& name) {
  if (!blocks_.count(name)) return false;
  for (const Entity& e : entities_) {
    const auto* ref = std::get_if<TInsertBlk>(&e.geometry);
    if (ref && ref->name == name) return false;
  }
  blocks_.erase(name);
  return true;
}

}  // namespace umbra::sim
