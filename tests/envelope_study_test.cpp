// tests/envelope_study_test.cpp — the envelope's contours, its 3-D skin, the study's contour
// layer and the JSON document, on small hand-made grids and bands.
#include "regulation/envelope_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/boundary_inputs.h"
#include "app/zone_inputs.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "regulation/check_json.h"
#include "regulation/check_table.h"

namespace umbra {
namespace {

// A grid of columns x rows cells with the height of each from f(column, row), drawing units.
EnvelopeGrid MakeGrid(int columns, int rows, double cell, double x0, double y0,
                      const std::function<double(int, int)>& f) {
  EnvelopeGrid grid;
  grid.x0 = x0, grid.y0 = y0, grid.cell = cell;
  grid.columns = columns, grid.rows = rows;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) grid.heights.push_back(f(column, row));
  return grid;
}

long double SignedArea(const std::vector<TAcadPoint>& ring) {
  long double twice = 0.0L;
  for (size_t i = 0; i < ring.size(); ++i) {
    const TAcadPoint& a = ring[i];
    const TAcadPoint& b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2.0L;
}

std::vector<EnvelopeContour> AtHeight(const std::vector<EnvelopeContour>& all, double height) {
  std::vector<EnvelopeContour> found;
  for (const EnvelopeContour& c : all)
    if (c.height == height) found.push_back(c);
  return found;
}

// A stepped summit of 7 x 7 cells: the middle cell 4.5 m, each ring round it a metre lower,
// the outermost 1.5 m. Each level from 2 m to 4 m is one ring, closed, counter-clockwise (the
// summit on its left), all of its points half a cell short of the ring of cells whose height
// it lies under; nothing at 1 m (every cell is above it) and nothing above the summit.
TEST(EnvelopeContours, ASummitGivesOneClosedRingPerLevel) {
  struct Case {
    const char* name;
    double cell, x0, y0;
  };
  const Case kCases[] = {
      {"1 m cells at the origin", 1000.0, 0.0, 0.0},
      {"1 m cells away from it", 1000.0, 10000.0, -5000.0},
      {"0.5 m cells", 500.0, -3000.0, 2000.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const EnvelopeGrid grid = MakeGrid(7, 7, c.cell, c.x0, c.y0, [](int column, int row) {
      const int ring = std::max(std::abs(column - 3), std::abs(row - 3));
      return 1000.0 * (4 - ring) + 500.0;
    });
    const std::vector<EnvelopeContour> contours = EnvelopeContours(grid);
    EXPECT_TRUE(AtHeight(contours, 1000.0).empty());
    EXPECT_TRUE(AtHeight(contours, 5000.0).empty());
    const TAcadPoint middle = MakePoint(c.x0 + 3.5 * c.cell, c.y0 + 3.5 * c.cell);
    for (double level : {2000.0, 3000.0, 4000.0}) {
      SCOPED_TRACE(level);
      const std::vector<EnvelopeContour> ring = AtHeight(contours, level);
      ASSERT_EQ(ring.size(), 1u);
      EXPECT_TRUE(ring[0].closed);
      EXPECT_GT(SignedArea(ring[0].points), 0.0L);
      EXPECT_GE(ring[0].points.size(), 4u);
      const long double distance = (4.5L - level / 1000.0L) * c.cell;
      for (const TAcadPoint& p : ring[0].points)
        EXPECT_NEAR(static_cast<double>(std::max(std::fabs(p.x - middle.x), std::fabs(p.y - middle.y))),
                    static_cast<double>(distance), 1e-6);
    }
    EXPECT_EQ(contours.size(), 3u);
  }
}

// A slope rising a metre a cell eastward, 6 x 5 cells: each level crosses it from the top row's
// centre to the bottom row's (the higher ground on the left: southward), one open piece. A
// cell off the site in the middle of the field cuts the levels whose squares it is part of
// into two pieces, each ending where the field ends.
TEST(EnvelopeContours, TheFieldsEdgeEndsAContour) {
  const auto slope = [](int column, int) { return 1000.0 * column + 500.0; };
  const EnvelopeGrid whole = MakeGrid(6, 5, 1000.0, 0.0, 0.0, slope);
  const EnvelopeGrid holed = MakeGrid(6, 5, 1000.0, 0.0, 0.0, [&](int column, int row) {
    return column == 2 && row == 2 ? -1.0 : slope(column, row);
  });
  struct Case {
    const char* name;
    const EnvelopeGrid* grid;
    double level;
    // Each piece's first and last y, in order of their first y, top first.
    std::vector<std::pair<double, double>> pieces;
  };
  const Case kCases[] = {
      {"whole, 1 m", &whole, 1000.0, {{4500.0, 500.0}}},
      {"whole, 3 m", &whole, 3000.0, {{4500.0, 500.0}}},
      {"whole, 5 m", &whole, 5000.0, {{4500.0, 500.0}}},
      {"holed, 1 m: clear of the hole", &holed, 1000.0, {{4500.0, 500.0}}},
      {"holed, 2 m: cut", &holed, 2000.0, {{4500.0, 3500.0}, {1500.0, 500.0}}},
      {"holed, 3 m: cut", &holed, 3000.0, {{4500.0, 3500.0}, {1500.0, 500.0}}},
      {"holed, 4 m: clear of the hole", &holed, 4000.0, {{4500.0, 500.0}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<EnvelopeContour> pieces = AtHeight(EnvelopeContours(*c.grid), c.level);
    std::sort(pieces.begin(), pieces.end(), [](const EnvelopeContour& a, const EnvelopeContour& b) {
      return a.points.front().y > b.points.front().y;
    });
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_FALSE(pieces[i].closed);
      EXPECT_DOUBLE_EQ(static_cast<double>(pieces[i].points.front().y), c.pieces[i].first);
      EXPECT_DOUBLE_EQ(static_cast<double>(pieces[i].points.back().y), c.pieces[i].second);
      for (const TAcadPoint& p : pieces[i].points) EXPECT_DOUBLE_EQ(static_cast<double>(p.x), c.level);
    }
  }
}

// A saddle: two opposite corners high, two low. With the middle above the level the high
// corners join and the pieces cut off the low ones; below it, the other way. Either way two
// pieces, each with the higher ground on its left.
TEST(EnvelopeContours, ASaddleJoinsTheCornersTheMiddleSides) {
  struct Case {
    const char* name;
    double high, low;  // the corners' heights
    bool highJoined;
  };
  const Case kCases[] = {{"middle above", 3500.0, 1000.0, true}, {"middle below", 2500.0, 500.0, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const EnvelopeGrid grid = MakeGrid(2, 2, 1000.0, 0.0, 0.0, [&](int column, int row) {
      return column == row ? c.high : c.low;
    });
    const std::vector<EnvelopeContour> pieces = AtHeight(EnvelopeContours(grid), 2000.0);
    ASSERT_EQ(pieces.size(), 2u);
    for (const EnvelopeContour& piece : pieces) {
      ASSERT_EQ(piece.points.size(), 2u);
      const TAcadPoint& a = piece.points[0];
      const TAcadPoint& b = piece.points[1];
      // The corner the piece cuts off lies on its right when that corner is low.
      const TAcadPoint mid = (a + b) * 0.5L;
      const TAcadPoint cut = MakePoint(mid.x < 1000 ? 500 : 1500, mid.y < 1000 ? 500 : 1500);
      const long double side = (b.x - a.x) * (cut.y - a.y) - (b.y - a.y) * (cut.x - a.x);
      const bool cutIsHigh = (cut.x < 1000) == (cut.y < 1000);
      EXPECT_EQ(cutIsHigh, !c.highJoined);
      EXPECT_EQ(side > 0, cutIsHigh);
    }
  }
}

// The 3-D faces of a list of items: each one's four corners.
std::vector<std::array<TAcadPoint, 4>> Faces(const DxfItems& items) {
  std::vector<std::array<TAcadPoint, 4>> faces;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].rfind("  0\r\n3DFACE\r\n", 0) != 0) continue;
    std::array<TAcadPoint, 4> face;
    size_t k = i + 1;
    if (items[k].rfind(" 62\r\n", 0) == 0) ++k;
    const auto value = [&](size_t at) { return std::stold(items[at].substr(5)); };
    for (int corner = 0; corner < 4; ++corner, k += 3)
      face[corner] = MakePoint(value(k), value(k + 1), value(k + 2));
    faces.push_back(face);
  }
  return faces;
}

// The volume the faces enclose, by the divergence theorem from origin: the same from every
// origin only when the skin is closed and every face turns outward.
long double EnclosedVolume(const std::vector<std::array<TAcadPoint, 4>>& faces, const TAcadPoint& origin) {
  const auto tetra = [&](TAcadPoint a, TAcadPoint b, TAcadPoint c) {
    a = a - origin, b = b - origin, c = c - origin;
    return (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
            a.z * (b.x * c.y - b.y * c.x)) / 6.0L;
  };
  long double volume = 0.0L;
  for (const auto& f : faces) volume += tetra(f[0], f[1], f[2]) + tetra(f[0], f[2], f[3]);
  return volume;
}

std::vector<TAcadPoint> Rectangle(long double x1, long double y1, long double x2, long double y2) {
  return {MakePoint(x1, y1), MakePoint(x2, y1), MakePoint(x2, y2), MakePoint(x1, y2)};
}

// The skin is closed and turned outward whatever stands beside what: its volume from two
// origins far apart is the bands' volume. Bands of one height side by side add no wall
// between them (two 1 m cells of 3 m: two roofs, two floors and the six walls round them).
TEST(EnvelopeMesh, IsAClosedSkinWithWallsOnlyWhereHeightsDiffer) {
  struct Case {
    const char* name;
    std::vector<EnvelopeBand> bands;
    size_t faces;  // 0: not counted
  };
  const Case kCases[] = {
      {"one height side by side",
       {{Rectangle(0, 0, 1000, 1000), 3000}, {Rectangle(1000, 0, 2000, 1000), 3000}}, 10},
      {"a step", {{Rectangle(0, 0, 1000, 1000), 3000}, {Rectangle(1000, 0, 2000, 1000), 5000}}, 11},
      {"a long band beside two short ones",
       {{Rectangle(0, 0, 3000, 1000), 4000},
        {Rectangle(0, 1000, 1000, 2000), 6000},
        {Rectangle(1000, 1000, 3000, 2000), 2000}},
       0},
      {"a rectangle cut along its diagonal, and a third of another height",
       {{{MakePoint(0, 0), MakePoint(2000, 0), MakePoint(2000, 1000)}, 2500},
        {{MakePoint(0, 0), MakePoint(2000, 1000), MakePoint(0, 1000)}, 2500},
        {{MakePoint(2000, 0), MakePoint(3000, 0), MakePoint(3000, 1000), MakePoint(2000, 1000)}, 7000}},
       0},
      {"a pentagon of a site's corner beside a lower cell",
       {{{MakePoint(0, 0), MakePoint(1000, 0), MakePoint(1000, 700), MakePoint(600, 1000),
          MakePoint(0, 1000)}, 8000},
        {Rectangle(0, -1000, 1000, 0), 1000}},
       0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DxfItems items;
    AddEnvelopeMesh(items, c.bands);
    const auto faces = Faces(items);
    long double want = 0.0L;
    for (const EnvelopeBand& band : c.bands) want += SignedArea(band.outline) * band.height;
    EXPECT_NEAR(static_cast<double>(EnclosedVolume(faces, MakePoint(0, 0, 0))), static_cast<double>(want),
                1e-6 * static_cast<double>(want));
    EXPECT_NEAR(static_cast<double>(EnclosedVolume(faces, MakePoint(123456, -78901, 23456))),
                static_cast<double>(want), 1e-6 * static_cast<double>(want));
    if (c.faces != 0) {
      EXPECT_EQ(faces.size(), c.faces);
    }
  }
}

// The study's contours: every metre a polyline on the contour layer with its label, every
// fifth in the stronger colour. A slope rising a metre a cell eastward from 0.5 m puts level
// k at x = k m.
TEST(EnvelopeStudy, EveryFifthContourStandsOut) {
  EnvelopeResult result;
  result.grid = MakeGrid(8, 3, 1000.0, 0.0, 0.0, [](int column, int) { return 1000.0 * column + 500.0; });
  DxfItems items;
  AddEnvelopeEntities(items, result, 250.0);
  const std::string polyline = std::string("  0\r\nPOLYLINE\r\n  8\r\n") + kEnvelopeContourLayer;
  const std::string text = std::string("  0\r\nTEXT\r\n  8\r\n") + kEnvelopeContourLayer;
  std::vector<std::pair<std::string, std::string>> lines, labels;  // colour and x, colour and text
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == polyline) lines.emplace_back(items[i + 1], items[i + 6]);
    if (items[i] == text) labels.emplace_back(items[i + 1], items[i + 5]);
  }
  ASSERT_EQ(lines.size(), 7u);
  ASSERT_EQ(labels.size(), 7u);
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    const std::string colour = k == 5 ? " 62\r\n7" : " 62\r\n3";
    EXPECT_EQ(lines[k - 1].first, colour);
    EXPECT_EQ(lines[k - 1].second, " 10\r\n" + std::to_string(k * 1000));  // its first vertex
    EXPECT_EQ(labels[k - 1].first, colour);
    EXPECT_EQ(labels[k - 1].second, "  1\r\n" + std::to_string(k) + "m");
  }
}

// The table: the envelope's own lines, then the check's table of the envelope with its verdict
// last, whatever that verdict is; an envelope with no check says so rather than passing.
TEST(EnvelopeTable, EndsWithTheChecksVerdict) {
  EnvelopeResult result;
  result.grid = MakeGrid(3, 2, 1000.0, 0.0, 0.0, [](int column, int) { return column == 0 ? -1.0 : 4500.0; });
  result.volume = 18.0;
  result.maxHeight = 4.5;
  result.highest = MakePoint(1500, 500);
  const RegulationReading regulation =
      ChooseRegulation(*BuiltInZoneTable().table, {"mid-high-1", std::nullopt, "", false});
  ASSERT_TRUE(regulation.regulation);
  const CheckReading reading = ReadCheck(CheckTexts{}, *regulation.regulation);
  ASSERT_TRUE(reading.setup);
  const CheckSetup& setup = *reading.setup;
  const std::vector<std::string> unchecked = EnvelopeTableLines(result, setup, {});
  EXPECT_EQ(unchecked.back(), "verdict    not checked");
  EXPECT_EQ(unchecked[0].rfind("envelope   ", 0), 0u);
  EXPECT_NE(unchecked[0].find("(4 cells)"), std::string::npos);
  EXPECT_EQ(unchecked[1], "volume     18.0 m³");
  EXPECT_EQ(unchecked[2], "highest    4.5 m at (1.500, 0.500) m");
  struct Case {
    const char* name;
    bool pass;
  };
  for (const Case& c : {Case{"a check that passes", true}, Case{"one that fails", false}}) {
    SCOPED_TRACE(c.name);
    CheckResult check;
    LineVerdict verdict;
    verdict.distance = 10000.0;
    verdict.line = 1;
    verdict.limit = 2.0;
    verdict.pass = c.pass;
    check.verdicts.push_back(verdict);
    result.check = check;
    const std::vector<std::string> lines = EnvelopeTableLines(result, setup, {});
    const std::vector<std::string> checkLines = CheckTableLines(check, setup, {});
    ASSERT_GT(lines.size(), checkLines.size());
    EXPECT_TRUE(std::equal(checkLines.begin(), checkLines.end(), lines.end() - checkLines.size()));
    EXPECT_EQ(lines.back().rfind(c.pass ? "verdict    pass" : "verdict    FAIL", 0), 0u);
  }
}

std::vector<TLineEnt> Segments(const std::vector<TAcadPoint>& ring) {
  std::vector<TLineEnt> segments;
  for (size_t i = 0; i < ring.size(); ++i) {
    TLineEnt s;
    s.st = ring[i];
    s.ed = ring[(i + 1) % ring.size()];
    segments.push_back(s);
  }
  return segments;
}

// The buildings' file carries what the check read beside the site, so that the check of the
// file reads it again: the site and a road as lines on their layers, and a zone whose text
// stands inside its outline even where the middle of its box does not (a U open to the north).
TEST(EnvelopeBuildings, CarryTheSurroundingsTheCheckReads) {
  EnvelopeResult result;
  result.bands = {{Rectangle(0, 0, 10000, 10000), 6000}};
  EnvelopeSurroundings surroundings;
  surroundings.roads = {{"道路", {Segments(Rectangle(0, -6000, 10000, 0))}}};
  surroundings.zonesLayer = "用途地域";
  ZoneArea zone;
  zone.text = "low-rise-1 (1)";
  zone.key = "low-rise-1";
  zone.outline = Segments({MakePoint(-5000, 10000), MakePoint(15000, 10000), MakePoint(15000, 30000),
                           MakePoint(12000, 30000), MakePoint(12000, 13000), MakePoint(-2000, 13000),
                           MakePoint(-2000, 30000), MakePoint(-5000, 30000)});
  surroundings.zones = {zone};
  const std::vector<TLineEnt> site = Segments(Rectangle(0, 0, 10000, 10000));
  const std::string bytes = DxfFileBytes(DrawEnvelopeBuildings(result, site, "敷地", surroundings));
  const auto layer = [&](const std::string& name) {
    DxfTables tables;
    EXPECT_TRUE(ReadDxfBytes(bytes, "buildings", tables).ok());
    KeepEntitiesOnLayers(tables, {name});
    return tables;
  };
  for (const char* name : {"敷地", "道路"}) {
    SCOPED_TRACE(name);
    DxfTables tables = layer(name);
    EXPECT_EQ(SiteSegments(tables).size(), 4u);
  }
  DxfTables zones = layer("用途地域");
  const ZoneInputs read = ReadZoneInputs(zones, *BuiltInZoneTable().table, false);
  EXPECT_EQ(read.fault, "");
  ASSERT_EQ(read.zones.size(), 1u);
  EXPECT_EQ(read.zones[0].key, "low-rise-1");
  EXPECT_EQ(read.zones[0].outline.size(), 8u);
}

// The JSON document: exactly its four keys, the check's own document under "check" (null when
// no check was made).
TEST(EnvelopeJson, HoldsTheVolumeTheHeightTheGridAndTheChecksDocument) {
  EnvelopeResult result;
  result.volume = 1234.5;
  result.maxHeight = 12.3;
  result.grid.cell = kEnvelopeFineGrid;
  CheckSetup setup;
  const std::string unchecked = EnvelopeJson(result, setup, {});
  EXPECT_EQ(unchecked,
            "{\n  \"volume_m3\": 1234.5,\n  \"max_height_m\": 12.3,\n  \"grid_m\": 0.5,\n"
            "  \"check\": null\n}\n");
  CheckResult check;
  LineVerdict verdict;
  verdict.distance = 5000.0;
  verdict.limit = 3.0;
  check.verdicts.push_back(verdict);
  result.check = check;
  const std::string checked = EnvelopeJson(result, setup, {});
  std::string nested = CheckJson(check, setup, {});
  nested.pop_back();  // its last line end
  std::string indented;
  for (char c : nested) indented += c == '\n' ? std::string("\n  ") : std::string(1, c);
  EXPECT_EQ(checked, "{\n  \"volume_m3\": 1234.5,\n  \"max_height_m\": 12.3,\n  \"grid_m\": 0.5,\n"
                     "  \"check\": " + indented + "\n}\n");
}

}  // namespace
}  // namespace umbra
