// geom/outline.h — extracting closed outer outlines, one after the other, from a heap of
// plan segments that overlap, touch, cross and contain each other.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geom/point.h"
#include "geom/run_hooks.h"

namespace umbra {

// Counter-clockwise angle from vertex->previous to vertex->candidate in [0, 2pi), or the
// clockwise one with reverse; a 64-bit real.
double TurnAngle(const TAcadPoint& previous, const TAcadPoint& vertex, const TAcadPoint& candidate,
                 bool reverse);

// True when p lies inside the closed outline or on it; length (times 1000) is the ray's.
bool PointInOutline(const TAcadPoint& p, const std::vector<TLineEnt>& outline, double length);

// The work table, the pool and the walk's state for one feature run. Segments are compared
// in plan; z travels along. The pairwise steps (merging, splitting, duplicate removal, the
// walk, the inside tests) find their partners through spatial indexes, with the very results
// of comparing every pair in table order.
class OutlineModel {
 public:
  OutlineModel();
  ~OutlineModel();
  OutlineModel(const OutlineModel&) = delete;
  OutlineModel& operator=(const OutlineModel&) = delete;

  // Input segments; after TraceOutline the traced outline in walking order.
  std::vector<TLineEnt> work;
  double span = 0.0;     // MeasureSpan's result; callers scale it
  TAcadPoint corner;     // LowerLeftCorner's result
  TAcadPoint previous;   // where the walk is taken to come from
  TAcadPoint start;      // StartVertex's result
  // While set (sky-factor runs), the long steps drive hooks' progress and pump events.
  bool OutlineProgress = false;
  RunHooks* hooks = nullptr;

  // Merges overlapping collinear segments of the work table, drops those shorter than 1e-5.
  void MergeCollinear(bool sameZ);
  // span = the largest plan distance between end points of two different work segments.
  void MeasureSpan();
  // Rebuilds the pool from the work table, split at every crossing.
  void SplitAtIntersections();
  // Drops pool segments that a later one repeats (either direction); empties the work table.
  void RemoveDuplicates();
  void LowerLeftCorner();
  TAcadPoint StartVertex();
  // Walks the outline from start into the work table; true for a closed outline of more
  // than two segments.
  bool TraceOutline();
  // Drops pool segments with an end inside or on the outline in the work table.
  void RemoveEnclosed();
  // Drops pool segments with an end that no other pool segment shares (one pass).
  void RemoveDangling();
  // Drops the pool segments that bound no area: those on no closed path of pool segments,
  // such as a chain hanging from a figure, a line lying apart from it, or a line joining two
  // figures. Such a segment has the same side left and right of it, so no outline runs
  // along it, and a walk started on one never closes.
  void RemoveLoose();
  // The outline vertex farthest in direction angle; ties to the later vertex.
  TAcadPoint ExtremeVertex(double angle) const;
  // Removes pairs of work segments that are one segment in opposite directions.
  void RemoveReversedPairs();

  // The outline loop of the features, over segments put in the work table:
  //   Prepare(); while (TraceNext()) { use work; if (!RemoveTraced()) break; }
  // Prepare: merge, measure (span x 1000), split, de-duplicate.
  void Prepare();
  // The segments that bound no area dropped, then the lower-left corner, the walk's
  // previous point dropped by the given distance below it, the start vertex, and the walk;
  // TraceOutline's result.
  bool TraceNext(double previousDrop = 0.0);
  // Removes what the traced outline encloses and the dangling segments; false when fewer
  // than three segments remain.
  bool RemoveTraced();

  void ClearPool();
  size_t PoolSize() const;
  std::vector<TLineEnt> Pool() const;  // the pool's segments in order
  void SetPool(std::vector<TLineEnt> segments);

 private:
  struct PoolIndex;
  void indexPool();
  void ensureIndexed();  // a split pool used before de-duplication gets its index now
  void numberVertices();  // the vertex of every pool end, for RemoveLoose
  void kill(size_t i);
  void progressStart(size_t count);
  void progressStep(size_t done, size_t count);
  void progressEnd();

  std::optional<std::vector<TLineEnt>> splitPool_;  // split, not yet de-duplicated or indexed
  std::vector<TLineEnt> pool_;   // every segment since the pool was filled
  std::vector<char> dead_;       // removed from the pool since
  size_t alive_ = 0;
  std::unique_ptr<PoolIndex> index_;
};

}  // namespace umbra
