// tests/two_threads_test.cpp — the two-thread loops: an exception in either worker reaches
// the caller after both have ended, whichever loop runs them.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/sky_grid.h"
#include "refs/sky_reference.h"
#include "duration/shadow_counts.h"
#include "support/two_threads.h"
#include "recorded_run.h"

namespace umbra {
namespace {

TEST(TwoThreadCount, AskedCountWithinOneAndTwoElseTheMachines) {
  const int machine = std::thread::hardware_concurrency() >= 2 ? 2 : 1;
  const struct {
    int asked, taken;
  } cases[] = {{0, machine}, {-1, machine}, {1, 1}, {2, 2}, {8, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(TwoThreadCount(c.asked), c.taken);
  }
}

// The worker that does not throw waits for the stop the failure sets: a runner that let the
// exception out before joining, or never set stop, would end the program or hang here.
TEST(RunOnTwoThreads, AnExceptionInEitherWorkerReachesTheCallerOnceBothEnded) {
  const struct {
    const char* name;
    bool first, second;  // which workers throw
    const char* caught;
  } cases[] = {
      {"first worker", true, false, "worker 0"},
      {"second worker", false, true, "worker 1"},
      {"both: the calling thread's first", true, true, "worker 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> stop{false};
    std::atomic<int> ended{0};
    auto work = [&](int worker) {
      const bool throws = worker == 0 ? c.first : c.second;
      if (throws) {
        ++ended;
        throw std::runtime_error("worker " + std::to_string(worker));
      }
      while (!stop.load()) std::this_thread::yield();
      ++ended;
    };
    try {
      RunOnTwoThreads(2, stop, work);
      ADD_FAILURE() << "no exception reached the caller";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.caught);
    }
    EXPECT_EQ(ended.load(), 2);
    EXPECT_TRUE(stop.load());
  }
}

// The mesh counting: the second thread takes the even instants, the calling thread the odd
// ones; a failure in the shadows of either instant reaches the caller.
TEST(AccumulateCounts, AFailureInEitherThreadsInstantReachesTheCaller) {
  const DurationMesh mesh{10, 100.0, 0.0, 0.0};
  auto counts = std::make_unique<ShadowCounts>();
  for (const long failing : {1L, 2L}) {  // 8:00 + k x 60 min: k odd this thread, even the other
    SCOPED_TRACE(failing);
    const double failingTime = 8.0 + static_cast<double>(failing);
    const InstantSpans spans = [&](double t, std::vector<CellSpan>& out) {
      if (t == failingTime) throw std::runtime_error("instant");
      out.push_back({0, 0, 1});
    };
    test::Recorded hooks;
    AccumulateOptions options;
    options.threads = 2;
    EXPECT_THROW(AccumulateCounts(spans, true, mesh, 60.0, 8.0, 16.0, *counts, hooks, options),
                 std::runtime_error);
  }
}

// The sky recalculation: the calling thread's worker reports the progress; a failure there
// while the other thread measures reaches the caller.
TEST(RecalculateSkyGrid, AFailureWhileTheOtherThreadMeasuresReachesTheCaller) {
  struct Failing : RunHooks {
    void pump() override { throw std::runtime_error("pump"); }
  } hooks;
  SkyGrid grid = NewSkyGrid();
  for (int k = 0; k < 4; ++k)
    grid.push_back({std::to_string(k + 1), std::to_string(-20000 + 1000 * k), "0", "", "0", "", ""});
  const std::vector<TLineEnt> edges =
      refs::PrismEdges({{{{0, 0, 0}, {5000, 0, 0}, {5000, 5000, 0}, {0, 5000, 0}}, 10000}});
  EXPECT_THROW(RecalculateSkyGrid(edges, SkyRecalcInput{}, grid, hooks, nullptr, 2),
               std::runtime_error);
}

}  // namespace
}  // namespace umbra
