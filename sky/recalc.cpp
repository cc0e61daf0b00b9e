// sky/recalc.cpp — the recalculation of the measurement-point grid: each row's point
// projected, outlined and measured with both triangle kinds.
#include "sky/recalc.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

#include "geom/outline.h"
#include "geom/text.h"
#include "sky/projection.h"
#include "sky/sky_factor.h"

namespace umbra {
namespace {

constexpr const char* kCaption = "Penumbrix";
constexpr const char* kNoBuildings = "建物データがありません．";
constexpr const char* kNoPoints = "測定点データがありません．";

std::string Fixed3(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// A text in metres as drawing units; 0 when it is not a number.
double PlaneFromMetres(const std::string& metres) {
  const std::optional<long double> value = ParseReal(metres);
  return value ? static_cast<double>(*value * 1000.0L) : 0.0;
}

}  // namespace

SkyGrid NewSkyGrid() {
  return {{"番号", " X座標", " Y座標", " 測定点", " 測定面", " 内接", " 外接"}};
}

int SkyRecalcType(double radiusA, double radiusB) { return radiusA <= radiusB ? 1 : 0; }

SkyRecalcResult RecalculateSkyGrid(const std::vector<TLineEnt>& buildings,
                                   const SkyRecalcInput& input, SkyGrid& grid, RunHooks& hooks,
                                   MessageSink* messages, int threads) {
  SkyRecalcResult result;
  result.type = SkyRecalcType(input.radiusA, input.radiusB);
  if (buildings.empty()) {
    if (messages) messages->message(kNoBuildings, kCaption);
    return result;
  }
  result.ran = true;
  const double paperRadius = result.type == 0 ? input.radiusA : input.radiusB;
  const SkyMeasureInput measure{paperRadius * input.scale, input.scale};

  // The rows in order, each with the plane height that holds for it (a row's own height
  // holds for the rows after it that have none), up to the first without a coordinate.
  struct Job {
    int row;
    TAcadPoint point;
    double plane;
  };
  std::vector<Job> jobs;
  bool missing = false;
  std::string plane = input.planeHeight;
  const int rows = grid.empty() ? 0 : static_cast<int>(grid.size()) - 1;
  for (int r = 1; r <= rows; ++r) {
    std::vector<std::string>& row = grid[static_cast<size_t>(r)];
    if (row.size() < kSkyGridColumns) row.resize(kSkyGridColumns);
    row[kSkyInscribed].clear();
    row[kSkyCircumscribed].clear();
    // A time copied in from another table is no height.
    if (row[kSkyPlane].find(':') != std::string::npos) row[kSkyPlane] = "0";
    if (row[kSkyX].empty() || row[kSkyY].empty()) {
      missing = true;
      break;
    }
    TAcadPoint point;
    ParseAcadPoint(row[kSkyX] + "," + row[kSkyY] + ",0", point);
    if (!row[kSkyPlane].empty()) plane = row[kSkyPlane];
    jobs.push_back({r, point, PlaneFromMetres(plane)});
  }

  // The points are independent: two threads take them in turn, each with its own outline
  // model; the values do not depend on which thread measured a point.
  struct Values {
    bool measured = false;
    bool computed = false;
    double inscribed = 0.0, circumscribed = 0.0;
    std::string why;
  };
  std::vector<Values> values(jobs.size());
  std::atomic<size_t> next{0};
  std::atomic<int> measured{0};
  std::atomic<bool> stop{false};
  auto work = [&](RunHooks& h) {
    OutlineModel model;
    SkyProjectionInput projection;
    projection.radius = measure.radius;
    projection.trueNorthDegrees = input.trueNorthDegrees;
    projection.drawing = false;
    while (!stop.load()) {
      const size_t i = next++;
      if (i >= jobs.size()) break;
      projection.point = jobs[i].point;
      projection.planeHeight = jobs[i].plane;
      Values& v = values[i];
      v.computed = GetTenkuLine(buildings, projection, model, h, &v.why) &&
                   GetTenkuRitu(model.work, measure, v.inscribed, v.circumscribed, &v.why);
      model.work.clear();
      v.measured = true;
      ++measured;
    }
  };
  // The other thread's hooks: the stop request as this thread last saw it.
  class Quiet : public RunHooks {
   public:
    explicit Quiet(const std::atomic<bool>& stop) : stop_(stop) {}
    bool stopRequested() override { return stop_.load(); }

   private:
    const std::atomic<bool>& stop_;
  };
  Quiet quiet(stop);
  const int count = std::clamp(threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency()), 1, 2);
  std::thread helper;
  std::exception_ptr failure;
  if (count == 2 && jobs.size() > 1)
    helper = std::thread([&] {
      try {
        work(quiet);
      } catch (...) {
        failure = std::current_exception();
        stop = true;
      }
    });

  // This thread measures too, and between its points shows the progress and looks at the
  // stop request.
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
  Reporting reporting(hooks, stop, measured);
  hooks.setMaximum(rows);
  hooks.setPosition(0);
  if (hooks.stopRequested()) stop = true;
  try {
    work(reporting);
    reporting.stopRequested();
  } catch (...) {
    stop = true;
    if (helper.joinable()) helper.join();
    throw;
  }
  if (helper.joinable()) helper.join();
  if (failure) std::rethrow_exception(failure);
  result.stopped = stop.load();

  for (size_t i = 0; i < jobs.size(); ++i) {
    if (!values[i].measured) continue;
    if (values[i].computed) {
      std::vector<std::string>& row = grid[static_cast<size_t>(jobs[i].row)];
      row[kSkyInscribed] = Fixed3(values[i].inscribed);
      row[kSkyCircumscribed] = Fixed3(values[i].circumscribed);
      ++result.computed;
      result.selectedRow = jobs[i].row;
    } else {
      result.unmeasured.push_back({jobs[i].row, values[i].why});
    }
  }
  if (missing && !result.stopped && messages) messages->message(kNoPoints, kCaption);
  hooks.setPosition(0);
  return result;
}

}  // namespace umbra
