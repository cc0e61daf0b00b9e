// tests/envelope_test.cpp — the allowed-height envelope against the check that must confirm it:
// sites of several shapes, a corner with roads, Hokkaido's hours and a turned drawing each give
// an envelope that passes every verdict, stays on its site and holds more than the tallest
// uniform block that passes; a finer grid holds no less; a stop ends it; a grid it does not
// offer is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "box_edges.h"
#include "duration/shadow_counts.h"
#include "dxf/number_format.h"
#include "failure_text.h"
#include "geom/tolerance.h"
#include "recorded_run.h"
#include "refs/uniform_block.h"
#include "regulation/check.h"
#include "regulation/envelope.h"

namespace umbra {
namespace {

constexpr double kM = 1000.0;  // drawing units per metre
constexpr const char* kTokyo = "35:40";
constexpr const char* kSapporo = "43:04";
// The check's 60-second evaluation: the coarsest counting, whose lines are still read exactly
// (entry and exit instants solved), so the verdicts are those of any finer step.
constexpr int kCoarsestEvaluation = 2;
// How far a band's corner may lie outside the site's outline, drawing units: the cut of a
// rectangle by the site's pieces rounds at this scale, a band that leaves the site by far more.
constexpr long double kOnOutline = 0.001L;

std::vector<TLineEnt> Ring(const std::vector<std::pair<double, double>>& metres) {
  std::vector<TLineEnt> ring;
  for (size_t i = 0; i < metres.size(); ++i) {
    const auto& [x1, y1] = metres[i];
    const auto& [x2, y2] = metres[(i + 1) % metres.size()];
    ring.push_back(test::Edge(x1 * kM, y1 * kM, 0, x2 * kM, y2 * kM, 0));
  }
  return ring;
}

std::vector<TLineEnt> Rect(double x0, double y0, double x1, double y1) {
  return Ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A small site for the runs whose point is not the envelope's shape: the closing check of a
// half-metre envelope reads many short band edges, and its time grows with the site.
std::vector<TLineEnt> SmallSite() { return Rect(0, 0, 10, 12); }

std::vector<TLineEnt> Turned(std::vector<TLineEnt> edges, double degrees) {
  const long double a = degrees * kDegToRad;
  for (TLineEnt& e : edges)
    for (TAcadPoint* p : {&e.st, &e.ed})
      *p = MakePoint(p->x * std::cos(a) - p->y * std::sin(a), p->x * std::sin(a) + p->y * std::cos(a), p->z);
  return edges;
}

struct Zone {
  const char* key = "mid-high-1";
  int option = 1;
  const char* plane = "4";
  bool hokkaido = false;
  const char* latitude = kTokyo;
  double north = 90.0;
};

CheckSetup SetupFor(const Zone& zone) {
  const RegulationReading regulation = ChooseRegulation(
      *BuiltInZoneTable().table, {zone.key, zone.option, zone.plane, zone.hokkaido});
  EXPECT_TRUE(regulation.regulation.has_value()) << test::LineOf(regulation.failure);
  CheckTexts texts;
  const std::string latitude = zone.latitude;
  const size_t colon = latitude.find(':');
  texts.sun.latitudeDegrees = latitude.substr(0, colon);
  texts.sun.latitudeMinutes = latitude.substr(colon + 1);
  texts.sun.trueNorth = FormatGeneral(zone.north);
  texts.evaluation = kCoarsestEvaluation;
  const CheckReading reading = ReadCheck(texts, *regulation.regulation);
  EXPECT_TRUE(reading.setup.has_value()) << test::LineOf(reading.failure);
  return *reading.setup;
}

EnvelopeResult Envelope(const std::vector<TLineEnt>& site, const CheckSetup& setup,
                        const SiteConditions& conditions, double grid = kEnvelopeGrid) {
  EnvelopeOptions options;
  options.grid = grid;
  RunHooks hooks;
  return MakeEnvelope(site, setup, conditions, options, hooks);
}

long double Cross(const TAcadPoint& o, const TAcadPoint& a, const TAcadPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside the ring or within kOnOutline of it.
bool InsideOrOn(const TAcadPoint& p, const std::vector<TLineEnt>& ring) {
  bool inside = false;
  for (const TLineEnt& side : ring) {
    if (PlanDistanceToSegment(p, side.st, side.ed) <= kOnOutline) return true;
    const TAcadPoint &a = side.st, &b = side.ed;
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

// The segments cross at a point inside both (touching at an end or along a side is no crossing).
bool CrossProperly(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c, const TAcadPoint& d) {
  const long double slack = kOnOutline * std::max(PointDistance(a, b), PointDistance(c, d));
  const long double c1 = Cross(a, b, c), c2 = Cross(a, b, d), c3 = Cross(c, d, a), c4 = Cross(c, d, b);
  return ((c1 > slack && c2 < -slack) || (c1 < -slack && c2 > slack)) &&
         ((c3 > slack && c4 < -slack) || (c3 < -slack && c4 > slack));
}

long double RingArea(const std::vector<TAcadPoint>& ring) {
  long double twice = 0.0L;
  for (size_t i = 0; i < ring.size(); ++i)
    twice += ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y;
  return twice / 2.0L;
}

// Every band lies on the site (its corners inside the outline and none of its sides crossing
// it, which for a site without holes keeps the whole band in), and together they cover no more
// than the site.
void ExpectBandsOnSite(const EnvelopeResult& result) {
  const std::vector<TLineEnt>& site = result.placed.site;
  std::vector<TAcadPoint> siteRing;
  for (const TLineEnt& side : site) siteRing.push_back(side.st);
  long double covered = 0.0L;
  for (size_t i = 0; i < result.bands.size(); ++i) {
    const std::vector<TAcadPoint>& outline = result.bands[i].outline;
    covered += RingArea(outline);
    EXPECT_GT(RingArea(outline), 0.0L) << "band " << i << " is not counter-clockwise";
    for (size_t k = 0; k < outline.size(); ++k) {
      const TAcadPoint &a = outline[k], &b = outline[(k + 1) % outline.size()];
      EXPECT_TRUE(InsideOrOn(a, site)) << "band " << i << ": corner (" << static_cast<double>(a.x) << ", "
                                       << static_cast<double>(a.y) << ") off the site";
      for (const TLineEnt& side : site)
        EXPECT_FALSE(CrossProperly(a, b, side.st, side.ed)) << "band " << i << " crosses the outline";
    }
  }
  EXPECT_LE(covered, RingArea(siteRing) * (1 + 1e-9L)) << "the bands overlap";
}

// Every verdict of the envelope's own check passes.
void ExpectCheckPasses(const EnvelopeResult& result) {
  ASSERT_TRUE(result.check.has_value()) << "no check of the envelope";
  ASSERT_TRUE(result.check->checked()) << test::LineOf(result.check->failure);
  ASSERT_FALSE(result.check->verdicts.empty());
  for (const LineVerdict& v : result.check->verdicts) {
    SCOPED_TRACE(::testing::Message() << "zone '" << v.zone << "', " << (v.line == 0 ? "5 m" : "10 m") << " line");
    EXPECT_TRUE(v.pass) << v.maxHours << " h against a limit of " << v.limit << " h, "
                        << v.cellsOver << " cells over beyond the line";
  }
}

struct EnvelopeCase {
  const char* name;
  const char* key;  // the case's name in the test's name
  std::vector<TLineEnt> site;
  std::vector<std::vector<TLineEnt>> roads;
  Zone zone;
  double firstLimit, secondLimit;  // hours the check holds the two lines to
  size_t facedEdges;               // site edges the roads move
  double minRatio;                 // of the envelope's volume to the uniform block's; 0: none
  const char* sameVolumeAs;        // a case of the same site upright; null: none
};

// A failing case is named in the test's report by its name.
void PrintTo(const EnvelopeCase& c, std::ostream* out) { *out << c.name; }

// The table's cases. The 30 x 40 m site upright, and turned 30 degrees with true north turned
// with it, must give the same envelope up to the cells the axis-aligned grid cuts differently.
std::vector<EnvelopeCase> Cases() {
  // The 30 x 40 m site is the one the ratio is asked of; the other shapes are kept small, as
  // every case runs the check on its envelope and on a dozen uniform blocks.
  const char* kSmall = "16 x 20 m site in open ground";
  const std::vector<TLineEnt> square = Rect(0, 0, 30, 40);
  const std::vector<TLineEnt> small = Rect(0, 0, 16, 20);
  Zone turned;
  turned.north = 90.0 + 30.0;
  Zone hokkaido;
  hokkaido.hokkaido = true;
  hokkaido.latitude = kSapporo;
  return {
      {"30 x 40 m site in open ground", "square", square, {}, {}, 3, 2, 0, 1.5, nullptr},
      {kSmall, "small", small, {}, {}, 3, 2, 0, 0, nullptr},
      {"long narrow site, 6 x 30 m north-south", "narrow_ns", Rect(0, 0, 6, 30), {}, {}, 3, 2, 0, 0, nullptr},
      {"long narrow site, 30 x 6 m east-west", "narrow_ew", Rect(0, 0, 30, 6), {}, {}, 3, 2, 0, 0, nullptr},
      {"L-shaped site, 30 x 30 m less its north-east quarter", "l_shaped",
       Ring({{0, 0}, {30, 0}, {30, 15}, {15, 15}, {15, 30}, {0, 30}}), {}, {}, 3, 2, 0, 0, nullptr},
      {"corner site, 6 m road to the south and 4 m to the west", "corner", small,
       {Rect(-10, -6, 26, 0), Rect(-4, 0, 0, 30)}, {}, 3, 2, 2, 0, nullptr},
      {"Hokkaido, 9:00 to 15:00", "hokkaido", small, {}, hokkaido, 2, 1.5, 0, 0, nullptr},
      {"16 x 20 m site turned 30 degrees with true north", "turned", Turned(small, 30), {}, turned, 3, 2, 0,
       0, kSmall},
  };
}

// Within this share of each other, the same site upright and turned: the cells along the
// turned outline are cut differently, and each cell takes the lowest cap over its whole area.
constexpr double kTurnedVolumeShare = 0.01;

// The volume of a case's envelope, made once per run of the tests: the turned case compares
// with the upright one, which the table also checks on its own.
double CaseVolume(const EnvelopeCase& c, const EnvelopeResult* made = nullptr) {
  static std::map<std::string, double> volumes;
  if (made) volumes[c.name] = made->volume;
  if (!volumes.count(c.name)) {
    SiteConditions conditions;
    conditions.strips = c.roads;
    const EnvelopeResult result = Envelope(c.site, SetupFor(c.zone), conditions);
    EXPECT_TRUE(result.made()) << test::LineOf(result.failure);
    volumes[c.name] = result.volume;
  }
  return volumes[c.name];
}

const EnvelopeCase* FindCase(const std::vector<EnvelopeCase>& cases, const char* name) {
  for (const EnvelopeCase& c : cases)
    if (std::string(c.name) == name) return &c;
  return nullptr;
}

// Each case of the table is a test of its own: a slow one does not hold the others, and one
// that fails names itself.
class EnvelopeCases : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeCases, PassesTheCheckStaysOnTheSiteAndOutgrowsTheUniformBlock) {
  const EnvelopeCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const CheckSetup setup = SetupFor(c.zone);
  SiteConditions conditions;
  conditions.strips = c.roads;
  const EnvelopeResult result = Envelope(c.site, setup, conditions);
  ASSERT_TRUE(result.made()) << test::LineOf(result.failure);
  ASSERT_NO_FATAL_FAILURE(ExpectCheckPasses(result));
  ASSERT_EQ(result.check->verdicts.size(), 2u);
  EXPECT_EQ(result.check->verdicts[0].limit, c.firstLimit);
  EXPECT_EQ(result.check->verdicts[1].limit, c.secondLimit);
  // The envelope is measured from the lines the check reads: the roads move both alike.
  EXPECT_EQ(result.placed.faced.size(), c.facedEdges);
  EXPECT_EQ(result.check->faced.size(), c.facedEdges);
  EXPECT_FALSE(result.bands.empty()) << "an empty envelope";
  EXPECT_GT(result.volume, 0.0);
  EXPECT_GT(result.maxHeight, 0.0);
  ExpectBandsOnSite(result);
  CaseVolume(c, &result);

  RunHooks hooks;
  const refs::UniformBlock block = refs::TallestUniformBlock(c.site, setup, conditions, hooks);
  ASSERT_TRUE(block.made()) << test::LineOf(block.failure);
  const double ratio = block.volume > 0.0 ? result.volume / block.volume : INFINITY;
  std::cout << "[ envelope ] " << c.name << ": " << FormatFixed(result.volume, 1) << " m3, highest "
            << FormatFixed(result.maxHeight, 1) << " m; uniform block " << FormatFixed(block.height / kM, 1)
            << " m, " << FormatFixed(block.volume, 1) << " m3 (" << block.checks << " checks); ratio "
            << FormatFixed(ratio, 2) << "\n";
  RecordProperty("volume_ratio", FormatFixed(ratio, 3));
  if (c.minRatio > 0) {
    EXPECT_GE(ratio, c.minRatio);
  }
  if (c.sameVolumeAs) {
    const std::vector<EnvelopeCase> cases = Cases();
    const EnvelopeCase* upright = FindCase(cases, c.sameVolumeAs);
    ASSERT_NE(upright, nullptr) << c.sameVolumeAs;
    const double volume = CaseVolume(*upright);
    EXPECT_NEAR(result.volume, volume, kTurnedVolumeShare * volume);
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, EnvelopeCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EnvelopeCase>& info) { return info.param.key; });

// Half-metre cells follow the caps more closely: their envelope holds at least what the
// metre's does, less a few percent for the cells along the outline that each grid cuts its own
// way, and passes the check as well.
TEST(Envelope, HalfMetreGridHoldsAtLeastTheMetreGridsVolume) {
  const std::vector<TLineEnt> site = SmallSite();
  const CheckSetup setup = SetupFor({});
  const EnvelopeResult metre = Envelope(site, setup, {}, kEnvelopeGrid);
  const EnvelopeResult half = Envelope(site, setup, {}, kEnvelopeFineGrid);
  ASSERT_TRUE(metre.made()) << test::LineOf(metre.failure);
  ASSERT_TRUE(half.made()) << test::LineOf(half.failure);
  EXPECT_EQ(half.grid.cell, kEnvelopeFineGrid);
  ASSERT_NO_FATAL_FAILURE(ExpectCheckPasses(half));
  ExpectBandsOnSite(half);
  std::cout << "[ envelope ] 10 x 12 m site: 1 m grid " << FormatFixed(metre.volume, 1) << " m3, 0.5 m grid "
            << FormatFixed(half.volume, 1) << " m3\n";
  EXPECT_GE(half.volume, metre.volume * 0.97);
}

// A stop request ends the run where it comes: during the heights, nothing after them is made
// (no bands, no check); during the closing check, the check ends stopped and so does the run.
TEST(Envelope, StopRequestEndsTheRun) {
  const struct {
    const char* name;
    const char* stopOn;  // the status after which the stop is requested
    bool checkStarted;
  } kCases[] = {
      {"during the heights", "allowed heights", false},
      {"during the closing check", "check of the envelope", true},
  };
  const std::vector<TLineEnt> site = SmallSite();
  const CheckSetup setup = SetupFor({});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::Recorded hooks;
    hooks.stopOn = c.stopOn;
    const EnvelopeResult result = MakeEnvelope(site, setup, {}, EnvelopeOptions{}, hooks);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.made());
    EXPECT_FALSE(result.failure.has_value()) << test::LineOf(result.failure);
    const bool checkStarted = std::find(hooks.statuses.begin(), hooks.statuses.end(), "check of the envelope") !=
                              hooks.statuses.end();
    EXPECT_EQ(checkStarted, c.checkStarted) << "the run went on past the stop";
    if (!c.checkStarted) {
      EXPECT_TRUE(result.bands.empty());
      EXPECT_FALSE(result.check.has_value());
    } else {
      ASSERT_TRUE(result.check.has_value());
      EXPECT_TRUE(result.check->stopped);
    }
  }
}

// Only the metre and the half metre are offered: any other cell is refused before anything
// runs, with the size named.
TEST(Envelope, RefusesAGridItDoesNotOffer) {
  const std::vector<TLineEnt> site = SmallSite();
  const CheckSetup setup = SetupFor({});
  for (double grid : {0.0, -1000.0, 250.0, 750.0, 999.0, 2000.0}) {
    SCOPED_TRACE(::testing::Message() << "grid " << grid);
    test::Recorded hooks;
    EnvelopeOptions options;
    options.grid = grid;
    const EnvelopeResult result = MakeEnvelope(site, setup, {}, options, hooks);
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->kind, FailureKind::kBadInput);
    EXPECT_NE(test::LineOf(result.failure).find("grid"), std::string::npos) << test::LineOf(result.failure);
    EXPECT_TRUE(hooks.statuses.empty()) << "it ran: " << hooks.statuses.front();
    EXPECT_TRUE(result.bands.empty());
  }
}

// The uniform block the envelope is measured against is the tallest that passes to a tenth of a
// metre: it passes, and a tenth higher fails. A site 3 m lower has its plane raised by 1 m, and
// its block stands taller than the same site's in open ground.
TEST(UniformBlock, PassesAndFailsATenthHigher) {
  const struct {
    const char* name;
    double siteLower;
  } kCases[] = {{"open ground", 0.0}, {"site 3 m lower", 3.0}};
  const std::vector<TLineEnt> site = SmallSite();
  const CheckSetup setup = SetupFor({});
  std::vector<double> heights;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SiteConditions conditions;
    conditions.siteLower = c.siteLower;
    RunHooks hooks;
    const refs::UniformBlock block = refs::TallestUniformBlock(site, setup, conditions, hooks);
    ASSERT_TRUE(block.made()) << test::LineOf(block.failure);
    EXPECT_NEAR(block.area, 10.0 * 12.0, 1e-9);
    EXPECT_NEAR(block.volume, block.area * block.height / kM, 1e-6);
    EXPECT_EQ(block.failing - block.height, refs::kUniformBlockStep);
    heights.push_back(block.height);
    for (const auto& [height, pass] : {std::pair{block.height, true}, std::pair{block.failing, false}}) {
      auto counts = std::make_unique<ShadowCounts>();
      const CheckResult check =
          CheckRegulation(refs::UniformBlockEdges(site, height), site, setup, *counts, hooks, 2, conditions);
      ASSERT_TRUE(check.checked());
      EXPECT_EQ(check.pass(), pass) << "at " << height / kM << " m";
    }
  }
  EXPECT_GT(heights.back(), heights.front()) << "the raised plane was not the check's";
}

}  // namespace
}  // namespace umbra
