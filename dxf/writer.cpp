// dxf/writer.cpp — the skeleton, line-type tables and entity templates of result files.
#include "dxf/writer.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "dxf/codec.h"
#include "dxf/number_format.h"
#include "geom/text.h"

namespace umbra {
namespace {

// Group codes that exist in R12 line-type tables; handles (5), subclass markers (100),
// owners (330) and the complex line-type data of newer files are left out.
constexpr std::array<std::string_view, 8> kR12LineTypeCodes = {"0",  "2",  "3",  "40",
                                                               "49", "70", "72", "73"};

// Compares text, so the code must arrive trimmed: " 70" would not match.
bool IsR12LineTypeCode(std::string_view code) {
  for (std::string_view c : kR12LineTypeCodes)
    if (c == code) return true;
  return false;
}

void AddOptional(DxfItems& items, int code, const std::optional<std::string>& value) {
  if (value) items.push_back(Pair(code, *value));
}

void AddOptionalInt(DxfItems& items, int code, const std::optional<int>& value) {
  if (value) items.push_back(Pair(code, FormatInt(*value)));
}

void AddHidden2(DxfItems& items, bool hidden2) {
  if (hidden2) items.push_back(Pair(6, kHidden2));
}

// The HIDDEN2 record of a line-type table: dash 3.175, gap 1.5875.
constexpr std::array<std::string_view, 4> kHidden2Entry = {
    "  0\r\nLTYPE\r\n  2\r\nHIDDEN2\r\n 70\r\n     0",
    "  3\r\nHidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _",
    " 72\r\n    65\r\n 73\r\n     2",
    " 40\r\n4.7625\r\n 49\r\n3.175\r\n 49\r\n-1.5875",
};

// ASCII letters compared without case; other bytes (UTF-8 names) must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths let one index serve both strings in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Written out rather than taken from the C library, so that the locale plays no part and bytes
    // above 127 pass unchanged.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Whether a copied table (one line per item, code and value alternating) has a record
// of that name. Line-type names are compared without letter case, as CADs look them up.
bool DefinesLineType(const DxfItems& table, std::string_view name) {
  // Steps by pairs, so the table must still hold one line per item. The table's own (2, LTYPE)
  // pair is tested too, but it differs from HIDDEN2, the name asked for here.
  for (std::size_t i = 0; i + 1 < table.size(); i += 2)
    if (Trim(table[i]) == "2" && EqualsIgnoringCase(Trim(table[i + 1]), name)) return true;
  return false;
}

// Adds the HIDDEN2 record before the ENDTAB pair that ends a copied table, and counts it
// in the table's record count (its first 70 group) where that is a number.
void AddHidden2ToCopiedTable(DxfItems& table) {
  for (std::size_t i = 0; i + 1 < table.size(); i += 2) {
    if (Trim(table[i]) == "0") break;  // the first record: the count comes before it
    if (Trim(table[i]) != "70") continue;
    // The new number is given the width of the old text, so a six-character "     9" becomes "
    // 10". A count that does not parse stays as it is.
    if (const std::optional<long> count = ParseInteger(table[i + 1]))
      table[i + 1] = FormatIntRight(*count + 1, static_cast<int>(table[i + 1].size()));
    break;
  }
  // The last two items are the code and value of ENDTAB, which CopyLineTypes puts at the end of
  // each table it copies. The inserted items hold several lines each, so the table can no longer
  // be walked in pairs afterwards; DefinesLineType has to run before this.
  table.insert(table.end() - 2, kHidden2Entry.begin(), kHidden2Entry.end());
}

}  // namespace

bool CopyLineTypes(const std::vector<std::string>& source, DxfItems& target) {
  bool inTable = false;
  std::size_t start = 0;
  bool started = false;
  // Even indexes are group codes and odd ones values, so source must start on a group code. A last
  // line without a partner is ignored.
  for (std::size_t i = 0; i + 1 < source.size(); i += 2) {
    const std::string_view code = Trim(source[i]);
    const std::string_view value = Trim(source[i + 1]);
    if (!started) {
      // Stays set once a TABLE pair was seen, so pairs standing between it and the table's name,
      // such as a handle, do not matter.
      if (code == "0" && value == "TABLE") inTable = true;
      if (inTable && code == "2" && value == "LTYPE") {
        started = true;
        // The copy starts at the name pair and leaves out (0, TABLE), because kDxfTablesStart
        // already ends with that pair.
        start = i;
      }
      continue;
    }
    if (code == "0" && value == "ENDTAB") {
      // Only a complete table is copied: a table cut short would leave the file open.
      for (std::size_t j = start; j <= i; j += 2) {
        // The filter works pair by pair: a dropped code takes its value with it, so the copy still
        // alternates codes and values. The closing (0, ENDTAB) passes because 0 is among the kept
        // codes.
        if (!IsR12LineTypeCode(Trim(source[j]))) continue;
        target.push_back(source[j]);
        target.push_back(source[j + 1]);
      }
      return true;
    }
  }
  return false;
}

void AddHidden2LineType(DxfItems& target) {
  // Opens with the table's name, not with (0, TABLE), so it must directly follow kDxfTablesStart.
  target.emplace_back("  2\r\nLTYPE");
  target.insert(target.end(), kHidden2Entry.begin(), kHidden2Entry.end());
  target.emplace_back("  0\r\nENDTAB");
}

void BeginDxfWithHidden2(DxfItems& items) {
  items.emplace_back(kDxfHeader);
  items.emplace_back(kDxfTablesStart);
  AddHidden2LineType(items);
  items.emplace_back(kDxfSectionEnd);
  items.emplace_back(kDxfEntitiesStart);
}

void BeginDxfWithCopiedLineTypes(DxfItems& items, const std::vector<std::string>& exported) {
  items.emplace_back(kDxfHeader);
  // Copied aside first, because whether kDxfTablesStart, with its open TABLE record, may be
  // written depends on the outcome.
  DxfItems table;
  if (CopyLineTypes(exported, table)) {
    items.emplace_back(kDxfTablesStart);
    items.insert(items.end(), table.begin(), table.end());
  } else {
    // A TABLE record must be followed by its name and an ENDTAB; with nothing to copy
    // the section holds no table at all, which readers accept.
    items.emplace_back("  0\r\nSECTION\r\n  2\r\nTABLES");
  }
  items.emplace_back(kDxfSectionEnd);
  items.emplace_back(kDxfEntitiesStart);
}

void BeginDxfWithCopiedLineTypesAndHidden2(DxfItems& items,
                                           const std::vector<std::string>& exported) {
  // Nothing goes into items until the copy has succeeded or failed: the fallback writes a header
  // of its own, and a header written before it would stand twice.
  DxfItems table;
  if (!CopyLineTypes(exported, table)) {
    BeginDxfWithHidden2(items);
    return;
  }
  if (!DefinesLineType(table, kHidden2)) AddHidden2ToCopiedTable(table);
  items.emplace_back(kDxfHeader);
  items.emplace_back(kDxfTablesStart);
  items.insert(items.end(), table.begin(), table.end());
  items.emplace_back(kDxfSectionEnd);
  items.emplace_back(kDxfEntitiesStart);
}

void EndDxf(DxfItems& items) { items.emplace_back(kDxfFileEnd); }

// The item ends without a line break, since DxfFileBytes puts a CR LF after each item.
std::string EntityStart(std::string_view entity, std::string_view layer) {
  std::string item = "  0\r\n";
  item += entity;
  item += "\r\n  8\r\n";
  item += layer;
  return item;
}

// Pair(8, "0") gives "  8", CR LF, "0", while a code of 10 gets one leading space and 999 none.
// The value must hold no line break, or the lines after it would change places between code and
// value.
std::string Pair(int code, std::string_view value) {
  std::string item = FormatIntRight(code, 3);
  item += "\r\n";
  item += value;
  return item;
}

void AddLine(DxfItems& items, const DxfLine& line) {
  items.push_back(EntityStart("LINE", line.layer));
  AddOptionalInt(items, 62, line.color);
  AddHidden2(items, line.hidden2);
  items.push_back(Pair(10, line.x1));
  items.push_back(Pair(20, line.y1));
  AddOptional(items, 30, line.z1);
  items.push_back(Pair(11, line.x2));
  items.push_back(Pair(21, line.y2));
  AddOptional(items, 31, line.z2);
}

// Writes the header alone: the caller adds the AddVertex records next and closes them with
// AddSeqend before any other entity.
void AddPolyline(DxfItems& items, const DxfPolyline& polyline) {
  items.push_back(EntityStart("POLYLINE", polyline.layer));
  AddOptionalInt(items, 62, polyline.color);
  AddHidden2(items, polyline.hidden2);
  // Group 66 set to 1 announces that vertices follow. The dummy point's x and y are fixed, and its
  // z in the next item carries the elevation of the whole outline.
  items.emplace_back(" 66\r\n     1\r\n 10\r\n0.0");
  items.push_back(" 20\r\n0.0\r\n 30\r\n" + polyline.elevation);
  AddOptional(items, 39, polyline.thickness);
  items.push_back(Pair(70, FormatIntRight(polyline.closed ? 1 : 0, 6)));
}

// The layer is repeated on each vertex, and a bulge belongs to the segment that starts at this
// vertex.
void AddVertex(DxfItems& items, const DxfVertex& vertex) {
  items.push_back(EntityStart("VERTEX", vertex.layer));
  items.push_back(Pair(10, vertex.x));
  items.push_back(Pair(20, vertex.y));
  AddOptional(items, 30, vertex.z);
  AddOptional(items, 42, vertex.bulge);
}

void AddSeqend(DxfItems& items) { items.emplace_back("  0\r\nSEQEND"); }

// The second alignment point and the codes 72 and 73 are independent optional fields here, so a
// caller who aligns a text must set both.
void AddText(DxfItems& items, const DxfText& text) {
  items.push_back(EntityStart("TEXT", text.layer));
  AddOptionalInt(items, 62, text.color);
  items.push_back(Pair(10, text.x));
  items.push_back(Pair(20, text.y));
  AddOptional(items, 30, text.z);
  AddOptional(items, 11, text.x2);
  AddOptional(items, 21, text.y2);
  AddOptional(items, 31, text.z2);
  items.push_back(Pair(40, text.height));
  items.push_back(Pair(1, text.text));
  items.push_back(Pair(41, text.widthFactor));
  AddOptional(items, 50, text.rotation);
  AddOptionalInt(items, 72, text.horizontal);
  AddOptionalInt(items, 73, text.vertical);
}

void AddCircle(DxfItems& items, const DxfCircle& circle) {
  items.push_back(EntityStart("CIRCLE", circle.layer));
  AddOptionalInt(items, 62, circle.color);
  AddHidden2(items, circle.hidden2);
  items.push_back(Pair(10, circle.x));
  items.push_back(Pair(20, circle.y));
  AddOptional(items, 30, circle.z);
  items.push_back(Pair(40, circle.radius));
}

void AddFace3D(DxfItems& items, const DxfFace3D& face) {
  items.push_back(EntityStart("3DFACE", face.layer));
  AddOptionalInt(items, 62, face.color);
  const std::string* corners[4][3] = {{&face.x1, &face.y1, &face.z1},
                                      {&face.x2, &face.y2, &face.z2},
                                      {&face.x3, &face.y3, &face.z3},
                                      {&face.x4, &face.y4, &face.z4}};
  // The tens of the code choose the axis and the units the corner: the y of the third corner has
  // axis 1 and i 2, which gives 10 + 10 + 2 = 22. Each corner is written whole, so the codes run
  // 10, 20, 30, 11, 21, 31 and so on.
  for (int i = 0; i < 4; ++i)
    for (int axis = 0; axis < 3; ++axis) items.push_back(Pair(10 + 10 * axis + i, *corners[i][axis]));
  AddOptionalInt(items, 70, face.invisibleEdges);
}

// Without withZ the two z fields stay absent, and AddLine then leaves out groups 30 and 31. Colour
// and line type keep their defaults for the caller to set.
DxfLine LineBetween(std::string_view layer, const TAcadPoint& st, const TAcadPoint& ed,
                    bool withZ) {
  DxfLine line;
  line.layer = layer;
  line.x1 = FormatGeneral(st.x);
  line.y1 = FormatGeneral(st.y);
  line.x2 = FormatGeneral(ed.x);
  line.y2 = FormatGeneral(ed.y);
  if (withZ) {
    line.z1 = FormatGeneral(st.z);
    line.z2 = FormatGeneral(ed.z);
  }
  return line;
}

// Corners are taken in the order given, which also numbers the edges for invisibleEdges. For a
// triangle, pass the third corner again as d.
DxfFace3D FaceThrough(std::string_view layer, const TAcadPoint& a, const TAcadPoint& b,
                      const TAcadPoint& c, const TAcadPoint& d) {
  DxfFace3D face;
  face.layer = layer;
  face.x1 = FormatGeneral(a.x), face.y1 = FormatGeneral(a.y), face.z1 = FormatGeneral(a.z);
  face.x2 = FormatGeneral(b.x), face.y2 = FormatGeneral(b.y), face.z2 = FormatGeneral(b.z);
  face.x3 = FormatGeneral(c.x), face.y3 = FormatGeneral(c.y), face.z3 = FormatGeneral(c.z);
  face.x4 = FormatGeneral(d.x), face.y4 = FormatGeneral(d.y), face.z4 = FormatGeneral(d.z);
  return face;
}

DxfVertex VertexAt(std::string_view layer, const TAcadPoint& p, bool withZ) {
  DxfVertex vertex;
  vertex.layer = layer;
  vertex.x = FormatGeneral(p.x);
  vertex.y = FormatGeneral(p.y);
  if (withZ) vertex.z = FormatGeneral(p.z);
  return vertex;
}

std::string DxfFileBytes(const DxfItems& items) {
  std::size_t size = 0;
  // The 2 is the CR LF after each item, so the reserve matches the UTF-8 text exactly.
  for (const std::string& item : items) size += item.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& item : items) {
    text += item;
    text += "\r\n";
  }
  // Items stay UTF-8 up to this point and are converted once, as a whole; a character that CP932
  // lacks comes out as "?".
  return Utf8ToCp932(text);
}

namespace {
// Shared by the writing and the reading side, so that the two cannot drift apart.
constexpr std::string_view kNorthWord = "north ";
}  // namespace

// This must be the first item, before the header, because RecordedNorth looks at no more than the
// first two lines.
std::string NorthComment(double north) {
  return Pair(999, std::string(kNorthWord) + FormatGeneral(north));
}

std::optional<double> RecordedNorth(std::string_view start) {
  // The first two lines: the group code 999 and the comment.
  std::string_view lines[2];
  // Cuts at LF and leaves a CR before it to Trim. When no LF is left, the rest is one line and the
  // next one is empty, so a text of a single line yields no north.
  for (std::string_view& line : lines) {
    const size_t end = start.find('\n');
    line = Trim(start.substr(0, end));
    start = end == std::string_view::npos ? std::string_view() : start.substr(end + 1);
  }
  if (lines[0] != "999" || !lines[1].starts_with(kNorthWord)) return std::nullopt;
  const std::optional<long double> north = ParseReal(Trim(lines[1].substr(kNorthWord.size())));
  // Tested after narrowing to double, so a number too large for a double is turned away as well as
  // an infinite one.
  if (!north || !std::isfinite(static_cast<double>(*north))) return std::nullopt;
  return static_cast<double>(*north);
}

}  // namespace umbra
