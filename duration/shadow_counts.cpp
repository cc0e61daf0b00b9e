// duration/shadow_counts.cpp — the shadow spans of an instant and their counting.
#include "duration/shadow_counts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "support/two_threads.h"
#include "shadow/casting.h"
#include "shadow/time_text.h"

namespace umbra {
namespace {

std::int64_t Held(std::int64_t v) {
  return std::clamp(v, -kCellPointLimit, kCellPointLimit);
}

// Floor and ceiling of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

}  // namespace

CellPoint CellOf(const DurationMesh& mesh, long double x, long double y) {
  CellPoint p;
  p.col = Held(RoundHalfAway((x - mesh.X0) / mesh.c));
  p.row = Held(mesh.N - RoundHalfAway((y - mesh.Y0) / mesh.c));
  return p;
}

void QuadrilateralSpans(const CellPoint (&corners)[4], int N, std::vector<CellSpan>& spans) {
  std::int64_t rowMin = corners[0].row, rowMax = corners[0].row;
  for (const CellPoint& p : corners) {
    rowMin = std::min(rowMin, p.row);
    rowMax = std::max(rowMax, p.row);
  }
  const std::int64_t r0 = std::max<std::int64_t>(rowMin, 0);
  const std::int64_t r1 = std::min<std::int64_t>(rowMax, N - 1);
  if (r0 > r1) return;

  // Per row of the band, the lowest and highest column whose square meets the hull.
  thread_local std::vector<std::int64_t> lo, hi;
  const size_t rows = static_cast<size_t>(r1 - r0 + 1);
  if (lo.size() < rows) {
    lo.resize(rows);
    hi.resize(rows);
  }
  std::fill_n(lo.begin(), rows, std::numeric_limits<std::int64_t>::max());
  std::fill_n(hi.begin(), rows, std::numeric_limits<std::int64_t>::min());
  auto widen = [&](std::int64_t row, std::int64_t low, std::int64_t high) {
    if (row < r0 || row > r1) return;
    const size_t i = static_cast<size_t>(row - r0);
    lo[i] = std::min(lo[i], low);
    hi[i] = std::max(hi[i], high);
  };

  // The hull's slice of the strip of row r, [r - 1/2, r + 1/2], is spanned by the corners in
  // the row and by the points where the hull's edges cross the strip's two border lines.
  // Every segment between two corners lies in the hull and the hull's edges are among them,
  // so taking all six segments gives exactly the slice's extent.
  for (const CellPoint& p : corners) widen(p.row, p.col, p.col);
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) {
      const CellPoint* a = &corners[i];
      const CellPoint* b = &corners[j];
      if (a->row == b->row) continue;  // a row line never meets a half-row border
      if (a->row > b->row) std::swap(a, b);
      const std::int64_t dy = b->row - a->row;
      const std::int64_t dx = b->col - a->col;
      // Border line k + 1/2 lies between rows k and k + 1. Where the segment crosses it,
      // x = a.col + dx (2k + 1 - 2 a.row) / (2 dy) = num / den; the squares that meet x
      // run from ceil(x - 1/2) to floor(x + 1/2).
      const std::int64_t kFirst = std::max(a->row, r0 - 1);
      const std::int64_t kLast = std::min(b->row - 1, r1);
      const std::int64_t den = 2 * dy;
      std::int64_t num = 2 * a->col * dy + dx * (2 * kFirst + 1 - 2 * a->row);
      for (std::int64_t k = kFirst; k <= kLast; ++k, num += 2 * dx) {
        const std::int64_t low = CeilDiv(num - dy, den);
        const std::int64_t high = FloorDiv(num + dy, den);
        widen(k, low, high);
        widen(k + 1, low, high);
      }
    }
  }
  for (size_t i = 0; i < rows; ++i) {
    const std::int64_t l = std::max<std::int64_t>(lo[i], 0);
    const std::int64_t h = std::min<std::int64_t>(hi[i], N - 1);
    if (l <= h)
      spans.push_back({static_cast<int>(r0 + static_cast<std::int64_t>(i)), static_cast<int>(l),
                       static_cast<int>(h)});
  }
}

bool RasterizeShadows(const std::vector<TLineEnt>& buildings, const DurationMesh& mesh,
                      double planeHeight, const SunSetup& sun, double t,
                      std::vector<CellSpan>& spans, CellBox& box) {
  if (buildings.empty() || !(mesh.c > 0.0)) return false;
  const SunPositionResult position = SunPosition(sun, t);  // out-of-window times as given
  const double direction = static_cast<double>(ShadowDirection(sun, position.azimuth));
  long double xmin = buildings.front().st.x, xmax = xmin;
  long double ymin = buildings.front().st.y, ymax = ymin;
  auto widen = [&](const TAcadPoint& p) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  };
  for (const TLineEnt& whole : buildings) {
    if (position.sunDown) break;  // no sun, no shadow
    // Only the part above the plane casts; an edge at or under it casts nothing.
    const std::optional<TLineEnt> part = CastingPart(whole, planeHeight);
    if (!part) continue;
    const TLineEnt& edge = *part;
    // A vertical edge's shadow is a segment from its foot: under a roof edge it is a side of
    // that edge's quadrilateral, and standing alone it bounds no area, as in the time
    // diagram, whose outlines drop it.
    if (edge.st.x == edge.ed.x && edge.st.y == edge.ed.y) continue;
    const TAcadPoint st2 = ShadowPoint(edge.st, planeHeight, position.factor, direction);
    const TAcadPoint ed2 = ShadowPoint(edge.ed, planeHeight, position.factor, direction);
    widen(edge.st);
    widen(edge.ed);
    widen(st2);
    widen(ed2);
    const CellPoint corners[4] = {CellOf(mesh, edge.st.x, edge.st.y),
                                  CellOf(mesh, edge.ed.x, edge.ed.y),
                                  CellOf(mesh, ed2.x, ed2.y), CellOf(mesh, st2.x, st2.y)};
    QuadrilateralSpans(corners, mesh.N, spans);
  }
  box.colMin = std::max<std::int64_t>(RoundHalfAway((xmin - mesh.X0) / mesh.c), 0);
  box.colMax = RoundHalfAway((xmax - mesh.X0) / mesh.c);
  if (box.colMax >= mesh.N) box.colMax = mesh.N - 1;
  box.rowTop = std::max<std::int64_t>(mesh.N - RoundHalfAway((ymax - mesh.Y0) / mesh.c), 0);
  box.rowBottom = mesh.N - RoundHalfAway((ymin - mesh.Y0) / mesh.c);
  if (box.rowBottom >= mesh.N) box.rowBottom = mesh.N - 1;
  return true;
}

long StepCount(double start, double end, double stepMinutes) {
  const double steps = (end - start) * 60.0 / stepMinutes;
  if (!(steps >= 1.0)) return 0;  // also a NaN
  if (steps >= static_cast<double>(std::numeric_limits<long>::max() / 2))
    return std::numeric_limits<long>::max() / 2;
  return static_cast<long>(steps);
}

namespace {

// The running sum of one thread's instants: per row a difference array over the columns.
class SpanCounter {
 public:
  explicit SpanCounter(int N)
      : N_(N), diff_(static_cast<size_t>(N) * (N + 1), 0), rowFill_(static_cast<size_t>(N) + 1) {}

  void AddInstant(const InstantSpans& rasterize, double t) {
    spans_.clear();
    rasterize(t, spans_);
    if (spans_.empty()) return;
    // Sort the spans by row (counting sort), then by start within the row, and add the
    // union of each row once.
    std::fill(rowFill_.begin(), rowFill_.end(), 0);
    for (const CellSpan& s : spans_) ++rowFill_[static_cast<size_t>(s.row) + 1];
    for (int r = 0; r < N_; ++r) rowFill_[r + 1] += rowFill_[r];
    sorted_.resize(spans_.size());
    for (const CellSpan& s : spans_) sorted_[rowFill_[s.row]++] = s;
    // rowFill_[r] is now the end of row r's run (the start of row r + 1's).
    size_t begin = 0;
    while (begin < sorted_.size()) {
      const int row = sorted_[begin].row;
      const size_t end = static_cast<size_t>(rowFill_[row]);
      if (end - begin > 1)
        std::sort(sorted_.begin() + static_cast<long>(begin), sorted_.begin() + static_cast<long>(end),
                  [](const CellSpan& a, const CellSpan& b) { return a.lo < b.lo; });
      std::int32_t* d = &diff_[static_cast<size_t>(row) * (N_ + 1)];
      int lo = sorted_[begin].lo, hi = sorted_[begin].hi;
      for (size_t i = begin + 1; i < end; ++i) {
        if (sorted_[i].lo <= hi + 1) {
          hi = std::max(hi, sorted_[i].hi);
        } else {
          ++d[lo];
          --d[hi + 1];
          lo = sorted_[i].lo;
          hi = sorted_[i].hi;
        }
      }
      ++d[lo];
      --d[hi + 1];
      begin = end;
    }
  }

  // Adds the counts into counts.
  void AddTo(ShadowCounts& counts) const {
    for (int r = 0; r < N_; ++r) {
      const std::int32_t* d = &diff_[static_cast<size_t>(r) * (N_ + 1)];
      std::uint16_t* out = counts.row(r);
      std::int32_t running = 0;
      for (int c = 0; c < N_; ++c) {
        running += d[c];
        out[c] = static_cast<std::uint16_t>(out[c] + running);
      }
    }
  }

 private:
  int N_;
  std::vector<std::int32_t> diff_;
  std::vector<int> rowFill_;
  std::vector<CellSpan> spans_;
  std::vector<CellSpan> sorted_;
};

}  // namespace

AccumulateOutcome AccumulateCounts(const InstantSpans& rasterize, bool anything,
                                   const DurationMesh& mesh, double stepMinutes, double start,
                                   double end, ShadowCounts& counts, RunHooks& hooks,
                                   const AccumulateOptions& options) {
  const long K = StepCount(start, end, stepMinutes);
  if (K - 1 > kMaxSampledInstants) return AccumulateOutcome::kTooManyInstants;
  hooks.setMaximum(static_cast<int>(K));
  auto instant = [&](long k) { return start + static_cast<double>(k) * stepMinutes / 60.0; };
  const bool drawing =
      anything && K >= 2 && mesh.N > 0 && mesh.N <= kMaxMeshCells && mesh.c > 0.0;
  // Two threads only where there is something to draw; the instants pass all the same.
  const int threads = drawing ? TwoThreadCount(options.threads) : 1;
  std::unique_ptr<SpanCounter> mine, theirs;
  if (drawing) mine = std::make_unique<SpanCounter>(mesh.N);
  if (threads == 2) theirs = std::make_unique<SpanCounter>(mesh.N);
  std::atomic<bool> stop{false};
  bool stopped = false;
  // The second thread takes the even instants, this thread the odd ones with the progress.
  RunOnTwoThreads(threads, stop, [&](int worker) {
    if (worker == 1) {
      for (long k = 2; k < K && !stop.load(std::memory_order_relaxed); k += 2)
        theirs->AddInstant(rasterize, instant(k));
      return;
    }
    for (long k = 1; k < K; k += threads) {
      const double t = instant(k);
      if (options.timeText) hooks.status("時刻：" + FormatHm(t));
      hooks.setPosition(static_cast<int>(k + 1));
      hooks.pump();
      if ((options.stoppable && hooks.stopRequested()) || stop.load()) {
        stopped = true;
        break;
      }
      if (mine) mine->AddInstant(rasterize, t);
    }
    if (stopped) stop = true;
  });
  if (stopped) return AccumulateOutcome::kStopped;
  if (mine) mine->AddTo(counts);
  if (theirs) theirs->AddTo(counts);
  return AccumulateOutcome::kDone;
}

AccumulateOutcome AccumulateShadowCounts(const std::vector<TLineEnt>& buildings,
                                         const DurationMesh& mesh, double stepMinutes,
                                         double start, double end, double planeHeight,
                                         const SunSetup& sun, ShadowCounts& counts,
                                         RunHooks& hooks, const AccumulateOptions& options) {
  const InstantSpans ground = [&](double t, std::vector<CellSpan>& spans) {
    CellBox box;
    RasterizeShadows(buildings, mesh, planeHeight, sun, t, spans, box);
  };
  return AccumulateCounts(ground, !buildings.empty(), mesh, stepMinutes, start, end, counts,
                          hooks, options);
}

}  // namespace umbra
