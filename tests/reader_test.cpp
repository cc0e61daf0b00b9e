// tests/reader_test.cpp — what one read of a DXF file leaves in the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "dxf/reader.h"
#include "fixture_path.h"
#include "recorded_run.h"

namespace umbra {
namespace {

using test::Fixture;
using test::Messages;
using test::Recorded;

DxfTables Read(const std::string& name, DxfReadResult* result = nullptr) {
  DxfTables tables;
  DxfReadResult r = ReadDxf(Fixture(name), tables);
  if (result) *result = r;
  return tables;
}

std::vector<std::string> LayerNames(const DxfTables& t) {
  std::vector<std::string> names;
  for (const TLayer& layer : t.LayerTable) names.push_back(layer.Name);
  return names;
}

TEST(ReadDxf, EntitiesSectionAloneResolvesColoursByAddingLayers) {
  DxfReadResult result;
  const DxfTables t = Read("entities_only.dxf", &result);
  EXPECT_EQ(result.version, "");
  EXPECT_EQ(result.error, "");
  ASSERT_EQ(t.EntityLines.size(), 3u);
  EXPECT_EQ(t.EntityLines[0].layer, "0");
  EXPECT_EQ(t.EntityLines[0].color, 7);
  EXPECT_EQ(t.EntityLines[1].color, 7);
  EXPECT_EQ(t.EntityLines[2].color, 1);
  EXPECT_EQ(LayerNames(t), (std::vector<std::string>{"0", "WALL"}));
}

TEST(ReadDxf, ColourByLayerIsCaseSensitiveAndExplicitColoursStay) {
  const DxfTables t = Read("layers.dxf");
  ASSERT_EQ(t.EntityLines.size(), 4u);
  struct Case { const char* name; std::int16_t want; };
  const Case cases[] = {{"WALL, no colour", 3}, {"WALL, 62 = 5", 5}, {"WALL, 62 = 0 (by block)", 0},
                        {"wall, undefined layer", 7}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(t.EntityLines[i].color, cases[i].want);
  }
  EXPECT_EQ(LayerNames(t), (std::vector<std::string>{"0", "Defpoints", "WALL", "wall"}));
  EXPECT_EQ(t.LayerTable.back().color, 7);
  EXPECT_EQ(t.LayerTable.back().ltype, "CONTINUOUS");
}

TEST(ReadDxf, PolylineVerticesBelongToTheirPolyline) {
  {
    SCOPED_TRACE("LWPOLYLINE with elevation, thickness and bulge");
    const DxfTables t = Read("lwpolyline_bulge.dxf");
    ASSERT_EQ(t.EntityPolylines.size(), 1u);
    EXPECT_EQ(t.EntityPolylines[0].code70 & kPolylineClosed, kPolylineClosed);
    ASSERT_EQ(t.EntityVertices.size(), 3u);
    EXPECT_EQ(t.EntityVertices[1].code42, 1.0);
    EXPECT_EQ(t.EntityVertices[0].code42, 0.0);
    EXPECT_EQ(t.EntityVertices[1].code10, (TAcadPoint{10000, 0, 0}));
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
    EXPECT_EQ(t.EntityPolylines[0].Koudo, 700.0);
  }
}

TEST(ReadDxf, TextsJoinPiecesDropEmptiesAndDecodeShiftJis) {
  const DxfTables t = Read("texts_japanese.dxf");
  ASSERT_EQ(t.EntityTexts.size(), 3u);
  EXPECT_EQ(t.EntityTexts[0].str, "日影 測定点 Ａ１");
  EXPECT_EQ(t.EntityTexts[1].str, "波～線 全角－ 丸①数字 ｶﾞｷﾞ");
  std::string mtext;
  for (int i = 0; i < 60; ++i) mtext += (i < 10 ? "0" : "") + std::to_string(i) + "日影測定点Ａ１、";
  EXPECT_EQ(t.EntityTexts[2].str, mtext);
  EXPECT_TRUE(t.EntityTexts[2].mtflag);
  EXPECT_FALSE(t.EntityTexts[0].mtflag);
  EXPECT_EQ(t.EntityTexts[0].color, 2);  // by layer 文字

  const DxfTables empty = Read("text_empty.dxf");
  ASSERT_EQ(empty.EntityTexts.size(), 1u);
  EXPECT_EQ(empty.EntityTexts[0].str, "二番目");
}

TEST(ReadDxf, BytesThatDoNotDecodeAreReplaced) {
  const DxfTables t = Read("invalid_cp932.dxf");
  ASSERT_EQ(t.EntityTexts.size(), 2u);
  EXPECT_EQ(t.EntityTexts[0].str, "日影\uFFFDA\uFFFD B\uFFFDC\uFFFD");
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
  EXPECT_EQ(b.EntityTexts[0].str, a.EntityTexts[0].str);
  ASSERT_EQ(a.EntityLines.size(), 1u);
  EXPECT_EQ(a.EntityLines[0].layer, "建物");
  EXPECT_EQ(b.EntityLines[0].layer, "建物");
  EXPECT_EQ(a.EntityLines[0].color, 3);
  EXPECT_EQ(LayerNames(a), LayerNames(b));
}

TEST(ReadDxf, LineEndsDoNotMatterAndNothingAccumulates) {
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
  EXPECT_FALSE(lf.EntityLines.empty());

  DxfTables again;
  ReadDxf(Fixture("line_ends_lf.dxf"), again);
  ReadDxf(Fixture("line_ends_lf.dxf"), again);
  EXPECT_EQ(summary(again), summary(lf));
}

TEST(ReadDxf, BlocksKeepTheirEntitiesAndOnlyTopLevelInsertsCount) {
  const DxfTables t = Read("block_insert.dxf");
  EXPECT_TRUE(t.EntityLines.empty());
  ASSERT_EQ(t.EntityInserts.size(), 2u);
  EXPECT_EQ(t.EntityInserts[0].name, "HOUSE");
  EXPECT_EQ(t.EntityInserts[0].scale, (TAcadPoint{1, 1, 1}));
  EXPECT_EQ(t.EntityInserts[1].scale, (TAcadPoint{2, 3, 1.5L}));
  EXPECT_EQ(t.EntityInserts[1].rotate, 30.0);
  EXPECT_EQ(t.BlockLines.size(), 6u);
  for (const TAcadLineBlk& line : t.BlockLines) EXPECT_FALSE(line.bname.empty());
  EXPECT_EQ(t.BlockLines.back().bname, "HOUSE");
  EXPECT_EQ(t.BlockLines.back().atsumi, 6000.0);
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
  EXPECT_EQ(report.shown[0].first, "37 :   O / 38 : LINE");
  EXPECT_EQ(report.shown[0].second, "DxfReport");
  EXPECT_EQ(result.error, "37:  O/38:LINE");
  ASSERT_EQ(t.EntityLines.size(), 2u);
  EXPECT_EQ(t.EntityLines[0].color, 7);
}

TEST(ReadDxf, ValueThatIsNoNumberStopsReading) {
  const auto dir = test::ScratchDir("reader_bad_value");
  const std::string path = (dir / "bad.dxf").string();
  std::ofstream(path) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.5\n20\nx2\n0\nLINE\n";
  DxfTables t;
  Messages report;
  DxfReadOptions options;
  options.report = &report;
  const DxfReadResult result = ReadDxf(path, t, options);
  EXPECT_EQ(result.error, "9:20/10:x2");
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
  struct Case { const char* colour; std::optional<std::int16_t> want; };
  const Case cases[] = {
      {"5", 5}, {"  5", 5}, {"5  ", 5}, {"\t5\t", 5}, {" \t-5 ", -5},
      {"5 5", {}}, {"5x", {}}, {"\v5", {}}, {"", {}}, {" ", {}},
  };
  const auto dir = test::ScratchDir("reader_integers");
  const std::string path = (dir / "colour.dxf").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n62\n" << c.colour << "\n0\nENDSEC\n";
    DxfTables t;
    const DxfReadResult r = ReadDxf(path, t);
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
    EXPECT_EQ(t.LayerTable.size(), 1u);
  }
  {
    SCOPED_TRACE("empty file");
    const auto dir = test::ScratchDir("reader_empty");
    const std::string path = (dir / "empty.dxf").string();
    std::ofstream(path, std::ios::binary).flush();
    DxfTables t;
    const DxfReadResult r = ReadDxf(path, t);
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
    const DxfReadResult r = ReadDxf(path, t, {nullptr, &owner, &report});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure->kind, FailureKind::kBadInput);
    EXPECT_EQ(r.failure->caption, "");
    EXPECT_EQ(r.failure->commandLine, "cannot read '" + path + "': no such file");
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
    EXPECT_EQ(r.failure->commandLine, "cannot read '" + dir.string() + "': it is a folder");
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
  EXPECT_GT(progress.steps, 25);
  EXPECT_EQ(progress.lastPosition(), 0);
}

}  // namespace
}  // namespace umbra
