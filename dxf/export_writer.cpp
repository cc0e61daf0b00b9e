// dxf/export_writer.cpp — the DXF 2000 records of an exported selection, written as the host
// CAD writes them.
#include "dxf/export_writer.h"

#include <sstream>

#include "dxf/codec.h"
#include "dxf/number_format.h"

namespace umbra {
namespace {

// The buffer goes to the stream once it holds this much: large exports are written in
// pieces, small ones at the end.
constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// Upper case without prefix or padding, as handles are written: 26 gives 1A.
std::string Hex(unsigned long value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << value;
  return text.str();
}

}  // namespace

ExportWriter::ExportWriter(std::ostream& out, unsigned long firstOwnHandle)
    : out_(out), seed_(firstOwnHandle) {}

// Writes nothing: bytes still in buffer_ are dropped unless finish() ran before.
ExportWriter::~ExportWriter() = default;

// Records are built only from calls to this method, which keeps the code page and line form in one
// place. The size is tested after a whole group, so the buffer may pass kFlushAt a little, and no
// group is split between two writes.
void ExportWriter::pair(int code, std::string_view value) {
  buffer_ += FormatIntRight(code, 3);
  buffer_ += "\r\n";
  buffer_ += Utf8ToCp932(value);
  buffer_ += "\r\n";
  if (buffer_.size() >= kFlushAt) flush();
}

void ExportWriter::real(int code, long double value) { pair(code, FormatFixed(value, 16)); }

void ExportWriter::integer(int code, long value) { pair(code, FormatInt(value)); }

void ExportWriter::point(int code, const TAcadPoint& p) {
  real(code, p.x);
  real(code + 10, p.y);
  real(code + 20, p.z);
}

// The number is used first and raised afterwards: from 31 come 1F, 20, 21. A caller with its own
// entity handles must keep them out of this range, as handles are unique in a drawing.
std::string ExportWriter::ownHandle() { return Hex(seed_++); }

void ExportWriter::extrusion(const TAcadPoint& n) {
  // Readers take world Z when the group is absent. A zero vector is no direction and counts as not
  // given.
  if (n != kWorldZ && n != TAcadPoint{}) point(210, n);
}

void ExportWriter::entityStart(std::string_view kind, const std::string& handle,
                               const std::string& layer, std::int16_t color,
                               std::string_view subclass) {
  pair(0, kind);
  pair(5, handle);
  pair(100, "AcDbEntity");
  pair(8, layer);
  // Without group 62 an entity takes its layer's colour.
  if (color != kColorByLayer) integer(62, color);
  pair(100, subclass);
}

void ExportWriter::header() {
  pair(0, "SECTION"), pair(2, "HEADER");
  pair(9, "$ACADVER"), pair(1, "AC1015");
  pair(9, "$DWGCODEPAGE"), pair(3, "ANSI_932");
  // The header goes out before own handles are counted, so the seed is a fixed high value, not one
  // taken from seed_; the file's handles must stay below it.
  pair(9, "$HANDSEED"), pair(5, "FFFFFF");
  pair(0, "ENDSEC");
}

// Draws own handles in file order: line type table, its record, layer table, then one for each
// layer. From 10 (hexadecimal) with two layers these are 10 to 14, and the next record gets 15.
void ExportWriter::tables(const std::vector<TLayer>& layers) {
  pair(0, "SECTION"), pair(2, "TABLES");
  pair(0, "TABLE"), pair(2, "LTYPE"), pair(5, ownHandle());
  pair(100, "AcDbSymbolTable"), integer(70, 1);
  pair(0, "LTYPE"), pair(5, ownHandle());
  pair(100, "AcDbSymbolTableRecord"), pair(100, "AcDbLinetypeTableRecord");
  // The layer records below name this line type, so it has to be defined here.
  pair(2, "CONTINUOUS"), integer(70, 0), pair(3, "Solid line");
  integer(72, 65), integer(73, 0), real(40, 0.0L);
  pair(0, "ENDTAB");
  pair(0, "TABLE"), pair(2, "LAYER"), pair(5, ownHandle());
  pair(100, "AcDbSymbolTable"), integer(70, static_cast<long>(layers.size()));
  for (const TLayer& layer : layers) {
    pair(0, "LAYER"), pair(5, ownHandle());
    pair(100, "AcDbSymbolTableRecord"), pair(100, "AcDbLayerTableRecord");
    pair(2, layer.Name), integer(70, 0), integer(62, layer.color), pair(6, "CONTINUOUS");
  }
  pair(0, "ENDTAB");
  pair(0, "ENDSEC");
}

void ExportWriter::beginSection(std::string_view name) { pair(0, "SECTION"), pair(2, name); }

void ExportWriter::endSection() { pair(0, "ENDSEC"); }

void ExportWriter::beginBlock(const std::string& name) {
  pair(0, "BLOCK"), pair(5, ownHandle()), pair(100, "AcDbEntity"), pair(8, "0");
  pair(100, "AcDbBlockBegin"), pair(2, name), integer(70, 0);
  point(10, {}), pair(3, name), pair(1, "");
}

void ExportWriter::endBlock() {
  pair(0, "ENDBLK"), pair(5, ownHandle()), pair(100, "AcDbEntity"), pair(8, "0");
  pair(100, "AcDbBlockEnd");
}

void ExportWriter::entity(const std::string& h, const TAcadLineBlk& e) {
  entityStart("LINE", h, e.layer, e.color, "AcDbLine");
  if (e.atsumi != 0.0) real(39, e.atsumi);
  point(10, e.st);
  point(11, e.ed);
  extrusion(e.code210);
}

void ExportWriter::entity(const std::string& h, const TFaceBlk& e) {
  entityStart("3DFACE", h, e.layer, e.color, "AcDbFace");
  // With count 3 the indices run 0, 1, 2, 2: codes 13, 23 and 33 repeat the third corner, and
  // pt[3] is not read.
  for (int i = 0; i < 4; ++i) point(10 + i, e.pt[static_cast<size_t>(i < e.count ? i : 2)]);
  if (e.code70 != 0) integer(70, e.code70);
}

// A circle, or the circle an arc lies on.
template <class Round>
void ExportWriter::round(std::string_view kind, const std::string& h, const Round& e) {
  // An arc starts with the AcDbCircle part too; entity() adds its AcDbArc part after this returns.
  entityStart(kind, h, e.layer, e.color, "AcDbCircle");
  if (e.atsumi != 0.0) real(39, e.atsumi);
  point(10, e.center);
  real(40, e.hankei);
  extrusion(e.code210);
}

void ExportWriter::entity(const std::string& h, const TCircleBlk& e) { round("CIRCLE", h, e); }

void ExportWriter::entity(const std::string& h, const TArcBlk& e) {
  round("ARC", h, e);
  pair(100, "AcDbArc");
  real(50, e.st);
  real(51, e.ed);
}

void ExportWriter::polyline(const std::string& h, const TLwpBlk& head,
                            const std::vector<TLwpEle>& vertices) {
  // Only this form keeps a z for each vertex; the other writes x and y, and one height for the
  // whole polyline.
  if (head.code70 & kPolyline3D) {
    entityStart("POLYLINE", h, head.layer, head.color, "AcDb3dPolyline");
    integer(66, 1);
    point(10, {});
    integer(70, head.code70);
    for (const TLwpEle& v : vertices) {
      pair(0, "VERTEX");
      // The polyline's handle comes from the caller, but its vertices and SEQEND draw own handles:
      // four vertices use five.
      pair(5, ownHandle());
      pair(100, "AcDbEntity");
      pair(8, head.layer);
      pair(100, "AcDbVertex");
      pair(100, "AcDb3dPolylineVertex");
      point(10, v.code10);
      integer(70, 32);
    }
    pair(0, "SEQEND");
    pair(5, ownHandle());
    pair(100, "AcDbEntity");
    pair(8, head.layer);
    return;
  }
  entityStart("LWPOLYLINE", h, head.layer, head.color, "AcDbPolyline");
  integer(90, static_cast<long>(vertices.size()));
  // Only the closed bit is kept in this form.
  integer(70, head.code70 & kPolylineClosed);
  if (head.Koudo != 0.0) real(38, head.Koudo);
  if (head.atsumi != 0.0) real(39, head.atsumi);
  for (const TLwpEle& v : vertices) {
    real(10, v.code10.x);
    real(20, v.code10.y);
    // A bulge belongs to the vertex whose 10 and 20 precede it, so it must follow them directly;
    // an absent one means a straight segment.
    if (v.code42 != 0.0) real(42, v.code42);
  }
  extrusion(head.code210);
}

void ExportWriter::entity(const std::string& h, const TTextBlk& e) {
  entityStart("TEXT", h, e.layer, e.color, "AcDbText");
  point(10, e.pt10);
  real(40, e.code40);
  pair(1, e.str);
  if (e.code50 != 0.0) real(50, e.code50);
  if (e.code41 != 1.0) real(41, e.code41);
  if (e.code72 != 0) integer(72, e.code72);
  // With both alignments 0 the text is placed by pt10 alone; once either differs, readers need the
  // alignment point.
  if (e.code72 != 0 || e.code73 != 0) point(11, e.pt11);
  extrusion(e.code210);
  // TEXT carries this marker twice, and group 73 belongs after the second.
  pair(100, "AcDbText");
  if (e.code73 != 0) integer(73, e.code73);
}

void ExportWriter::entity(const std::string& h, const TInsertBlk& e) {
  entityStart("INSERT", h, e.layer, e.color, "AcDbBlockReference");
  pair(2, e.name);
  point(10, e.base);
  real(41, e.scale.x);
  real(42, e.scale.y);
  real(43, e.scale.z);
  if (e.rotate != 0.0) real(50, e.rotate);
}

void ExportWriter::entity(const std::string& h, const TEllipseBlk& e) {
  entityStart("ELLIPSE", h, e.layer, e.color, "AcDbEllipse");
  point(10, e.center);
  point(11, e.endpoint);
  extrusion(e.code210);
  real(40, e.henpei);
  real(41, e.kaisi);
  real(42, e.owari);
}

bool ExportWriter::finish() {
  pair(0, "EOF");
  flush();
  // The stream has a buffer of its own, so a full disk may show only here. Errors of earlier
  // writes count too, since the stream keeps its failed state.
  out_.flush();
  return static_cast<bool>(out_);
}

void ExportWriter::flush() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  // Moves the count over as the buffer empties, so written() gives the same sum before and after.
  flushed_ += buffer_.size();
  buffer_.clear();
}

}  // namespace umbra
