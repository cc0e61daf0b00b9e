// bench/points_bench.h — specific points over a day: the run as the page makes it against the
// outline loop over the whole shadow figure at every instant.
#pragma once

namespace umbra::bench {

inline constexpr const char* kPointsOurs = "points_day_10s_town_100/ours";
inline constexpr const char* kPointsOneThread = "points_day_10s_town_100/ours_one_thread";
inline constexpr const char* kPointsFullLoop = "points_day_10s_town_100/full_loop_sampled";

// What the runs found, for the summary.
struct PointsFigures {
  bool ran = false, fullLoopRan = false;
  long long edges = 0, points = 0, instants = 0;
  long long sampledInstants = 0; // instants the full loop ran on
  bool sameAnswers = true;       // ours and the full loop agree on every sampled instant
};

// 100 points on a 100-building town, winter solstice, 8:00 to 16:00 at 10-second steps.
void RegisterPointsBenchmarks(PointsFigures& figures);

}  // namespace umbra::bench
