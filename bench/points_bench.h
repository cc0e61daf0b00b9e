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

// One point on a street's edge line (a zero-height line, where measurement points are put)
// of a town drawn with its clutter, and the same point 10 mm off the line, against the
// point on the town's buildings alone (the reference).
inline constexpr const char* kRoadPointReference = "points_day_30s_town_122/one_point_buildings_only";
inline constexpr const char* kRoadPointOnLine = "points_day_30s_town_122_clutter/one_point_on_line";
inline constexpr const char* kRoadPointOffLine = "points_day_30s_town_122_clutter/one_point_10mm_off";
// For comparison: a point on the base line of a building's wall, which casts: it lies on the
// figure, so its instants are decided on the traced outlines of the shadows round it.
inline constexpr const char* kRoadPointOnWall = "points_day_30s_town_122_clutter/one_point_on_a_wall";

struct RoadPointFigures {
  bool ran = false;
  long long edges = 0, buildingEdges = 0, buildings = 0, instants = 0;
  long shadedReference = -1, shadedOn = -1, shadedOff = -1, shadedWall = -1;  // in shadow
};

// 122 buildings and zero-height clutter, some 31,500 edges; winter solstice, 8:00 to 16:00
// at 30-second steps, plane 0 m.
void RegisterRoadPointBenchmarks(RoadPointFigures& figures);

}  // namespace umbra::bench
