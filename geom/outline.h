// geom/outline.h — extracting closed outer outlines, one after the other, from a heap of
// plan segments that overlap, touch, cross and contain each other.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geom/point.h"
#include "geom/point_in_outline.h"
#include "support/run_hooks.h"

namespace umbra {

// Counter-clockwise angle from vertex->previous to vertex->candidate in [0, 2pi), or the
// clockwise one with reverse; a 64-bit real.
double TurnAngle(const TAcadPoint& previous, const TAcadPoint& vertex, const TAcadPoint& candidate,
                 bool reverse);

// The work table, the pool and the walk's state for one feature run. Segments are compared
// in plan; z travels along. The pairwise steps (merging, splitting, duplicate removal, the
// walk, the inside tests) find their partners through spatial indexes, with the very results
// of comparing every pair in table order.
//
// The outline loop of the features (TraceOutlines in geom/outline_loop.h runs it):
//   Prepare(segments); while (TraceNext()) { use Outline(); if (!RemoveTraced()) break; }
// The single steps stay public for the runs that order them otherwise (the sky map) and for
// the tests that hold each step to its definition.
class OutlineModel {
 public:
  OutlineModel();
  ~OutlineModel();
  OutlineModel(const OutlineModel&) = delete;
  OutlineModel& operator=(const OutlineModel&) = delete;

  // Fills the work table and prepares the pool: merge, measure the span, split,
  // de-duplicate.
  void Prepare(std::vector<TLineEnt> segments);
  // The segments that bound no area dropped, then the walk from the lower-left corner
  // (TraceFromCorner); false when it does not close round more than two segments.
  bool TraceNext(double previousDrop = 0.0);
  // Removes what the traced outline encloses and the dangling segments; false when fewer
  // than three segments remain.
  bool RemoveTraced();
  // The traced outline in walking order (after a walk that did not close, the walk as far
  // as it went).
  const std::vector<TLineEnt>& Outline() const { return work; }
  // The largest plan distance between ends of two different segments, in drawing units, as
  // MeasureSpan left it.
  double Span() const { return span_; }
  // While hooks is set (sky-factor runs), the long steps drive its progress and pump events.
  void ReportProgressTo(RunHooks* hooks) { progress_ = hooks; }

  // The work table: the input segments of the steps, after a walk the traced outline.
  std::vector<TLineEnt> work;

  // Merges overlapping collinear segments of the work table, drops those shorter than
  // kSamePoint.
  void MergeCollinear(bool sameZ);
  void MeasureSpan();
  // Rebuilds the pool from the work table, split at every crossing.
  void SplitAtIntersections();
  // Drops pool segments that a later one repeats (either direction); empties the work table.
  void RemoveDuplicates();
  // The lowest x and the lowest y of the pool's ends (z of the first live segment's start).
  TAcadPoint LowerLeftCorner();
  // The pool end nearest the last lower-left corner among those level with it in x.
  TAcadPoint StartVertex();
  // LowerLeftCorner, StartVertex and the walk from there, arriving from the given distance
  // straight below the corner.
  bool TraceFromCorner(double previousDrop);
  // Walks the outline from start, arriving from previous, into the work table; true for a
  // closed outline of more than two segments.
  bool TraceFrom(const TAcadPoint& previous, const TAcadPoint& start);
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
  bool traceOutline();

  double span_ = 0.0;
  TAcadPoint corner_;    // LowerLeftCorner's result
  TAcadPoint previous_;  // where the walk is taken to come from
  TAcadPoint start_;     // where the walk starts
  RunHooks* progress_ = nullptr;

  std::optional<std::vector<TLineEnt>> splitPool_;  // split, not yet de-duplicated or indexed
  std::vector<TLineEnt> pool_;   // every segment since the pool was filled
  std::vector<char> dead_;       // removed from the pool since
  size_t alive_ = 0;
  std::unique_ptr<PoolIndex> index_;
};

}  // namespace umbra
