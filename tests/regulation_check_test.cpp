// tests/regulation_check_test.cpp — the regulation check: a long wall against the solution of
// an infinite wall, on either side of a limit; a tower on a small site in each family of
// zones against the shadow times of points on the lines; Hokkaido's hours and limits; a
// building set back so far that the 10 m line decides; the same verdict with the drawing
// and true north turned together; and the study's drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "box_edges.h"
#include "duration/points.h"
#include "dxf/number_format.h"
#include "failure_text.h"
#include "geom/tolerance.h"
#include "recorded_run.h"
#include "regulation/check.h"
#include "regulation/check_table.h"
#include "regulation/line_cells.h"
#include "regulation/study.h"

namespace umbra {
namespace {

constexpr double kM = 1000.0;  // drawing units per metre
constexpr const char* kTokyo = "35:40";
constexpr const char* kSapporo = "43:04";

struct Scene {
  std::vector<TLineEnt> buildings;
  std::vector<TLineEnt> site;
};

// A rectangular site from (x0, y0) to (x1, y1), metres, as four segments.
std::vector<TLineEnt> Site(double x0, double y0, double x1, double y1) {
  return {test::Edge(x0 * kM, y0 * kM, 0, x1 * kM, y0 * kM, 0), test::Edge(x1 * kM, y0 * kM, 0, x1 * kM, y1 * kM, 0),
          test::Edge(x1 * kM, y1 * kM, 0, x0 * kM, y1 * kM, 0), test::Edge(x0 * kM, y1 * kM, 0, x0 * kM, y0 * kM, 0)};
}

// A wall length metres long and a metre thick, its north face setback metres south of the
// site's north side (y = 0), height metres high; the site reaches 10 m beyond each end of
// the wall and 10 m south of it.
Scene WallScene(double setback, double length, double height) {
  Scene scene;
  scene.buildings = test::Box(-length / 2 * kM, -(setback + 1) * kM, length * kM, kM, height * kM);
  scene.site = Site(-length / 2 - 10, -setback - 11, length / 2 + 10, 0);
  return scene;
}

// A square tower side metres wide, height metres high, in the middle of a square site.
Scene TowerScene(double siteSide, double side, double height) {
  Scene scene;
  scene.buildings = test::Box(-side / 2 * kM, -side / 2 * kM, side * kM, side * kM, height * kM);
  scene.site = Site(-siteSide / 2, -siteSide / 2, siteSide / 2, siteSide / 2);
  return scene;
}

std::vector<TLineEnt> Turned(std::vector<TLineEnt> edges, double degrees) {
  const long double a = degrees * kDegToRad;
  for (TLineEnt& e : edges)
    for (TAcadPoint* p : {&e.st, &e.ed})
      *p = MakePoint(p->x * std::cos(a) - p->y * std::sin(a), p->x * std::sin(a) + p->y * std::cos(a), p->z);
  return edges;
}

CheckSetup CheckFor(const std::string& zone, int option, const std::string& plane, bool hokkaido,
                 const std::string& latitude, double north = 90.0) {
  const RegulationReading regulation =
      ChooseRegulation(*BuiltInZoneTable().table, {zone, option, plane, hokkaido});
  EXPECT_TRUE(regulation.regulation.has_value()) << test::LineOf(regulation.failure);
  CheckTexts texts;
  const size_t colon = latitude.find(':');
  texts.sun.latitudeDegrees = latitude.substr(0, colon);
  texts.sun.latitudeMinutes = colon == std::string::npos ? "0" : latitude.substr(colon + 1);
  texts.sun.trueNorth = FormatGeneral(north);
  const CheckReading reading = ReadCheck(texts, *regulation.regulation);
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  return *reading.setup;
}

CheckResult Check(const Scene& scene, const CheckSetup& setup) {
  auto counts = std::make_unique<ShadowCounts>();
  RunHooks hooks;
  CheckResult result = CheckRegulation(scene.buildings, scene.site, setup, *counts, hooks, 2);
  EXPECT_TRUE(result.checked()) << test::LineOf(result.failure);
  return result;
}

double Hours(const LineVerdict& v, const CheckResult& r) { return v.maxCount * r.stepSeconds / 3600.0; }

// The plan distance from p to the site outline.
long double DistanceToSite(const TAcadPoint& p, const std::vector<TLineEnt>& outline) {
  long double nearest = INFINITY;
  for (const TLineEnt& side : outline) nearest = std::min(nearest, PlanDistanceToSegment(p, side.st, side.ed));
  return nearest;
}

// The infinite wall. At hour angle w the sun stands south of the wall all day in winter, and
// the shadow of the wall's top edge reaches north of the wall by (H - P) times
//   f(w) = (sin phi cos delta cos w - cos phi sin delta) / (sin phi sin delta + cos phi cos delta cos w),
// the northward part of the shadow of a unit height: the sun's southward and upward
// components (delta the declination, phi the latitude). f is least at noon and grows
// toward morning and evening (df/d(cos w) = sin delta cos delta / denominator^2 < 0 in
// winter), so a point D north of the wall is in shadow when |w| >= w*, f(w*) = D / (H - P):
//   cos w* = sin delta (f* sin phi + cos phi) / (cos delta (sin phi - f* cos phi)),
// and its shadow lasts the window less the 2 w* around noon.
struct InfiniteWall {
  double phi, window;  // latitude (radians), hours of the study
  double delta = -kSolsticeDeclination;

  double Reach(double w) const {
    return (std::sin(phi) * std::cos(delta) * std::cos(w) - std::cos(phi) * std::sin(delta)) /
           (std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(w));
  }
  // Hours of shadow D metres north of a wall of height H over a plane P (metres).
  double Hours(double D, double H, double P) const {
    const double wMax = window / 2 * kHourAngle;
    const double f = D / (H - P);
    if (f <= Reach(0)) return window;
    const double c = std::sin(delta) * (f * std::sin(phi) + std::cos(phi)) /
                     (std::cos(delta) * (std::sin(phi) - f * std::cos(phi)));
    if (c >= 1) return window;
    const double w = std::acos(c);
    return w >= wMax ? 0.0 : 2 * (wMax - w) / kHourAngle;
  }
  // The height of the wall whose shadow lasts hours at D.
  double Height(double hours, double D, double P) const {
    return P + D / Reach((window - hours) / 2 * kHourAngle);
  }
};

double Radians(const std::string& latitude) {
  const size_t colon = latitude.find(':');
  const double minutes = colon == std::string::npos ? 0 : std::stod(latitude.substr(colon + 1));
  return (std::stod(latitude.substr(0, colon)) + minutes / 60) * kDegToRad;
}

TEST(RegulationCheck, LongWallAgainstTheInfiniteWall) {
  struct Case {
    const char* name;
    const char* zone;
    int option;
    bool hokkaido;
    const char* latitude;
    double setback;      // metres from the site's north side to the wall
    int line;            // the line whose duration is set: 0 the 5 m line, 1 the 10 m line
    double margin;       // minutes over (positive) or under the limit there
    bool pass5, pass10;  // the verdicts the solution gives
  };
  const Case kCases[] = {
      {"fails on the 5 m line", "mid-high-1", 1, false, kTokyo, 10, 0, 15, false, true},
      {"passes on the 5 m line", "mid-high-1", 1, false, kTokyo, 10, 0, -15, true, true},
      {"fails on the 10 m line", "low-rise-1", 2, false, kTokyo, 10, 1, 15, false, false},
      {"passes on the 10 m line, fails on the 5 m line", "low-rise-1", 2, false, kTokyo, 10, 1, -15, false, true},
      {"Hokkaido: fails on the 5 m line within 9:00 to 15:00", "mid-high-1", 1, true, kSapporo, 10, 0, 15, false, true},
      {"Hokkaido: passes on the 5 m line", "mid-high-1", 1, true, kSapporo, 10, 0, -15, true, true},
      {"set back: the 10 m line decides, failing", "res-1", 1, false, kTokyo, 40, 1, 15, true, false},
      {"set back: the 10 m line decides, passing", "res-1", 1, false, kTokyo, 40, 1, -15, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CheckSetup setup = CheckFor(c.zone, c.option, "", c.hokkaido, c.latitude);
    const Regulation& r = setup.regulation;
    const InfiniteWall wall{Radians(c.latitude), r.window.end - r.window.start};
    const double limits[2] = {r.limits.first, r.limits.second};
    const double distance[2] = {c.setback + 5, c.setback + 10};
    const double height = wall.Height(limits[c.line] + c.margin / 60, distance[c.line], r.plane);
    // Long enough that its ends do not shorten the shadow in its middle: the morning shadow
    // runs off at up to 55 degrees from north.
    const double length = 2 * 1.5 * (c.setback + 10) + 20;
    const CheckResult result = Check(WallScene(c.setback, length, height), setup);

    const bool pass[2] = {c.pass5, c.pass10};
    const double c_m = result.mesh.c / kM;
    const double step = result.stepSeconds / 3600.0;
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(j == 0 ? "5 m line" : "10 m line");
      const LineVerdict& v = result.verdicts[j];
      EXPECT_EQ(v.limit, limits[j]);
      EXPECT_EQ(v.pass, pass[j]) << Hours(v, result) << " h against " << v.limit << " h";
      EXPECT_EQ(v.pass, v.cellsOver == 0);
      if (v.worst) {
        EXPECT_NEAR(DistanceToSite(*v.worst, result.site) / kM, distance[j] - c.setback, 1e-6);
      }
    }
    // On the line whose duration the case sets, the largest duration is the wall's middle's.
    // The cells the line meets have their centres within half a cell of it, and a cell is
    // shaded when a shadow reaches its square grown by half a cell: the counts stand for
    // points up to one and a half cells nearer the wall, or half a cell further.
    const int j = c.line;
    const double lowest = wall.Hours(distance[j] + c_m / 2, height, r.plane) - step;
    const double highest = wall.Hours(distance[j] - 1.5 * c_m, height, r.plane) + step;
    ASSERT_TRUE((highest < limits[j]) == (lowest < limits[j])) << "a case too near its limit";
    ASSERT_EQ(highest < limits[j], pass[j]) << "the case's verdict is not the solution's";
    EXPECT_GE(Hours(result.verdicts[j], result), lowest);
    EXPECT_LE(Hours(result.verdicts[j], result), highest);
    // Failing, the ground beyond the line at or over the limit is a strip along the wall's
    // middle as deep as the limit's reach lies beyond the line.
    for (int j = 0; j < 2; ++j) {
      const LineVerdict& v = result.verdicts[j];
      if (v.pass) continue;
      double depth = 0;  // metres beyond the line where the limit is still reached
      while (wall.Hours(distance[j] + depth + 0.01, height, r.plane) >= limits[j]) depth += 0.01;
      const double lateral = 1.5 * (distance[j] + depth);
      EXPECT_GT(v.areaOver / kM / kM, depth * (length - 2 * lateral) * 0.8);
      EXPECT_LT(v.areaOver / kM / kM, (depth + 2 * c_m) * length);
    }
    EXPECT_EQ(result.pass(), c.pass5 && c.pass10);
    EXPECT_EQ(result.instants, c.hokkaido ? 719 : 959);  // 30-second steps from the hours' start
  }
}

// The largest shadow time of points every 0.1 m along a boundary line, counted point by point.
double PointsMaxHours(const Scene& scene, const CheckSetup& setup, const BoundaryLine& line) {
  std::vector<TAcadPoint> points;
  const size_t n = line.vertices.size();
  for (size_t k = 0; k < n; ++k) {
    const BoundaryVertex& v = line.vertices[k];
    const TAcadPoint& next = line.vertices[(k + 1) % n].p;
    if (v.arc) {
      const long double start = v.arc->stdeg * kDegToRad;
      const int steps = std::max(1, static_cast<int>(v.sweep * v.arc->hankei / 100));
      for (int i = 0; i <= steps; ++i) {
        const long double a = start + v.sweep * i / steps;
        points.push_back(MakePoint(v.arc->center.x + v.arc->hankei * std::cos(a),
                                   v.arc->center.y + v.arc->hankei * std::sin(a)));
      }
    } else {
      const int steps = std::max(1, static_cast<int>(PointDistance(v.p, next) / 100));
      for (int i = 0; i <= steps; ++i)
        points.push_back(v.p + (next - v.p) * (static_cast<long double>(i) / steps));
    }
  }
  PointsSetup points_setup;
  points_setup.sun = setup.equal.sun;
  points_setup.start = setup.equal.start;
  points_setup.end = setup.equal.end;
  points_setup.planeHeight = setup.equal.planeHeight;
  points_setup.stepSeconds = setup.equal.stepSeconds();
  RunHooks hooks;
  const PointsDay day = ShadowTimesAtPoints(scene.buildings, points_setup, points, hooks, 2);
  long most = 0;
  for (const PointShadowDay& p : day.points) most = std::max(most, p.shadedSamples);
  return most * points_setup.stepSeconds / 3600.0;
}

TEST(RegulationCheck, TowerOnASmallSiteInEachFamilyOfZones) {
  struct Case {
    const char* zone;
    int option;
    const char* plane;
    double height;  // metres, of a 10 m x 10 m tower on a 20 m x 20 m site
    bool pass5, pass10;
  };
  const Case kCases[] = {
      {"low-rise-1", 1, "", 7, true, true},
      {"low-rise-1", 1, "", 16, false, false},
      {"mid-high-1", 1, "", 8, true, true},
      {"mid-high-1", 2, "4", 25, true, false},
      {"mid-high-2", 1, "6.5", 30, false, false},
      {"res-1", 1, "", 30, true, false},
      {"quasi-ind", 2, "6.5", 45, true, true},
      {"unzoned-a", 3, "", 20, true, true},
      {"unzoned-b", 1, "", 25, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.zone << " option " << c.option << ", " << c.height << " m");
    const CheckSetup setup = CheckFor(c.zone, c.option, c.plane, false, kTokyo);
    const Scene scene = TowerScene(20, 10, c.height);
    const CheckResult result = Check(scene, setup);
    const bool pass[2] = {c.pass5, c.pass10};
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(j == 0 ? "5 m line" : "10 m line");
      const LineVerdict& v = result.verdicts[j];
      const double reference = PointsMaxHours(scene, setup, result.lines[j]);
      // The mesh counts the cells the line meets, each shaded when a shadow touches it: at
      // least what the points on the line count, a little more where the line's cells reach
      // nearer the tower.
      EXPECT_GE(Hours(v, result), reference - 1.0 / 60);
      EXPECT_LE(Hours(v, result), reference + 4.0 / 60);
      EXPECT_EQ(v.pass, pass[j]) << Hours(v, result) << " h against " << v.limit << " h";
      EXPECT_EQ(reference < v.limit, pass[j]) << "points on the line: " << reference << " h";
    }
  }
}

TEST(RegulationCheck, SameVerdictWithTheDrawingAndTrueNorthTurned) {
  struct Case {
    const char* name;
    Scene scene;
    CheckSetup setup;
  };
  const Case kCases[] = {
      {"tower", TowerScene(20, 10, 30), CheckFor("mid-high-2", 1, "6.5", false, kTokyo)},
      {"set-back wall", WallScene(40, 170, 27), CheckFor("res-1", 1, "", false, kTokyo)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CheckResult upright = Check(c.scene, c.setup);
    for (double turn : {30.0, 90.0, 145.0, 233.0}) {
      SCOPED_TRACE(::testing::Message() << "turned " << turn << " degrees");
      const Scene scene{Turned(c.scene.buildings, turn), Turned(c.scene.site, turn)};
      const CheckSetup turned = CheckFor(c.setup.regulation.zone.key, c.setup.regulation.option,
                                      FormatGeneral(c.setup.regulation.plane), false, kTokyo, 90.0 + turn);
      const CheckResult result = Check(scene, turned);
      for (int j = 0; j < 2; ++j) {
        const LineVerdict &a = upright.verdicts[j], &b = result.verdicts[j];
        EXPECT_EQ(a.pass, b.pass);
        EXPECT_NEAR(Hours(a, upright), Hours(b, result), 3.0 / 60);
        EXPECT_NEAR(a.areaOver, b.areaOver, 0.1 * a.areaOver + 2 * kM * kM);
        ASSERT_EQ(a.worst.has_value(), b.worst.has_value());
      }
    }
  }
}

// The pairs of a file, code and value, in file order.
std::vector<std::pair<std::string, std::string>> Pairs(const DxfItems& items) {
  std::string all;
  for (const std::string& item : items) all += item + "\r\n";
  std::vector<std::string> lines;
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find("\r\n", at);
    lines.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) pairs.push_back({lines[i], lines[i + 1]});
  return pairs;
}

// What a file holds: each entity as its type, layer, colour (or -1) and text.
struct Entity {
  std::string type, layer, text;
  int colour = -1;
};
std::vector<Entity> Entities(const DxfItems& items) {
  std::vector<Entity> entities;
  bool inEntities = false;
  for (const auto& [code, value] : Pairs(items)) {
    if (code == "  2" && value == "ENTITIES") inEntities = true;
    if (!inEntities) continue;
    if (code == "  0" && value != "ENDSEC" && value != "EOF") entities.push_back({value, "", ""});
    if (entities.empty()) continue;
    if (code == "  8") entities.back().layer = value;
    if (code == " 62") entities.back().colour = std::stoi(value);
    if (code == "  1") entities.back().text = value;
  }
  return entities;
}

long CountOf(const std::vector<Entity>& entities, const std::string& type, const std::string& layer) {
  return std::count_if(entities.begin(), entities.end(),
                       [&](const Entity& e) { return e.type == type && e.layer == layer; });
}

TEST(RegulationStudy, DrawingTableAndReport) {
  // A tower that keeps to the 5 m line's limit and not to the 10 m line's.
  const Scene scene = TowerScene(20, 10, 25);
  const CheckSetup setup = CheckFor("mid-high-1", 2, "", false, kTokyo);
  const CheckResult result = Check(scene, setup);
  ASSERT_TRUE(result.verdicts[0].pass);
  ASSERT_FALSE(result.verdicts[1].pass);

  const std::vector<Entity> study = Entities(DrawCheckStudy(result, setup, {}));
  EXPECT_EQ(CountOf(study, "POLYLINE", kBoundaryLayer), 2);
  EXPECT_EQ(CountOf(study, "POLYLINE", "KAGE_TOUJI"), 2);  // one contour of each limit
  std::vector<std::string> labels, marks;
  for (const Entity& e : study) {
    if (e.type == "TEXT" && e.layer == "KAGE_TOUJI") labels.push_back(e.text);
    if (e.type == "CIRCLE") marks.push_back(e.layer + " " + std::to_string(e.colour));
    if (e.type == "TEXT" && e.layer == kCheckLayer && e.colour >= 0)
      labels.push_back(e.text.substr(0, e.text.find(' ')) + " " + std::to_string(e.colour));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"4.0Hr", "2.5Hr", "5mライン 3", "10mライン 1"}));
  EXPECT_EQ(marks, (std::vector<std::string>{"KAGE_KISEI 3", "KAGE_KISEI 1"}));
  EXPECT_EQ(WorstPointLabel(result.verdicts[1], result.stepSeconds),
            "10mライン 最大 " + LineDurationText(result.verdicts[1], result.stepSeconds) +
                "（規制 2:30:00）不適合");

  const std::vector<std::string> table = CheckTableLines(result, setup);
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.front(), "zone       第一種中高層住居専用地域 (mid-high-1), option (2)");
  EXPECT_EQ(table.back(), "verdict    FAIL: 2:30:00 or longer on the 10 m line and beyond it");

  ReportInputs inputs;
  inputs.buildings = scene.buildings;
  inputs.site = scene.site;
  inputs.date = "2024-12-21";
  RunHooks hooks;
  const StudyReport report = MakeStudyReport(result, setup, inputs, hooks);
  EXPECT_TRUE(report.failures.empty());
  const std::vector<Entity> plan = Entities(report.pages[0].drawing);
  const std::vector<Entity> time = Entities(report.pages[1].drawing);
  EXPECT_EQ(CountOf(plan, "LINE", "建物"), 4);
  EXPECT_EQ(CountOf(plan, "LINE", "敷地"), 4);
  EXPECT_EQ(CountOf(plan, "POLYLINE", "KAGE_TOUJI"), 2);
  EXPECT_EQ(CountOf(plan, "CIRCLE", kCheckLayer), 2);
  EXPECT_EQ(CountOf(time, "LINE", "建物"), 4);
  EXPECT_EQ(CountOf(time, "POLYLINE", kBoundaryLayer), 2);
  EXPECT_EQ(CountOf(time, "POLYLINE", "KAGE_JIKOKU"), 9);  // every hour from 8:00 to 16:00
  EXPECT_EQ(CountOf(time, "TEXT", "KAGE_JIKOKU"), 9);
  for (const ReportPage& page : report.pages) {
    std::vector<std::string> rows;
    for (const TitleBlockRow& row : page.titleBlock) rows.push_back(row.label + " " + row.value);
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "用途地域 第一種中高層住居専用地域 (mid-high-1)",
                        "規制 （二）号 5mライン 4時間 10mライン 2.5時間",
                        "測定面 平均地盤面から 4m",
                        "日 冬至日 8:00～16:00（真太陽時）",
                        "緯度 35°40'00\"",
                        "真北 90°",
                        "判定 不適合",
                        "作成日 2024-12-21",
                    }));
  }
}

}  // namespace
}  // namespace umbra
