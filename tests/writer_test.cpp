// tests/writer_test.cpp — result files: line-type tables, templates, bytes, golden files, and
// the sample files that tests/readback_dxf.py reads back with ezdxf.
#include "dxf/writer.h"

#include <gtest/gtest.h>

#include "golden.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/save_dxf.h"
#include "dxf/number_format.h"

namespace umbra {
namespace {

namespace fs = std::filesystem;

// Text split at "\n" into lines, as an exported file is kept in memory.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (start < text.size()) lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// The head of a selection exported in the 2000 format: a viewport table, the line types
// BYBLOCK, BYLAYER, CONTINUOUS and DASHED with handles, owners and subclass markers, and a
// layer table after them.
constexpr std::string_view kExport2000 = R"(  0
SECTION
  2
HEADER
  9
$ACADVER
  1
AC1015
  9
$CELTYPE
  6
ByLayer
  0
ENDSEC
  0
SECTION
  2
TABLES
  0
TABLE
  2
VPORT
  5
8
330
0
100
AcDbSymbolTable
 70
     1
  0
ENDTAB
  0
TABLE
  2
LTYPE
  5
5
330
0
100
AcDbSymbolTable
 70
     4
  0
LTYPE
  5
14
330
5
100
AcDbSymbolTableRecord
100
AcDbLinetypeTableRecord
  2
ByBlock
 70
     0
  3

 72
    65
 73
     0
 40
0.0
  0
LTYPE
  5
15
330
5
100
AcDbSymbolTableRecord
100
AcDbLinetypeTableRecord
  2
ByLayer
 70
     0
  3

 72
    65
 73
     0
 40
0.0
  0
LTYPE
  5
16
330
5
100
AcDbSymbolTableRecord
100
AcDbLinetypeTableRecord
  2
CONTINUOUS
 70
     0
  3
Solid line
 72
    65
 73
     0
 40
0.0
  0
LTYPE
  5
2A
330
5
100
AcDbSymbolTableRecord
100
AcDbLinetypeTableRecord
  2
DASHED
 70
     0
  3
Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _
 72
    65
 73
     2
 40
0.75
 49
0.5
 74
     0
 49
-0.25
 74
     0
  0
ENDTAB
  0
TABLE
  2
LAYER
  5
2
330
0
100
AcDbSymbolTable
 70
     1
  0
LAYER
  2
LTYPE
 70
     0
 62
     7
  6
CONTINUOUS
  0
ENDTAB
  0
ENDSEC
)";

// What CopyLineTypes takes from it: the LTYPE table in R12 form.
constexpr std::string_view kCopiedFrom2000 = R"(  2
LTYPE
 70
     4
  0
LTYPE
  2
ByBlock
 70
     0
  3

 72
    65
 73
     0
 40
0.0
  0
LTYPE
  2
ByLayer
 70
     0
  3

 72
    65
 73
     0
 40
0.0
  0
LTYPE
  2
CONTINUOUS
 70
     0
  3
Solid line
 72
    65
 73
     0
 40
0.0
  0
LTYPE
  2
DASHED
 70
     0
  3
Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _
 72
    65
 73
     2
 40
0.75
 49
0.5
 49
-0.25
  0
ENDTAB
)";

TEST(CopyLineTypes, TakesTheExportedTableInR12Form) {
  DxfItems target = {"kept"};
  ASSERT_TRUE(CopyLineTypes(Lines(kExport2000), target));
  DxfItems want = {"kept"};
  for (std::string& line : Lines(kCopiedFrom2000)) want.push_back(line);
  EXPECT_EQ(target, want);
}

TEST(CopyLineTypes, FindsOnlyACompleteLineTypeTable) {
  struct Case {
    const char* name;
    std::vector<std::string> source;
    bool found;
    std::vector<std::string> want;
  };
  const Case kCases[] = {
      {"nothing exported", {}, false, {}},
      {"no tables", {"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC"}, false, {}},
      {"table cut short",
       {"  0", "TABLE", "  2", "LTYPE", " 70", "     1", "  0", "LTYPE", "  2", "DASHED"},
       false,
       {}},
      {"a name LTYPE before any TABLE starts nothing",
       {"  2", "LTYPE", " 70", "9", "  0", "TABLE", "  2", "LTYPE", " 70", "1", "  0", "ENDTAB"},
       true,
       {"  2", "LTYPE", " 70", "1", "  0", "ENDTAB"}},
      {"codes and values compared trimmed, copied as they stand",
       {"0 ", "TABLE\t", "  2 ", " LTYPE ", "  5", "1F", "  0", "ENDTAB  "},
       true,
       {"  2 ", " LTYPE ", "  0", "ENDTAB  "}},
      {"pairs are counted from the start",  // an odd item shifts every pair after it
       {"999", "  0", "TABLE", "  2", "LTYPE", "  0", "ENDTAB"},
       false,
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DxfItems target;
    EXPECT_EQ(CopyLineTypes(c.source, target), c.found);
    EXPECT_EQ(target, c.want);
  }
}

// Regression: a TABLES section opened with "0 TABLE" and closed with no table in it is a file
// that DXF readers refuse.
TEST(BeginDxfWithCopiedLineTypes, NothingToCopyLeavesNoOpenTable) {
  DxfItems items;
  BeginDxfWithCopiedLineTypes(items, {});
  EndDxf(items);
  EXPECT_EQ(DxfFileBytes(items),
            "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
            "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n"
            "  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

// A file whose entities name HIDDEN2 after the copied line types must define it, once.
TEST(BeginDxfWithCopiedLineTypesAndHidden2, DefinesHidden2Once) {
  DxfItems fixed;
  AddHidden2LineType(fixed);
  const std::vector<std::string> hidden2(fixed.begin() + 1, fixed.end() - 1);
  const auto table = [](std::vector<std::string> records, std::string count) {
    std::vector<std::string> t = {"  2", "LTYPE", " 70", std::move(count)};
    t.insert(t.end(), records.begin(), records.end());
    t.insert(t.end(), {"  0", "ENDTAB"});
    return t;
  };
  const std::vector<std::string> continuous = {"  0", "LTYPE", "  2",
                                               "CONTINUOUS", " 70", "     0"};
  std::vector<std::string> withHidden2 = continuous;
  withHidden2.insert(withHidden2.end(), hidden2.begin(), hidden2.end());
  const std::vector<std::string> ownHidden2 = {"  0", "LTYPE", "  2", " hidden2", " 70", "0"};
  const auto exported = [](std::vector<std::string> t) {
    std::vector<std::string> e = {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE"};
    e.insert(e.end(), t.begin(), t.end());
    e.insert(e.end(), {"  0", "ENDSEC", "  0", "EOF"});
    return e;
  };
  struct Case {
    const char* name;
    std::vector<std::string> exported;
    std::vector<std::string> want;  // the TABLES section's items after its TABLE record
  };
  const Case kCases[] = {
      {"added to the copied table and counted", exported(table(continuous, "     1")),
       table(withHidden2, "     2")},
      {"a count written unpadded stays so", exported(table(continuous, "9")),
       table(withHidden2, "10")},
      {"a count that is no number is left", exported(table(continuous, "x")),
       table(withHidden2, "x")},
      {"the drawing's own, in any letter case, is kept alone",
       exported(table(ownHidden2, "     1")), table(ownHidden2, "     1")},
      {"nothing to copy: the fixed table", {}, fixed},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DxfItems items;
    BeginDxfWithCopiedLineTypesAndHidden2(items, c.exported);
    DxfItems want = {std::string(kDxfHeader), std::string(kDxfTablesStart)};
    want.insert(want.end(), c.want.begin(), c.want.end());
    want.insert(want.end(), {std::string(kDxfSectionEnd), std::string(kDxfEntitiesStart)});
    EXPECT_EQ(items, want);
  }
}

TEST(DxfFileBytes, StoresJapaneseTextAsCp932WithCrLf) {
  DxfItems items;
  AddText(items, {.layer = "日影", .x = "0.0", .y = "0.0", .height = "300", .text = "位置表ー"});
  const std::string bytes = DxfFileBytes(items);
  // 日影 93FA 8965; 位置表 88CA 9275 955C (a trail byte that is ASCII's backslash); ー 815B
  EXPECT_NE(bytes.find("  8\r\n\x93\xFA\x89\x65\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("  1\r\n\x88\xCA\x92\x75\x95\x5C\x81\x5B\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(0, 5), "  0\r\n");  // no byte-order mark
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      EXPECT_EQ(bytes[i + 1], '\n') << "lone CR at " << i;
    }
    if (bytes[i] == '\n') {
      EXPECT_EQ(bytes[i - 1], '\r') << "lone LF at " << i;
    }
  }
  EXPECT_EQ(DxfFileBytes({}), "");
}

// Constants of the templates are written "0.0"; computed values in the general format.
// A result records its true north in a comment at its start; only that comment, read back,
// gives a north.
TEST(NorthComment, ReadsBackOnlyFromTheStartOfAResult) {
  EXPECT_EQ(DxfFileBytes({NorthComment(80.0), "  0\r\nEOF"}), "999\r\nnorth 80\r\n  0\r\nEOF\r\n");
  struct Case {
    std::string start;
    std::optional<double> north;
  };
  const Case kCases[] = {
      {DxfFileBytes({NorthComment(80.0), "  0\r\nSECTION"}), 80.0},
      {DxfFileBytes({NorthComment(-12.5)}), -12.5},
      {"999\nnorth 100\n  0\nSECTION\n", 100.0},
      {"  0\r\nSECTION\r\n999\r\nnorth 80\r\n", std::nullopt},  // not at the start
      {"999\r\nmade by hand\r\n", std::nullopt},
      {"999\r\nnorth up\r\n", std::nullopt},
      {"999\r\nnorth inf\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(RecordedNorth(c.start), c.north);
  }
}

TEST(AddLine, WritesConstantZeroAsTemplatesDo) {
  DxfItems constant;
  AddLine(constant, {.layer = "0", .x1 = "0.0", .y1 = "5", .x2 = "0.0", .y2 = "10"});
  EXPECT_EQ(constant[1], " 10\r\n0.0");
  DxfItems computed;
  AddLine(computed, LineBetween("0", MakePoint(0, 5), MakePoint(-0.0L, 10)));
  EXPECT_EQ(computed[1], " 10\r\n0");
  EXPECT_EQ(computed[3], " 11\r\n0");
}

// A 3-D face writes its four corners as groups 10/20/30 to 13/23/33, corner by corner, and
// its hidden edges last; a closed outline with thickness writes group 39 in its header.
TEST(AddFace3D, WritesCornersInR12Groups) {
  DxfItems face;
  DxfFace3D hidden = FaceThrough("逆日影_包絡面", MakePoint(0, 0, 0), MakePoint(1000, 0, 0),
                                 MakePoint(1000, 0, 2500.5L), MakePoint(0, 0, 2500.5L));
  hidden.invisibleEdges = 9;
  AddFace3D(face, hidden);
  const DxfItems want = {"  0\r\n3DFACE\r\n  8\r\n逆日影_包絡面",
                         " 10\r\n0", " 20\r\n0", " 30\r\n0",
                         " 11\r\n1000", " 21\r\n0", " 31\r\n0",
                         " 12\r\n1000", " 22\r\n0", " 32\r\n2500.5",
                         " 13\r\n0", " 23\r\n0", " 33\r\n2500.5",
                         " 70\r\n9"};
  EXPECT_EQ(face, want);
  DxfItems walls;
  AddPolyline(walls, {.layer = "ENVELOPE", .closed = true, .thickness = "12300"});
  EXPECT_EQ(walls[2], " 20\r\n0.0\r\n 30\r\n0.0");
  EXPECT_EQ(walls[3], " 39\r\n12300");
  EXPECT_EQ(walls[4], " 70\r\n     1");
}

struct Sample {
  std::string name;
  DxfItems items;
  std::vector<std::string> texts;  // the TEXT values in file order, UTF-8
};

void AddSampleText(Sample& s, const DxfText& text) {
  AddText(s.items, text);
  s.texts.push_back(text.text);
}

// One file of every kind the writer emits: both line-type forms, with and without entities,
// every template with and without its optional pairs.
std::vector<Sample> WriterSamples() {
  std::vector<Sample> samples;

  Sample all{"hidden2_entities.dxf", {}, {}};
  BeginDxfWithHidden2(all.items);
  AddLine(all.items, {.layer = "KAGE_JIKOKU", .color = 1, .hidden2 = true, .x1 = "0.0",
                      .y1 = FormatGeneral(-1234.5L), .z1 = "0.0", .x2 = FormatGeneral(10500),
                      .y2 = FormatGeneral(2500.25L), .z2 = "0.0"});
  AddLine(all.items, LineBetween("0", MakePoint(0, 0), MakePoint(1.0L / 3, 2000)));
  AddPolyline(all.items, {.layer = "KAGE_JIKOKU", .hidden2 = true, .elevation = "1500",
                          .closed = true});
  AddVertex(all.items, VertexAt("KAGE_JIKOKU", MakePoint(0, 0)));
  DxfVertex arc = VertexAt("KAGE_JIKOKU", MakePoint(4000, 0));
  arc.bulge = FormatGeneral(std::tan(std::acos(-1.0L) / 8));
  AddVertex(all.items, arc);
  AddVertex(all.items, VertexAt("KAGE_JIKOKU", MakePoint(4000, 3000)));
  AddSeqend(all.items);
  AddPolyline(all.items, {.layer = "KAGE_TOUJI", .color = 3});
  AddVertex(all.items, {.layer = "KAGE_TOUJI", .x = FormatFixed(12.34567L, 4),
                        .y = FormatFixed(-0.5L, 4), .z = "0.0"});
  AddVertex(all.items, VertexAt("KAGE_TOUJI", MakePoint(20, 30, 1e-6L), true));
  AddSeqend(all.items);
  AddSampleText(all, {.layer = "KAGE_HEKIMEN", .x = "1200", .y = "300", .x2 = "1200",
                      .y2 = "300", .height = "300", .text = "8:30",
                      .rotation = FormatFixed(0, 1), .horizontal = 0, .vertical = 3});
  AddSampleText(all, {.layer = "KAGE_NINI", .x = "0.0", .y = "0.0", .z = "0.0",
                      .height = "300.0", .text = "測定面高さ = 1.5 メートル"});
  AddSampleText(all, {.layer = "KAGE_TOUJI", .color = 2, .x = "10", .y = "20", .z = "0.0",
                      .x2 = "10", .y2 = "20", .z2 = "0.0", .height = "2.5",
                      .text = "目盛間隔 30%%d 位置表", .widthFactor = "0.75",
                      .rotation = FormatFixed(57.29577951308232L * 0.5, 4), .horizontal = 1,
                      .vertical = 2});
  AddCircle(all.items, {.layer = "KAGE_TMEMORI", .hidden2 = true, .x = "0.0", .y = "0.0",
                        .z = "0.0", .radius = FormatGeneral(2500 * std::cos(0.5L))});
  AddCircle(all.items, {.layer = "KAGE_TSANSYA", .x = "1.5", .y = "-2", .radius = "0.5"});
  EndDxf(all.items);
  samples.push_back(std::move(all));

  Sample copied{"copied_line_types.dxf", {}, {}};
  BeginDxfWithCopiedLineTypes(copied.items, Lines(kExport2000));
  AddLine(copied.items, LineBetween("0", MakePoint(0, 0, 0), MakePoint(5000, 5000, 0), true));
  AddSampleText(copied, {.layer = "KAGE_TTATEITI", .x = "0.0", .y = "0.0", .height = "3",
                         .text = "建物位置確認表", .rotation = "0.0", .horizontal = 0,
                         .vertical = 0});
  EndDxf(copied.items);
  samples.push_back(std::move(copied));

  Sample emptyHidden2{"empty_hidden2.dxf", {}, {}};
  BeginDxfWithHidden2(emptyHidden2.items);
  EndDxf(emptyHidden2.items);
  samples.push_back(std::move(emptyHidden2));

  Sample emptyCopied{"empty_copied.dxf", {}, {}};
  BeginDxfWithCopiedLineTypes(emptyCopied.items, Lines(kExport2000));
  EndDxf(emptyCopied.items);
  samples.push_back(std::move(emptyCopied));

  // The envelope's entities: faces of a roof (a triangle repeats its third corner), a wall,
  // and a closed outline standing up by its thickness.
  Sample faces{"faces_and_thickness.dxf", {}, {}};
  BeginDxfWithCopiedLineTypes(faces.items, {});
  AddFace3D(faces.items, FaceThrough("逆日影_包絡面", MakePoint(0, 0, 3000), MakePoint(4000, 0, 3000),
                                     MakePoint(4000, 2500, 3000), MakePoint(0, 2500, 3000)));
  DxfFace3D triangle = FaceThrough("逆日影_包絡面", MakePoint(0, 0, 3000), MakePoint(4000, 2500, 3000),
                                   MakePoint(0, 5000, 3000), MakePoint(0, 5000, 3000));
  triangle.color = 8;
  triangle.invisibleEdges = 1;
  AddFace3D(faces.items, triangle);
  AddPolyline(faces.items, {.layer = "ENVELOPE", .closed = true, .thickness = "12300"});
  for (const TAcadPoint& p : {MakePoint(0, 0), MakePoint(4000, 0), MakePoint(4000, 2500)})
    AddVertex(faces.items, VertexAt("ENVELOPE", p));
  AddSeqend(faces.items);
  EndDxf(faces.items);
  samples.push_back(std::move(faces));

  Sample noTable{"empty_no_line_types.dxf", {}, {}};
  BeginDxfWithCopiedLineTypes(noTable.items, {});
  EndDxf(noTable.items);
  samples.push_back(std::move(noTable));

  return samples;
}

// Byte-exact against tests/golden/; UMBRA_UPDATE_GOLDEN=1 (make golden) rewrites them.
TEST(golden, DxfWriterSamples) {
  for (const Sample& sample : WriterSamples()) {
    SCOPED_TRACE(sample.name);
    test::ExpectGolden(sample.name, DxfFileBytes(sample.items));
  }
}

// Writes the samples, each with a ".texts" list of its TEXT values, for readback_dxf.py.
// CTest runs it first with UMBRA_READBACK_DIR set; run alone it writes to its own folder.
TEST(DxfReadback, WriteSamples) {
  const char* dir = std::getenv("UMBRA_READBACK_DIR");
  const fs::path folder =
      dir != nullptr && *dir != 0 ? fs::path(dir) : fs::path(UMBRA_TEST_TMP) / "readback-own";
  fs::create_directories(folder);
  for (const Sample& sample : WriterSamples()) {
    SCOPED_TRACE(sample.name);
    const FileResult saved = SaveDxf(folder / sample.name, sample.items);
    ASSERT_TRUE(saved.ok()) << saved.error;
    std::string texts;
    for (const std::string& t : sample.texts) texts += t + "\n";
    const FileResult listed = SaveFileAtomically(folder / (sample.name + ".texts"), texts);
    ASSERT_TRUE(listed.ok()) << listed.error;
  }
}

}  // namespace
}  // namespace umbra
