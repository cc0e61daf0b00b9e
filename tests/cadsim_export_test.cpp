// tests/cadsim_export_test.cpp — the simulated CAD's export of a selection: a DXF 2000 file
// that our reader and ezdxf read back with every value as it was.
#include <gtest/gtest.h>

#include "cadsim/drawing.h"
#include "cadsim_fixture.h"
#include "dxf/reader.h"
#include "ezdxf_check.h"
#include "fixture_path.h"

namespace umbra {
namespace {

TEST(SimExport, ReadBackByOurReaderAndByEzdxf) {
  const std::filesystem::path dir = test::ScratchDir("sim_export");
  sim::Drawing drawing;
  ASSERT_TRUE(drawing.Load(test::WriteTown(dir)));
  const std::filesystem::path out = dir / "export.dxf";
  ASSERT_TRUE(drawing.Export(out, {test::kWallA, test::kMarker, test::kOutline, test::kLabel}));

  DxfTables tables;
  const DxfReadResult read = ReadDxf(out.string(), tables);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.version, "AC1015");
  ASSERT_EQ(tables.EntityLines.size(), 1u);
  EXPECT_EQ(tables.EntityLines[0].st, (TAcadPoint{0, 0, 0}));
  EXPECT_EQ(tables.EntityLines[0].atsumi, 10000.0);
  ASSERT_EQ(tables.EntityTexts.size(), 1u);
  EXPECT_EQ(tables.EntityTexts[0].str, "A棟");
  EXPECT_EQ(tables.EntityTexts[0].layer, "文字");
  ASSERT_EQ(tables.EntityPolylines.size(), 1u);
  EXPECT_EQ(tables.EntityPolylines[0].code70 & kPolylineClosed, kPolylineClosed);
  EXPECT_EQ(tables.EntityVertices.size(), 4u);
  EXPECT_EQ(tables.EntityCircles.size(), 1u);

  // ezdxf reads it without being told the encoding, and its audit finds nothing.
  EXPECT_TRUE(test::EzdxfReadsClean(out, "['CIRCLE', 'LINE', 'LWPOLYLINE', 'TEXT']", "['A棟']"));
}

TEST(SimExport, ABlockReferenceTakesItsBlockAlong) {
  const std::filesystem::path dir = test::ScratchDir("sim_export_block");
  test::WriteResult(dir / "part.dxf");
  sim::Drawing drawing;
  ASSERT_TRUE(drawing.DefineBlock("part", dir / "part.dxf"));
  const std::string ref = drawing.AddReference("part", {{10, 20, 0}, 2.0L, 0.0L});
  ASSERT_TRUE(drawing.Export(dir / "export.dxf", {ref}));
  DxfTables tables;
  ReadDxf((dir / "export.dxf").string(), tables);
  ASSERT_EQ(tables.EntityInserts.size(), 1u);
  EXPECT_EQ(tables.EntityInserts[0].scale, (TAcadPoint{2, 2, 2}));
  EXPECT_EQ(tables.BlockLines.size(), 1u);
  EXPECT_FALSE(drawing.PurgeBlock("part"));  // still referenced
}

}  // namespace
}  // namespace umbra
