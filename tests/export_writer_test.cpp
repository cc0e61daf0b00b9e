// tests/export_writer_test.cpp — the DXF 2000 export writer: the records as the host CAD writes
// them, and a file of every kind the export-shaped files hold read back by our reader and ezdxf.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "dxf/codec.h"
#include "dxf/export_writer.h"
#include "dxf/reader.h"
#include "ezdxf_check.h"
#include "fixture_path.h"

namespace umbra {
namespace {

// Runs the callback on a writer that keeps its output in memory and numbers its own handles from
// 0x20, then finishes it. Since finish runs after the callback, the returned text holds the
// callback's records followed by the end-of-file record.
std::string Written(const std::function<void(ExportWriter&)>& write) {
  std::ostringstream text;
  ExportWriter out(text, 0x20);
  write(out);
  out.finish();
  return text.str();
}

// What finish adds on its own. The cases append it to the wanted text rather than repeat it in
// each one.
const char* const kEof = "  0\r\nEOF\r\n";

// Each case writes its record with no header, tables or sections around it, so the comparison
// covers exactly the bytes of that record: group codes padded to three columns, CRLF line ends,
// sixteen decimals and the order of the groups.
TEST(ExportWriter, RecordsAsTheHostCadWritesThem) {
  TAcadLineBlk wall;
  wall.layer = "A";
  wall.st = {0, 0, 0};
  wall.ed = {1.5L, 2, 0};
  // Comes out as group 39, ahead of the coordinates. The circle below sets no thickness, and its
  // wanted text has no group 39.
  wall.atsumi = 6000;
  TCircleBlk mark;
  mark.layer = "B";
  mark.color = 1;
  mark.center = {1, 2, 0};
  mark.hankei = 300;
  // Differs from the default direction, so groups 210, 220 and 230 are expected. The line and the
  // text leave it unset and must not get them.
  mark.code210 = {0, 0, -1};
  TTextBlk label;
  label.layer = "文字";
  label.pt10 = {4, 5, 0};
  label.code40 = 500;
  label.str = "測定点1";
  // The entity cases pass their handle as text and it is written as given. Only the block case
  // draws on the counter: 0x20 goes to BLOCK as 20, and the next, 21, to ENDBLK.
  const struct {
    const char* name;
    std::function<void(ExportWriter&)> write;
    std::string want;
  } cases[] = {
      {"thickness written, colour by layer left out", [&](ExportWriter& w) { w.entity("2A", wall); },
       "  0\r\nLINE\r\n  5\r\n2A\r\n100\r\nAcDbEntity\r\n  8\r\nA\r\n100\r\nAcDbLine\r\n"
       " 39\r\n6000.0000000000000000\r\n"
       " 10\r\n0.0000000000000000\r\n 20\r\n0.0000000000000000\r\n 30\r\n0.0000000000000000\r\n"
       " 11\r\n1.5000000000000000\r\n 21\r\n2.0000000000000000\r\n 31\r\n0.0000000000000000\r\n"},
      {"own colour and a downward extrusion", [&](ExportWriter& w) { w.entity("2B", mark); },
       "  0\r\nCIRCLE\r\n  5\r\n2B\r\n100\r\nAcDbEntity\r\n  8\r\nB\r\n 62\r\n1\r\n100\r\nAcDbCircle\r\n"
       " 10\r\n1.0000000000000000\r\n 20\r\n2.0000000000000000\r\n 30\r\n0.0000000000000000\r\n"
       " 40\r\n300.0000000000000000\r\n"
       "210\r\n0.0000000000000000\r\n220\r\n0.0000000000000000\r\n230\r\n-1.0000000000000000\r\n"},
      {"names and texts in the code page", [&](ExportWriter& w) { w.entity("2C", label); },
       "  0\r\nTEXT\r\n  5\r\n2C\r\n100\r\nAcDbEntity\r\n  8\r\n" + Utf8ToCp932("文字") +
           "\r\n100\r\nAcDbText\r\n"
           " 10\r\n4.0000000000000000\r\n 20\r\n5.0000000000000000\r\n 30\r\n0.0000000000000000\r\n"
           " 40\r\n500.0000000000000000\r\n  1\r\n" + Utf8ToCp932("測定点1") + "\r\n100\r\nAcDbText\r\n"},
      {"the file's own handles count up from the first",
       [&](ExportWriter& w) { w.beginBlock("P"), w.endBlock(); },
       "  0\r\nBLOCK\r\n  5\r\n20\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbBlockBegin\r\n"
       "  2\r\nP\r\n 70\r\n0\r\n"
       " 10\r\n0.0000000000000000\r\n 20\r\n0.0000000000000000\r\n 30\r\n0.0000000000000000\r\n"
       "  3\r\nP\r\n  1\r\n\r\n"
       "  0\r\nENDBLK\r\n  5\r\n21\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbBlockEnd\r\n"},
  };
  // The callbacks hold references to the records above, so they must run while those are in scope.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.write), c.want + kEof);
  }
}

// The kinds of the export-shaped files (thick walls, polylines with elevation, thickness and
// bulges, arcs with thickness, circles, Japanese texts on Japanese layers) come back as written.
TEST(ExportWriter, ReadBackByOurReaderAndByEzdxf) {
  const std::filesystem::path path = test::ScratchDir("export_writer") / "export.dxf";
  TAcadLineBlk wall;
  wall.layer = "壁01";
  wall.st = {0, 0, 0};
  wall.ed = {8000, 0, 0};
  wall.atsumi = 9000;
  TLwpBlk head;
  head.layer = "建物";
  head.code70 = kPolylineClosed;
  head.Koudo = 1200;
  head.atsumi = 12000;
  std::vector<TLwpEle> corners(4);
  const long double xs[] = {0, 10000, 10000, 0}, ys[] = {0, 0, 10000, 10000};
  for (size_t i = 0; i < 4; ++i) corners[i].code10 = {xs[i], ys[i], 0};
  // The bulge belongs to the side that starts at this corner, from (10000, 0) to (10000, 10000).
  // As the tangent of a quarter of the arc's angle, 0.25 gives about 56 degrees and a rise of 0.25
  // * 5000 = 1250.
  corners[1].code42 = 0.25;
  TArcBlk arc;
  arc.layer = "敷地";
  arc.atsumi = 1200;
  arc.center = {5, 6, 0};
  arc.hankei = 2500;
  arc.st = 10;
  arc.ed = 200;
  TCircleBlk point;
  point.layer = "測定点";
  point.center = {35000, 35000, 0};
  point.hankei = 300;
  TTextBlk text;
  text.layer = "文字";
  text.pt10 = {35400, 35400, 0};
  text.code40 = 500;
  text.str = "測定点1 日影 ４ｍ";
  TFaceBlk face;  // three corners: the fourth is written as the third
  face.layer = "包絡面";
  face.pt = {TAcadPoint{0, 0, 3000}, TAcadPoint{1000, 0, 3000}, TAcadPoint{1000, 1000, 4500}};
  {
    // Binary mode, because the writer emits CRLF itself and a text stream could translate the line
    // ends again. The enclosing scope closes the file, so everything is flushed before either
    // reader opens it.
    std::ofstream file(path, std::ios::binary);
    ExportWriter out(file, 0x20);
    out.header();
    // Names every layer the entities below are put on, besides layer 0.
    out.tables({{.Name = "0"}, {.Name = "壁01", .color = 1}, {.Name = "建物", .color = 3},
                {.Name = "敷地", .color = 1}, {.Name = "測定点", .color = 2}, {.Name = "文字", .color = 4},
                {.Name = "包絡面", .color = 5}});
    out.beginSection("BLOCKS");
    out.endSection();
    out.beginSection("ENTITIES");
    out.entity(out.ownHandle(), wall);
    out.polyline(out.ownHandle(), head, corners);
    out.entity(out.ownHandle(), arc);
    out.entity(out.ownHandle(), point);
    out.entity(out.ownHandle(), text);
    out.entity(out.ownHandle(), face);
    out.endSection();
    // Fatal on failure, since reading back an incomplete file would only add misleading errors.
    ASSERT_TRUE(out.finish());
  }

  DxfTables tables;
  const DxfReadResult read = ReadDxf(path.string(), tables);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.version, "AC1015");
  // The size checks are fatal because the lines after them index into the tables. Exact equality
  // is fair here: whole numbers and 0.25 lose nothing in sixteen decimals.
  ASSERT_EQ(tables.EntityLines.size(), 1u);
  EXPECT_EQ(tables.EntityLines[0].layer, "壁01");
  EXPECT_EQ(tables.EntityLines[0].atsumi, 9000.0);
  ASSERT_EQ(tables.EntityPolylines.size(), 1u);
  EXPECT_EQ(tables.EntityPolylines[0].Koudo, 1200.0);
  EXPECT_EQ(tables.EntityPolylines[0].atsumi, 12000.0);
  // The reader keeps vertices in a table apart from their polylines; index 1 is the corner given
  // the bulge.
  ASSERT_EQ(tables.EntityVertices.size(), 4u);
  EXPECT_EQ(tables.EntityVertices[1].code42, 0.25);
  ASSERT_EQ(tables.EntityArcs.size(), 1u);
  EXPECT_EQ(tables.EntityArcs[0].atsumi, 1200.0);
  EXPECT_EQ(tables.EntityArcs[0].ed, 200.0);
  ASSERT_EQ(tables.EntityCircles.size(), 1u);
  ASSERT_EQ(tables.EntityTexts.size(), 1u);
  EXPECT_EQ(tables.EntityTexts[0].str, "測定点1 日影 ４ｍ");
  ASSERT_EQ(tables.FaceTable.size(), 1u);
  EXPECT_EQ(tables.FaceTable[0].layer, "包絡面");
  EXPECT_EQ(tables.FaceTable[0].pt[2], (TAcadPoint{1000, 1000, 4500}));
  // Only three corners were set, so this one shows the third repeated rather than a corner at the
  // origin.
  EXPECT_EQ(tables.FaceTable[0].pt[3], (TAcadPoint{1000, 1000, 4500}));

  // ezdxf reads it without being told the encoding, and its audit finds nothing.
  EXPECT_TRUE(test::EzdxfReadsClean(path, "['3DFACE', 'ARC', 'CIRCLE', 'LINE', 'LWPOLYLINE', 'TEXT']",
                                    "['測定点1 日影 ４ｍ']"));
}

}  // namespace
}  // namespace umbra
