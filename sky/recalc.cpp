// sky/recalc.cpp — the recalculation of many measurement points: each point projected,
// outlined and measured with both triangle kinds, two threads taking the points in turn.
#include "sky/recalc.h"

#include <atomic>

#include "geom/outline.h"
#include "support/two_threads.h"
#include "sky/projection.h"
#include "sky/sky_factor.h"

namespace umbra {
namespace {

// The second thread's hooks: the stop request as the first thread last saw it.
class Quiet : public RunHooks {
 public:
  explicit Quiet(const std::atomic<bool>& stop) : stop_(stop) {}
  bool stopRequested() override { return stop_.load(); }

 private:
  const std::atomic<bool>& stop_;
};

// The first thread's hooks: between its points it shows the progress and passes the
// person's stop request on to the other thread.
class Reporting : public RunHooks {
 public:
  Reporting(RunHooks& outer, std::atomic<bool>& stop, const std::atomic<int>& measured)
      : outer_(outer), stop_(stop), measured_(measured) {}
  void pump() override {
    outer_.setPosition(measured_.load());
    outer_.pump();
  }
  bool stopRequested() override {
    if (outer_.stopRequested()) stop_ = true;
    return stop_.load();
  }

 private:
  RunHooks& outer_;
  std::atomic<bool>& stop_;
  const std::atomic<int>& measured_;
};

}  // namespace

int SkyRecalcType(double radiusA, double radiusB) { return radiusA <= radiusB ? 1 : 0; }

SkyPointsRun MeasureSkyPoints(const std::vector<TLineEnt>& buildings, const SkyPointsSetup& setup,
                              const std::vector<SkyMeasurePoint>& points, RunHooks& hooks,
                              int threads) {
  SkyPointsRun run;
  run.points.resize(points.size());
  const SkyMeasureInput measure{setup.radius, setup.scale};
  // The points are independent: the threads take them in turn, each with its own outline
  // model; the values do not depend on which thread measured a point.
  std::atomic<size_t> next{0};
  std::atomic<int> measured{0};
  std::atomic<bool> stop{false};
  auto work = [&](RunHooks& h) {
    OutlineModel model;
    SkyProjectionInput projection;
    projection.radius = measure.radius;
    projection.trueNorthDegrees = setup.trueNorthDegrees;
    projection.drawing = false;
    while (!stop.load()) {
      const size_t i = next++;
      if (i >= points.size()) break;
      projection.point = points[i].point;
      projection.planeHeight = points[i].plane;
      SkyPointFactors& v = run.points[i];
      v.computed = GetTenkuLine(buildings, projection, model, h, &v.why) &&
                   GetTenkuRitu(model.Outline(), measure, v.inscribed, v.circumscribed, &v.why);
      model.work.clear();
      v.measured = true;
      ++measured;
    }
  };
  Quiet quiet(stop);
  Reporting reporting(hooks, stop, measured);
  if (hooks.stopRequested()) stop = true;
  const int count = points.size() > 1 ? TwoThreadCount(threads) : 1;
  RunOnTwoThreads(count, stop, [&](int thread) {
    if (thread == 1) return work(quiet);
    work(reporting);
    reporting.stopRequested();
  });
  run.stopped = stop.load();
  return run;
}

}  // namespace umbra
