// dxf/reader.cpp — the single forward pass that fills DxfTables from a DXF file.
#include "dxf/reader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "dxf/codec.h"
#include "support/file_saving.h"
#include "geom/text.h"

namespace umbra {

// A name that is not in the table is added to it as a new layer, so a lookup can grow LayerTable
// and invalidate references into it. With duplicate names the first record decides the colour.
std::int16_t FindLayerColor(DxfTables& tables, std::string_view name) {
  for (const TLayer& layer : tables.LayerTable)
    if (layer.Name == name) return layer.color;
  TLayer added;
  added.Name = std::string(name);
  tables.LayerTable.push_back(added);
  return kDefaultLayerColor;
}

namespace {

// The type of the record whose pairs are being read. None also holds while the vertices of a
// POLYLINE are read; vertexMode_ marks that state instead.
enum class Kind { None, Line, Circle, Arc, LwPolyline, Polyline, Text, Insert, Face, Ellipse, Point };

// The whole file's bytes, read in one piece into a buffer that is not zero-filled first.
// Not mapped: a file that another program shortens while it is read must give a short read,
// never a bus error. Empty when the file cannot be opened or read: a folder, a device, a
// file another program holds locked.
class FileBytes {
 public:
  // Every early return leaves ok_ false, and after a short read bytes() still shows what was read,
  // so callers must test ok() first.
  explicit FileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
#ifdef _WIN32
    // Windows opens a path of any characters only in its UTF-16 form.
    std::FILE* file = _wfopen(path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (!file) return;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // ftell gives -1 when it fails, and the size test below turns that into a failed read before
    // the value is used as an allocation size.
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
      // new char[n] leaves the bytes uninitialised, where std::make_unique would zero them all
      // before fread overwrites them.
      buffer_.reset(new char[static_cast<size_t>(size) + 1]);
      const size_t got = std::fread(buffer_.get(), 1, static_cast<size_t>(size), file);
      ok = got == static_cast<size_t>(size) && !std::ferror(file);
      // The view points into buffer_, so it is valid only while this object lives.
      view_ = std::string_view(buffer_.get(), got);
    }
    std::fclose(file);
    ok_ = ok;
  }

  bool ok() const { return ok_; }
  std::string_view bytes() const { return view_; }

 private:
  bool ok_ = false;
  std::unique_ptr<char[]> buffer_;
  std::string_view view_;
};

// The first bytes of a binary DXF file: its sentinel line, end-of-file byte and NUL.
constexpr std::string_view kBinaryDxfSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

// Integers as other programs write them: group codes and integer values may carry blanks or
// tabs on either side ("\t256", " 7 "); nothing else may stand around the digits.
std::optional<long> DxfInteger(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return ParseInteger(s);
}

// Only a to z change, whatever the locale. Bytes from 0x80 up pass through, so multi-byte UTF-8
// characters stay whole.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A state machine fed one pair at a time in file order, then closed with finish(). At most one
// entity is open, and it is the last element of its table, which is why the handlers reach it
// through back(). It keeps references to the tables and the result, so both must outlive it.
class DxfPass {
 public:
  DxfPass(DxfTables& tables, DxfReadResult& result) : t_(tables), result_(result) {}

  // Handles one pair; false when its value cannot be converted to what its code needs.
  bool pair(long code, std::string_view value) {
    // Group 0 both closes the open record and decides what the following pairs belong to. It has
    // no value to convert, so it cannot fail.
    if (code == 0) {
      groupZero(value);
      return true;
    }
    if (!sectionPair(code, value)) return false;
    return recordPair(code, value);
  }

  // The last record has no group 0 after it that must close it, so this does. A second call is
  // harmless: no record is open then, and the layer is added only if the table is empty.
  void finish() {
    closeEntity();
    if (t_.LayerTable.empty()) {
      TLayer zero;
      zero.Name = "0";
      t_.LayerTable.push_back(zero);
    }
  }

 private:
  // ---- group 0: records and sections open and close --------------------------------------
  void groupZero(std::string_view value) {
    // closeEntity resets kind_, but the VERTEX test further down must know whether the record just
    // closed was a POLYLINE.
    const Kind closing = kind_;
    closeEntity();
    layer_ = view_ = -1;

    // A table opens in two steps: (0, TABLE) sets inTable_, then (2, LAYER) or (2, VIEW) in
    // sectionPair sets the specific flag. Only after that does a (0, LAYER) or (0, VIEW) append a
    // record.
    if (value == "ENDTAB") {
      layerTableOpen_ = viewTableOpen_ = false;
      inTable_ = false;
    } else if (value == "TABLE") {
      inTable_ = true;
    } else if (layerTableOpen_ && value == "LAYER") {
      t_.LayerTable.emplace_back();
      layer_ = static_cast<int>(t_.LayerTable.size()) - 1;
    } else if (viewTableOpen_ && value == "VIEW") {
      t_.ViewTable.emplace_back();
      view_ = static_cast<int>(t_.ViewTable.size()) - 1;
    }

    // A block runs from header to body to closed. For BLOCK, LINE, CIRCLE, ENDBLK, the LINE ends
    // the header and sets blockBody_ here, before openEntity runs below, so that LINE is already
    // stored as the first record of the block.
    if (inBlocks_) {
      if (value == "BLOCK") {
        t_.BlockTable.emplace_back();
        blockHeader_ = true;
        blockBody_ = false;
      } else if (value == "ENDBLK") {
        blockHeader_ = blockBody_ = false;
      } else if (blockHeader_) {
        blockHeader_ = false;  // this group 0 starts the block's body
        blockBody_ = true;
      }
    }
    if (value == "ENDSEC") {
      inBlocks_ = blockHeader_ = blockBody_ = false;
      inEntities_ = false;
    }

    // VERTEX records open nothing: their pairs go to the polyline closed just before, which is
    // still the last in its table. Any name other than VERTEX or SEQEND also ends the mode but
    // falls through to openEntity, so a polyline without SEQEND does not swallow the next entity.
    if (vertexMode_) {
      if (value == "VERTEX") return;
      vertexMode_ = false;
      if (value == "SEQEND") return;
    } else if (closing == Kind::Polyline && value == "VERTEX") {
      vertexMode_ = true;
      return;
    }
    openEntity(value);
  }

  void openEntity(std::string_view value) {
    // The block body takes precedence when both flags are set, so a record lands in exactly one of
    // the two table families.
    const bool inBlock = blockBody_;
    const bool inEntities = inEntities_ && !inBlock;
    if (value == "POINT") {  // points are taken wherever they occur
      t_.PointTable.emplace_back();
      kind_ = Kind::Point;
      return;
    }
    // Outside both places kind_ stays None, and recordPair then accepts and ignores the pairs that
    // follow.
    if (!inBlock && !inEntities) return;
    // empty_ is a member so that both branches are lvalues and the reference binds without a
    // temporary. The block's name is complete here, because body records open only after the
    // header has ended.
    const std::string& blockName = inBlock ? t_.BlockTable.back().name : empty_;
    if (value == "LINE") {
      open(Kind::Line, inBlock ? t_.BlockLines : t_.EntityLines, blockName);
    } else if (value == "CIRCLE") {
      open(Kind::Circle, inBlock ? t_.BlockCircles : t_.EntityCircles, blockName);
    } else if (value == "ARC") {
      open(Kind::Arc, inBlock ? t_.BlockArcs : t_.EntityArcs, blockName);
    } else if (value == "LWPOLYLINE" || value == "POLYLINE") {
      auto& table = inBlock ? t_.BlockPolylines : t_.EntityPolylines;
      open(value == "POLYLINE" ? Kind::Polyline : Kind::LwPolyline, table, blockName);
      // The polyline's own index becomes its handle, which each of its vertices copies: the third
      // polyline of a table gets 2. Block and entity polylines are numbered separately, so a
      // handle has meaning only together with its own vertex table.
      table.back().ihand = static_cast<std::int32_t>(table.size() - 1);
    } else if (value == "TEXT" || value == "ATTRIB" || value == "MTEXT") {
      open(Kind::Text, inBlock ? t_.BlockTexts : t_.EntityTexts, blockName);
      (inBlock ? t_.BlockTexts : t_.EntityTexts).back().mtflag = value == "MTEXT";
    } else if (value == "ELLIPSE") {
      open(Kind::Ellipse, inBlock ? t_.BlockEllipses : t_.EntityEllipses, blockName);
    } else if (value == "INSERT") {
      open(Kind::Insert, inBlock ? t_.BlockInserts : t_.EntityInserts, blockName);
    } else if (inEntities && value == "3DFACE") {
      // A 3DFACE is taken only from the entities section; inside a block body it opens nothing and
      // its pairs are skipped.
      t_.FaceTable.emplace_back();
      kind_ = Kind::Face;
    }
  }

  template <typename Record>
  void open(Kind kind, std::vector<Record>& table, const std::string& blockName) {
    table.emplace_back();
    table.back().bname = blockName;
    kind_ = kind;
    // Remembers where the record was stored. The table accessors below follow this flag rather
    // than blockBody_, so they keep finding the record even if the block state changes before it
    // is closed.
    inBlockRecord_ = blockBody_;
  }

  // The colour is settled here rather than when group 62 is read, because the layer in group 8 may
  // come before or after it. back() is valid in each case since kind_ is set only after a record
  // has been appended.
  void closeEntity() {
    switch (kind_) {
      case Kind::Line: resolve(lines().back()); break;
      case Kind::Circle: resolve(circles().back()); break;
      case Kind::Arc: resolve(arcs().back()); break;
      case Kind::Polyline: resolve(polylines().back()); break;
      case Kind::Insert: resolve(inserts().back()); break;
      case Kind::Face: resolve(t_.FaceTable.back()); break;
      case Kind::Ellipse: resolve(ellipses().back()); break;
      case Kind::Text:
        if (texts().back().str.empty())
          texts().pop_back();  // an empty text leaves no record; its slot is reused
        else
          resolve(texts().back());
        break;
      case Kind::LwPolyline:  // resolved at each vertex instead
      case Kind::Point:
      case Kind::None: break;
    }
    kind_ = Kind::None;
  }

  // Colour 256 ("BYLAYER") becomes the colour of the record's layer.
  template <typename Record>
  void resolve(Record& record) {
    if (record.color == kColorByLayer) record.color = layerColor(record.layer);
  }

  // FindLayerColor with an index of first occurrences; the index is dropped whenever a
  // layer record is renamed, so it always answers what the linear search would.
  std::int16_t layerColor(const std::string& name) {
    // The index stores positions, not colours, so a colour that a layer record receives after its
    // name was indexed is still returned correctly.
    if (auto it = layerIndex_.find(name); it != layerIndex_.end())
      return t_.LayerTable[it->second].color;
    for (size_t i = 0; i < t_.LayerTable.size(); ++i) {
      if (t_.LayerTable[i].Name == name) {
        layerIndex_.emplace(name, i);
        return t_.LayerTable[i].color;
      }
    }
    const std::int16_t color = FindLayerColor(t_, name);
    // The search above did not find the name, so FindLayerColor has just appended it and the last
    // position is its own.
    layerIndex_.emplace(name, t_.LayerTable.size() - 1);
    return color;
  }

  // ---- section flags and the header ------------------------------------------------------
  bool sectionPair(long code, std::string_view value) {
    if (code == 2) {
      if (value == "HEADER") inHeader_ = true;
      if (inTable_ && value == "LAYER") layerTableOpen_ = true;
      if (inTable_ && value == "VIEW") viewTableOpen_ = true;
      if (value == "BLOCKS") inBlocks_ = true;
      if (value == "ENTITIES") inEntities_ = true;
    }
    // The version is the first group 1 after (9, $ACADVER): the pairs 9/$ACADVER and 1/AC1015 give
    // "AC1015". versionTaken_ keeps a later $ACADVER from replacing it, which would change how
    // texts are decoded midway.
    if (inHeader_ && code == 9 && value == "$ACADVER" && !versionTaken_) versionArmed_ = true;
    if (code == 1 && versionArmed_) {
      result_.version = std::string(value);
      versionArmed_ = false;
      versionTaken_ = true;
    }
    return true;
  }

  // ---- values of the open record ---------------------------------------------------------
  bool recordPair(long code, std::string_view value) {
    // These three do not return on success, because a layer, view or block header leaves kind_ at
    // None and the switch below then accepts the pair.
    if (layer_ >= 0 && !layerPair(code, value)) return false;
    if (view_ >= 0 && !viewPair(code, value)) return false;
    if (blockHeader_ && !blockHeaderPair(code, value)) return false;
    // Must come before the switch: during the vertices kind_ is None, and the switch would drop
    // their coordinates.
    if (vertexMode_) return vertexPair(polylineVertices(), code, value);
    switch (kind_) {
      case Kind::Line: return linePair(lines().back(), code, value);
      case Kind::Circle: return circlePair(circles().back(), code, value);
      case Kind::Arc: return arcPair(arcs().back(), code, value);
      case Kind::LwPolyline: return lwPolylinePair(code, value);
      case Kind::Polyline: return polylineHeaderPair(polylines().back(), code, value);
      case Kind::Text: return textPair(texts().back(), code, value);
      case Kind::Insert: return insertPair(inserts().back(), code, value);
      case Kind::Face: return facePair(t_.FaceTable.back(), code, value);
      case Kind::Ellipse: return ellipsePair(ellipses().back(), code, value);
      case Kind::Point: return pointPair(t_.PointTable.back(), code, value);
      case Kind::None: return true;
    }
    return true;
  }

  bool layerPair(long code, std::string_view value) {
    // Looked up by index for each pair, since a reference kept between pairs would dangle once
    // LayerTable grows.
    TLayer& layer = t_.LayerTable[static_cast<size_t>(layer_)];
    switch (code) {
      // A new name can invalidate any position found so far, so the whole index is dropped and
      // refilled by later lookups.
      case 2: layer.Name = text(value); layerIndex_.clear(); return true;
      case 6: layer.ltype = UpperAscii(text(value)); return true;
      case 62: return toInt16(value, layer.color);
      case 70: return toInt16(value, layer.code70);
      default: return true;
    }
  }

  bool viewPair(long code, std::string_view value) {
    TViewTbl& view = t_.ViewTable[static_cast<size_t>(view_)];
    switch (code) {
      case 2: view.name = text(value); return true;
      case 10: return toReal(value, view.center.x);
      case 20: return toReal(value, view.center.y);
      case 40: return toReal(value, view.height);
      case 41: return toReal(value, view.width);
      case 70: return toInt16(value, view.code70);
      default: return true;
    }
  }

  // Receives pairs only up to the next group 0. The name set here is what open() copies into the
  // bname of every body record that carries one.
  bool blockHeaderPair(long code, std::string_view value) {
    TBlockBlk& block = t_.BlockTable.back();
    switch (code) {
      case 2: block.name = text(value); return true;
      case 6: block.ltype = UpperAscii(text(value)); return true;
      case 8: block.layer = text(value); return true;
      default: return pointPart(code, 10, value, block.base);
    }
  }

  // Common pairs: 6 line type, 8 layer, 62 colour.
  template <typename Record>
  bool stylePair(Record& r, long code, std::string_view value, bool& handled) {
    // Two answers are given: the return value tells whether the conversion worked, handled whether
    // the code was one of these three. Callers test the return value first, because a group 62
    // that is no integer gives false with handled set.
    handled = true;
    switch (code) {
      case 6: r.ltype = UpperAscii(text(value)); return true;
      case 8: r.layer = text(value); return true;
      case 62: return toInt16(value, r.color);
      default: handled = false; return true;
    }
  }

  bool linePair(TAcadLineBlk& r, long code, std::string_view value) {
    bool handled;
    if (!stylePair(r, code, value, handled)) return false;
    if (handled) return true;
    if (code == 39) return toReal(value, r.atsumi);
    // A code matches at most one of these parts and the others return true, so the chain is false
    // only when the matching coordinate does not convert. Codes that match none are skipped.
    return pointPart(code, 10, value, r.st) && pointPart(code, 11, value, r.ed) &&
           pointPart(code, 210, value, r.code210);
  }

  template <typename Record>
  bool circleCommon(Record& r, long code, std::string_view value) {
    switch (code) {
      case 39: return toReal(value, r.atsumi);
      case 40: return toReal(value, r.hankei);
      case 67: return toInt16(value, r.code67);
      default:
        return pointPart(code, 10, value, r.center) && pointPart(code, 210, value, r.code210);
    }
  }

  bool circlePair(TCircleBlk& r, long code, std::string_view value) {
    bool handled;
    if (!stylePair(r, code, value, handled)) return false;
    // A style code must stop here; the fallthrough is for codes that stylePair did not take.
    return handled || circleCommon(r, code, value);
  }

  bool arcPair(TArcBlk& r, long code, std::string_view value) {
    bool handled;
    if (!stylePair(r, code, value, handled)) return false;
    if (handled) return true;
    if (code == 50) return toReal(value, r.st);
    if (code == 51) return toReal(value, r.ed);
    return circleCommon(r, code, value);
  }

  // Serves both polyline types. The point in groups 10, 20 and 30 of a POLYLINE header matches
  // nothing here and is skipped, as its vertices come from the VERTEX records.
  bool polylineHeaderPair(TLwpBlk& r, long code, std::string_view value) {
    bool handled;
    if (!stylePair(r, code, value, handled)) return false;
    if (handled) return true;
    switch (code) {
      case 38: return toReal(value, r.Koudo);
      case 39: return toReal(value, r.atsumi);
      case 67: return toInt16(value, r.code67);
      case 70: return toInt16(value, r.code70);
      case 71: return toInt16(value, r.code71);
      case 72: return toInt16(value, r.code72);
      case 73: return toInt16(value, r.code73);
      case 74: return toInt16(value, r.code74);
      default: return pointPart(code, 210, value, r.code210);
    }
  }

  bool lwPolylinePair(long code, std::string_view value) {
    TLwpBlk& r = polylines().back();
    // Each vertex repeats this, but once the colour has been replaced by one other than 256 the
    // call changes nothing.
    if (code == 10) resolve(r);  // the layer read so far decides the colour
    if (code == 10 || code == 20 || code == 30 || code == 42)
      return vertexPair(polylineVertices(), code, value);
    return polylineHeaderPair(r, code, value);
  }

  // Group 10 starts a vertex of the newest polyline; 20, 30 and 42 complete the newest vertex.
  bool vertexPair(std::vector<TLwpEle>& vertices, long code, std::string_view value) {
    if (code == 10) {
      TLwpEle vertex;
      vertex.ihand = polylines().back().ihand;
      // The vertex is appended only after its x has converted, so a bad value leaves no half-made
      // vertex behind.
      if (!toReal(value, vertex.code10.x)) return false;
      vertices.push_back(vertex);
      return true;
    }
    // All polylines of a side share one vertex table. Without the handle test, a group 20 or 42
    // that comes before the first group 10 of polyline 5 would overwrite the last vertex of
    // polyline 4.
    if (vertices.empty() || vertices.back().ihand != polylines().back().ihand) return true;
    switch (code) {
      case 20: return toReal(value, vertices.back().code10.y);
      case 30: return toReal(value, vertices.back().code10.z);
      case 42: return toReal(value, vertices.back().code42);
      default: return true;
    }
  }

  bool textPair(TTextBlk& r, long code, std::string_view value) {
    switch (code) {
      // Pieces are appended in file order, so two group-3 pieces "AB" and "CD" and a final group 1
      // "E" give "ABCDE". If nothing is appended, closeEntity removes the record.
      case 1:
      case 3: r.str += text(value); return true;  // MTEXT: group-3 pieces, then group 1
      case 8: r.layer = text(value); return true;
      case 40: return toReal(value, r.code40);
      case 41: return toReal(value, r.code41);
      case 50: return toReal(value, r.code50);
      case 62: return toInt16(value, r.color);
      case 67: return toInt16(value, r.code67);
      case 70: return toInt16(value, r.code70);
      case 71: return toInt16(value, r.code71);
      case 72: return toInt16(value, r.code72);
      case 73:
      case 74: return toInt16(value, r.code73);  // 74: vertical alignment of an ATTRIB
      default: return pointPart(code, 10, value, r.pt10) && pointPart(code, 11, value, r.pt11);
    }
  }

  bool insertPair(TInsertBlk& r, long code, std::string_view value) {
    bool handled;
    if (!stylePair(r, code, value, handled)) return false;
    if (handled) return true;
    switch (code) {
      case 2: r.name = text(value); return true;
      case 41: return toReal(value, r.scale.x);
      case 42: return toReal(value, r.scale.y);
      case 43: return toReal(value, r.scale.z);
      case 50: return toReal(value, r.rotate);
      case 44: return toReal(value, r.columnSpacing);
      case 45: return toReal(value, r.rowSpacing);
      case 66: return toInt16(value, r.code66);
      case 67: return toInt16(value, r.code67);
      case 70: return toInt16(value, r.columns);
      case 71: return toInt16(value, r.rows);
      default: return pointPart(code, 10, value, r.base) && pointPart(code, 210, value, r.code210);
    }
  }

  bool facePair(TFaceBlk& r, long code, std::string_view value) {
    bool handled;
    if (!stylePair(r, code, value, handled)) return false;
    if (handled) return true;
    switch (code) {
      case 67: return toInt16(value, r.code67);
      case 70: return toInt16(value, r.code70);
      // Group 13 is the x of the fourth corner, so its presence makes the face four-cornered. It
      // breaks instead of returning because the loop below still has to store the value.
      case 13: r.count = 4; break;
      default: break;
    }
    // Corner n uses the codes 10+n, 20+n and 30+n: code 22 is the y of corner 2, stored in
    // r.pt[2].
    for (int corner = 0; corner < 4; ++corner)
      if (!pointPart(code, 10 + corner, value, r.pt[static_cast<size_t>(corner)])) return false;
    return true;
  }

  bool ellipsePair(TEllipseBlk& r, long code, std::string_view value) {
    bool handled;
    if (!stylePair(r, code, value, handled)) return false;
    if (handled) return true;
    switch (code) {
      case 40: return toReal(value, r.henpei);
      case 41: return toReal(value, r.kaisi);
      case 42: return toReal(value, r.owari);
      default:
        return pointPart(code, 10, value, r.center) && pointPart(code, 11, value, r.endpoint) &&
               pointPart(code, 210, value, r.code210);
    }
  }

  // Only layer and position are kept. No colour is read, which is why closeEntity has nothing to
  // resolve for a point.
  bool pointPair(TPointEnt& r, long code, std::string_view value) {
    if (code == 8) {
      r.layer = text(value);
      return true;
    }
    return pointPart(code, 10, value, r.pt);
  }

  // ---- conversions -----------------------------------------------------------------------
  // Sets x, y or z of p when code is base, base + 10 or base + 20 (210/220/230 alike).
  bool pointPart(long code, long base, std::string_view value, TAcadPoint& p) {
    if (code == base) return toReal(value, p.x);
    if (code == base + 10) return toReal(value, p.y);
    if (code == base + 20) return toReal(value, p.z);
    return true;
  }
  // The overloads for long double and double let the handlers pass fields of either type. When the
  // text does not convert, out keeps its earlier value and the false result ends the reading.
  static bool toReal(std::string_view value, long double& out) {
    const auto v = ParseReal(value);
    if (v) out = *v;
    return v.has_value();
  }
  static bool toReal(std::string_view value, double& out) {
    const auto v = ParseReal(value);
    if (v) out = static_cast<double>(*v);
    return v.has_value();
  }
  static bool toInt16(std::string_view value, std::int16_t& out) {
    const auto v = DxfInteger(value);
    // For example 256 is stored as it is, while 70000 becomes 4464 (70000 - 65536).
    if (v) out = static_cast<std::int16_t>(*v);  // wider values keep their low 16 bits
    return v.has_value();
  }
  // Decoding depends on the version known at this moment, so the header's $ACADVER must be read
  // before the texts it applies to.
  std::string text(std::string_view value) const { return DecodeDxfText(value, result_.version); }

  // ---- the tables the open record lives in -----------------------------------------------
  std::vector<TAcadLineBlk>& lines() { return inBlockRecord_ ? t_.BlockLines : t_.EntityLines; }
  std::vector<TCircleBlk>& circles() { return inBlockRecord_ ? t_.BlockCircles : t_.EntityCircles; }
  std::vector<TArcBlk>& arcs() { return inBlockRecord_ ? t_.BlockArcs : t_.EntityArcs; }
  std::vector<TLwpBlk>& polylines() {
    return inBlockRecord_ ? t_.BlockPolylines : t_.EntityPolylines;
  }
  // Must choose the same side as polylines(), because vertexPair compares the handles of the two
  // tables.
  std::vector<TLwpEle>& polylineVertices() {
    return inBlockRecord_ ? t_.BlockVertices : t_.EntityVertices;
  }
  std::vector<TTextBlk>& texts() { return inBlockRecord_ ? t_.BlockTexts : t_.EntityTexts; }
  std::vector<TInsertBlk>& inserts() { return inBlockRecord_ ? t_.BlockInserts : t_.EntityInserts; }
  std::vector<TEllipseBlk>& ellipses() {
    return inBlockRecord_ ? t_.BlockEllipses : t_.EntityEllipses;
  }

  DxfTables& t_;
  DxfReadResult& result_;
  const std::string empty_;
  std::unordered_map<std::string, size_t> layerIndex_;

  bool inHeader_ = false, versionArmed_ = false, versionTaken_ = false;
  bool inTable_ = false, layerTableOpen_ = false, viewTableOpen_ = false;
  bool inBlocks_ = false, blockHeader_ = false, blockBody_ = false, inEntities_ = false;
  bool vertexMode_ = false, inBlockRecord_ = false;
  // Positions of the open LAYER and VIEW records, -1 when none is open. groupZero resets both
  // before it opens anything.
  int layer_ = -1, view_ = -1;
  Kind kind_ = Kind::None;
};

// Next line of bytes starting at pos (without its LF and a CR before it); false at the end.
bool NextLine(std::string_view bytes, size_t& pos, std::string_view& line) {
  // pos may be one past the size, since the last line without an LF sets it to end + 1. A final LF
  // yields no extra empty line: "0\nEOF\n" gives just "0" and "EOF".
  if (pos >= bytes.size()) return false;
  const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
  const size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - bytes.data())
                           : bytes.size();
  line = bytes.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos = end + 1;
  return true;
}

}  // namespace

namespace {

// A file that ends before its (0, EOF) pair, its last pair without its value line among
// them: another program was still writing it, or a copy was cut. What it holds would be a
// drawing with its last record completed by defaults (a vertex at y = 0), so nothing of it
// is kept.
void RefuseCutShort(const std::string& shown, DxfTables& tables, DxfPass& pass,
                    DxfReadResult& result, const DxfReadOptions& options) {
  result.failure = Failure{FailureKind::kBadInput, kDxfReportCaption, kDxfCutShortText,
                           "cannot read '" + shown + "': " + kDxfCutShortWords};
  ShowFailure(*result.failure, options.report);
  result.error = "cut";
  tables.clear();
  pass.finish();  // the default layer of an empty drawing
}

// The pass over bytes that are known to be text: every pair up to (0, EOF) or the end.
void ReadPairs(std::string_view all, const std::string& shown, DxfTables& tables, DxfPass& pass,
               DxfReadResult& result, const DxfReadOptions& options) {
  RunHooks* progress = options.progress;
  long pairsPerStep = 0;
  if (progress) {
    progress->setPosition(0);
    progress->setMaximum(50);
    // Estimates 65 pairs per 1024 bytes and spreads them over the 50 steps. A file of 1048576
    // bytes gives 66560 pairs, so one step every 1332. The added 1 keeps the divisor of the
    // remainder test below from being zero for small files.
    pairsPerStep = static_cast<long>(all.size() * 65 / 1024) / 50 + 1;
  }

  size_t pos = 0;
  long pairs = 0;
  bool ended = false;  // the (0, EOF) pair, or a pair that cannot be read, ended the reading
  std::string_view codeLine, valueLine;
  while (NextLine(all, pos, codeLine)) {
    // Leaves ended false, so the file counts as cut short if at least one whole pair came before.
    if (!NextLine(all, pos, valueLine)) break;  // a group code without its value: cut short
    ++pairs;
    const auto code = DxfInteger(codeLine);
    // The code is tested first, so the pass never sees a pair without a valid code. In contrast to
    // a cut file, the records read up to here stay in the tables, and result.error says where
    // reading stopped.
    if (!code || !pass.pair(*code, valueLine)) {
      const std::string codeLineNo = std::to_string(2 * pairs - 1);
      const std::string valueLineNo = std::to_string(2 * pairs);
      const std::string codeText = SanitizeUtf8(codeLine);
      const std::string valueText = DecodeDxfText(valueLine, result.version);
      if (options.report)
        options.report->message(
            codeLineNo + " : " + codeText + " / " + valueLineNo + " : " + valueText,
            kDxfReportCaption);
      result.error = codeLineNo + ":" + codeText + "/" + valueLineNo + ":" + valueText;
      ended = true;
      break;
    }
    result.pairs = pairs;
    // What follows the end marker is not drawing data: some programs leave an end-of-file
    // byte or text there.
    if (*code == 0 && valueLine == "EOF") {
      // The pair has already gone through pass.pair, so its group 0 has closed the last record.
      ended = true;
      break;
    }
    if (progress && pairs % pairsPerStep == 0) progress->step();
  }
  // Runs however the loop ended, so the last record gets its colour and the layer table is never
  // left empty.
  pass.finish();
  // A file without a single pair is no drawing at all rather than a cut one.
  if (!ended && pairs > 0) RefuseCutShort(shown, tables, pass, result, options);
  if (progress) progress->setPosition(0);
}

// A binary file is refused before any pair is taken from it.
bool RefuseBinary(std::string_view bytes, const std::string& shown, DxfPass& pass,
                  DxfReadResult& result, const DxfReadOptions& options) {
  if (!bytes.starts_with(kBinaryDxfSentinel)) return false;
  result.failure = Failure{FailureKind::kBadInput, kDxfReportCaption, kDxfBinaryText,
                           "cannot read '" + shown + "': " + kDxfBinaryText};
  ShowFailure(*result.failure, options.report);
  result.error = "binary";
  pass.finish();
  return true;
}

}  // namespace

// The tables are cleared before anything can fail, and each way out goes through pass.finish().
// Whatever the outcome, the caller gets tables with at least one layer and none of their earlier
// contents.
DxfReadResult ReadDxf(const std::filesystem::path& path, DxfTables& tables,
                      const DxfReadOptions& options) {
  const std::string shown = PathText(path);
  tables.clear();
  DxfReadResult result;
  DxfPass pass(tables, result);

  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // A missing file is only recorded in the result: no message is shown and result.error is not
    // set, unlike the failures below.
    result.failure = Failure{FailureKind::kBadInput, "", "", "cannot read '" + shown + "': no such file"};
    pass.finish();
    return result;
  }
  // Must live until ReadPairs returns, because the lines it works on are views into this buffer.
  const FileBytes file(path);
  if (!file.ok()) {
    // The folder test only chooses the wording; the failure is handled the same way in both cases.
    const std::string why = std::filesystem::is_directory(path, ec)
                                ? "cannot read '" + shown + "': it is a folder"
                                : "cannot open '" + shown + "' (in use or not permitted)";
    result.failure = Failure{FailureKind::kBadInput, kDxfBusyCaption, kDxfBusyText, why};
    ShowFailure(*result.failure, options.owner);
    result.error = "busy";
    pass.finish();
    return result;
  }
  if (RefuseBinary(file.bytes(), shown, pass, result, options)) return result;
  ReadPairs(file.bytes(), shown, tables, pass, result, options);
  return result;
}

// The same reading for bytes already in memory, without the file checks. name serves only the
// failure messages, and bytes must stay valid for the whole call.
DxfReadResult ReadDxfBytes(std::string_view bytes, std::string_view name, DxfTables& tables,
                           const DxfReadOptions& options) {
  tables.clear();
  DxfReadResult result;
  DxfPass pass(tables, result);
  if (RefuseBinary(bytes, std::string(name), pass, result, options)) return result;
  ReadPairs(bytes, std::string(name), tables, pass, result, options);
  return result;
}

}  // namespace umbra
