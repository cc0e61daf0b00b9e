// The sky maps of a point of the comparison and the report's pages, on a hand-made area: a box
// plan on a square site, the conforming building under a road's slant plane.
#include "regulation/sky_check_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "box_edges.h"
#include "dxf/reader.h"
#include "regulation/height_pieces.h"

namespace umbra {
namespace {

constexpr const char* kConforming = "_適合建築物";
constexpr int kBlue = 5, kMagenta = 6;

// A 20 m square site with a 6 m road along its south side. The conforming building fills the
// site under the road's slope, 1.25 from the road's far side (y = -6 m), standing on z = 0;
// the plan is a 10 m box 12 m high in the middle. Three points on the far side at the road's
// level, the middle one failing.
SkyCheckArea RoadArea() {
  SkyCheckArea area;
  area.kind = SlantKind::kRoad;
  area.area = "6m道路";
  const std::vector<TAcadPoint> square{MakePoint(0, 0), MakePoint(20000, 0),
                                       MakePoint(20000, 20000), MakePoint(0, 20000)};
  area.region = {square};
  for (size_t i = 0; i < square.size(); ++i) {
    TLineEnt e;
    e.st = square[i];
    e.ed = square[(i + 1) % square.size()];
    area.regionOutline.push_back(e);
  }
  area.conforming = LowestLimits(area.region, {{{1.25L * 6000, 0, 1.25L}, {}}}, 0);
  area.plan = test::Box(5000, 5000, 10000, 10000, 12000);
  area.pointLine = {test::Edge(0, -6000, 0, 20000, -6000, 0)};
  const double values[][2] = {{71.5, 60.25}, {55.125, 55.5}, {71.5, 60.25}};
  for (int i = 0; i < 3; ++i) {
    SkyCheckPoint p;
    p.number = i + 1;
    p.at = MakePoint(10000.0L * i, -6000);
    p.plan = values[i][0];
    p.conforming = values[i][1];
    area.points.push_back(p);
  }
  area.facts = {"道路幅員 6m", "勾配 1.25"};
  return area;
}

SkyMapStyle MapStyle() {
  SkyMapStyle s;
  s.radius = 50;
  s.textHeight = 2.5;
  s.scale = 100;
  s.scaleText = "10";
  s.scaleInterval = 10;
  s.hatchInterval = 2;
  s.rotate = false;
  return s;
}

DxfTables Read(const DxfItems& file) {
  DxfTables tables;
  EXPECT_TRUE(ReadDxfBytes(DxfFileBytes(file), "maps", tables).ok());
  return tables;
}

// The sky factor a map's texts below it give: "天空率 = 61.234%".
std::optional<double> FactorText(const DxfTables& t, const std::string& layer, double* y = nullptr) {
  for (const TTextBlk& x : t.EntityTexts) {
    if (x.layer != layer || !x.str.starts_with("天空率 = ")) continue;
    if (y) *y = static_cast<double>(x.pt10.y);
    return std::stod(x.str.substr(std::string("天空率 = ").size()));
  }
  return std::nullopt;
}

// The map of a point holds both buildings, each on its own layers and in its own colour: the
// projected edges, the hatch, the triangles and their table, the position marks and table.
TEST(SkyCheckMaps, BothBuildingsOverOneMapWithTheirTables) {
  const SkyCheckArea area = RoadArea();
  const SkyMapStyle style = MapStyle();
  const DxfTables t = Read(SkyCheckPointMaps(area, 1, style, {}, MakePoint(100000, 50000)));
  const SkyLayers& l = style.layers;
  struct Case {
    const char* what;
    std::string layer;
    int colour;
    bool line, polyline, text;  // which kinds of entity must be there
    const char* heading;        // a text that must be there, or none
  };
  const Case cases[] = {
      {"plan's projection", l.tenku, kBlue, false, true, true, "測定点 No.2 計画建築物"},
      {"conforming projection", l.tenku + kConforming, kMagenta, false, true, true,
       "測定点 No.2 適合建築物"},
      {"plan's hatch", l.thatch, kBlue, true, false, false, nullptr},
      {"conforming hatch", l.thatch + kConforming, kMagenta, true, false, false, nullptr},
      {"plan's triangles and table", l.tsansya, kBlue, true, false, true, "三斜面積合計"},
      {"conforming triangles and table", l.tsansya + kConforming, kMagenta, true, false, true,
       "三斜面積合計"},
      {"plan's position table", l.ttateiti, kBlue, true, false, true, "建物位置確認表"},
      {"conforming position table", l.ttateiti + kConforming, kMagenta, true, false, true,
       "建物位置確認表"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto on = [&](const auto& entities) {
      return std::count_if(entities.begin(), entities.end(), [&](const auto& e) {
        return e.layer == c.layer && e.color == c.colour;
      });
    };
    if (c.line) {
      EXPECT_GT(on(t.EntityLines), 0);
    }
    if (c.polyline) {
      EXPECT_GT(on(t.EntityPolylines), 0);
    }
    if (c.text) {
      EXPECT_GT(on(t.EntityTexts), 0);
    }
    if (c.heading) {
      EXPECT_TRUE(std::any_of(t.EntityTexts.begin(), t.EntityTexts.end(), [&](const TTextBlk& x) {
        return x.layer == c.layer && x.str == c.heading;
      }));
    }
  }
  // One frame: the map's circle once, in the map's own colour, at the base.
  const auto frames = std::count_if(t.EntityCircles.begin(), t.EntityCircles.end(), [&](const TCircleBlk& c) {
    return c.layer == l.tenku && c.hankei == style.R();
  });
  EXPECT_EQ(frames, 1);
  // The conforming building stands higher over the whole site than the box: less sky. Its
  // texts stand under the plan's, not over them.
  double planY = 0, conformingY = 0;
  const auto plan = FactorText(t, l.tenku, &planY);
  const auto conforming = FactorText(t, l.tenku + kConforming, &conformingY);
  ASSERT_TRUE(plan && conforming);
  EXPECT_GT(*plan, *conforming);
  EXPECT_LT(conformingY, planY - 4 * style.T());
}

// A point that the area does not hold draws nothing.
TEST(SkyCheckMaps, APointOutsideTheAreaDrawsNothing) {
  const SkyCheckArea area = RoadArea();
  for (int point : {-1, 3}) {
    SCOPED_TRACE(point);
    EXPECT_TRUE(SkyCheckPointMaps(area, point, MapStyle(), {}).empty());
  }
}

// A building that rises nothing above the eye hides no sky: the map holds the other one's
// drawings alone, and of it only its tables' heading, saying that it was not measured.
TEST(SkyCheckMaps, ABuildingBelowTheEyeDrawsNothingOfItsOwn) {
  const SkyMapStyle style = MapStyle();
  struct Case {
    const char* name;
    bool planBelow;  // else the conforming building
  };
  for (const Case c : {Case{"plan below the eye", true}, Case{"conforming below the eye", false}}) {
    SCOPED_TRACE(c.name);
    SkyCheckArea area = RoadArea();
    if (c.planBelow)
      area.plan = test::Box(5000, 5000, 10000, 10000, -1000);
    else
      area.conforming.clear();
    const DxfTables t = Read(SkyCheckPointMaps(area, 0, style, {}));
    const auto coloured = [&](int colour) {
      std::vector<std::string> texts;
      for (const TTextBlk& x : t.EntityTexts)
        if (x.color == colour) texts.push_back(x.str);
      return texts;
    };
    const std::vector<std::string> below = coloured(c.planBelow ? kBlue : kMagenta);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_TRUE(below.front().ends_with("三斜求積なし")) << below.front();
    EXPECT_GT(coloured(c.planBelow ? kMagenta : kBlue).size(), 1u);
    const auto lines = std::count_if(t.EntityLines.begin(), t.EntityLines.end(), [&](const TAcadLineBlk& l) {
      return l.color == (c.planBelow ? kBlue : kMagenta);
    });
    EXPECT_EQ(lines, 0);
    const auto frames = std::count_if(t.EntityCircles.begin(), t.EntityCircles.end(),
                                      [&](const TCircleBlk& k) { return k.hankei == style.R(); });
    EXPECT_EQ(frames, 1);
  }
}

// The maps are taken at the point's eye, its z: a road point raised above the road sees more
// sky over both buildings, and the maps name the plane it stands on.
TEST(SkyCheckMaps, TakenAtTheEyeOfThePoint) {
  const SkyMapStyle style = MapStyle();
  const SkyLayers& l = style.layers;
  SkyCheckArea area = RoadArea();
  area.points[2].at.z = 3000;
  const DxfTables low = Read(SkyCheckPointMaps(area, 0, style, {}));
  const DxfTables high = Read(SkyCheckPointMaps(area, 2, style, {}));
  for (const std::string& layer : {l.tenku, l.tenku + kConforming}) {
    SCOPED_TRACE(layer);
    const auto below = FactorText(low, layer), above = FactorText(high, layer);
    ASSERT_TRUE(below && above);
    EXPECT_GT(*above, *below);
    EXPECT_TRUE(std::any_of(high.EntityTexts.begin(), high.EntityTexts.end(), [&](const TTextBlk& x) {
      return x.layer == layer && x.str == "正射影 測定面高さ = 3.000 m";
    }));
  }
}

// Per comparison the plan of its points, its table and its worst point's maps; a comparison
// without points has no worst point and no maps.
TEST(SkyCheckReport, PagesPerArea) {
  SkyCheckResult result;
  result.areas.push_back(RoadArea());
  SkyCheckArea north = RoadArea();
  north.kind = SlantKind::kNorth;
  north.area = "敷地全体";
  north.points.clear();
  result.areas.push_back(north);
  SkyReportInputs inputs;
  inputs.buildings = RoadArea().plan;
  inputs.date = "2026-12-18";
  const std::vector<ReportPage> pages = SkyCheckReport(result, inputs);
  const std::string conformingMap = SkyLayers{}.tenku + kConforming;
  struct Page {
    const char* heading;
    std::string layer;  // a layer its drawing must hold
    const char* text;   // and a text on it
    int colour;         // that text's colour
  };
  const Page expected[] = {
      {"天空率の検討 道路斜線 6m道路 配置図", "天空率_測定点", "2", 1},
      {"天空率の検討 道路斜線 6m道路 算定表", "天空率_測定点", "-0.375", 1},
      {"天空率の検討 道路斜線 6m道路 天空図 No.2", conformingMap, "測定点 No.2 適合建築物", kMagenta},
      {"天空率の検討 北側斜線 敷地全体 配置図", "天空率_適合建築物", "10m", kMagenta},
      {"天空率の検討 北側斜線 敷地全体 算定表", "天空率_測定点", "判定", 7},
  };
  ASSERT_EQ(pages.size(), std::size(expected));
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(expected[i].heading);
    EXPECT_EQ(pages[i].heading, expected[i].heading);
    const DxfTables t = Read(pages[i].drawing);
    EXPECT_TRUE(std::any_of(t.EntityTexts.begin(), t.EntityTexts.end(), [&](const TTextBlk& x) {
      return x.layer == expected[i].layer && x.str == expected[i].text && x.color == expected[i].colour;
    }));
    // Every page's title block names the regulation, the area and the verdict.
    const auto row = [&](const std::string& label) {
      const auto& block = pages[i].titleBlock;
      const auto found = std::find_if(block.begin(), block.end(),
                                      [&](const TitleBlockRow& r) { return r.label == label; });
      return found == block.end() ? std::string("(none)") : found->value;
    };
    EXPECT_EQ(row("判定"), i < 3 ? "不適合" : "適合");
    EXPECT_EQ(row("作成日"), "2026-12-18");
  }
  // The worst point's values are on its maps' page.
  const auto& maps = pages[2].titleBlock;
  EXPECT_TRUE(std::any_of(maps.begin(), maps.end(), [](const TitleBlockRow& r) {
    return r.label == "計画建築物" && r.value.starts_with("55.125%");
  }));
}

}  // namespace
}  // namespace umbra
