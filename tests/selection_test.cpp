// tests/selection_test.cpp — the layers of a drawing as the command line names and takes
// them: their entity counts, and the layers that hold something with a height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/selection.h"

namespace umbra {
namespace {

std::vector<std::string> Names(const std::vector<LayerCount>& layers) {
  std::vector<std::string> names;
  for (const LayerCount& layer : layers) names.push_back(layer.layer + " " + std::to_string(layer.entities));
  return names;
}

TEST(Selection, LayersWithAHeightAreTheBuildings) {
  DxfTables t;
  TAcadLineBlk flat;
  flat.layer = "道路";
  flat.ed = {10, 0, 0};
  t.EntityLines.push_back(flat);
  t.EntityLines.push_back(flat);
  TAcadLineBlk rising = flat;
  rising.layer = "架台";
  rising.ed = {0, 0, 3000};
  t.EntityLines.push_back(rising);
  TAcadLineBlk thick = flat;
  thick.layer = "塀";
  thick.atsumi = 1800;
  t.EntityLines.push_back(thick);
  TCircleBlk mark;
  mark.layer = "測定点";
  t.EntityCircles.push_back(mark);
  TTextBlk name;
  name.layer = "測定点";
  name.pt10 = {0, 0, 5000};  // a text never counts, however high
  t.EntityTexts.push_back(name);
  TCircleBlk tank = mark;
  tank.layer = "水槽";
  tank.atsumi = 2000;
  t.EntityCircles.push_back(tank);
  // Polylines: flat and closed (the site), raised by elevation, a 3-D one with a raised vertex.
  TLwpBlk site;
  site.layer = "敷地";
  site.ihand = 0;
  t.EntityPolylines.push_back(site);
  t.EntityVertices.push_back({0, {0, 0, 0}, 0});
  t.EntityVertices.push_back({0, {5, 0, 0}, 0});
  TLwpBlk roof = site;
  roof.layer = "屋根";
  roof.ihand = 1;
  roof.Koudo = 9000;
  t.EntityPolylines.push_back(roof);
  TLwpBlk ridge = site;
  ridge.layer = "棟";
  ridge.ihand = 2;
  ridge.code70 = kPolyline3D;
  t.EntityPolylines.push_back(ridge);
  t.EntityVertices.push_back({2, {0, 0, 0}, 0});
  t.EntityVertices.push_back({2, {5, 0, 7000}, 0});
  // Block references: of a block with a thick line, and of a block of flat lines.
  TAcadLineBlk inBlock = thick;
  inBlock.bname = "HOUSE";
  t.BlockLines.push_back(inBlock);
  TAcadLineBlk flatInBlock = flat;
  flatInBlock.bname = "SIGN";
  t.BlockLines.push_back(flatInBlock);
  TInsertBlk house;
  house.name = "HOUSE";
  house.layer = "住宅";
  t.EntityInserts.push_back(house);
  TInsertBlk sign;
  sign.name = "SIGN";
  sign.layer = "標識";
  t.EntityInserts.push_back(sign);

  EXPECT_EQ(Names(EntityLayers(t)),
            (std::vector<std::string>{"測定点 2", "道路 2", "住宅 1", "塀 1", "屋根 1", "敷地 1",
                                      "架台 1", "棟 1", "標識 1", "水槽 1"}));
  EXPECT_EQ(Names(LayersWithHeight(t)),
            (std::vector<std::string>{"住宅 1", "塀 1", "屋根 1", "架台 1", "棟 1", "水槽 1"}));
}

}  // namespace
}  // namespace umbra
