// tests/reader_test.cpp — what one read of a DXF file leaves in the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "dxf/codec.h"
#include "dxf/reader.h"
#include "fixture_path.h"
#include "recorded_run.h"

namespace umbra {
namespace {

using test::Fixture;
using test::Messages;
using test::Recorded;

// Each call fills a fresh DxfTables, so one test's read can't colour another's. The read's outcome
// is handed over only when the caller passes a pointer; without it, a failed read shows only in
// the tables the test goes on to check.
DxfTables Read(const std::string& name, DxfReadResult* result = nullptr) {
  DxfTables tables;
  DxfReadResult r = ReadDxf(Fixture(name), tables);
  if (result) *result = r;
  return tables;
}

// Names come out in table order, so comparing them with a vector checks order and duplicates as
// well as membership.
std::vector<std::string> LayerNames(const DxfTables& t) {
  std::vector<std::string> names;
  for (const TLayer& layer : t.LayerTable) names.push_back(layer.Name);
  return names;
}

TEST(ReadDxf, EntitiesSectionAloneResolvesColoursByAddingLayers) {
  DxfReadResult result;
  // An empty version together with an empty error: a drawing that states no version still reads as
  // a success.
  const DxfTables t = Read("entities_only.dxf", &result);
  EXPECT_EQ(result.version, "");
  EXPECT_EQ(result.error, "");
  // ASSERT rather than EXPECT before indexing: on a wrong count the test ends here instead of
  // reading past the end of the vector. The other tests guard their indexing the same way.
  ASSERT_EQ(t.EntityLines.size(), 3u);
  EXPECT_EQ(t.EntityLines[0].layer, "0");
  EXPECT_EQ(t.EntityLines[0].color, 7);
  EXPECT_EQ(t.EntityLines[1].color, 7);
  EXPECT_EQ(t.EntityLines[2].color, 1);
  // WALL stands after "0" because the reader appends a layer that an entity names but no layer
  // record defines.
  EXPECT_EQ(LayerNames(t), (std::vector<std::string>{"0", "WALL"}));
}

TEST(ReadDxf, ColourByLayerIsCaseSensitiveAndExplicitColoursStay) {
  const DxfTables t = Read("layers.dxf");
  ASSERT_EQ(t.EntityLines.size(), 4u);
  struct Case { const char* name; std::int16_t want; };
  // The rows follow the order of the lines in the drawing. Colour 0 is an explicit value and stays
  // 0 instead of becoming WALL's 3, while "wall" doesn't match WALL and so takes 7, the colour of
  // an added layer.
  const Case cases[] = {{"WALL, no colour", 3}, {"WALL, 62 = 5", 5}, {"WALL, 62 = 0 (by block)", 0},
                        {"wall, undefined layer", 7}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(t.EntityLines[i].color, cases[i].want);
  }
  EXPECT_EQ(LayerNames(t), (std::vector<std::string>{"0", "Defpoints", "WALL", "wall"}));
  // back() is the "wall" layer the reader added, as the list of names above shows; these are the
  // defaults such a layer gets.
  EXPECT_EQ(t.LayerTable.back().color, 7);
  EXPECT_EQ(t.LayerTable.back().ltype, "CONTINUOUS");
}

TEST(ReadDxf, PolylineVerticesBelongToTheirPolyline) {
  {
    SCOPED_TRACE("LWPOLYLINE with elevation, thickness and bulge");
    const DxfTables t = Read("lwpolyline_bulge.dxf");
    ASSERT_EQ(t.EntityPolylines.size(), 1u);
    // Masked, so that other bits set in code70 don't fail the check; only the closed bit matters
    // here.
    EXPECT_EQ(t.EntityPolylines[0].code70 & kPolylineClosed, kPolylineClosed);
    ASSERT_EQ(t.EntityVertices.size(), 3u);
    // The bulge belongs to the vertex it was read with: vertex 1 has 1.0 and vertex 0 keeps 0.0,
    // so it must not slip to the vertex before.
    EXPECT_EQ(t.EntityVertices[1].code42, 1.0);
    EXPECT_EQ(t.EntityVertices[0].code42, 0.0);
    EXPECT_EQ(t.EntityVertices[1].code10, (TAcadPoint{10000, 0, 0}));
    // Vertices lie in one flat table apart from their polylines, and ihand is what ties them
    // together. A vertex with another handle would be lost to its polyline.
    for (const TLwpEle& v : t.EntityVertices) EXPECT_EQ(v.ihand, t.EntityPolylines[0].ihand);
  }
  {
    SCOPED_TRACE("POLYLINE: the header's point is not its elevation");
    const DxfTables t = Read("polyline2d.dxf");
    ASSERT_EQ(t.EntityPolylines.size(), 1u);
    EXPECT_EQ(t.EntityPolylines[0].Koudo, 0.0);
    ASSERT_EQ(t.EntityVertices.size(), 3u);
    EXPECT_EQ(t.EntityVertices[2].code10, (TAcadPoint{8000, 6000, 0}));
  }
  {
    SCOPED_TRACE("POLYLINE with group 38");
    const DxfTables t = Read("polyline2d_code38.dxf");
    ASSERT_EQ(t.EntityPolylines.size(), 1u);
    // Group 38 does set Koudo, unlike the header's point in the case above, which leaves it at 0.
    EXPECT_EQ(t.EntityPolylines[0].Koudo, 700.0);
  }
}

TEST(ReadDxf, TextsJoinPiecesDropEmptiesAndDecodeShiftJis) {
  const DxfTables t = Read("texts_japanese.dxf");
  ASSERT_EQ(t.EntityTexts.size(), 3u);
  EXPECT_EQ(t.EntityTexts[0].str, "日影 測定点 Ａ１");
  // These characters tell CP932 from plainer Shift-JIS tables: the wave and the full-width minus
  // map to other code points there, the circled digit is an extension, and half-width kana are
  // single bytes.
  EXPECT_EQ(t.EntityTexts[1].str, "波～線 全角－ 丸①数字 ｶﾞｷﾞ");
  std::string mtext;
  // Sixty numbered pieces of ten characters, "00日影測定点Ａ１、" to "59日影測定点Ａ１、", make 600 characters,
  // more than one DXF text value of 250 holds. The running numbers make a lost, repeated or
  // swapped piece visible in the comparison.
  for (int i = 0; i < 60; ++i) mtext += (i < 10 ? "0" : "") + std::to_string(i) + "日影測定点Ａ１、";
  EXPECT_EQ(t.EntityTexts[2].str, mtext);
  EXPECT_TRUE(t.EntityTexts[2].mtflag);
  EXPECT_FALSE(t.EntityTexts[0].mtflag);
  EXPECT_EQ(t.EntityTexts[0].color, 2);  // by layer 文字

  const DxfTables empty = Read("text_empty.dxf");
  // The empty text leaves no record at all, so the second text of the drawing is found at index 0.
  ASSERT_EQ(empty.EntityTexts.size(), 1u);
  EXPECT_EQ(empty.EntityTexts[0].str, "二番目");
}

TEST(ReadDxf, BytesThatDoNotDecodeAreReplaced) {
  const DxfTables t = Read("invalid_cp932.dxf");
  ASSERT_EQ(t.EntityTexts.size(), 2u);
  EXPECT_EQ(t.EntityTexts[0].str, "日影\uFFFDA\uFFFD B\uFFFDC\uFFFD");
  // Bad bytes in one text must not spoil the decoding of the next.
  EXPECT_EQ(t.EntityTexts[1].str, "正常");
}

TEST(ReadDxf, Utf8DrawingsFromVersion2007ReadLikeShiftJisOnes) {
  DxfReadResult newer, older;
  const DxfTables a = Read("japanese_ac1024.dxf", &newer);
  const DxfTables b = Read("japanese_ac1015.dxf", &older);
  EXPECT_EQ(newer.version, "AC1024");
  EXPECT_EQ(older.version, "AC1015");
  ASSERT_EQ(a.EntityTexts.size(), 1u);
  ASSERT_EQ(b.EntityTexts.size(), 1u);
  EXPECT_EQ(a.EntityTexts[0].str, "日影 測定点 Ａ１");
  // Compared with each other as well as with the literal, so that both encodings are held to the
  // same UTF-8 result.
  EXPECT_EQ(b.EntityTexts[0].str, a.EntityTexts[0].str);
  ASSERT_EQ(a.EntityLines.size(), 1u);
  EXPECT_EQ(a.EntityLines[0].layer, "建物");
  EXPECT_EQ(b.EntityLines[0].layer, "建物");
  EXPECT_EQ(a.EntityLines[0].color, 3);
  EXPECT_EQ(LayerNames(a), LayerNames(b));
}

TEST(ReadDxf, LineEndsDoNotMatterAndNothingAccumulates) {
  // Boils the tables down to one string, so that two reads compare in a single expectation.
  // std::to_string prints six decimals, so smaller differences of ed.x go unseen, and blocks count
  // only by their number.
  auto summary = [](const DxfTables& t) {
    std::string s;
    for (const auto& l : t.EntityLines) s += l.layer + std::to_string(static_cast<double>(l.ed.x)) + ";";
    for (const auto& x : t.EntityTexts) s += x.str + ";";
    for (const auto& l : t.LayerTable) s += l.Name + std::to_string(l.color) + ";";
    return s + std::to_string(t.BlockTable.size());
  };
  const DxfTables lf = Read("line_ends_lf.dxf");
  const DxfTables crlf = Read("line_ends_crlf.dxf");
  EXPECT_EQ(summary(lf), summary(crlf));
  // Without this, two reads that both found no line would compare equal and pass.
  EXPECT_FALSE(lf.EntityLines.empty());

  // The same tables are read into twice. ReadDxf has to clear them first, or the second summary
  // would list each line and text twice.
  DxfTables again;
  ReadDxf(Fixture("line_ends_lf.dxf"), again);
  ReadDxf(Fixture("line_ends_lf.dxf"), again);
  EXPECT_EQ(summary(again), summary(lf));
}

// A reference inside a block used to be dropped, so a nested block never reached the
// building edges.
TEST(ReadDxf, BlocksKeepTheirEntitiesAndTheirOwnReferences) {
  const DxfTables t = Read("block_insert.dxf");
  // Lines drawn inside blocks go to BlockLines alone; in EntityLines they would be drawn once
  // more, outside any reference.
  EXPECT_TRUE(t.EntityLines.empty());
  ASSERT_EQ(t.EntityInserts.size(), 2u);
  EXPECT_EQ(t.EntityInserts[0].name, "HOUSE");
  // On a reference, name is the block it inserts and bname the block it sits in. This one lies in
  // the entities section, so bname is empty; the nested one further down has bname HOUSE and name
  // UNIT.
  EXPECT_EQ(t.EntityInserts[0].bname, "");
  EXPECT_EQ(t.EntityInserts[0].scale, (TAcadPoint{1, 1, 1}));
  EXPECT_EQ(t.EntityInserts[0].code210, kWorldZ);
  // Scales are kept per axis. 2, 3 and 1.5 are exact in binary, so comparing them without a
  // tolerance is sound.
  EXPECT_EQ(t.EntityInserts[1].scale, (TAcadPoint{2, 3, 1.5L}));
  EXPECT_EQ(t.EntityInserts[1].rotate, 30.0);
  EXPECT_EQ(t.BlockLines.size(), 6u);
  // Block lines of different blocks share one table, so a line with an empty bname could not be
  // traced back to its block.
  for (const TAcadLineBlk& line : t.BlockLines) EXPECT_FALSE(line.bname.empty());
  EXPECT_EQ(t.BlockLines.back().bname, "HOUSE");
  EXPECT_EQ(t.BlockLines.back().atsumi, 6000.0);
  ASSERT_EQ(t.BlockInserts.size(), 1u);
  EXPECT_EQ(t.BlockInserts[0].bname, "HOUSE");
  EXPECT_EQ(t.BlockInserts[0].name, "UNIT");
  EXPECT_EQ(t.BlockInserts[0].base, (TAcadPoint{1000, 1000, 0}));

  const DxfTables town = Read("block_town.dxf");
  ASSERT_EQ(town.EntityInserts.size(), 4u);
  // One record stands for the whole array: 3 columns by 2 rows, six cells, 10000 and 8000 apart.
  // The reader keeps the counts and spacings and doesn't expand them into six inserts, since the
  // table holds four in all.
  const TInsertBlk& array = town.EntityInserts[1];
  EXPECT_EQ(array.layer, "建物");
  EXPECT_EQ(array.columns, 3);
  EXPECT_EQ(array.rows, 2);
  EXPECT_EQ(array.columnSpacing, 10000.0);
  EXPECT_EQ(array.rowSpacing, 8000.0);
  EXPECT_EQ(town.EntityInserts[0].columns, 1);  // a plain INSERT is one cell
  // The minus sign on x must survive, because it mirrors the block; an absolute value would turn
  // the building the other way round.
  EXPECT_EQ(town.EntityInserts[0].scale, (TAcadPoint{-2, 2, 1.5L}));
  // The attribute is a text of the drawing, never a block's geometry.
  ASSERT_EQ(town.EntityTexts.size(), 1u);
  EXPECT_EQ(town.EntityTexts[0].str, "A棟");

  const DxfTables tilted = Read("block_extrusion.dxf");
  ASSERT_EQ(tilted.EntityInserts.size(), 1u);
  // The extrusion is kept as read, pointing down, where the plain insert of the first drawing has
  // kWorldZ. Whoever places the block has to take it into account.
  EXPECT_EQ(tilted.EntityInserts[0].code210, (TAcadPoint{0, 0, -1}));
}

TEST(ReadDxf, FacesPointsAndViews) {
  const DxfTables f = Read("face_point.dxf");
  ASSERT_EQ(f.FaceTable.size(), 1u);
  EXPECT_EQ(f.FaceTable[0].count, 4);
  EXPECT_EQ(f.FaceTable[0].code70, 5);
  EXPECT_EQ(f.FaceTable[0].pt[2], (TAcadPoint{1000, 1000, 500}));
  ASSERT_EQ(f.PointTable.size(), 2u);  // one in a block, one in the entities
  EXPECT_EQ(f.PointTable[1].layer, "PTS");
  EXPECT_EQ(f.PointTable[1].pt, (TAcadPoint{10, 20, 30}));

  const DxfTables v = Read("view.dxf");
  ASSERT_EQ(v.ViewTable.size(), 1u);
  EXPECT_EQ(v.ViewTable[0].name, "PLAN");
  EXPECT_EQ(v.ViewTable[0].center, (TAcadPoint{5000, 4000, 0}));
  EXPECT_EQ(v.ViewTable[0].height, 8000.0);
  EXPECT_EQ(v.ViewTable[0].width, 12000.0);
}

TEST(ReadDxf, UnparsablePairStopsReadingAndKeepsWhatCameBefore) {
  DxfTables t;
  Messages report;
  DxfReadOptions options;
  options.report = &report;
  const DxfReadResult result = ReadDxf(Fixture("bad_group_code.dxf"), t, options);
  ASSERT_EQ(report.shown.size(), 1u);
  // The box and the error field carry the same two lines in different forms, "37 : " with spaces
  // and "37:" without. Both quote the line as it stands in the file, including the two blanks
  // before the O.
  EXPECT_EQ(report.shown[0].first, "37 :   O / 38 : LINE");
  EXPECT_EQ(report.shown[0].second, "DxfReport");
  EXPECT_EQ(result.error, "37:  O/38:LINE");
  // The lines read before the bad pair stay in the table, and their colours are still resolved:
  // the first ends up with 7.
  ASSERT_EQ(t.EntityLines.size(), 2u);
  EXPECT_EQ(t.EntityLines[0].color, 7);
}

TEST(ReadDxf, ValueThatIsNoNumberStopsReading) {
  const auto dir = test::ScratchDir("reader_bad_value");
  const std::string path = (dir / "bad.dxf").string();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // ReadDxf opens the file. The bad value is the tenth line and its group code 20 the ninth, hence
  // "9:20/10:x2".
  std::ofstream(path) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.5\n20\nx2\n0\nLINE\n";
  DxfTables t;
  Messages report;
  DxfReadOptions options;
  options.report = &report;
  const DxfReadResult result = ReadDxf(path, t, options);
  EXPECT_EQ(result.error, "9:20/10:x2");
  // The LINE being read when the value failed is kept with the x it already had, 1.5. The LINE
  // that follows is not reached, so the count is one and not two.
  ASSERT_EQ(t.EntityLines.size(), 1u);
  EXPECT_EQ(t.EntityLines[0].st.x, 1.5L);
  ASSERT_EQ(report.shown.size(), 1u);
}

// Drawings from other programs that an earlier reader refused as unreadable.
TEST(ReadDxf, FilesFromOtherProgramsReadToTheirEnd) {
  {
    SCOPED_TRACE("bytes after the (0, EOF) pair are not read");
    DxfReadResult r;
    const DxfTables t = Read("r12_after_eof.dxf", &r);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.version, "AC1009");
    ASSERT_EQ(t.EntityLines.size(), 2u);
    EXPECT_EQ(t.EntityLines[1].ed, (TAcadPoint{10000, 8000, 0}));
    EXPECT_EQ(t.EntityLines[1].atsumi, 3000.0);
  }
  {
    SCOPED_TRACE("integer values after a tab");
    DxfReadResult r;
    const DxfTables t = Read("integers_with_tabs.dxf", &r);
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(t.EntityLines.size(), 1u);
    EXPECT_EQ(t.EntityLines[0].color, 3);  // "\t256": by layer WALL, colour "\t3"
    ASSERT_EQ(t.EntityPolylines.size(), 1u);
    // An exact comparison this time: the padded flag has to read as the closed bit and nothing
    // else.
    EXPECT_EQ(t.EntityPolylines[0].code70, kPolylineClosed);
    EXPECT_EQ(t.EntityVertices.size(), 3u);
  }
  {
    SCOPED_TRACE("integers with blanks on both sides");
    DxfReadResult r;
    const DxfTables t = Read("integers_with_blanks.dxf", &r);
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(t.EntityLines.size(), 2u);
    EXPECT_EQ(t.EntityLines[0].color, 7);
    EXPECT_EQ(t.EntityLines[1].color, 1);  // group code " 62 ", value "     1 "
    ASSERT_EQ(t.EntityTexts.size(), 1u);
    EXPECT_EQ(t.EntityTexts[0].code72, 1);
  }
}

// Blanks and tabs around the digits are padding; anything else, or a blank between digits,
// still makes the pair unreadable.
TEST(ReadDxf, IntegersTakePaddingButNothingElse) {
  // An empty want means the pair must be refused; otherwise it is the colour the line must get.
  struct Case { const char* colour; std::optional<std::int16_t> want; };
  // The vertical tab counts as white space for the C library but not as padding here, so "\v5" is
  // refused. So are "" and " ", which hold no digit and must not read as 0.
  const Case cases[] = {
      {"5", 5}, {"  5", 5}, {"5  ", 5}, {"\t5\t", 5}, {" \t-5 ", -5},
      {"5 5", {}}, {"5x", {}}, {"\v5", {}}, {"", {}}, {" ", {}},
  };
  const auto dir = test::ScratchDir("reader_integers");
  const std::string path = (dir / "colour.dxf").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    // Binary mode keeps the line ends as written on Windows too, and each case replaces the file
    // of the one before.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n62\n" << c.colour << "\n0\nENDSEC\n0\nEOF\n";
    DxfTables t;
    const DxfReadResult r = ReadDxf(path, t);
    // Holds for both outcomes: the LINE record was begun before its colour was read, so even a
    // refused colour leaves one line.
    ASSERT_EQ(t.EntityLines.size(), 1u);
    if (c.want) {
      EXPECT_EQ(r.error, "");
      EXPECT_EQ(t.EntityLines[0].color, *c.want);
    } else {
      EXPECT_EQ(r.error, "7:62/8:" + std::string(c.colour));
    }
  }
}

TEST(ReadDxf, BinaryAndEmptyFilesGiveNoPairs) {
  {
    SCOPED_TRACE("binary DXF: refused with its own message, nothing read");
    DxfTables t;
    Messages report;
    DxfReadOptions options;
    options.report = &report;
    const DxfReadResult r = ReadDxf(Fixture("binary_r12.dxf"), t, options);
    EXPECT_EQ(r.error, "binary");
    EXPECT_EQ(r.pairs, 0);
    ASSERT_EQ(report.shown.size(), 1u);
    EXPECT_EQ(report.shown[0].first, "binary DXF is not supported; save the drawing as ASCII DXF");
    EXPECT_TRUE(t.EntityLines.empty());
    // A refused drawing still leaves one layer in the table, so code that looks up a layer
    // afterwards doesn't meet an empty one.
    EXPECT_EQ(t.LayerTable.size(), 1u);
  }
  {
    SCOPED_TRACE("empty file");
    const auto dir = test::ScratchDir("reader_empty");
    const std::string path = (dir / "empty.dxf").string();
    std::ofstream(path, std::ios::binary).flush();
    DxfTables t;
    const DxfReadResult r = ReadDxf(path, t);
    // A file without any bytes is no error, although it has no EOF pair either; a file that begins
    // and then breaks off is refused as cut.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.pairs, 0);
  }
  {
    SCOPED_TRACE("a readable file counts its pairs up to EOF");
    DxfReadResult r;
    Read("entities_only.dxf", &r);
    EXPECT_EQ(r.pairs, 28);  // all 56 lines, the (0, EOF) pair included
  }
}

// The message quotes the value as the drawing stores its text: UTF-8 from AC1021 on.
TEST(ReadDxf, UnparsableValueIsQuotedAsTheDrawingStoresText) {
  const auto dir = test::ScratchDir("reader_bad_value_utf8");
  const std::string path = (dir / "bad.dxf").string();
  std::ofstream(path, std::ios::binary)
      << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n62\n赤\n";
  DxfTables t;
  const DxfReadResult result = ReadDxf(path, t);
  EXPECT_EQ(result.error, "17:62/18:赤");
}

// A missing file used to read as a success with empty tables: the caller could not tell it
// from an empty drawing.
TEST(ReadDxf, MissingAndBusyFilesFailAndLeaveOnlyTheDefaultLayer) {
  {
    SCOPED_TRACE("missing file: a failure without a message box");
    DxfTables t;
    Messages owner, report;
    const std::string path = Fixture("no_such_file.dxf");
    // The options are filled in order: progress, owner, report. Both sinks are recorded, so a box
    // sent to either one would be noticed.
    const DxfReadResult r = ReadDxf(path, t, {nullptr, &owner, &report});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure->kind, FailureKind::kBadInput);
    EXPECT_EQ(r.failure->caption, "");
    EXPECT_EQ(r.failure->commandLine, "cannot read '" + path + "': no such file");
    // error stays empty although the read failed. A caller has to ask ok() or look at failure;
    // testing error alone would take a missing file for a success.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.version, "");
    EXPECT_TRUE(owner.shown.empty());
    EXPECT_TRUE(report.shown.empty());
    ASSERT_EQ(t.LayerTable.size(), 1u);
    EXPECT_EQ(t.LayerTable[0].Name, "0");
  }
  {
    SCOPED_TRACE("a file that cannot be opened is busy");
    const auto dir = test::ScratchDir("reader_busy");  // a folder opens but does not read
    DxfTables t;
    Messages owner;
    const DxfReadResult r = ReadDxf(dir.string(), t, {nullptr, &owner, nullptr});
    EXPECT_EQ(r.error, "busy");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure->message, "DXFファイルは使用中です．");
    // The command line names the actual cause, a folder, while the box speaks of a file in use;
    // the two texts of a failure are independent.
    EXPECT_EQ(r.failure->commandLine, "cannot read '" + dir.string() + "': it is a folder");
    // This message goes to the owner sink, unlike those about a bad pair or a binary file, which
    // go to report.
    ASSERT_EQ(owner.shown.size(), 1u);
    EXPECT_EQ(owner.shown[0].first, "DXFファイルは使用中です．");
    EXPECT_EQ(owner.shown[0].second, "DxfRead");
    EXPECT_TRUE(t.EntityLines.empty());
    EXPECT_EQ(t.LayerTable.size(), 1u);
  }
}

TEST(ReadDxf, ProgressRunsToFiftyAndReturnsToZero) {
  DxfTables t;
  Recorded progress;
  ReadDxf(Fixture("texts_japanese.dxf"), t, {&progress, nullptr, nullptr});
  EXPECT_EQ(progress.maximum(), 50);
  // A lower bound and not an exact count, so that the reader may change how often it steps while
  // still moving past half of the range.
  EXPECT_GT(progress.steps, 25);
  // Recorded gives -1 when no position was set, so 0 proves that the reader itself put the bar
  // back.
  EXPECT_EQ(progress.lastPosition(), 0);
}

// Names and texts of a drawing saved on a system of another code page: characters that
// code page lacks are escapes, which used to stay literal, so that no layer matched.
TEST(DecodeDxfEscapes, UnicodeAndJapaneseDoubleByteEscapes) {
  struct Case { const char* name; const char* in; const char* want; };
  // \U+ takes four hex digits as a UTF-16 unit; \M+ takes a code page digit, 1 for Japanese, and
  // then two bytes as four hex digits, so \M+18C9A is the bytes 8C 9A, 建. The pair D83D DE00 gives
  // 10000 + 3D * 400 + 200 = 1F600, all in hex. An escape that can't be decoded comes back
  // unchanged, which keeps the drawing's text intact.
  const Case cases[] = {
      {"code points", "\\U+5EFA\\U+7269", "建物"},
      {"lower-case hex, as ezdxf writes", "\\U+5efa\\U+7269", "建物"},
      {"Japanese double bytes", "\\M+18C9A\\M+195A8", "建物"},
      {"mixed with plain text", "A-\\U+5EFA\\M+195A8 1", "A-建物 1"},
      {"a surrogate pair is one character", "\\U+D83D\\U+DE00", "\U0001F600"},
      {"MTEXT codes stay", "\\M+1966B\\P\\U+5357\\fArial;", "北\\P南\\fArial;"},
      {"a written backslash is no escape", "\\\\U+5EFA", "\\\\U+5EFA"},
      {"too few hex digits", "\\U+5EF", "\\U+5EF"},
      {"no hex digit", "\\U+12G4", "\\U+12G4"},
      {"lone high surrogate", "\\U+D800x", "\\U+D800x"},
      {"lone low surrogate", "\\U+DC00", "\\U+DC00"},
      {"U+0000", "a\\U+0000", "a\\U+0000"},
      {"another code page (Big5) stays", "\\M+2A4A1", "\\M+2A4A1"},
      {"single byte in a double-byte escape", "\\M+10041", "\\M+10041"},
      {"bytes that are no CP932 character", "\\M+1FFFF", "\\M+1FFFF"},
      {"backslash at the end", "abc\\", "abc\\"},
      {"lower-case u is no escape", "\\u+5EFA", "\\u+5EFA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeDxfEscapes(c.in), c.want);
  }
  // Decoded after the code page: an escape in a Shift-JIS or a UTF-8 drawing alike.
  EXPECT_EQ(DecodeDxfText("\x93\xfa\\U+5F71", "AC1015"), "日影");
  // A \M+1 escape names its own code page, so its bytes 89 65 are read as Japanese double bytes
  // even in a UTF-8 drawing.
  EXPECT_EQ(DecodeDxfText("日\\M+18965", "AC1024"), "日影");
}

TEST(ReadDxf, EscapedNamesReadAsTheJapaneseDrawing) {
  const DxfTables a = Read("escapes_ansi1252.dxf");
  const DxfTables japanese = Read("japanese_ac1015.dxf");
  ASSERT_EQ(a.EntityLines.size(), 1u);
  EXPECT_EQ(a.EntityLines[0].layer, "建物");
  EXPECT_EQ(a.EntityLines[0].color, 3);  // by layer: the layer record's name matched
  EXPECT_EQ(a.EntityLines[0].ltype, "破線");
  ASSERT_EQ(a.EntityTexts.size(), 1u);
  // The escaped drawing is checked against the one that stores its Japanese directly, so the two
  // ways of writing a text must end in the same string.
  EXPECT_EQ(a.EntityTexts[0].str, japanese.EntityTexts[0].str);
  EXPECT_EQ(a.EntityTexts[0].layer, "測定点");
  ASSERT_EQ(a.EntityInserts.size(), 1u);
  EXPECT_EQ(a.EntityInserts[0].name, "家");
  ASSERT_EQ(a.BlockLines.size(), 1u);
  // The insert's name and the line's bname have to decode alike, or the reference to 家 would find
  // no lines.
  EXPECT_EQ(a.BlockLines[0].bname, "家");
  // Searched by name, since the test makes no claim about where in the table the block stands.
  const auto found = std::find_if(a.BlockTable.begin(), a.BlockTable.end(),
                                  [](const TBlockBlk& b) { return b.name == "家"; });
  EXPECT_NE(found, a.BlockTable.end());

  const DxfTables m = Read("escapes_m1.dxf");
  // No "0" in this list: the layer that a failed read leaves behind is not added beside the layers
  // of this drawing.
  EXPECT_EQ(LayerNames(m), (std::vector<std::string>{"建物"}));
  ASSERT_EQ(m.EntityLines.size(), 1u);
  EXPECT_EQ(m.EntityLines[0].layer, "建物");
  EXPECT_EQ(m.EntityLines[0].color, 3);
  ASSERT_EQ(m.EntityTexts.size(), 2u);
  EXPECT_EQ(m.EntityTexts[0].str, "日影 測定点 A1");
  // Decoding doesn't stop at the first escape it has to leave: 北 and 南 are decoded while \P, the
  // Big5 escape and the bad hex stay as written.
  EXPECT_EQ(m.EntityTexts[1].str, "北\\P南\\M+2A4A1\\U+12G4");
}

// A file cut short used to be read to its physical end, its last record completed by
// defaults: a vertex at y = 0 that the drawing never had.
TEST(ReadDxf, AFileCutShortIsRefusedWithNothingKept) {
  // The complete drawing, a polyline of two vertices; all but one of the cases below are made from
  // it.
  const std::string whole =
      "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nWALL\n70\n1\n"
      "10\n0.0\n20\n0.0\n10\n11000.0\n20\n6000.0\n0\nENDSEC\n0\nEOF\n";
  struct Case { const char* name; std::string bytes; bool cut; };
  // The cuts go from mild to nasty. Without the EOF pair all entities are complete; before
  // "20\n6000.0" the file still ends on a whole pair; before "6000.0" a group code lacks its
  // value; and the last one leaves "6", a valid number, so y would read as 6 in place of 6000.
  // Only the missing end mark gives that one away.
  const Case cases[] = {
      {"whole", whole, false},
      {"whole, CR LF and no line end after EOF", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nEOF", false},
      {"bytes after EOF", whole + "\x1a\nnot a pair", false},
      {"no EOF pair", whole.substr(0, whole.find("0\nEOF")), true},
      {"inside a vertex", whole.substr(0, whole.find("20\n6000.0")), true},
      {"a group code without its value", whole.substr(0, whole.find("6000.0")), true},
      {"in the middle of a value", whole.substr(0, whole.find("000.0\n0\nENDSEC")), true},
  };
  const auto dir = test::ScratchDir("reader_cut");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / "drawing.dxf").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    DxfTables t;
    Messages report;
    DxfReadOptions options;
    options.report = &report;
    const DxfReadResult r = ReadDxf(path, t, options);
    EXPECT_EQ(r.ok(), !c.cut);
    if (!c.cut) {
      EXPECT_EQ(r.error, "");
      EXPECT_TRUE(report.shown.empty());
      // The checks below concern refused files only.
      continue;
    }
    EXPECT_EQ(r.error, "cut");
    EXPECT_EQ(r.failure->commandLine,
              "cannot read '" + path + "': the drawing ends before its end-of-file mark: it may "
              "have been cut short");
    ASSERT_EQ(report.shown.size(), 1u);
    EXPECT_EQ(report.shown[0].first, kDxfCutShortText);
    // Unlike an unparsable pair, which keeps what came before it, a cut empties the tables, even
    // of vertices that were read whole. The layer WALL goes too, and only the default "0" remains.
    EXPECT_TRUE(t.EntityPolylines.empty());
    EXPECT_TRUE(t.EntityVertices.empty());
    EXPECT_EQ(LayerNames(t), (std::vector<std::string>{"0"}));
  }
  DxfReadResult r;
  const DxfTables t = Read("cut_short.dxf", &r);
  EXPECT_EQ(r.error, "cut");
  EXPECT_TRUE(t.EntityVertices.empty());
  // The same from bytes in memory (the window's acquisition reads its kept bytes).
  DxfTables fromBytes;
  // Cut before the EOF pair, so all entities are complete and the missing mark alone must make the
  // read fail.
  EXPECT_FALSE(ReadDxfBytes(whole.substr(0, whole.find("0\nEOF")), "kept", fromBytes).ok());
}

}  // namespace
}  // namespace umbra
