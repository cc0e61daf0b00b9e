// dxf/writer.h — result files in the R12 (AC1009) ASCII dialect, built as a list of items.
//
// A file is a list of UTF-8 items; an item is one line or several lines joined by CR LF,
// and the file is the items joined by CR LF with a CR LF after the last one, so it alternates
// group-code lines and value lines. Group codes are right-aligned in three characters.
// Numbers arrive as finished texts: each drawing picks the general format or a fixed
// number of decimals (dxf/number_format.h); constants are written "0.0".
//
// A file reads:
//   BeginDxfWithHidden2(items) or BeginDxfWithCopiedLineTypes(items, exported)
//   AddLine(items, ...), AddPolyline / AddVertex... / AddSeqend, AddText, AddCircle,
//   or literal items such as EntityStart("TEXT", layer) and Pair(10, x)
//   EndDxf(items)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/point.h"

namespace umbra {

using DxfItems = std::vector<std::string>;

// The skeleton items, in file order. The header declares the code page the file is stored
// in, so that a reader who is not told the encoding still decodes the Japanese names.
inline constexpr std::string_view kDxfHeader =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
    "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n  0\r\nENDSEC";
inline constexpr std::string_view kDxfTablesStart =
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE";
inline constexpr std::string_view kDxfSectionEnd = "  0\r\nENDSEC";
inline constexpr std::string_view kDxfEntitiesStart = "  0\r\nSECTION\r\n  2\r\nENTITIES";
inline constexpr std::string_view kDxfFileEnd = "  0\r\nENDSEC\r\n  0\r\nEOF";

// How constants are written in every template ("0.0", never "0").
inline constexpr std::string_view kDxfZero = "0.0";
// The only line type the writers name.
inline constexpr std::string_view kHidden2 = "HIDDEN2";

// Appends the LTYPE table of source (the lines of an exported DXF, one line per item) in
// R12 form: from the first (2, "LTYPE") after a (0, "TABLE") to the next (0, "ENDTAB"),
// only the pairs with group code 0, 2, 3, 40, 49, 70, 72 or 73, both items as they stand.
// Codes and values are compared trimmed. Returns false, appending nothing, when source has
// no such table or the table has no end.
bool CopyLineTypes(const std::vector<std::string>& source, DxfItems& target);

// Appends the fixed LTYPE table that defines HIDDEN2 (dash 3.175, gap 1.5875).
void AddHidden2LineType(DxfItems& target);

// Header, TABLES section with the HIDDEN2 table, and the ENTITIES section opened.
void BeginDxfWithHidden2(DxfItems& items);
// Header, TABLES section with the line types copied from exported, ENTITIES opened. When
// exported holds no line-type table the TABLES section is written empty, without the
// TABLE record that would otherwise stand there with no name and no end.
void BeginDxfWithCopiedLineTypes(DxfItems& items, const std::vector<std::string>& exported);
// The same for a file whose entities name HIDDEN2: when the copied table does not define
// it, its record is added at the end of that table (and counted in the table's record
// count), so that no entity names a line type the file leaves undefined; with no table to
// copy, the fixed HIDDEN2 table stands in for it.
void BeginDxfWithCopiedLineTypesAndHidden2(DxfItems& items,
                                           const std::vector<std::string>& exported);
// Closes the ENTITIES section and the file.
void EndDxf(DxfItems& items);

// "  0\r\nLINE\r\n  8\r\n" + layer: the first item of every entity.
std::string EntityStart(std::string_view entity, std::string_view layer);
// One group: the code right-aligned in 3, CR LF, the value as given.
std::string Pair(int code, std::string_view value);

// The entity templates. Absent optional fields write nothing; present ones are written in
// the order of the fields below. Every member has an initialiser so that a designated
// initialiser may leave any of them out: AddLine(items, {.layer = "0", .x1 = ...}).
struct DxfLine {
  std::string layer{};
  std::optional<int> color{};
  bool hidden2 = false;
  std::string x1{}, y1{};
  std::optional<std::string> z1{};
  std::string x2{}, y2{};
  std::optional<std::string> z2{};
};

// The header of a POLYLINE whose VERTEX records follow; the dummy point is (0.0, 0.0) at
// the elevation. The HIDDEN2 line type, when asked for, comes right after the layer and
// colour, where the time and wall shadow outlines write it.
struct DxfPolyline {
  std::string layer{};
  std::optional<int> color{};
  bool hidden2 = false;
  std::string elevation = std::string(kDxfZero);
  bool closed = false;
  // The height a closed outline stands up by (group 39): the walls of a building drawn as its
  // outline, as an acquisition extrudes it.
  std::optional<std::string> thickness{};
};

struct DxfVertex {
  std::string layer{};  // that of its polyline
  std::string x{}, y{};
  std::optional<std::string> z{};
  std::optional<std::string> bulge{};
};

// Alignment codes: 72 horizontal (0 left, 1 centre, 2 right), 73 vertical (0 baseline,
// 1 bottom, 2 middle, 3 top). Aligned texts also give the second alignment point.
struct DxfText {
  std::string layer{};
  std::optional<int> color{};
  std::string x{}, y{};
  std::optional<std::string> z{};
  std::optional<std::string> x2{}, y2{}, z2{};  // second alignment point (11, 21, 31)
  std::string height{};
  std::string text{};  // UTF-8; may hold "%%d" for a degree sign
  std::string widthFactor = "0.8";
  std::optional<std::string> rotation{};  // degrees
  std::optional<int> horizontal{};        // 72
  std::optional<int> vertical{};          // 73
};

// HIDDEN2, when asked for, right after the layer and colour, as the sky map's rings write it.
struct DxfCircle {
  std::string layer{};
  std::optional<int> color{};
  bool hidden2 = false;
  std::string x{}, y{};
  std::optional<std::string> z{};
  std::string radius{};
};

// A 3-D face of three or four corners (a triangle repeats its third corner as the fourth). The
// invisible-edge flags (group 70: 1 the first edge, 2 the second, 4 the third, 8 the fourth)
// hide the edges inside a surface split into faces, so that a 3-D view draws its outline only.
struct DxfFace3D {
  std::string layer{};
  std::optional<int> color{};
  std::string x1{}, y1{}, z1{}, x2{}, y2{}, z2{}, x3{}, y3{}, z3{}, x4{}, y4{}, z4{};
  std::optional<int> invisibleEdges{};
};

void AddLine(DxfItems& items, const DxfLine& line);
void AddPolyline(DxfItems& items, const DxfPolyline& polyline);
void AddVertex(DxfItems& items, const DxfVertex& vertex);
void AddSeqend(DxfItems& items);  // ends the vertex list of a POLYLINE
void AddText(DxfItems& items, const DxfText& text);
void AddCircle(DxfItems& items, const DxfCircle& circle);
void AddFace3D(DxfItems& items, const DxfFace3D& face);

// Templates filled from points in the general format; z written only when withZ.
DxfLine LineBetween(std::string_view layer, const TAcadPoint& st, const TAcadPoint& ed,
                    bool withZ = false);
DxfVertex VertexAt(std::string_view layer, const TAcadPoint& p, bool withZ = false);
// A face through four corners in the general format, z always written.
DxfFace3D FaceThrough(std::string_view layer, const TAcadPoint& a, const TAcadPoint& b,
                      const TAcadPoint& c, const TAcadPoint& d);

// The bytes of the file: items joined by CR LF, a CR LF after the last, in CP932 without a
// byte-order mark. No items give an empty text.
std::string DxfFileBytes(const DxfItems& items);

// The comment a result file of the command line starts with: the true north it was drawn
// with, degrees counter-clockwise from +X ("999" / "north 80"), so that a picture of the file
// drawn later turns its north arrow the same way. Every reader of DXF, the host CAD's
// insertion among them, passes over a comment.
std::string NorthComment(double north);

// The true north recorded by NorthComment at the start of a file's text (its first lines), or
// nothing when the file does not start with one.
std::optional<double> RecordedNorth(std::string_view start);

}  // namespace umbra
