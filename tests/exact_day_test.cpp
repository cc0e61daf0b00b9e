// tests/exact_day_test.cpp — the exact shadow day of a point against the day sampled every
// second, on boxes, a courtyard whose yard the outline encloses, and a thin wall whose shadow
// passes a point in a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "box_edges.h"
#include "duration/exact_day.h"
#include "duration/points.h"

namespace umbra {
namespace {

constexpr double kM = 1000.0;

SunSetup Tokyo(double north = 90.0) {
  SunInput input;
  input.latitudeDegrees = "35";
  input.latitudeMinutes = "40";
  input.trueNorth = std::to_string(north);
  return *PrepareSun(input).setup;
}

std::vector<TLineEnt> Joined(std::vector<TLineEnt> a, const std::vector<TLineEnt>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ExactShadowDay, AgreesWithTheDaySampledEverySecond) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> buildings;
    double plane;  // drawing units
    double north;
    std::vector<TAcadPoint> points;
    double fewestSeconds;  // the exact duration of the first point is at least this
  };
  const std::vector<TLineEnt> box = test::Box(0, 0, 20 * kM, 10 * kM, 12 * kM);
  // A ring of walls 9 m high round a yard 6 m square: at noon its yard is enclosed.
  const std::vector<TLineEnt> courtyard =
      Joined(test::Box(-6 * kM, -6 * kM, 12 * kM, 12 * kM, 9 * kM), test::Box(-3 * kM, -3 * kM, 6 * kM, 6 * kM, 9 * kM));
  // A block of 2 m cells of stepped heights side by side, as an allowed-height envelope is
  // written: most of the instants at which a point crosses a shadow edge lie inside the shadow
  // of another wall.
  std::vector<TLineEnt> terraced;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      terraced = Joined(terraced, test::Box(i * 2 * kM, j * 2 * kM, 2 * kM, 2 * kM, (8 + i + 2 * j) * kM));
  const Case kCases[] = {
      {"north of a terraced block", terraced, 4 * kM, 90, {MakePoint(4 * kM, 12 * kM), MakePoint(-3 * kM, 9 * kM)}, 3600},
      {"north of a box", box, 4 * kM, 90, {MakePoint(10 * kM, 16 * kM), MakePoint(-2 * kM, 14 * kM), MakePoint(25 * kM, 18 * kM)}, 3600},
      {"the same, true north turned", box, 4 * kM, 30, {MakePoint(10 * kM, 16 * kM), MakePoint(-8 * kM, 5 * kM)}, 1},
      {"the yard of a courtyard", courtyard, 0, 90, {MakePoint(0, 0), MakePoint(0, 2.5 * kM), MakePoint(0, 12 * kM)}, 4 * 3600},
      // A pole 1 cm square and 30 m high, 25 m north of it: its shadow passes in seconds, a
      // sliver that a 30-second step would miss.
      {"a thin pole's passing shadow", test::Box(0, 0, 10, 10, 30 * kM), 0, 90, {MakePoint(5, 25 * kM)}, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const SunSetup sun = Tokyo(c.north);
    ExactShadowDay day(c.buildings, c.plane, sun, 8.0, 16.0);
    PointsSetup setup;
    setup.sun = sun;
    setup.planeHeight = c.plane;
    setup.stepSeconds = 1;
    RunHooks hooks;
    const PointsDay sampled = ShadowTimesAtPoints(c.buildings, setup, c.points, hooks, 2);
    for (size_t i = 0; i < c.points.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "point " << i);
      const ExactPointDay exact = day.at(c.points[i]);
      const double seconds = static_cast<double>(exact.hours) * 3600;
      // Each stretch loses at most a sample, the window's ends one more.
      EXPECT_NEAR(seconds, sampled.points[i].shadedSamples,
                  static_cast<double>(exact.stretches.size()) + 1);
      if (exact.stretches.size() <= kRecordedStretches)
        EXPECT_EQ(exact.stretches.size(), sampled.points[i].stretches.size());
      for (size_t k = 0; k < exact.stretches.size() && k < sampled.points[i].stretches.size(); ++k) {
        const PointShadowStretch& s = sampled.points[i].stretches[k];
        EXPECT_NEAR(static_cast<double>(exact.stretches[k].entry), 8.0 + s.entry / 3600.0, 1.0 / 3600);
        if (s.exit) EXPECT_NEAR(static_cast<double>(exact.stretches[k].exit), 8.0 + *s.exit / 3600.0, 1.0 / 3600);
      }
      if (i == 0) EXPECT_GE(seconds, c.fewestSeconds);
      // Every instant solved lies in the window, in order.
      const std::vector<long double> changes = day.changes(c.points[i]);
      EXPECT_EQ(changes.front(), 8.0L);
      EXPECT_EQ(changes.back(), 16.0L);
      EXPECT_TRUE(std::is_sorted(changes.begin(), changes.end()));
    }
  }
}

}  // namespace
}  // namespace umbra
