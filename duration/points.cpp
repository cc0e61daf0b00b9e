// duration/points.cpp — the specific points: the reading of their inputs, their shadow
// times over the day and the table of texts.
#include "duration/points.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "duration/evaluation.h"
#include "dxf/number_format.h"
#include "geom/text.h"
#include "support/two_threads.h"
#include "geom/tolerance.h"
#include "shadow/input_field.h"
#include "shadow/time_shadow.h"
#include "shadow/time_text.h"

namespace umbra {

std::optional<int> PointsStepSeconds(int evaluation, bool tenth) {
  const std::optional<EvaluationChoice> entry = EvaluationChoiceOf(evaluation);
  if (!entry) return std::nullopt;
  return StepSeconds(entry->stepSeconds, tenth);
}

PointsReading ReadPoints(const PointsTexts& texts) {
  PointsReading reading;
  // The time page's fields are read and refused exactly as for the time shadow diagram;
  // its interval and text height play no part here.
  TimeShadowTexts time;
  time.sun = texts.sun;
  time.start = texts.start;
  time.end = texts.end;
  time.interval = "1.0";
  time.plane = texts.height;
  time.textHeight = "1";
  const TimeShadowReading read = ReadTimeShadow(time);
  if (!read.setup) {
    reading.failure = read.failure;
    return reading;
  }
  const std::optional<int> step = PointsStepSeconds(texts.evaluation, texts.tenth);
  if (!step) {
    reading.failure = Failure{FailureKind::kBadInput, kApplicationTitle,
                              "評価時間：10秒、30秒、60秒 のどれかを選んでください．",
                              "evaluation step: choose 10, 30 or 60 seconds"};
    return reading;
  }
  PointsSetup setup;
  setup.sun = read.setup->sun;
  setup.start = read.setup->start;
  setup.end = read.setup->end;
  setup.planeHeight = read.setup->planeHeight;
  setup.stepSeconds = *step;
  reading.setup = setup;
  return reading;
}

long double PointsInstant(const PointsSetup& setup, long s) {
  // One rounding of s x step / 3600 on whole numbers, then the start: 8 + 1/3600 shows
  // 08:00'05 (the seconds are raised to a multiple of 5), not 08:00'00.
  return static_cast<long double>(setup.start) +
         static_cast<long double>(s) * setup.stepSeconds / 3600.0L;
}

long PointsInstantCount(const PointsSetup& setup) {
  const long double count = (static_cast<long double>(setup.end) - setup.start) * 3600.0L /
                            static_cast<long double>(setup.stepSeconds);
  return count > 0 ? static_cast<long>(count) : 0;
}

namespace {

// A point's stretches at one sample: a shadow opens a stretch while fewer than three were
// recorded, and light closes the open one.
void Record(PointShadowDay& day, bool inShadow, long s) {
  const bool open = !day.stretches.empty() && !day.stretches.back().exit;
  if (inShadow) {
    ++day.shadedSamples;
    if (!open && day.stretches.size() < kRecordedStretches) day.stretches.push_back({s, {}});
  } else if (open) {
    day.stretches.back().exit = s;
  }
}

// Samples are worked out this many at a time, shared between the threads, then recorded in
// order; a stop request is honoured at the next recorded sample.
constexpr long kSamplesPerBatch = 64;

}  // namespace

PointsDay ShadowTimesAtPoints(const std::vector<TLineEnt>& buildings, const PointsSetup& setup,
                              const std::vector<TAcadPoint>& points, RunHooks& hooks,
                              int threads) {
  PointsDay day;
  day.points.resize(points.size());
  const long K = PointsInstantCount(setup);
  hooks.setMaximum(static_cast<int>(K));
  hooks.setPosition(0);

  threads = TwoThreadCount(threads);
  std::vector<std::unique_ptr<PointsShadowTester>> testers;
  for (int i = 0; i < threads; ++i)
    testers.push_back(std::make_unique<PointsShadowTester>(buildings, setup.planeHeight, setup.sun));

  std::vector<std::vector<char>> batch(kSamplesPerBatch);
  std::vector<int> failures(kSamplesPerBatch, 0);
  std::atomic<bool> failed{false};
  for (long first = 0; first < K && !day.stopped; first += kSamplesPerBatch) {
    const long count = std::min(kSamplesPerBatch, K - first);
    // Each thread takes every threads-th sample of the batch with its own tables, so the
    // answers do not depend on how the samples were shared.
    RunOnTwoThreads(count > 1 ? threads : 1, failed, [&](int thread) {
      for (long i = thread; i < count && !failed.load(); i += threads)
        failures[i] = testers[thread]->shaded(PointsInstant(setup, first + i), points, batch[i]);
    });
    for (long i = 0; i < count; ++i) {
      const long s = first + i;
      hooks.setPosition(static_cast<int>(s));
      if (hooks.stopRequested()) {
        day.stopped = true;
        break;
      }
      hooks.pump();
      day.failedTraces += failures[i];
      for (size_t p = 0; p < points.size(); ++p) Record(day.points[p], batch[i][p] != 0, s);
      ++day.instants;
    }
  }
  // A shadow still on at the last sample ends one step after it.
  if (!day.stopped)
    for (PointShadowDay& point : day.points)
      if (!point.stretches.empty() && !point.stretches.back().exit) point.stretches.back().exit = K;
  hooks.setPosition(0);
  return day;
}

NiniTextResult DrawNiniTextRows(const std::vector<NiniTextRow>& rows, const NiniTextInput& input) {
  NiniTextResult result;
  const auto height = FiniteNumber(input.textHeight);
  if (!height) return RefusedNotANumber<NiniTextResult>(kTextHeightField, input.textHeight);
  if (!(*height > 0))
    return Refused<NiniTextResult>(kTextHeightField, "0 より大きい値を入力してください．",
                                   "must be greater than 0");
  BeginDxfWithCopiedLineTypes(result.items, input.exported);
  auto text = [&](const std::string& y, const std::string& string) {
    DxfText t;
    t.layer = input.layer;
    t.x = std::string(kDxfZero);
    t.y = y;
    t.z = std::string(kDxfZero);
    t.height = input.textHeight;
    t.text = string;
    AddText(result.items, t);
  };
  text(std::string(kDxfZero), "測定面高さ = " + input.heightText + " メートル");
  const double h = *height;
  for (size_t r = 0; r < rows.size(); ++r) {
    const NiniTextRow& row = rows[r];
    std::string line = row.name + " " + row.total + " [" + row.times[0] + "-" + row.times[1] + "] ";
    for (size_t k = 1; k < kRecordedStretches; ++k)
      if (!row.times[2 * k].empty())
        line += " [" + row.times[2 * k] + "-" + row.times[2 * k + 1] + "] ";
    text(FormatGeneral(h * -2.0 * static_cast<double>(r + 1)), line);
  }
  EndDxf(result.items);
  return result;
}

}  // namespace umbra
