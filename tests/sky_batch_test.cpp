// tests/sky_batch_test.cpp — the maps of measurement points laid out as the batch run places
// them, through projection, outline, measurement and drawing, on small scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sky_batch.h"
#include "app/sky_inputs.h"
#include "dxf/codec.h"
#include "dxf/number_format.h"
#include "failure_text.h"
#include "golden.h"
#include "refs/sky_reference.h"

namespace umbra {
namespace {

using refs::SkyPrism;

SkyPrism Box(long double x0, long double y0, long double x1, long double y1, long double h) {
  return {{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, h};
}

SkyGrid GridOf(const std::vector<TAcadPoint>& points) {
  SkyGrid grid = NewSkyGrid();
  for (size_t i = 0; i < points.size(); ++i)
    grid.push_back({FormatInt(static_cast<long>(i + 1)), FormatGeneral(points[i].x),
                    FormatGeneral(points[i].y), "P" + std::to_string(i + 1), "0", "", ""});
  return grid;
}

// The grid as the batch run finds it: recalculated with the settings' radii.
SkyGrid RecalculatedGridOf(const std::vector<TLineEnt>& edges, const SettingsValues& values,
                           const std::vector<TAcadPoint>& points) {
  SkyGrid grid = GridOf(points);
  RunHooks hooks;
  RecalculateSkyGrid(edges, *SkyRecalcInputFrom(values), grid, hooks, nullptr, 1);
  return grid;
}

size_t Count(const std::string& bytes, const std::string& what) {
  size_t n = 0;
  for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
  return n;
}

// Each scene's maps as one file, in the mode the file name gives; type B, whose default
// settings draw the scale and the hatch. A box and an L seen from outside give their values;
// so do buildings on both sides of the point, a fan on each side; an edge straight above the
// point hides half the sky with a straight skyline through the centre, which has no corner
// to set triangles on (the map alone).
TEST(golden, SkyBatchScenes) {
  struct Case {
    const char* file;
    std::vector<SkyPrism> prisms;
    int mode;  // 0 AREA, 1 chord triangles, 2 tangent triangles
    bool results;
    bool failure;
  };
  const Case cases[] = {
      {"sky_scene_box.dxf", {Box(8000, -5000, 26000, 10000, 15000)}, 1, true, false},
      {"sky_scene_box_area.dxf", {Box(8000, -5000, 26000, 10000, 15000)}, 0, true, false},
      {"sky_scene_l_shape.dxf",
       {{{{6000, 4000, 0}, {20000, 4000, 0}, {20000, 10000, 0}, {12000, 10000, 0}, {12000, 22000, 0},
          {6000, 22000, 0}},
         18000}},
       2, true, false},
      {"sky_scene_both_sides.dxf",
       {Box(6000, -8000, 16000, 8000, 12000), Box(-20000, -5000, -7000, 10000, 18000)}, 1, true,
       false},
      {"sky_scene_edge_above.dxf", {Box(0, -5000, 10000, 5000, 10000)}, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SettingsValues values;
    values.menseki = c.mode;
    RunHooks hooks;
    const std::vector<TLineEnt> edges = refs::PrismEdges(c.prisms);
    const SkyBatchResult batch = SkyBatchFiles(edges, RecalculatedGridOf(edges, values, {{0, 0, 0}}),
                                               values, 1, {0, 0, 0}, {}, hooks);
    ASSERT_FALSE(batch.items.empty()) << test::LineOf(batch.failure);
    EXPECT_EQ(batch.maps, 1);
    EXPECT_EQ(batch.failures.size(), c.failure ? 1u : 0u);
    const std::string bytes = DxfFileBytes(batch.items);
    EXPECT_EQ(bytes.find(Utf8ToCp932("天空率 =")) != std::string::npos, c.results);
    test::ExpectGolden(c.file, bytes);
  }
}

// One computation decides: a row that the recalculated grid leaves without a value gets its
// map alone, never results of its own, in every mode and either type; a row with values gets
// its results. Here the middle point stands below a plane above every building.
TEST(SkyBatch, MapsShowResultsExactlyWhereTheGridHasValues) {
  const std::vector<TLineEnt> edges = refs::PrismEdges(
      {Box(8000, -5000, 26000, 10000, 15000), Box(-20000, -5000, -7000, 10000, 18000)});
  for (int mode : {0, 1, 2})
    for (int type : {0, 1}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", type " + std::to_string(type));
      SettingsValues values;
      values.menseki = mode;
      SkyGrid grid = GridOf({{0, 0, 0}, {0, -3000, 0}, {1000, 3000, 0}});
      grid[2][kSkyPlane] = "40";
      grid[3][kSkyPlane] = "0";
      RunHooks hooks;
      RecalculateSkyGrid(edges, *SkyRecalcInputFrom(values), grid, hooks, nullptr, 1);
      ASSERT_NE(grid[1][kSkyInscribed], "");
      ASSERT_EQ(grid[2][kSkyInscribed], "");
      ASSERT_NE(grid[3][kSkyInscribed], "");
      const SkyBatchResult batch = SkyBatchFiles(edges, grid, values, type, {0, 0, 0}, {}, hooks);
      EXPECT_EQ(batch.maps, 3);
      EXPECT_TRUE(batch.failures.empty()) << batch.failures.front();
      const std::string bytes = DxfFileBytes(batch.items);
      EXPECT_EQ(Count(bytes, Utf8ToCp932("天空率 =")), 2u);
      // The first point has buildings on both sides: the AREA mode measures the circle less
      // the open sky, close to the triangle method's value.
      const std::string label = Utf8ToCp932("天空率 = ");
      const double shown = std::stod(bytes.substr(bytes.find(label) + label.size()));
      EXPECT_NEAR(shown, std::stod(grid[1][kSkyInscribed]), 0.1);

      // A grid whose cells were emptied (as before a recalculation) draws no results.
      for (size_t r = 1; r < grid.size(); ++r) grid[r][kSkyInscribed] = grid[r][kSkyCircumscribed] = "";
      const SkyBatchResult none = SkyBatchFiles(edges, grid, values, type, {0, 0, 0}, {}, hooks);
      EXPECT_EQ(Count(DxfFileBytes(none.items), Utf8ToCp932("天空率 =")), 0u);
    }
}

// The maps stand along x at the type's pitch (paper millimetres x the drawing scale) from
// the base point, up to the first row without coordinates; a pitch of 0 lays out nothing.
TEST(SkyBatch, MapsAlongXAtThePitchUpToAnEmptyRow) {
  SettingsValues values;
  values.menseki = 1;
  values.ikkatsuB = "50";
  values.syakudo = "200";
  SkyGrid grid = GridOf({{0, 0, 0}, {0, -3000, 0}, {0, -6000, 0}});
  grid[3][kSkyX].clear();
  RunHooks hooks;
  const std::vector<TLineEnt> edges = refs::PrismEdges({Box(8000, -5000, 26000, 10000, 15000)});
  const SkyBatchResult batch = SkyBatchFiles(edges, grid, values, 1, {1000, 2000, 0}, {}, hooks);
  EXPECT_EQ(batch.maps, 2);
  const std::string bytes = DxfFileBytes(batch.items);
  // The map circles' centres: the base, then 10000 along x.
  EXPECT_NE(bytes.find("CIRCLE\r\n  8\r\nKAGE_TENKU\r\n 10\r\n1000\r\n 20\r\n2000"), std::string::npos);
  EXPECT_NE(bytes.find("CIRCLE\r\n  8\r\nKAGE_TENKU\r\n 10\r\n11000\r\n 20\r\n2000"), std::string::npos);

  values.ikkatsuB = "0";
  const SkyBatchResult none = SkyBatchFiles(edges, grid, values, 1, {0, 0, 0}, {}, hooks);
  EXPECT_TRUE(none.items.empty());
  ASSERT_TRUE(none.failure);
  EXPECT_EQ(none.failure->kind, FailureKind::kNothing);
  values.ikkatsuB = "x";
  const SkyBatchResult refused = SkyBatchFiles(edges, grid, values, 1, {0, 0, 0}, {}, hooks);
  ASSERT_TRUE(refused.failure);
  EXPECT_EQ(refused.failure->kind, FailureKind::kBadInput);
}

}  // namespace
}  // namespace umbra
