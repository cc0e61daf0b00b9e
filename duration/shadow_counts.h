// duration/shadow_counts.h — the shadow-duration mesh: for every cell of a square grid laid
// over the site, the number of sampled instants at which the cell lies in the shadow of the
// buildings.
//
// Mesh. N x N square cells of side c, origin (X0, Y0) at the lower-left corner. Column 0 is
// at X0 and columns grow with x; row 0 is at the top and rows grow toward smaller y. A plan
// point (x, y) falls on its cell point: column RoundHalfAway((x - X0) / c), row
// N - RoundHalfAway((y - Y0) / c).
//
// Which cells a shadow covers. The part of each building edge that stands above the
// measurement plane (CastingPart: the whole edge when both ends stand above, from where it
// crosses the plane when one end does, nothing when neither does) casts the quadrilateral
// st, ed, shadow(ed), shadow(st); a vertical edge, whose shadow is a side of the
// quadrilateral of the roof edge above it or, standing alone, bounds no area, and an
// instant whose sun is down cast nothing. Its four corners
// become cell points, and in cell units cell (col, row) is the closed unit square
// [col - 1/2, col + 1/2] x [row - 1/2, row + 1/2]. The edge shadows the cells whose square
// meets the closed convex hull of the four cell points: the filled quadrilateral together
// with its one-cell-wide outline, i.e. the quadrilateral dilated by half a cell on each side
// (squares touching it at a corner included). The shadow of a wall face is a trapezoid, so
// the hull is the quadrilateral itself; only when rounding its corners to cells bends it does
// the hull fill the sliver, which the outline covers anyway. A shadow that collapses to a
// segment or a point still covers the cells it touches. Cells outside the mesh are clipped.
// Cell points are held within kCellPointLimit of the mesh so that the arithmetic stays exact;
// no mesh comes near that size.
//
// A cell counts once per instant however many shadows cover it. Counting works on spans:
// per instant and row, the union of the column spans that the hulls cover is added to a
// running difference array, so the cost grows with the rows each shadow spans, not with its
// cells; the counts come out of one prefix sum per row at the end. The instants may be
// shared between two threads with one difference array each: the counts are the same.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "geom/point.h"
#include "support/run_hooks.h"
#include "shadow/sun.h"

namespace umbra {

inline constexpr int kMaxMeshCells = 2000;    // the largest fine mesh
inline constexpr int kCoarseMeshCells = 480;  // the mesh of the coarse pass
// The time step of the coarse pass of both equal-time diagrams, ground and wall, minutes.
inline constexpr double kCoarseStepMinutes = 2.0;
// The counters are 16-bit: no run may sample more instants than this.
inline constexpr long kMaxSampledInstants = 65535;
// Cell points beyond this many cells from the mesh are held at that distance.
inline constexpr std::int64_t kCellPointLimit = std::int64_t{1} << 28;

// Placement of a mesh: N cells of side c from the lower-left corner (X0, Y0).
struct DurationMesh {
  int N = 0;
  double c = 0.0;
  double X0 = 0.0;
  double Y0 = 0.0;
};

// One counter per cell of the largest mesh, allocated once for the owner's life (8 MB).
// A mesh of N cells uses the first N rows and the first N entries of each row.
class ShadowCounts {
 public:
  ShadowCounts() : cells_(static_cast<size_t>(kMaxMeshCells) * kMaxMeshCells, 0) {}
  void Clear() { std::fill(cells_.begin(), cells_.end(), std::uint16_t{0}); }
  std::uint16_t& at(int row, int col) { return cells_[Index(row, col)]; }
  std::uint16_t at(int row, int col) const { return cells_[Index(row, col)]; }
  std::uint16_t* row(int r) { return &cells_[Index(r, 0)]; }
  const std::uint16_t* row(int r) const { return &cells_[Index(r, 0)]; }

 private:
  static size_t Index(int row, int col) {
    return static_cast<size_t>(row) * kMaxMeshCells + static_cast<size_t>(col);
  }
  std::vector<std::uint16_t> cells_;
};

// A cell point: column and row, unbounded (it may lie outside the mesh).
struct CellPoint {
  std::int64_t col = 0;
  std::int64_t row = 0;
};
CellPoint CellOf(const DurationMesh& mesh, long double x, long double y);

// The columns lo..hi of one row that a shadow covers, within the mesh.
struct CellSpan {
  int row = 0;
  int lo = 0;
  int hi = 0;
};

// Appends the spans of the cells that the closed convex hull of the four cell points covers
// (the rule in the header comment), one span per row, clipped to the N x N mesh.
void QuadrilateralSpans(const CellPoint (&corners)[4], int N, std::vector<CellSpan>& spans);

// The cell box of what an instant drew: columns colMin..colMax, rows rowTop..rowBottom.
struct CellBox {
  std::int64_t colMin = 0, colMax = 0, rowTop = 0, rowBottom = 0;
};

// RasterizeShadows: the shadows of every edge's part above the plane at time t (none while
// the sun is down), as spans appended
// to spans, and the cell box of the plan points of the drawn edges (starting from the first
// edge's st whether or not it is drawn), clamped to the mesh at the low column, the high
// column, the top row and the bottom row. False, with nothing appended and the box
// unchanged, when there are no edges or the cell size is not positive.
bool RasterizeShadows(const std::vector<TLineEnt>& buildings, const DurationMesh& mesh,
                      double planeHeight, const SunSetup& sun, double t,
                      std::vector<CellSpan>& spans, CellBox& box);

// The number of whole steps in the window, (end - start) x 60 / step: instants 1 .. K - 1
// are sampled. 0 when the window is empty, reversed or not a number.
long StepCount(double start, double end, double stepMinutes);

// How a pass reports itself.
struct AccumulateOptions {
  bool timeText = false;   // show "時刻：" + the time of each instant (the fine pass)
  bool stoppable = false;  // honour the stop request (the fine pass)
  int threads = 1;         // as TwoThreadCount takes it; the counts do not depend on it
};

enum class AccumulateOutcome { kDone, kStopped, kTooManyInstants };

// One instant's shadows at time t (hours) as spans of the mesh, appended. With two threads
// it is called from both at once.
using InstantSpans = std::function<void(double t, std::vector<CellSpan>& spans)>;

// The counting of any shadows: runs the instants start + k x step / 60 for k = 1 .. K - 1 and
// adds one to the counter of every cell that the instant's spans cover, once however many
// spans cover it. Progress: maximum K, position k + 1 per instant, with pump(). Without
// anything to draw (or an unusable mesh) the instants pass with their progress only. A
// window of more than kMaxSampledInstants instants is refused before anything is counted.
// After a stop the counts are incomplete.
AccumulateOutcome AccumulateCounts(const InstantSpans& rasterize, bool anything,
                                   const DurationMesh& mesh, double stepMinutes, double start,
                                   double end, ShadowCounts& counts, RunHooks& hooks,
                                   const AccumulateOptions& options = {});

// AccumulateShadowCounts: runs the instants start + k x step / 60 for k = 1 .. K - 1 and adds
// one to the counter of every cell in shadow at each. Progress: maximum K, position k + 1 per
// instant, with pump(). A window of more than kMaxSampledInstants instants is refused
// before anything is counted. After a stop the counts are incomplete.
AccumulateOutcome AccumulateShadowCounts(const std::vector<TLineEnt>& buildings,
                                         const DurationMesh& mesh, double stepMinutes,
                                         double start, double end, double planeHeight,
                                         const SunSetup& sun, ShadowCounts& counts,
                                         RunHooks& hooks, const AccumulateOptions& options = {});

}  // namespace umbra
