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
#include "duration/exact_day.h"
#include "duration/points.h"
#include "dxf/number_format.h"
#include "failure_text.h"
#include "geom/tolerance.h"
#include "recorded_run.h"
#include "regulation/check.h"
#include "regulation/check_table.h"
#include "regulation/line_cells.h"
#include "regulation/study.h"
#include "regulation/zone_label.h"
#include "regulation/line_reading.h"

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

double Hours(const LineVerdict& v) { return v.maxHours; }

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

// The durations read on the lines are exact: the wall's middle reads the infinite wall's
// solution to the second, and a wall whose solution lies 15 s over a limit fails where one
// 15 s under it passes, on either line, whatever the counting's step.
TEST(RegulationCheck, LongWallAgainstTheInfiniteWall) {
  struct Case {
    const char* name;
    const char* zone;
    int option;
    bool hokkaido;
    const char* latitude;
    double setback;      // metres from the site's north side to the wall
    int line;            // the line whose duration is set: 0 the 5 m line, 1 the 10 m line
    double margin;       // seconds over (positive) or under the limit there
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
    const double height = wall.Height(limits[c.line] + c.margin / 3600, distance[c.line], r.plane);
    // Long enough that its ends do not shorten the shadow in its middle: the morning shadow
    // runs off at up to 55 degrees from north.
    const double length = 2 * 1.5 * (c.setback + 10) + 20;
    const CheckResult result = Check(WallScene(c.setback, length, height), setup);

    const bool pass[2] = {c.pass5, c.pass10};
    const double c_m = result.mesh.c / kM;
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(j == 0 ? "5 m line" : "10 m line");
      const LineVerdict& v = result.verdicts[j];
      const double solution = wall.Hours(distance[j], height, r.plane);
      EXPECT_EQ(v.limit, limits[j]);
      ASSERT_EQ(solution < limits[j], pass[j]) << "the case's verdict is not the solution's";
      EXPECT_EQ(v.pass, pass[j]) << Hours(v) << " h against " << v.limit << " h";
      ASSERT_TRUE(v.worst.has_value());
      EXPECT_NEAR(DistanceToSite(*v.worst, result.site) / kM, distance[j] - c.setback, 1e-6);
      if (j != c.line) continue;  // its largest may lie off the wall's end, where the solution fails
      // The middle of the wall: the solution to well within a second, and the table reads the
      // limit and 15 s, or the limit less 15 s: never the limit when short of it.
      EXPECT_NEAR(Hours(v), solution, 0.2 / 3600) << LineDurationText(v, result.stepSeconds);
      EXPECT_NEAR(Hours(v), limits[j] + c.margin / 3600, 0.2 / 3600);
      EXPECT_NEAR(static_cast<double>(v.worst->x) / kM, 0, 0.1) << "the middle of the flat top";
      EXPECT_EQ(LineDurationText(v, result.stepSeconds), DurationText(std::lround(limits[j] * 3600 + c.margin)));
    }
    // Failing, the ground beyond the line at or over the limit is a strip along the wall's
    // middle as deep as the limit's reach lies beyond the line; passing, there is none.
    for (int j = 0; j < 2; ++j) {
      const LineVerdict& v = result.verdicts[j];
      if (v.pass) {
        EXPECT_EQ(v.cellsOver, 0);
        continue;
      }
      double depth = 0;  // metres beyond the line where the limit is still reached
      while (wall.Hours(distance[j] + depth + 0.01, height, r.plane) >= limits[j]) depth += 0.01;
      const double lateral = 1.5 * (distance[j] + depth);
      if (depth > 2 * c_m) {
        EXPECT_GT(v.areaOver / kM / kM, (depth - c_m) * (length - 2 * lateral) * 0.8);
      }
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
      EXPECT_GE(Hours(v), reference - 1.0 / 60);
      EXPECT_LE(Hours(v), reference + 4.0 / 60);
      EXPECT_EQ(v.pass, pass[j]) << Hours(v) << " h against " << v.limit << " h";
      EXPECT_EQ(reference < v.limit, pass[j]) << "points on the line: " << reference << " h";
    }
  }
}

// The box of a 20 m x 10 m plan, 7.996 m high, 3 m south of its site's north side, on a site
// 30 m wide and 25 m deep: in the mid-high-1 zone's first option (plane 4 m) its largest
// duration on the 5 m line, 8 m north of its face, is 2:58:38, just under the 3 h limit,
// where the shadow's tip turns back near noon and the duration grows fast toward the box:
// the cells the line crosses, shaded when a shadow touches them, read 3:00:00.
Scene BoxNearTheNorthSide() {
  Scene scene;
  scene.buildings = test::Box(-10 * kM, -13 * kM, 20 * kM, 10 * kM, 7.996 * kM);
  scene.site = Site(-15, -25, 15, 0);
  return scene;
}

// A tower 4 m square and 24 m high near the north-east corner of a 20 m square site: seen
// from the north-east it is widest and the sun's azimuth turns slowest, so its longest
// shadow on the 5 m line falls on the arc round the site's corner.
Scene TowerNearACorner() {
  Scene scene;
  scene.buildings = test::Box(5 * kM, 5 * kM, 4 * kM, 4 * kM, 24 * kM);
  scene.site = Site(-10, -10, 10, 10);
  return scene;
}

// The shadow times of points at one place, sampled as the specific points sample them.
PointShadowDay PointsAt(const Scene& scene, const CheckSetup& setup, const TAcadPoint& p) {
  PointsSetup points;
  points.sun = setup.equal.sun;
  points.start = setup.equal.start;
  points.end = setup.equal.end;
  points.planeHeight = setup.equal.planeHeight;
  points.stepSeconds = 30;
  RunHooks hooks;
  return ShadowTimesAtPoints(scene.buildings, points, {p}, hooks, 1).points.front();
}

// The arc of a line whose piece holds p (within a millimetre of its circle and inside its
// sweep), or null when p lies on a side.
const TArcEnt* ArcHolding(const BoundaryLine& line, const TAcadPoint& p) {
  for (const BoundaryVertex& v : line.vertices) {
    if (!v.arc) continue;
    const long double dx = p.x - v.arc->center.x, dy = p.y - v.arc->center.y;
    if (std::fabs(std::hypot(dx, dy) - v.arc->hankei) > 1) continue;
    long double turn = std::atan2(dy, dx) - v.arc->stdeg * kDegToRad;
    while (turn < 0) turn += 2 * kPi;
    while (turn >= 2 * kPi) turn -= 2 * kPi;
    if (turn > 1e-3 && turn < v.sweep - 1e-3) return &*v.arc;
  }
  return nullptr;
}

// The largest exact duration of points every 5 mm along the arcs of a line.
double ArcsMaxHours(const Scene& scene, const CheckSetup& setup, const BoundaryLine& line) {
  ExactShadowDay day(scene.buildings, setup.equal.planeHeight, setup.equal.sun, setup.equal.start,
                     setup.equal.end);
  double most = 0;
  for (const BoundaryVertex& v : line.vertices) {
    if (!v.arc) continue;
    const int steps = static_cast<int>(v.sweep * v.arc->hankei / 5);
    for (int i = 0; i <= steps; ++i) {
      const long double a = v.arc->stdeg * kDegToRad + v.sweep * i / steps;
      const TAcadPoint p = MakePoint(v.arc->center.x + v.arc->hankei * std::cos(a),
                                     v.arc->center.y + v.arc->hankei * std::sin(a));
      most = std::max(most, static_cast<double>(day.at(p).hours));
    }
  }
  return most;
}

// The largest duration on a line and its place come from exact durations of points on the
// line: the box whose cells read 3 h and failed reads 2:58:38 and passes; the tower
// whose worst place lies inside a corner arc is found there, as high as any point of the arc.
TEST(RegulationCheck, ExactReadingsOnTheLines) {
  struct Case {
    const char* name;
    Scene scene;
    CheckSetup setup;
    double fewest, most;  // the 5 m line's largest duration, hours
    bool onArc;           // the 5 m line's worst place lies inside an arc
    bool pass;
    bool cellsReachTheLimit;  // the largest count of the cells the 5 m line meets reaches 3 h
  };
  const Case kCases[] = {
      {"box 3 m from the north side", BoxNearTheNorthSide(), CheckFor("mid-high-1", 1, "4", false, kTokyo),
       2 + 58.0 / 60, 2 + 59.0 / 60, false, true, true},
      {"tower near a corner", TowerNearACorner(), CheckFor("mid-high-1", 1, "4", false, kTokyo), 0.5, 3, true, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CheckResult result = Check(c.scene, c.setup);
    const LineVerdict& v = result.verdicts[0];
    EXPECT_GE(Hours(v), c.fewest) << LineDurationText(v, result.stepSeconds);
    EXPECT_LE(Hours(v), c.most) << LineDurationText(v, result.stepSeconds);
    EXPECT_EQ(result.pass(), c.pass);
    EXPECT_EQ(v.maxCount * result.stepSeconds >= 3 * 3600, c.cellsReachTheLimit)
        << "the cells read " << DurationText(v.maxCount * result.stepSeconds);
    ASSERT_TRUE(v.worst.has_value());
    // The specific points at the worst place sample the same duration, to their step.
    const PointShadowDay points = PointsAt(c.scene, c.setup, *v.worst);
    EXPECT_NEAR(points.shadedSamples * 30.0, Hours(v) * 3600, 30.0 * 2) << "points read " << points.shadedSamples * 30 << " s";
    // No point of the line lies nearer the site than the line, nor further.
    EXPECT_NEAR(DistanceToSite(*v.worst, result.site) / kM, 5, 1e-6);
    EXPECT_EQ(ArcHolding(result.lines[0], *v.worst) != nullptr, c.onArc);
    if (c.onArc) {
      EXPECT_GE(Hours(v), ArcsMaxHours(c.scene, c.setup, result.lines[0]) - 0.5 / 3600);
    }
  }
}

// The readings on the lines do not depend on the evaluation step, its tenth or the mesh the
// counting lays: the same durations to the second and the same places.
TEST(RegulationCheck, LineReadingsDoNotDependOnTheStepOrTheMesh) {
  const struct {
    const char* name;
    Scene scene;
  } kScenes[] = {{"box 3 m from the north side", BoxNearTheNorthSide()}, {"tower near a corner", TowerNearACorner()}};
  const struct {
    int evaluation;
    bool tenth;
  } kChoices[] = {{0, false}, {2, false}, {2, true}, {1, true}};
  for (const auto& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    CheckSetup reference = CheckFor("mid-high-1", 1, "4", false, kTokyo);
    const CheckResult first = Check(scene.scene, reference);
    for (const auto& choice : kChoices) {
      SCOPED_TRACE(::testing::Message() << "evaluation " << choice.evaluation << (choice.tenth ? ", a tenth" : ""));
      const RegulationReading regulation =
          ChooseRegulation(*BuiltInZoneTable().table, {"mid-high-1", 1, "4", false});
      CheckTexts texts;
      texts.sun.latitudeDegrees = "35";
      texts.sun.latitudeMinutes = "40";
      texts.evaluation = choice.evaluation;
      texts.tenth = choice.tenth;
      const CheckResult result = Check(scene.scene, *ReadCheck(texts, *regulation.regulation).setup);
      ASSERT_NE(result.mesh.c, 0);
      for (int j = 0; j < 2; ++j) {
        const LineVerdict &a = first.verdicts[j], &b = result.verdicts[j];
        EXPECT_EQ(LineDurationText(a, first.stepSeconds), LineDurationText(b, result.stepSeconds));
        EXPECT_NEAR(Hours(a), Hours(b), 1e-9);
        ASSERT_EQ(a.worst.has_value(), b.worst.has_value());
        if (a.worst) {
          EXPECT_LT(PointDistance(*a.worst, *b.worst), 1e-6);
        }
        EXPECT_EQ(a.pass, b.pass);
      }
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
      {"box 3 m from the north side", BoxNearTheNorthSide(), CheckFor("mid-high-1", 1, "4", false, kTokyo)},
      {"tower near a corner", TowerNearACorner(), CheckFor("mid-high-1", 1, "4", false, kTokyo)},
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
        // Exact readings: the same to a fraction of a second, at the same place turned.
        EXPECT_NEAR(Hours(a), Hours(b), 0.5 / 3600);
        EXPECT_NEAR(a.areaOver, b.areaOver, 0.1 * a.areaOver + 2 * kM * kM);
        ASSERT_EQ(a.worst.has_value(), b.worst.has_value());
        if (a.worst) {
          const TAcadPoint back = Turned({test::Edge(b.worst->x, b.worst->y, 0, 0, 0, 0)}, -turn).front().st;
          EXPECT_LT(PointDistance(*a.worst, back), 50) << "the worst place moved";
        }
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
                        "真北 図面の上",
                        "判定 不適合",
                        "作成日 2024-12-21",
                    }));
  }
}

// A stop asked while the lines are read exactly ends the check with no verdict, as one asked
// while the day is counted does.
TEST(RegulationCheck, AStopWhileTheLinesAreReadEndsTheCheck) {
  struct StopAtExactReading : RunHooks {
    bool reading = false;
    void status(std::string_view text) override { reading = reading || text == "exact durations on the lines"; }
    bool stopRequested() override { return reading; }
  } hooks;
  const Scene scene = BoxNearTheNorthSide();
  auto counts = std::make_unique<ShadowCounts>();
  const CheckResult result = CheckRegulation(scene.buildings, scene.site,
                                             CheckFor("mid-high-1", 1, "4", false, kTokyo), *counts, hooks, 2);
  EXPECT_TRUE(hooks.reading);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.checked());
}

// The two lines are read on two threads where the run has them: the readings are those of one.
TEST(RegulationCheck, OneThreadOrTwoReadTheSame) {
  for (const Scene& scene : {BoxNearTheNorthSide(), TowerNearACorner()}) {
    const CheckSetup setup = CheckFor("mid-high-1", 1, "4", false, kTokyo);
    CheckResult results[2];
    for (int threads : {1, 2}) {
      auto counts = std::make_unique<ShadowCounts>();
      RunHooks hooks;
      results[threads - 1] = CheckRegulation(scene.buildings, scene.site, setup, *counts, hooks, threads);
      ASSERT_TRUE(results[threads - 1].checked());
    }
    for (size_t j = 0; j < 2; ++j) {
      SCOPED_TRACE(j);
      const LineVerdict &one = results[0].verdicts[j], &two = results[1].verdicts[j];
      EXPECT_EQ(one.maxHours, two.maxHours);
      ASSERT_EQ(one.worst.has_value(), two.worst.has_value());
      if (one.worst) {
        EXPECT_EQ(*one.worst, *two.worst);
      }
      EXPECT_EQ(one.evaluated, two.evaluated);
      EXPECT_EQ(one.cellsOver, two.cellsOver);
      EXPECT_EQ(one.pass, two.pass);
    }
  }
}

// ---- Neighbouring zones: shadow that falls into another zone is held to its limits on its
// plane.

// A neighbouring zone over the rectangle (x0, y0)-(x1, y1), metres, named by text.
ZoneArea Neighbour(const std::string& text, double x0, double y0, double x1, double y1) {
  const ZoneLabelReading label = ReadZoneLabel(*BuiltInZoneTable().table, text, false);
  EXPECT_TRUE(label.label.has_value()) << label.error;
  return {text, label.label->key, Site(x0, y0, x1, y1), label.label->regulation};
}

CheckResult CheckWith(const Scene& scene, const CheckSetup& setup, const SiteConditions& conditions) {
  auto counts = std::make_unique<ShadowCounts>();
  RunHooks hooks;
  CheckResult result = CheckRegulation(scene.buildings, scene.site, setup, *counts, hooks, 2, conditions);
  EXPECT_TRUE(result.checked()) << test::LineOf(result.failure);
  return result;
}

const LineVerdict* Row(const CheckResult& result, const std::string& zone, int line) {
  for (const LineVerdict& v : result.verdicts)
    if (v.zone == zone && v.line == line) return &v;
  return nullptr;
}

// A long wall on a site in mid-high-1 (3) (5 h and 3 h on the 4 m plane), the ground north of
// the site beyond a border in low-rise-1 (1) (3 h and 2 h on the 1.5 m plane). With the border
// 8 m north the 10 m line runs in the neighbour's ground: it reads the wall's solution on the
// 1.5 m plane, and fails 15 s over 2 h where it passes 15 s under. With the border 12 m north
// no line reaches the neighbour: its ground beyond decides, and with it the cells in its part.
// The site's own zone passes all along; so does the whole check when the neighbour is a zone
// without limits; a commercial site is held only to its neighbour's limits.
TEST(RegulationZones, ShadowIntoAStricterZoneAgainstTheInfiniteWall) {
  struct Case {
    const char* name;
    const char* site;       // the site's own zone, "commercial" for one without limits
    const char* neighbour;  // the text of the zone north of the border
    double border;          // metres north of the site's north side
    double at;              // metres north of the site where the neighbour's duration is set
    double margin;          // seconds over (positive) or under its 2 h limit there
    bool pass;              // the check's verdict
  };
  const Case kCases[] = {
      {"the 10 m line in the neighbour, over", "mid-high-1", "low-rise-1 (1)", 8, 10, 15, false},
      {"the 10 m line in the neighbour, under", "mid-high-1", "low-rise-1 (1)", 8, 10, -15, true},
      {"the neighbour beyond the lines, over", "mid-high-1", "low-rise-1 (1)", 12, 12, 600, false},
      {"the neighbour beyond the lines, under", "mid-high-1", "low-rise-1 (1)", 12, 12, -600, true},
      {"a neighbour without limits", "mid-high-1", "commercial", 8, 10, 15, true},
      {"a commercial site, over", "commercial", "low-rise-1 (1)", 8, 10, 15, false},
      {"a commercial site, under", "commercial", "low-rise-1 (1)", 8, 10, -15, true},
  };
  const double setback = 10;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const bool commercial = std::string(c.site) == "commercial";
    // A site without limits takes the hours of its neighbour's regulation.
    const CheckSetup setup = commercial ? CheckFor("low-rise-1", 1, "", false, kTokyo)
                                        : CheckFor("mid-high-1", 3, "", false, kTokyo);
    const InfiniteWall wall{Radians(kTokyo), 8};
    const double height = wall.Height(2 + c.margin / 3600, setback + c.at, 1.5);
    const double length = 2 * 1.5 * (setback + 10) + 20;
    const Scene scene = WallScene(setback, length, height);
    SiteConditions conditions;
    conditions.zones.push_back(Neighbour(c.neighbour, -300, c.border, 300, 300));
    if (commercial) conditions.unlistedSite = "commercial";
    const CheckResult result = CheckWith(scene, setup, conditions);
    EXPECT_EQ(result.pass(), c.pass);

    const bool regulated = std::string(c.neighbour) != "commercial";
    EXPECT_EQ(result.verdicts.size(), 2u * ((commercial ? 0 : 1) + (regulated ? 1 : 0)));
    if (!commercial) {
      // The site's own rows come first, as a check without zones has them, and pass: the
      // wall's solution on the 4 m plane lies under 5 h and 3 h.
      ASSERT_GE(result.verdicts.size(), 2u);
      for (int j = 0; j < 2; ++j) {
        const LineVerdict& v = result.verdicts[static_cast<size_t>(j)];
        EXPECT_EQ(v.zone, "");
        EXPECT_EQ(v.line, j);
        EXPECT_EQ(v.plane, 4);
        EXPECT_TRUE(v.pass) << Hours(v) << " h against " << v.limit << " h";
      }
      ASSERT_LT(wall.Hours(setback + 5, height, 4), 5);
    }
    if (!regulated) continue;
    const LineVerdict* five = Row(result, "low-rise-1", 0);
    const LineVerdict* ten = Row(result, "low-rise-1", 1);
    ASSERT_TRUE(five && ten);
    EXPECT_EQ(ten->limit, 2);
    EXPECT_EQ(five->limit, 3);
    EXPECT_EQ(ten->plane, 1.5);
    // Nowhere in the neighbour's ground does the shadow last 3 h: the 5 m row passes.
    ASSERT_LT(wall.Hours(setback + c.border, height, 1.5), 3);
    EXPECT_TRUE(five->pass) << Hours(*five);
    EXPECT_EQ(five->worst.has_value(), false) << "the 5 m line runs outside the neighbour";
    EXPECT_EQ(ten->pass, c.pass);
    if (c.border < 10) {
      // The 10 m line's stretch in the neighbour: the solution on its plane, in the middle.
      ASSERT_TRUE(ten->worst.has_value());
      EXPECT_NEAR(Hours(*ten), wall.Hours(setback + 10, height, 1.5), 0.2 / 3600);
      EXPECT_NEAR(static_cast<double>(ten->worst->x) / kM, 0, 0.1);
      EXPECT_GT(static_cast<double>(ten->worst->y) / kM, c.border);
    } else {
      // No line reaches the neighbour; over the limit, a strip of its ground along the wall
      // from the border as deep as the limit reaches.
      EXPECT_FALSE(ten->worst.has_value());
      double depth = 0;
      while (wall.Hours(setback + c.border + depth + 0.01, height, 1.5) >= 2) depth += 0.01;
      const double c_m = result.mesh.c / kM;
      const double lateral = 1.5 * (setback + c.border + depth);
      if (c.pass) {
        EXPECT_EQ(ten->cellsOver, 0);
      } else {
        EXPECT_GT(ten->areaOver / kM / kM, (depth - c_m) * (length - 2 * lateral) * 0.8);
      }
      EXPECT_LT(ten->areaOver / kM / kM, (depth + 2 * c_m) * length);
    }
    // The contours of the neighbour's 2 h limit lie in its ground only.
    for (const ZoneContours& z : result.zoneContours) {
      if (z.zone != 0) continue;
      for (const ContourPiece& piece : z.pieces)
        for (const TAcadPoint& p : piece.points) EXPECT_GE(static_cast<double>(p.y) / kM, c.border - 1e-6);
    }
  }
}

// Where a line crosses into a neighbouring zone, the zone's largest may lie at its border: a
// tower in the middle of its site shades the 10 m line north of it longest over its middle
// and toward the corner arcs, less in between; a neighbour over the stretch from x = 1 m to
// 4 m reads its part of the line at its western border, to the refinement, as high as any
// point of its part, and the site's own zone reads its longer shadow outside it.
TEST(RegulationZones, AZonesLargestAtItsBorderOnTheLine) {
  const Scene scene = TowerScene(20, 10, 20);
  const CheckSetup setup = CheckFor("mid-high-1", 1, "", false, kTokyo);
  SiteConditions conditions;
  const double border = 1, east = 4;
  conditions.zones.push_back(Neighbour("mid-high-1 (1)", border, 0, east, 300));
  const CheckResult result = CheckWith(scene, setup, conditions);
  const LineVerdict* ten = Row(result, "mid-high-1", 1);
  ASSERT_TRUE(ten && ten->worst);
  ExactShadowDay day(scene.buildings, setup.equal.planeHeight, setup.equal.sun, setup.equal.start, setup.equal.end);
  const double y = 20;  // the 10 m line north of the site
  const auto hoursAt = [&](double x) { return static_cast<double>(day.at(MakePoint(x * kM, y * kM)).hours); };
  // The premise: the duration falls eastward across the border.
  ASSERT_GT(hoursAt(border), hoursAt(border + 0.1));
  ASSERT_GT(hoursAt(border - 0.1), hoursAt(border));
  double most = 0;  // the neighbour's stretch of the north side, every 10 mm
  for (double x = border; x <= east; x += 0.01) most = std::max(most, hoursAt(x));
  EXPECT_NEAR(static_cast<double>(ten->worst->x) / kM, border, kLineRefinement / kM * 1.01);
  EXPECT_GE(static_cast<double>(ten->worst->x) / kM, border);
  EXPECT_NEAR(static_cast<double>(ten->worst->y) / kM, y, 1e-6);
  EXPECT_GE(Hours(*ten), most - 0.5 / 3600);
  EXPECT_NEAR(Hours(*ten), hoursAt(border), 1.0 / 3600);
  // The site's own zone reads the longer shadow west of the border.
  ASSERT_TRUE(result.verdicts[1].worst.has_value());
  EXPECT_GT(Hours(result.verdicts[1]), Hours(*ten));
  const double ownX = static_cast<double>(result.verdicts[1].worst->x) / kM;
  EXPECT_TRUE(ownX < border || ownX > east) << ownX;

}

// Roads, water and rail beside the site, and a site lower than its surroundings. A strip
// beside the north side moves the lines north by half its width (8 m: 4 m), or to 5 m short of
// its far side past 10 m (16 m: 11 m); a river whose width varies moves them by half its
// narrowest; a site 3 m lower raises the plane by 1 m. In each case a wall whose infinite-wall
// solution lies 15 s over the 5 m line's limit at the line so placed fails, and 15 s under it
// passes: the lines and the plane are where the check reads.
TEST(RegulationCheck, RoadsAndALowerSiteMoveTheLinesAndThePlane) {
  struct Case {
    const char* name;
    double north;          // width of the strip along the north side, metres (0: none)
    bool river;            // the north strip's far side bends, narrowest in the middle
    double east;           // width of a road along the east side, metres (0: none)
    double lower;          // metres the site lies below its surroundings
    double moved, raise;   // metres the north side moves, the plane rises
    double margin;         // seconds over or under the limit at the moved 5 m line
  };
  const Case kCases[] = {
      {"8 m road: 4 m, failing", 8, false, 0, 0, 4, 0, 15},
      {"8 m road: 4 m, passing", 8, false, 0, 0, 4, 0, -15},
      {"16 m road: 11 m, failing", 16, false, 0, 0, 11, 0, 15},
      {"16 m road: 11 m, passing", 16, false, 0, 0, 11, 0, -15},
      {"river 12 m at its narrowest: 7 m, failing", 12, true, 0, 0, 7, 0, 15},
      {"river 12 m at its narrowest: 7 m, passing", 12, true, 0, 0, 7, 0, -15},
      {"site 3 m lower: plane 1 m higher, failing", 0, false, 0, 3, 0, 1, 15},
      {"site 3 m lower: plane 1 m higher, passing", 0, false, 0, 3, 0, 1, -15},
      {"corner: 8 m north, 12 m east, failing", 8, false, 12, 0, 4, 0, 15},
      {"corner: 8 m north, 12 m east, passing", 8, false, 12, 0, 4, 0, -15},
  };
  const CheckSetup setup = CheckFor("mid-high-1", 1, "", false, kTokyo);
  const Regulation& r = setup.regulation;
  const InfiniteWall wall{Radians(kTokyo), r.window.end - r.window.start};
  const double setback = 10;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const double plane = r.plane + c.raise;
    const double distance[2] = {setback + c.moved + 5, setback + c.moved + 10};
    const double height = wall.Height(r.limits.first + c.margin / 3600, distance[0], plane);
    const double length = 2 * 1.5 * (setback + c.moved + 10) + 20;
    const Scene scene = WallScene(setback, length, height);
    const double x0 = -length / 2 - 10, x1 = length / 2 + 10, y0 = -setback - 11;
    SiteConditions conditions;
    conditions.siteLower = c.lower;
    if (c.north > 0) {
      const double far = c.north, bend = c.river ? 3 : 0;  // the river narrowest at x = 0
      conditions.strips.push_back({test::Edge(x0 * kM - 5 * kM, 0, 0, x1 * kM + 5 * kM, 0, 0),
                                   test::Edge(x1 * kM + 5 * kM, 0, 0, x1 * kM + 5 * kM, (far + bend) * kM, 0),
                                   test::Edge(x1 * kM + 5 * kM, (far + bend) * kM, 0, 0, far * kM, 0),
                                   test::Edge(0, far * kM, 0, x0 * kM - 5 * kM, (far + bend) * kM, 0),
                                   test::Edge(x0 * kM - 5 * kM, (far + bend) * kM, 0, x0 * kM - 5 * kM, 0, 0)});
    }
    if (c.east > 0)
      conditions.strips.push_back(Site(x1, y0 - 5, x1 + c.east, 0));
    auto counts = std::make_unique<ShadowCounts>();
    RunHooks hooks;
    const CheckResult result =
        CheckRegulation(scene.buildings, scene.site, setup, *counts, hooks, 2, conditions);
    ASSERT_TRUE(result.checked()) << test::LineOf(result.failure);
    EXPECT_NEAR(result.planeRaise, c.raise, 1e-12);
    EXPECT_TRUE(result.notes.empty());
    EXPECT_EQ(result.faced.size(), (c.north > 0 ? 1u : 0u) + (c.east > 0 ? 1u : 0u));
    for (const FacedEdge& f : result.faced) {
      const bool north = std::fabs(f.from.y) < 1e-6 && std::fabs(f.to.y) < 1e-6;
      EXPECT_NEAR(f.width / kM, north ? c.north : c.east, 1e-9);
      EXPECT_EQ(f.varies, north && c.river);
    }
    if (c.east > 0) {
      // The two moved sides meet in a mitre over the site's north-east corner.
      const TAcadPoint corner = MakePoint((x1 + c.east - 5) * kM, c.moved * kM);
      const auto at = std::find_if(result.deemed.begin(), result.deemed.end(), [&](const TLineEnt& s) {
        return PointDistance(s.st, corner) < 1e-6;
      });
      EXPECT_NE(at, result.deemed.end()) << "no corner at the mitre";
    }
    const double limits[2] = {r.limits.first, r.limits.second};
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(j == 0 ? "5 m line" : "10 m line");
      const LineVerdict& v = result.verdicts[j];
      const double solution = wall.Hours(distance[j], height, plane);
      EXPECT_EQ(v.pass, solution < limits[j]) << Hours(v) << " h against " << limits[j] << " h";
      ASSERT_TRUE(v.worst.has_value());
      EXPECT_NEAR(DistanceToSite(*v.worst, result.deemed) / kM, (j + 1) * 5.0, 1e-6);
      EXPECT_NEAR(DistanceToSite(*v.worst, result.site) / kM, c.moved + (j + 1) * 5.0, 1e-6);
      if (j == 0) {
        EXPECT_NEAR(Hours(v), solution, 0.2 / 3600);
      }
    }
    EXPECT_EQ(result.verdicts[0].pass, c.margin < 0);
  }
}


// What was relaxed is said wherever the verdict is: the table's plane and deemed lines, the
// study's dashed deemed boundary and caption, the report's title block.
TEST(RegulationStudy, RelaxationsNamedInTableStudyAndReport) {
  const Scene scene = TowerScene(20, 10, 25);
  const CheckSetup setup = CheckFor("mid-high-1", 2, "", false, kTokyo);
  SiteConditions conditions;
  conditions.siteLower = 3;
  // A river along the north side, 8 m across at its narrowest (in the middle), 11 m at its ends.
  const double k = kM;
  conditions.strips.push_back({test::Edge(-15 * k, 10 * k, 0, 15 * k, 10 * k, 0),
                               test::Edge(15 * k, 10 * k, 0, 15 * k, 21 * k, 0),
                               test::Edge(15 * k, 21 * k, 0, 0, 18 * k, 0),
                               test::Edge(0, 18 * k, 0, -15 * k, 21 * k, 0),
                               test::Edge(-15 * k, 21 * k, 0, -15 * k, 10 * k, 0)});
  auto counts = std::make_unique<ShadowCounts>();
  RunHooks hooks;
  const CheckResult result =
      CheckRegulation(scene.buildings, scene.site, setup, *counts, hooks, 2, conditions);
  ASSERT_TRUE(result.checked()) << test::LineOf(result.failure);

  const std::vector<std::string> table = CheckTableLines(result, setup);
  const auto holds = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(holds(table, "plane      4 m + 1 m for a site 3 m lower = 5 m above the average ground"));
  EXPECT_TRUE(holds(table, "deemed     edge (10000, 10000) to (-10000, 10000) beside a strip 8 m wide "
                           "(narrowest of a varying width): moved 4 m outward; the lines are measured from it"));

  const std::vector<Entity> study = Entities(DrawCheckStudy(result, setup, {}));
  EXPECT_EQ(CountOf(study, "LINE", kDeemedLayer), 4);
  std::vector<std::string> caption;
  for (const Entity& e : study)
    if (e.type == "TEXT" && e.layer == kCheckLayer && e.colour < 0) caption.push_back(e.text);
  EXPECT_TRUE(holds(caption, "みなし境界線 道路等の幅 8m（最小）: 辺を 4m 外側へ"));
  ASSERT_FALSE(caption.empty());
  EXPECT_NE(caption.front().find("測定面 4m + 1m（敷地が周囲より 3m 低い）= 5m"), std::string::npos);

  ReportInputs inputs;
  inputs.buildings = scene.buildings;
  inputs.site = scene.site;
  inputs.date = "2024-12-21";
  const StudyReport report = MakeStudyReport(result, setup, inputs, hooks);
  std::vector<std::string> block;
  for (const TitleBlockRow& row : report.pages[0].titleBlock) block.push_back(row.label + " " + row.value);
  EXPECT_TRUE(holds(block, "測定面 平均地盤面から 4m + 1m（敷地が周囲より 3m 低い）= 5m"));
  EXPECT_TRUE(holds(block, "みなし境界 (10000, 10000)-(-10000, 10000) 道路等の幅 8m（最小）: 辺を 4m 外側へ"));
}


// A site "lower" by a negative or non-numeric depth has no plane to raise: refused before
// anything is counted, rather than lowering the plane or measuring on no plane at all.
TEST(RegulationCheck, ALowerSiteOfNoDepthIsRefused) {
  const Scene scene = TowerScene(20, 10, 25);
  const CheckSetup setup = CheckFor("mid-high-1", 2, "", false, kTokyo);
  for (const double lower : {-1.0, std::nan(""), static_cast<double>(INFINITY)}) {
    SCOPED_TRACE(lower);
    SiteConditions conditions;
    conditions.siteLower = lower;
    auto counts = std::make_unique<ShadowCounts>();
    RunHooks hooks;
    const CheckResult result =
        CheckRegulation(scene.buildings, scene.site, setup, *counts, hooks, 1, conditions);
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->kind, FailureKind::kBadInput);
    EXPECT_NE(result.failure->commandLine.find("must be 0 m or more"), std::string::npos);
    EXPECT_EQ(result.instants, 0);
  }
}

}  // namespace
}  // namespace umbra
