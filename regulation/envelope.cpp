// regulation/envelope.cpp — the allowed-height envelope: the site's grid, the caps of the
// regulated points' rays, the bands and the check that confirms them.
#include "regulation/envelope.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "duration/shadow_counts.h"
#include "regulation/envelope_caps.h"
#include "regulation/height_pieces.h"

namespace umbra {
namespace {

// A piece of a cell (or of a band) smaller than this, drawing units squared, is a touch of
// the site's outline, not a part of the site.
constexpr long double kTouchArea = 1.0L;
// A share of a cell within which a coordinate counts as on a grid line.
constexpr double kOnGridLine = 1e-9;

long double RingArea(const std::vector<TAcadPoint>& ring) {
  long double twice = 0.0L;
  for (size_t i = 0; i < ring.size(); ++i) {
    const TAcadPoint& a = ring[i];
    const TAcadPoint& b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2.0L;
}

// The rectangle cut to one convex piece of the site.
std::vector<TAcadPoint> CutRectangle(const std::vector<TAcadPoint>& piece, long double x1,
                                     long double y1, long double x2, long double y2) {
  std::vector<TAcadPoint> cut = piece;
  const TAcadPoint corners[] = {MakePoint(x1, y1), MakePoint(x2, y1), MakePoint(x2, y2),
                                MakePoint(x1, y2)};
  for (int i = 0; i < 4 && !cut.empty(); ++i)
    cut = ClipConvex(cut, LeftOf(corners[i], corners[(i + 1) % 4]));
  return cut;
}

std::vector<TAcadPoint> OutlineRing(const std::vector<TLineEnt>& outline) {
  std::vector<TAcadPoint> ring;
  for (const TLineEnt& edge : outline) ring.push_back(MakePoint(edge.st.x, edge.st.y));
  return ring;
}

// The grid over the site's bounding box, its corner on a multiple of the cell so that the
// same site moved by whole cells gives the same heights; cells off the site marked -1.
EnvelopeGrid SiteGrid(const std::vector<std::vector<TAcadPoint>>& pieces, double cell) {
  long double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const auto& piece : pieces)
    for (const TAcadPoint& p : piece) {
      minX = std::min(minX, p.x), minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
  EnvelopeGrid grid;
  grid.cell = cell;
  // A corner a rounding error below a multiple of the cell stands on it.
  grid.x0 = std::floor(static_cast<double>(minX) / cell + kOnGridLine) * cell;
  grid.y0 = std::floor(static_cast<double>(minY) / cell + kOnGridLine) * cell;
  grid.columns = std::max(1, static_cast<int>(std::ceil((static_cast<double>(maxX) - grid.x0) / cell)));
  grid.rows = std::max(1, static_cast<int>(std::ceil((static_cast<double>(maxY) - grid.y0) / cell)));
  grid.heights.assign(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows), -1.0);
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      const long double x1 = grid.x0 + column * cell, y1 = grid.y0 + row * cell;
      long double area = 0.0L;
      for (const auto& piece : pieces)
        area += RingArea(CutRectangle(piece, x1, y1, x1 + cell, y1 + cell));
      if (area > kTouchArea)
        grid.heights[static_cast<size_t>(row) * static_cast<size_t>(grid.columns) +
                     static_cast<size_t>(column)] = 0.0;
    }
  return grid;
}

// Rectangles of cells of one height, grown along the row and then upward over the rows that
// repeat the run exactly, each cut to the convex pieces of the site.
std::vector<EnvelopeBand> GridBands(const EnvelopeGrid& grid,
                                    const std::vector<std::vector<TAcadPoint>>& pieces) {
  std::vector<char> taken(grid.heights.size(), 0);
  const auto index = [&](int column, int row) {
    return static_cast<size_t>(row) * static_cast<size_t>(grid.columns) +
           static_cast<size_t>(column);
  };
  const auto free = [&](int column, int row, double h) {
    return !taken[index(column, row)] && grid.height(column, row) == h;
  };
  std::vector<EnvelopeBand> bands;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      const double h = grid.height(column, row);
      if (h <= 0.0 || taken[index(column, row)]) continue;
      int last = column;
      while (last + 1 < grid.columns && free(last + 1, row, h)) ++last;
      int top = row;
      const auto rowRepeats = [&](int r) {
        for (int c = column; c <= last; ++c)
          if (!free(c, r, h)) return false;
        return true;
      };
      while (top + 1 < grid.rows && rowRepeats(top + 1)) ++top;
      for (int r = row; r <= top; ++r)
        for (int c = column; c <= last; ++c) taken[index(c, r)] = 1;
      const long double x1 = grid.x0 + column * grid.cell, y1 = grid.y0 + row * grid.cell;
      const long double x2 = grid.x0 + (last + 1) * grid.cell;
      const long double y2 = grid.y0 + (top + 1) * grid.cell;
      for (const auto& piece : pieces) {
        std::vector<TAcadPoint> cut = CutRectangle(piece, x1, y1, x2, y2);
        if (cut.size() >= 3 && RingArea(cut) > kTouchArea) bands.push_back({std::move(cut), h});
      }
    }
  return bands;
}

}  // namespace

std::vector<TLineEnt> EnvelopeBuildingEdges(const std::vector<EnvelopeBand>& bands) {
  std::vector<TLineEnt> edges;
  for (const EnvelopeBand& band : bands)
    for (size_t i = 0; i < band.outline.size(); ++i) {
      TLineEnt edge;
      const TAcadPoint& a = band.outline[i];
      const TAcadPoint& b = band.outline[(i + 1) % band.outline.size()];
      edge.st = MakePoint(a.x, a.y, band.height);
      edge.ed = MakePoint(b.x, b.y, band.height);
      edges.push_back(edge);
    }
  return edges;
}

double EnvelopeVolume(const std::vector<EnvelopeBand>& bands) {
  long double volume = 0.0L;
  for (const EnvelopeBand& band : bands) volume += RingArea(band.outline) * band.height;
  return static_cast<double>(volume / 1e9L);
}

}  // namespace umbra

namespace umbra {
namespace {

// The instants of the table the caps are read on: finer than any step the check counts with,
// so that the one instant a crossing is widened by costs little height.
constexpr double kTableStepSeconds = 10.0;

std::optional<Failure> BadGrid(double grid) {
  if (grid == kEnvelopeGrid || grid == kEnvelopeFineGrid) return std::nullopt;
  return Failure{FailureKind::kBadInput, "", "",
                 "the envelope's grid must be 1 m or 0.5 m, not " +
                     std::to_string(grid / 1000.0) + " m"};
}

void Summarise(EnvelopeResult& result) {
  result.volume = EnvelopeVolume(result.bands);
  double highest = -1.0;
  for (int row = 0; row < result.grid.rows; ++row)
    for (int column = 0; column < result.grid.columns; ++column)
      if (result.grid.height(column, row) > highest) {
        highest = result.grid.height(column, row);
        result.highest = MakePoint(result.grid.x0 + (column + 0.5) * result.grid.cell,
                                   result.grid.y0 + (row + 0.5) * result.grid.cell);
      }
  result.maxHeight = std::max(0.0, highest) / 1000.0;
}

}  // namespace

EnvelopeResult MakeEnvelope(const std::vector<TLineEnt>& site, const CheckSetup& setup,
                            const SiteConditions& conditions, const EnvelopeOptions& options,
                            RunHooks& hooks) {
  EnvelopeResult result;
  if ((result.failure = BadGrid(options.grid))) return result;
  hooks.status("boundary lines");
  result.placed = PlaceCheckLines(site, conditions, hooks);
  if (result.placed.failure) {
    result.failure = result.placed.failure;
    return result;
  }
  const std::vector<CheckPart> parts = CheckParts(setup, conditions, result.placed.planeRaise);
  const SunTable sun = MakeSunTable(setup.equal.sun, setup.regulation.window, kTableStepSeconds);
  if (sun.bearing.empty()) {
    result.failure = Failure{FailureKind::kBadInput, "", "",
                             "the sun is down during the regulation's hours at this latitude"};
    return result;
  }
  const std::vector<std::vector<TAcadPoint>> pieces =
      ConvexPieces(OutlineRing(result.placed.site));
  result.grid = SiteGrid(pieces, options.grid);
  hooks.status("regulated points");
  const std::vector<EnvelopeSample> samples = EnvelopeSamples(
      result.placed, parts, conditions, result.grid, sun, options.marginSeconds);
  result.samplePoints = static_cast<long>(samples.size());
  hooks.status("allowed heights");
  if (!FillEnvelopeHeights(result.grid, samples, sun, options.threads, hooks, result.choice)) {
    result.stopped = true;
    return result;
  }
  result.bands = GridBands(result.grid, pieces);
  Summarise(result);
  hooks.status("check of the envelope");
  auto counts = std::make_unique<ShadowCounts>();
  result.check = CheckRegulation(EnvelopeBuildingEdges(result.bands), site, setup, *counts, hooks,
                                 options.threads, conditions);
  if (result.check->stopped) result.stopped = true;
  return result;
}

}  // namespace umbra
