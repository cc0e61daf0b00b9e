// tests/sky_drawing_test.cpp — the sky map drawings: scale lines and rings, the map turn of
// the hatch and the outline, the texts below the map, the triangle table's grid, the
// matching of position rows to skyline corners and the position table, placement of a file
// at a base point, and golden files of each kind of file.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "app/sky_inputs.h"
#include "box_edges.h"
#include "dxf/number_format.h"
#include "geom/outline.h"
#include "geom/tolerance.h"
#include "golden.h"
#include "sky/projection.h"
#include "sky/sky_drawing.h"
#include "sky/sky_factor.h"

namespace umbra {
namespace {

// One entity of a file: its type and its groups in file order.
struct Entity {
  std::string type;
  std::vector<std::pair<int, std::string>> groups;

  bool has(int code) const {
    for (const auto& [c, v] : groups)
      if (c == code) return true;
    return false;
  }
  std::string text(int code) const {
    for (const auto& [c, v] : groups)
      if (c == code) return v;
    return {};
  }
  double number(int code) const { return std::stod(text(code)); }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const auto& [c, v] : groups) out.push_back(c);
    return out;
  }
};

// The entities of the ENTITIES section; SEQEND and VERTEX records count as entities.
std::vector<Entity> Entities(const DxfItems& items) {
  std::vector<std::string> lines;
  for (const std::string& item : items) {
    std::istringstream in(item);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  std::vector<Entity> out;
  bool inEntities = false;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = std::stoi(lines[i]);
    const std::string& value = lines[i + 1];
    if (!inEntities) {
      inEntities = code == 2 && value == "ENTITIES";
      continue;
    }
    if (code == 0 && value == "ENDSEC") break;
    if (code == 0) {
      out.push_back({value, {}});
    } else {
      out.back().groups.push_back({code, value});
    }
  }
  return out;
}

std::vector<Entity> OfType(const std::vector<Entity>& all, const std::string& type,
                           const std::string& layer = "") {
  std::vector<Entity> out;
  for (const Entity& e : all)
    if (e.type == type && (layer.empty() || e.text(8) == layer)) out.push_back(e);
  return out;
}

std::vector<std::string> Texts(const std::vector<Entity>& all) {
  std::vector<std::string> out;
  for (const Entity& e : OfType(all, "TEXT")) out.push_back(e.text(1));
  return out;
}

// Radius 25 mm at 1:200: R = 5000, text height 3 mm: T = 600.
SkyMapStyle Style() {
  SkyMapStyle s;
  s.radius = 25;
  s.textHeight = 3;
  s.scale = 200;
  s.planeHeight = "4.0";
  s.rotate = false;
  s.turn = 0;
  s.trueNorth = 90;
  return s;
}

// A skyline straight across the map at x = 3000 from y = -3000 to 3000, closed along the
// circle on the east side: the hidden region of a long wall due east.
std::vector<TLineEnt> WallOutline() {
  auto seg = [](long double x1, long double y1, long double x2, long double y2) {
    TLineEnt s;
    s.st = MakePoint(x1, y1);
    s.ed = MakePoint(x2, y2);
    return s;
  };
  const long double c = std::sqrt(5000.0L * 5000 - 3000.0L * 3000);  // 4000
  return {seg(3000, -3000, 3000, 3000), seg(3000, 3000, c, 3000), seg(c, 3000, c, -3000),
          seg(c, -3000, 3000, -3000)};
}

// Two triangles of a fan with their rounded values, made by hand.
SkyFactorResult TwoTriangles() {
  SkyFactorResult r;
  r.computed = true;
  r.corners = {MakePoint(3000, -3000), MakePoint(3000, 0), MakePoint(3000, 3000)};
  SkyTriangle a;
  a.row = {1, 4242.640687, 2121.320344, 15.908};
  a.farApex = MakePoint(3000, -3000);
  a.nearApex = MakePoint(3000, 0);
  a.foot = MakePoint(1500, -1500);
  SkyTriangle b = a;
  b.row.no = 2;
  b.farApex = MakePoint(3000, 3000);
  b.foot = MakePoint(1500, 1500);
  r.triangles = {a, b};
  r.values.span = 90.0;
  r.values.circle = 1963.4954084936207;
  r.values.circle3 = 1963.495;
  r.values.sector = 490.8738521234052;
  r.values.triangleSum = 31.816;
  r.values.projected3 = 459.058;
  r.values.factor = 76.620;
  return r;
}

// Lines of an export with one line type, as the CAD writes its tables.
std::vector<std::string> Export() {
  return {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "1",
          "  0", "LTYPE", "  2", "CONTINUOUS", " 70", "0", "  3", "Solid line", " 72", "65",
          " 73", "0", " 40", "0.0", "  0", "ENDTAB", "  0", "ENDSEC", "  0", "EOF"};
}

TEST(SkyMapFile, ScaleLinesAndElevationRings) {
  struct Case {
    const char* name;
    std::string interval;
    int lines;
    std::vector<int> continuous;  // angles of the lines drawn continuous
    std::vector<double> rings;    // elevations of the rings, degrees
  };
  const Case cases[] = {
      {"30: twelve lines, the quarters continuous, the 60 degree ring", "30", 12,
       {0, 90, 180, 270}, {60}},
      {"0: no scale", "0", 0, {}, {}},
      {"45: eight lines, no ring", "45", 8, {0, 135, 270}, {}},
      {"10: rings from 80 down to 20, every third continuous", "10", 36,
       {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}, {80, 70, 60, 50, 40, 30, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyMapStyle s = Style();
    s.scaleText = c.interval;
    s.scaleInterval = std::stod(c.interval);
    const std::vector<Entity> all = Entities(SkyMapFile({}, s));
    const std::vector<Entity> lines = OfType(all, "LINE", "KAGE_TMEMORI");
    ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
    std::vector<int> continuous;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Entity& l = lines[i];
      const double angle = std::atan2(l.number(21), l.number(11)) * 180 / std::acos(-1.0);
      const int degrees = static_cast<int>(std::lround(angle < -1e-9 ? angle + 360 : angle));
      EXPECT_EQ(degrees, static_cast<int>(i) * std::stoi(c.interval));
      EXPECT_NEAR(std::hypot(l.number(11), l.number(21)), 5000, 1e-9);
      EXPECT_EQ(l.text(10), "0.0");
      if (!l.has(6)) continuous.push_back(degrees);
      else EXPECT_EQ(l.codes(), (std::vector<int>{8, 6, 10, 20, 30, 11, 21, 31}));
    }
    EXPECT_EQ(continuous, c.continuous);
    const std::vector<Entity> rings = OfType(all, "CIRCLE", "KAGE_TMEMORI");
    ASSERT_EQ(rings.size(), c.rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
      EXPECT_NEAR(rings[i].number(40), 5000 * std::cos(c.rings[i] * std::acos(-1.0) / 180), 1e-9);
      EXPECT_EQ(rings[i].has(6), (i + 1) % 3 != 0);
    }
  }
}

TEST(SkyMapTurn, FromTrueNorthWhenTurned) {
  struct Case {
    const char* north;
    bool rotate;
    double turn;
  };
  const Case cases[] = {{"120", true, 30},  {"120", false, 0}, {"90.0", true, 0},
                        {"0", true, -90},   {"北", true, 0},    {"", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.north) + (c.rotate ? " turned" : " unturned"));
    EXPECT_DOUBLE_EQ(SkyMapTurn(c.north, c.rotate), c.turn);
  }
}

// The hatch runs from the skyline to the circle along every hatch direction that meets the
// skyline; with the map turned, hatch and outline turn with it, counterclockwise.
TEST(SkyResultFile, HatchAndOutlineTurnWithTheMap) {
  struct Case {
    const char* name;
    bool rotate;
    double turn;
  };
  const Case cases[] = {{"true north 120, turned", true, 30},
                        {"true north 120, not turned", false, 0},
                        {"true north 90, turned", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyMapStyle s = Style();
    s.hatchInterval = 10;
    s.rotate = c.rotate;
    s.turn = c.turn;
    s.trueNorth = 90 + c.turn;
    const double g = c.turn * std::acos(-1.0) / 180;
    auto turned = [&](double x, double y) {
      return std::pair{x * std::cos(g) - y * std::sin(g), x * std::sin(g) + y * std::cos(g)};
    };
    const std::vector<Entity> hatch =
        OfType(Entities(SkyResultFile(WallOutline(), TwoTriangles(), {}, s, false, Export())),
               "LINE", "KAGE_THATCH");
    // Directions 0 to 40 and 320 to 350 degrees meet the wall.
    ASSERT_EQ(hatch.size(), 9u);
    for (const Entity& h : hatch) {
      EXPECT_EQ(h.codes(), (std::vector<int>{8, 10, 20, 30, 11, 21, 31}));
      EXPECT_EQ(h.text(30), "0.0");
    }
    const auto [sx, sy] = turned(3000, 0);
    const auto [ex, ey] = turned(5000, 0);
    EXPECT_NEAR(hatch[0].number(10), sx, 1e-9);
    EXPECT_NEAR(hatch[0].number(20), sy, 1e-9);
    EXPECT_NEAR(hatch[0].number(11), ex, 1e-9);
    EXPECT_NEAR(hatch[0].number(21), ey, 1e-9);
    const double tan10 = std::tan(10 * std::acos(-1.0) / 180);
    const auto [tx, ty] = turned(3000, 3000 * tan10);
    EXPECT_NEAR(hatch[1].number(10), tx, 1e-9);
    EXPECT_NEAR(hatch[1].number(20), ty, 1e-9);

    const std::vector<Entity> area = Entities(SkyAreaOutlineFile(WallOutline(), s, Export()));
    const std::vector<Entity> polyline = OfType(area, "POLYLINE");
    ASSERT_EQ(polyline.size(), 1u);
    EXPECT_EQ(polyline[0].text(70), "     1");
    EXPECT_EQ(polyline[0].text(30), "4000");
    const std::vector<Entity> vertices = OfType(area, "VERTEX");
    ASSERT_EQ(vertices.size(), 4u);
    const auto [vx, vy] = turned(3000, -3000);
    EXPECT_EQ(vertices[0].text(10), FormatFixed(vx, 4));
    EXPECT_EQ(vertices[0].text(20), FormatFixed(vy, 4));
  }
}

TEST(SkyResultFile, TextsBelowTheMap) {
  SkyMapStyle s = Style();
  s.scaleText = "10";
  s.latitudeDegrees = "35";
  s.latitudeMinutes = "41";
  s.latitudeSeconds = "22.5";
  s.pointName = "No. 3  east";
  const std::vector<Entity> all =
      Entities(SkyResultFile(WallOutline(), TwoTriangles(), {}, s, true, Export()));
  const std::vector<Entity> below = OfType(all, "TEXT", "KAGE_TENKU");
  ASSERT_EQ(Texts(below), (std::vector<std::string>{
                              "目盛間隔 10%%d",
                              "緯度 = 35%%d41'22.5\"",
                              "正射影 測定面高さ = 4.000 m",
                              "水平円射影面積 1963.495 , 459.058",
                              "天空率 = 76.620%",
                              "測定点 No. 3  east",
                          }));
  // y = -1.25 R - k x 2T for k = 0.5, 1.25, 2, 2.75, 3.5, 4.25.
  const double ks[] = {0.5, 1.25, 2, 2.75, 3.5, 4.25};
  for (size_t i = 0; i < below.size(); ++i) {
    EXPECT_EQ(below[i].text(10), "0.0");
    EXPECT_DOUBLE_EQ(below[i].number(20), -6250 - ks[i] * 1200);
    EXPECT_EQ(below[i].codes(), (std::vector<int>{8, 10, 20, 30, 11, 21, 31, 40, 1, 41, 50, 72, 73}));
  }

  // No triangle: no result file at all.
  SkyFactorResult none;
  EXPECT_TRUE(SkyResultFile(WallOutline(), none, {}, s, true, Export()).empty());
}

TEST(DrawTenkuText, SkyFactorOfTheMeasuredArea) {
  const double pi = std::acos(-1.0);
  struct Case {
    const char* name;
    double measured;  // square drawing units
    std::string factor, areas;
  };
  const Case cases[] = {
      {"the whole circle hidden", pi * 5000 * 5000, "天空率 = 0.000%",
       "水平円射影面積 1963.495 , 1963.495"},
      {"half hidden", pi * 5000 * 5000 / 2, "天空率 = 50.000%",
       "水平円射影面積 1963.495 , 981.748"},
      {"nothing hidden", 0, "天空率 = 100.000%", "水平円射影面積 1963.495 , 0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> texts = Texts(Entities(DrawTenkuText(c.measured, Style(), {})));
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[3], c.areas);
    EXPECT_EQ(texts[4], c.factor);
  }
}

TEST(SkyTriangleTable, GridRowsAndColumns) {
  // h = 2T = 1200.
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    SkyFactorResult r = TwoTriangles();
    r.triangles.resize(static_cast<size_t>(n), r.triangles.front());
    const std::vector<Entity> lines =
        OfType(Entities(SkyTriangleTableFile(r, Style(), Export())), "LINE", "KAGE_TSANSYA");
    std::vector<std::string> horizontal;
    std::map<std::string, std::string> vertical;  // x: lower end
    for (const Entity& l : lines) {
      if (l.text(20) == l.text(21)) {
        EXPECT_EQ(l.text(10), "0.0000");
        EXPECT_EQ(l.text(11), "19200.0000");
        horizontal.push_back(l.text(20));
      } else {
        EXPECT_EQ(l.text(10), l.text(11));
        EXPECT_EQ(l.text(20), "0.0000");
        vertical[l.text(10)] = l.text(21);
      }
    }
    std::vector<std::string> want;
    for (int i = 0; i <= n + 2; ++i) want.push_back(FormatFixed(0.0 - i * 1200.0, 4));
    EXPECT_EQ(horizontal, want);
    const std::string total = FormatFixed(-(n + 2) * 1200.0, 4);
    const std::string above = FormatFixed(-(n + 1) * 1200.0, 4);
    EXPECT_EQ(vertical, (std::map<std::string, std::string>{{"0", total},
                                                            {"4800", above},
                                                            {"9600", above},
                                                            {"14400", total},
                                                            {"19200", total}}));
  }
}

// A position row for a point in a direction of the drawing (degrees from +X).
TTateiti Row(double houido, double kyori = 10000, double takasa = 8000) {
  TTateiti r;
  r.kyori = kyori;
  r.takasa = takasa;
  r.houido = houido;
  r.miagedo = std::atan(takasa / kyori) * 57.29577951308232;
  r.rcosh = 5000 * std::cos(std::atan(takasa / kyori));
  return r;
}

// A map point in a direction of the drawing, with true north 90 (the map unturned).
TAcadPoint Corner(double degrees, double distance) {
  return PolarPoint(MakePoint(0, 0), distance, degrees * std::acos(-1.0) / 180);
}

TEST(MatchPositionRows, NumbersMarksAndDuplicates) {
  struct Case {
    const char* name;
    std::vector<TTateiti> rows;
    std::vector<TAcadPoint> corners;  // fan order
    std::vector<int> numbers;         // per row
  };
  const Case cases[] = {
      {"each row names the corner in its direction; the last row too",
       {Row(10), Row(50), Row(80)},
       {Corner(80, 2000), Corner(10, 3000), Corner(50, 2500)},
       {2, 3, 1}},
      {"two rows of one building corner: listed once",
       {Row(30), Row(30), Row(60)},
       {Corner(30, 2000), Corner(30, 4000), Corner(60, 2000)},
       {1, 0, 3}},
      {"no corner in the row's direction", {Row(30), Row(31)}, {Corner(30, 2000)}, {1, 0}},
      {"a corner on the circle is not in the map", {Row(30)}, {Corner(30, 5000)}, {0}},
      {"two corners on one ray, the farther first in fan order: both listed",
       {Row(40, 5000, 8000), Row(40, 9000, 8000)},
       {Corner(40, 3000), Corner(40, 2000)},
       {2, 1}},
      {"directions on both sides of +X are one direction",
       {Row(359.9999999999), Row(0.0)},
       {Corner(0, 2000), Corner(0, 3000)},
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PositionMatch m = MatchPositionRows(c.rows, c.corners, Style());
    std::vector<int> numbers;
    for (const TTateiti& r : m.rows) numbers.push_back(r.no);
    EXPECT_EQ(numbers, c.numbers);
    std::vector<int> marked;
    for (const PositionMark& k : m.marks) {
      marked.push_back(k.no);
      EXPECT_EQ(k.at, c.corners[static_cast<size_t>(k.no - 1)]);
    }
    std::vector<int> listed;
    for (int n : c.numbers)
      if (n > 0) listed.push_back(n);
    EXPECT_EQ(marked, listed);
  }
}

TEST(MatchPositionRows, TurnedMapMatchesTheDrawingsDirections) {
  // True north 120: the map is turned by -30 degrees (rho), the corner of a row in drawing
  // direction 40 lies at map direction 10, and its mark is turned back by +30 with the map.
  SkyMapStyle s = Style();
  s.trueNorth = 120;
  s.rotate = true;
  s.turn = 30;
  const PositionMatch m = MatchPositionRows({Row(40)}, {Corner(10, 2000)}, s);
  ASSERT_EQ(m.marks.size(), 1u);
  EXPECT_EQ(m.rows[0].no, 1);
  EXPECT_NEAR(static_cast<double>(m.marks[0].at.x), 2000 * std::cos(40 * std::acos(-1.0) / 180), 1e-9);
  EXPECT_NEAR(static_cast<double>(m.marks[0].at.y), 2000 * std::sin(40 * std::acos(-1.0) / 180), 1e-9);
}

TEST(PositionTable, MapAzimuthIsFromEastOnTheNorthUpMap) {
  struct Case {
    const char* name;
    double offset;  // counterclockwise from true north, degrees
    double want;
  };
  const Case cases[] = {{"due north", 0, 90},
                        {"due west", 90, 180},
                        {"due south", 180, 270},
                        {"one degree east of south", 181, -89},
                        {"due east", 270, 0}};
  for (double north : {90.0, 120.0, 0.0, 300.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " with true north " + FormatGeneral(north));
      const double houido = std::fmod(north + c.offset, 360.0);
      EXPECT_NEAR(MapAzimuth(houido, north), c.want, 1e-9);
    }
  }
}

TEST(PositionTable, RowsSortedByNumberWithTheirColumns) {
  SkyMapStyle s = Style();
  s.trueNorth = 120;
  std::vector<TTateiti> rows = {Row(120 + 181, 12000, 9000), Row(120, 15000, 6000),
                                Row(10), Row(120 + 90, 8000, 3000)};
  rows[0].no = 3;
  rows[1].no = 1;
  rows[2].no = 0;  // not listed
  rows[3].no = 2;
  const std::vector<std::string> texts = Texts(Entities(DrawTateiti(rows, s, Export())));
  // 4 heading texts and 14 header texts, then 6 per row.
  ASSERT_EQ(texts.size(), 4u + 14u + 3u * 6u);
  auto row = [&](size_t k) {
    return std::vector<std::string>(texts.begin() + 18 + 6 * static_cast<long>(k),
                                    texts.begin() + 24 + 6 * static_cast<long>(k));
  };
  EXPECT_EQ(row(0)[0], "[1]");
  EXPECT_EQ(row(0)[1], "15.000");
  EXPECT_EQ(row(0)[2], "6.000");
  EXPECT_EQ(row(0)[3], "90.000");
  EXPECT_EQ(row(1)[0], "[2]");
  EXPECT_EQ(row(1)[3], "180.000");
  EXPECT_EQ(row(2)[0], "[3]");
  EXPECT_EQ(row(2)[3], "-89.000");
  EXPECT_EQ(row(2)[4], FormatFixed(rows[0].miagedo, 3));
  EXPECT_EQ(row(2)[5], FormatFixed(rows[0].rcosh / 200, 3));

  rows[0].no = rows[1].no = rows[3].no = 0;
  EXPECT_TRUE(DrawTateiti(rows, s, Export()).empty());
}

// A placed file holds the same entities, moved and turned; the default writes the file.
TEST(SkyPlacement, MovesAndTurnsEveryEntity) {
  SkyMapStyle s = Style();
  s.scaleInterval = 30;
  SkyProjection projection;
  projection.polylines = {{MakePoint(3000, -3000), MakePoint(3000, 0), MakePoint(3000, 3000)}};
  const SkyPlacement at{MakePoint(100000, -2000), 30};
  const std::vector<Entity> plain = Entities(SkyMapFile(projection, s));
  const std::vector<Entity> placed = Entities(SkyMapFile(projection, s, at));
  ASSERT_EQ(plain.size(), placed.size());
  const double g = 30 * std::acos(-1.0) / 180;
  for (size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(plain[i].type + " " + std::to_string(i));
    Entity moved = placed[i];
    if (plain[i].type == "TEXT" && !plain[i].has(50)) {  // an unturned text gains the turn
      EXPECT_EQ(moved.text(50), "30");
      std::erase_if(moved.groups, [](const auto& g) { return g.first == 50; });
    }
    ASSERT_EQ(plain[i].codes(), moved.codes());
    for (size_t k = 0; k < plain[i].groups.size(); ++k) {
      const auto& [code, value] = plain[i].groups[k];
      const std::string& got = moved.groups[k].second;
      if (plain[i].type != "POLYLINE" && (code == 10 || code == 11)) {
        const double x = std::stod(value), y = std::stod(plain[i].groups[k + 1].second);
        EXPECT_NEAR(std::stod(got), 100000 + x * std::cos(g) - y * std::sin(g), 1e-4);
        EXPECT_NEAR(std::stod(moved.groups[k + 1].second),
                    -2000 + x * std::sin(g) + y * std::cos(g), 1e-4);
        ++k;
      } else if (code == 50) {
        EXPECT_NEAR(std::stod(got), std::fmod(std::stod(value) + 30, 360), 1e-9);
      } else {
        EXPECT_EQ(got, value);
      }
    }
  }
  // The result files land unturned; their entities carry the map turn themselves.
  const std::vector<Entity> result = Entities(SkyResultFile(
      WallOutline(), TwoTriangles(), {}, s, false, Export(), ResultPlacement(at.base)));
  const std::vector<Entity> texts = OfType(result, "TEXT");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text(10), "100000");
  EXPECT_EQ(texts[0].text(50), "0.0");

  // Gathered into one file, the entities keep their order.
  const DxfItems entities = SkyEntities(SkyMapFile(projection, s, at));
  DxfItems file;
  BeginDxfWithHidden2(file);
  file.insert(file.end(), entities.begin(), entities.end());
  EndDxf(file);
  EXPECT_EQ(Entities(file).size(), placed.size());
}

// --- Golden files: a map, a result file, both tables, and two maps laid out as a batch ---

SkyProjection SmallProjection() {
  SkyProjection p;
  p.polylines = {
      {MakePoint(3000, -3000), MakePoint(3000, -1000), MakePoint(3000, 1000),
       MakePoint(3000, 3000)},
      {MakePoint(3535.533906, -3535.533906), MakePoint(3000, -3000)},
      {MakePoint(3535.533906, -3535.533906), MakePoint(5000, 0), MakePoint(3535.533906, 3535.533906)},
  };
  p.hasHorizonArc = true;
  return p;
}

SkyMapStyle GoldenStyle() {
  SkyMapStyle s = Style();
  s.scaleText = "30";
  s.scaleInterval = 30;
  s.hatchInterval = 15;
  s.rotate = true;
  s.trueNorth = 120;
  s.turn = 30;
  s.pointName = "P-1";
  return s;
}

PositionMatch GoldenPositions(const SkyMapStyle& s) {
  // Corners due -45, 0 and 45 degrees on the (turned) map: drawing directions 345, 30, 75.
  return MatchPositionRows({Row(345, 4242.64, 4000), Row(30, 3000, 6000), Row(75, 4242.64, 4000)},
                           TwoTriangles().corners, s);
}

TEST(golden, SkyDrawings) {
  const SkyMapStyle s = GoldenStyle();
  const PositionMatch positions = GoldenPositions(s);
  ASSERT_EQ(positions.marks.size(), 3u);
  // Beside each file with Japanese texts, the list of its texts as written (UTF-8), which
  // the ezdxf read-back compares with what it decodes from the Shift-JIS file.
  auto golden = [](const std::string& name, const DxfItems& items) {
    test::ExpectGolden(name, DxfFileBytes(items));
    std::string texts;
    for (const std::string& t : Texts(Entities(items))) texts += t + "\n";
    if (!texts.empty()) test::ExpectGolden(name + ".texts", texts);
  };
  golden("sky_map.dxf", SkyMapFile(SmallProjection(), s));
  golden("sky_result.dxf", SkyResultFile(WallOutline(), TwoTriangles(), positions, s, true, Export()));
  golden("sky_area.dxf", SkyAreaOutlineFile(WallOutline(), s, Export()));
  golden("sky_triangle_table.dxf", SkyTriangleTableFile(TwoTriangles(), s, Export()));
  golden("sky_position_table.dxf", DrawTateiti(positions.rows, s, Export()));
  golden("sky_tenku_text.dxf", DrawTenkuText(1000000, s, Export()));

  // Two maps 75 mm apart at 1:200, each turned by the map turn, with their results; the
  // second point has no triangles and brings its map only.
  std::vector<DxfItems> files;
  for (int k = 0; k < 2; ++k) {
    const TAcadPoint base = MakePoint(20000 + 15000.0L * k, 10000);
    SkyFactorResult result = TwoTriangles();
    result.computed = k == 0;
    const SkyPointFiles point =
        SkyTriangleModeFiles(SmallProjection(), WallOutline(), result, s, false, Export(), base);
    files.push_back(point.map);
    files.push_back(point.results);
  }
  const DxfItems batch = GatherSkyFiles(files);
  golden("sky_batch.dxf", batch);
}

// Which files a point gets, and what its result file holds, by the boxes and the run.
TEST(SkyTriangleModeFiles, FilesByBoxesAndRun) {
  struct Case {
    const char* name;
    bool drawings, triangles, positions, computed;
    bool triangleTable, positionTable;
    size_t marks, triangleEntities;
  };
  const Case cases[] = {
      {"single map, both boxes", true, true, true, true, true, true, 3, 12},
      {"single map, triangle table only", true, true, false, true, true, false, 0, 12},
      {"single map, position table only", true, false, true, true, false, true, 3, 0},
      {"batch run", false, true, true, true, false, false, 0, 0},
      {"no triangle", true, true, true, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyMapStyle s = GoldenStyle();
    s.triangleTable = c.triangles;
    s.positionTable = c.positions;
    SkyProjection projection = SmallProjection();
    projection.positionRows = {Row(345, 4242.64, 4000), Row(30, 3000, 6000),
                               Row(75, 4242.64, 4000)};
    SkyFactorResult result = TwoTriangles();
    result.computed = c.computed;
    const SkyPointFiles f = SkyTriangleModeFiles(projection, WallOutline(), result, s,
                                                 c.drawings, Export(), MakePoint(1000, 2000));
    const std::vector<Entity> map = Entities(f.map);
    ASSERT_FALSE(map.empty());
    EXPECT_EQ(map[0].text(10) + "," + map[0].text(20), "1000,2000");
    EXPECT_EQ(f.results.empty(), !c.computed);
    EXPECT_EQ(!f.triangleTable.empty(), c.triangleTable);
    EXPECT_EQ(!f.positionTable.empty(), c.positionTable);
    const std::vector<Entity> results = Entities(f.results);
    EXPECT_EQ(OfType(results, "CIRCLE", "KAGE_TTATEITI").size(), c.marks);
    EXPECT_EQ(OfType(results, "LINE", "KAGE_TSANSYA").size() +
                  OfType(results, "CIRCLE", "KAGE_TSANSYA").size() +
                  OfType(results, "TEXT", "KAGE_TSANSYA").size(),
              c.triangleEntities);
  }
}

// A box building seen from outside through the whole run: projection, outline at the
// tracing size of either map, triangles, matching. Only the two near top corners that end
// the skyline are listed, once each although three edges meet at each, in the
// counterclockwise order of the skyline; the far corners behind the skyline are not.
TEST(PositionTable, BoxSeenFromOutsideListsItsNearCornersOnce) {
  struct Case {
    const char* name;
    int type;
    double radiusA, radiusB;
  };
  const Case cases[] = {{"traced at its own size", kSkyTypeB, 25, 25},
                        {"traced ten times larger and scaled back", kSkyTypeA, 25, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyMapStyle s = Style();
    s.planeHeight = "0";
    const std::vector<TLineEnt> box = test::Box(8000, -5000, 10000, 20000, 15000);
    RunHooks hooks;
    const SkyProjection projection =
        ProjectSky(box, SkyProjectionInputFor(s, MakePoint(0, 0), true), hooks);
    OutlineModel model;
    ASSERT_TRUE(TenkuRinkaku(projection, c.type, c.radiusA, c.radiusB, model, hooks));
    const SkyFactorResult result =
        MeasureSkyFactor(model.work, SkyMeasureInputFor(s), SkyTriangleMode::kChord);
    ASSERT_TRUE(result.computed);
    const PositionMatch m = MatchPositionRows(projection.positionRows, result.corners, s);
    ASSERT_EQ(m.marks.size(), 2u);
    const std::vector<std::string> texts = Texts(Entities(DrawTateiti(m.rows, s, {})));
    ASSERT_EQ(texts.size(), 18u + 2u * 6u);
    // The corner south of the point's line of sight first, then the northern one.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 19, texts.begin() + 22),
              (std::vector<std::string>{"9.434", "15.000", "-32.005"}));
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 25, texts.begin() + 28),
              (std::vector<std::string>{"17.000", "15.000", "61.928"}));
  }
}

}  // namespace
}  // namespace umbra
