// refs/outline_reference.h — the outline steps as plain pairwise loops over the tables, the
// definition that the indexed outline model must reproduce result for result.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geom/outline.h"
#include "geom/tolerance.h"

namespace umbra::refs {

// Finds closed outlines in a loose heap of segments through plain loops over two shared tables.
// The caller fills work; MergeCollinear shortens it, MeasureSpan measures it, SplitAtIntersections
// cuts it into pool and RemoveDuplicates empties it. From then on pool holds the segments to trace
// and work the outline being traced. LowerLeftCorner must run before StartVertex, and TraceOutline
// walks from start, with previous set by the caller. RemoveEnclosed needs that outline and span,
// so it must follow the trace.
struct ReferenceOutline {
  std::vector<TLineEnt> work, pool;
  double span = 0;
  TAcadPoint corner, previous, start;

  // Folds a segment into a later one on the same line: the joined segment overwrites work[t] and
  // work[e] is dropped, so the result can join again when e reaches t. With 0 to 10 and 5 to 15,
  // end 5 lies on the first and entry t becomes 0 to 15.
  void MergeCollinear(bool sameZ) {
    std::vector<TLineEnt> kept;
    for (size_t e = 0; e < work.size(); ++e) {
      // The last segment has no later partner and stays, whatever its length.
      if (e + 1 == work.size()) {
        kept.push_back(work[e]);
        break;
      }
      const double m = static_cast<double>(PointDistance(work[e].st, work[e].ed));
      if (m <= kSamePoint) continue;
      bool merged = false;
      for (size_t t = e + 1; t < work.size() && !merged; ++t) {
        if (sameZ && work[t].st.z != work[e].st.z) continue;
        if (!NearLine(work[e].st, work[e].ed, work[t].st, work[t].ed)) continue;
        // On the segment, the distances to both ends add up to m: for 0 to 10, point 5 gives 5 + 5
        // - 10 = 0, point 12 gives 12 + 2 - 10 = 4.
        auto on = [&](const TAcadPoint& p) {
          return std::fabs(PointDistance(work[e].st, p) + PointDistance(work[e].ed, p) - m) < kSamePoint;
        };
        if (!on(work[t].st) && !on(work[t].ed)) continue;
        const TAcadPoint a = work[e].st, b = work[e].ed, c = work[t].st, d = work[t].ed;
        FarthestPair(a, b, c, d, work[t].st, work[t].ed);
        merged = true;
      }
      if (!merged) kept.push_back(work[e]);
    }
    work = kept;
  }

  // Compares ends of different segments only, so a lone segment leaves span at 0 whatever its own
  // length.
  void MeasureSpan() {
    long double best = 0;
    for (size_t b = 0; b < work.size(); ++b)
      for (size_t h = b + 1; h < work.size(); ++h)
        for (const TAcadPoint* p : {&work[b].st, &work[b].ed})
          for (const TAcadPoint* q : {&work[h].st, &work[h].ed})
            best = std::max(best, PointDistance(*p, *q));
    span = static_cast<double>(best);
  }

  void SplitAtIntersections() {
    pool.clear();
    std::vector<TLineEnt> longer(work);
    // Each copy grows by kSamePoint at both ends, so segments that merely touch, or stop just
    // short, still intersect. The pieces themselves start and end at the unlengthened ends.
    for (TLineEnt& s : longer) {
      const double a = static_cast<double>(DirectionAngle(s.st, s.ed));
      const TAcadPoint st = PolarPoint(s.st, -static_cast<double>(kSamePoint), a);
      s.ed = PolarPoint(s.ed, static_cast<double>(kSamePoint), a);
      s.st = st;
    }
    for (size_t i = 0; i < work.size(); ++i) {
      std::vector<TAcadPoint> points{work[i].st};
      for (size_t j = 0; j < work.size(); ++j) {
        TAcadPoint x;
        if (j != i && SegmentIntersection(longer[i].st, longer[i].ed, longer[j].st, longer[j].ed, true, x))
          points.push_back(x);
      }
      points.push_back(work[i].ed);
      // Selection sort by distance from the segment's start, so that neighbours in points bound
      // one piece each.
      for (size_t a = 0; a + 1 < points.size(); ++a) {
        size_t least = a;
        for (size_t b = a + 1; b < points.size(); ++b)
          if (PointDistance(work[i].st, points[b]) < PointDistance(work[i].st, points[least])) least = b;
        std::swap(points[a], points[least]);
      }
      for (size_t k = 0; k + 1 < points.size(); ++k) {
        if (SamePoint(points[k], points[k + 1], kSamePoint)) continue;
        TLineEnt piece = work[i];
        piece.st = points[k];
        piece.ed = points[k + 1];
        pool.push_back(piece);
      }
    }
  }

  // Of equal segments, in either direction, the last in the pool survives. Clearing work makes
  // room for the trace.
  void RemoveDuplicates() {
    std::vector<TLineEnt> kept;
    for (size_t c = 0; c < pool.size(); ++c) {
      bool repeated = false;
      for (size_t l = c + 1; l < pool.size() && !repeated; ++l)
        repeated = (SamePoint(pool[c].st, pool[l].st, kSamePoint) && SamePoint(pool[c].ed, pool[l].ed, kSamePoint)) ||
                   (SamePoint(pool[c].st, pool[l].ed, kSamePoint) && SamePoint(pool[c].ed, pool[l].st, kSamePoint));
      if (!repeated) kept.push_back(pool[c]);
    }
    pool = kept;
    work.clear();
  }

  // The pool must not be empty. The corner need not be a real vertex: ends (0,5) and (3,0) give
  // (0,0), from which StartVertex picks (0,5).
  void LowerLeftCorner() {
    corner = {pool[0].st.x, pool[0].st.y, pool[0].st.z};
    for (const TLineEnt& s : pool)
      for (const TAcadPoint* p : {&s.st, &s.ed}) {
        corner.x = std::min(corner.x, p->x);
        corner.y = std::min(corner.y, p->y);
      }
  }

  TAcadPoint StartVertex() {
    bool found = false;
    long double best = 0;
    for (const TLineEnt& s : pool)
      for (const TAcadPoint* p : {&s.st, &s.ed})
        if (std::fabs(p->x - corner.x) < kSamePoint && (!found || PointDistance(*p, corner) < best)) {
          found = true;
          best = PointDistance(*p, corner);
          start = *p;
        }
    return start;
  }

  bool TraceOutline() {
    work.clear();
    TAcadPoint current = start, from = previous;
    bool closed = false;
    // The step limit ends a walk that never comes back to start.
    for (size_t step = 0; step <= pool.size() && !closed; ++step) {
      long chosen = -1;
      double least = static_cast<double>(kTwoPi);
      TAcadPoint next;
      for (size_t i = 0; i < pool.size(); ++i) {
        const TAcadPoint* other;
        if (SamePoint(pool[i].st, current, kSamePoint)) other = &pool[i].ed;
        else if (SamePoint(pool[i].ed, current, kSamePoint)) other = &pool[i].st;
        else continue;
        if (SamePoint(*other, from, kSamePoint)) continue;
        const double a = TurnAngle(from, current, *other, false);
        // Strictly less: of equal turns the first in the pool wins.
        if (a < least) {
          least = a;
          chosen = static_cast<long>(i);
          next = *other;
        }
      }
      // Dead end: step back to the vertex before and drop the piece that led here. The swap makes
      // the dead end the new from, so it is not entered again at once.
      if (chosen < 0) {
        std::swap(from, current);
        if (!work.empty()) work.pop_back();
      } else {
        TLineEnt piece = pool[static_cast<size_t>(chosen)];
        piece.st = current;
        piece.ed = next;
        work.push_back(piece);
        from = current;
        current = next;
      }
      closed = SamePoint(current, start, kSamePoint);
    }
    if (!closed) return false;
    // A walk that began on a stalk comes home along it: S-A, A-B, B-C, C-A, A-S loses its first
    // and last piece and leaves the loop A, B, C.
    if (work.size() > 1 && SamePoint(work.front().st, work.back().ed, kSamePoint) &&
        SamePoint(work.front().ed, work.back().st, kSamePoint)) {
      work.pop_back();
      work.erase(work.begin());
    }
    return work.size() > 2;
  }

  void RemoveEnclosed() {
    std::vector<TLineEnt> kept;
    for (const TLineEnt& s : pool)
      if (!PointInOutline(s.st, work, RayLength{span}) && !PointInOutline(s.ed, work, RayLength{span}))
        kept.push_back(s);
    pool = kept;
  }

  // Every segment is judged against the unchanged pool, so one call takes only the outermost
  // segment off a stalk of several.
  void RemoveDangling() {
    std::vector<TLineEnt> kept;
    auto shared = [&](size_t self, const TAcadPoint& p) {
      for (size_t j = 0; j < pool.size(); ++j)
        if (j != self && (SamePoint(pool[j].st, p, kSamePoint) || SamePoint(pool[j].ed, p, kSamePoint)))
          return true;
      return false;
    };
    for (size_t i = 0; i < pool.size(); ++i)
      if (shared(i, pool[i].st) && shared(i, pool[i].ed)) kept.push_back(pool[i]);
    pool = kept;
  }
};

}  // namespace umbra::refs
