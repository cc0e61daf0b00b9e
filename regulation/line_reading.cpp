// regulation/line_reading.cpp — the points of a line worth evaluating, their exact durations,
// and the refinement of the largest.
#include "regulation/line_reading.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "geom/tolerance.h"

namespace umbra {
namespace {

// A side or an arc of the line, starting at arc length s0.
struct Piece {
  bool arc = false;
  TAcadPoint a, b;        // a side's ends
  TAcadPoint centre;      // an arc's centre, radius, start direction and sweep
  long double r = 0, start = 0, sweep = 0;
  long double s0 = 0, length = 0;

  TAcadPoint at(long double s) const {
    const long double u = length > 0 ? std::clamp((s - s0) / length, 0.0L, 1.0L) : 0;
    if (!arc) return MakePoint(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u);
    const long double angle = start + sweep * u;
    return MakePoint(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
  }
};

std::vector<Piece> Pieces(const BoundaryLine& line) {
  std::vector<Piece> pieces;
  const size_t n = line.vertices.size();
  long double s = 0;
  for (size_t k = 0; k < n; ++k) {
    const BoundaryVertex& v = line.vertices[k];
    Piece piece;
    piece.s0 = s;
    if (v.arc) {
      piece.arc = true;
      piece.centre = v.arc->center;
      piece.r = v.arc->hankei;
      piece.start = v.arc->stdeg * kDegToRad;
      piece.sweep = v.sweep;
      piece.length = std::fabs(v.sweep) * piece.r;
    } else {
      piece.a = v.p;
      piece.b = line.vertices[(k + 1) % n].p;
      piece.length = std::hypot(piece.b.x - piece.a.x, piece.b.y - piece.a.y);
    }
    s += piece.length;
    pieces.push_back(piece);
  }
  return pieces;
}

TAcadPoint PointOf(const std::vector<Piece>& pieces, long double length, long double s) {
  if (pieces.empty()) return {};
  if (length > 0) {
    s = std::fmod(s, length);
    if (s < 0) s += length;
  }
  auto it = std::upper_bound(pieces.begin(), pieces.end(), s,
                             [](long double value, const Piece& p) { return value < p.s0; });
  if (it != pieces.begin()) --it;
  return it->at(s);
}

// The largest count of the cells whose squares meet the square of half-width reach round p;
// empty when some of them lie outside the mesh (nothing bounds the duration there).
std::optional<long> LargestCountNear(const ShadowCounts& counts, const DurationMesh& mesh,
                                     const TAcadPoint& p, long double reach) {
  const CellPoint low = CellOf(mesh, p.x - reach, p.y - reach);
  const CellPoint high = CellOf(mesh, p.x + reach, p.y + reach);
  if (low.col < 0 || high.col >= mesh.N || high.row < 0 || low.row >= mesh.N) return std::nullopt;
  long most = 0;
  for (std::int64_t row = high.row; row <= low.row; ++row)
    for (std::int64_t col = low.col; col <= high.col; ++col)
      most = std::max<long>(most, counts.at(static_cast<int>(row), static_cast<int>(col)));
  return most;
}

// The points where the line enters or leaves what within holds, found by halving between two
// neighbouring points that within tells apart until they lie kLineRefinement apart, and
// added on within's side; held is filled with within's answer for every point.
void AddBorderPoints(const std::vector<Piece>& pieces, long double length, const PlanTest& within,
                     std::vector<long double>& at, std::vector<char>& held) {
  const size_t n = at.size();
  std::vector<char> in(n);
  for (size_t i = 0; i < n; ++i) in[i] = within(PointOf(pieces, length, at[i])) ? 1 : 0;
  std::vector<long double> points;
  for (size_t i = 0; i < n; ++i) {
    points.push_back(at[i]);
    held.push_back(in[i]);
    const size_t next = (i + 1) % n;
    if (in[i] == in[next] || n < 2) continue;
    long double inside = at[i], outside = i + 1 == n ? at[0] + length : at[next];
    if (!in[i]) std::swap(inside, outside);
    while (std::fabs(outside - inside) > kLineRefinement) {
      const long double middle = (inside + outside) / 2;
      (within(PointOf(pieces, length, middle)) ? inside : outside) = middle;
    }
    if (inside == at[i] || inside == (i + 1 == n ? at[0] + length : at[next])) continue;
    points.push_back(inside);
    held.push_back(1);
  }
  // A border found past the last point lies beyond the ring's end: it is read there, at its
  // place less the length, and the points are kept in order of arc length.
  for (long double& s : points)
    if (s >= length) s -= length;
  std::vector<size_t> order(points.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return points[a] < points[b]; });
  at.clear();
  std::vector<char> sorted;
  for (size_t k : order) {
    at.push_back(points[k]);
    sorted.push_back(held[k]);
  }
  held = std::move(sorted);
}

// Local largest durations of the line refined at most, the highest first.
constexpr size_t kRefinedPeaks = 8;
// 1 / golden ratio.
constexpr long double kGolden = 0.6180339887498948482L;

}  // namespace

long double LineLength(const BoundaryLine& line) {
  long double length = 0;
  for (const Piece& p : Pieces(line)) length += p.length;
  return length;
}

TAcadPoint PointOnLine(const BoundaryLine& line, long double s) {
  const std::vector<Piece> pieces = Pieces(line);
  return PointOf(pieces, LineLength(line), s);
}

ExactLineReading ReadLineExactly(const BoundaryLine& line, const ShadowCounts& counts,
                                 const DurationMesh& mesh, double stepHours, ExactShadowDay& day,
                                 const PlanTest* within) {
  ExactLineReading reading;
  const std::vector<Piece> pieces = Pieces(line);
  long double length = 0;
  for (const Piece& p : pieces) length += p.length;
  if (pieces.empty() || !(length > 0)) return reading;

  // The points read: every side and arc cut into equal parts no longer than the spacing, so
  // that the corners of the line and the ends of its arcs are among them. They do not depend
  // on the mesh, so neither does the reading.
  std::vector<long double> at;
  for (const Piece& p : pieces) {
    const long parts = std::max(1L, static_cast<long>(std::ceil(p.length / kLineReadingSpacing)));
    for (long i = 0; i < parts; ++i) at.push_back(p.s0 + p.length * i / parts);
  }
  std::vector<char> held;  // whether within holds each point; empty without within
  if (within) AddBorderPoints(pieces, length, *within, at, held);
  const size_t n = at.size();
  const auto before = [&](size_t i) { return i == 0 ? at[n - 1] - length : at[i - 1]; };
  const auto after = [&](size_t i) { return i + 1 == n ? at[0] + length : at[i + 1]; };

  // What the mesh allows at each point: every place within half the gap to either neighbour
  // lies in one of the cells counted, so the bound holds between the points as well.
  constexpr long kUnbounded = std::numeric_limits<long>::max() / 4;
  std::vector<long> bound(n);
  for (size_t i = 0; i < n; ++i) {
    const long double reach = std::max(at[i] - before(i), after(i) - at[i]) / 2;
    bound[i] = LargestCountNear(counts, mesh, PointOf(pieces, length, at[i]), reach).value_or(kUnbounded);
  }

  // Branch and bound: the points in order of what the mesh allows them, each evaluated until
  // what the next may hold lies below the largest duration found less kRefinedBand. So every
  // point within that band of the largest is read whatever the mesh, and so are the peaks
  // refined below: the reading does not depend on the mesh or the step. A point whose cells
  // counted nothing at all is left out: shadow that never touched its cells at a sampled
  // instant lasts less than a step per stretch, far below any limit; a line that shadow only
  // grazes so reads 0. Once a point has broken the bound, every point is read.
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bound[a] > bound[b]; });
  std::vector<long double> value(n, -1);
  long double best = 0;
  long slack = StretchSlack(0);
  bool trusted = true;
  for (size_t i : order) {
    if (!held.empty() && !held[i]) continue;
    if (bound[i] == 0 && trusted) break;
    const long double allowed = trusted ? (bound[i] + slack) * stepHours : INFINITY;
    if (allowed < best - kRefinedBand) break;
    const ExactPointDay d = day.at(PointOf(pieces, length, at[i]));
    ++reading.evaluated;
    value[i] = d.hours;
    const int stretches = static_cast<int>(d.stretches.size());
    reading.stretches = std::max(reading.stretches, stretches);
    slack = StretchSlack(reading.stretches);
    if (d.hours > (bound[i] + stretches + 1) * stepHours + kReachesLimit) trusted = false;
    best = std::max(best, d.hours);
  }
  if (!(best > 0)) return reading;

  // Refine the highest local peaks of the points read (within kRefinedBand of the largest)
  // between their neighbours: the largest duration may lie between two points, nearer
  // either. A neighbour left unread lies lower than the band, so which points are peaks does
  // not depend on what was read; ties go to the first point of the ring.
  std::vector<size_t> peaks;
  for (size_t i = 0; i < n; ++i)
    if (value[i] > 0 && value[i] >= best - kRefinedBand && value[i] >= value[(i + n - 1) % n] &&
        value[i] >= value[(i + 1) % n])
      peaks.push_back(i);
  std::stable_sort(peaks.begin(), peaks.end(), [&](size_t a, size_t b) { return value[a] > value[b]; });
  if (peaks.size() > kRefinedPeaks) peaks.resize(kRefinedPeaks);
  long double top = best, topAt = 0;
  for (size_t i = 0; i < n; ++i)
    if (value[i] == best) {
      topAt = at[i];
      break;
    }
  const auto exact = [&](long double s) {
    const TAcadPoint p = PointOf(pieces, length, s);
    if (within && !(*within)(p)) return -1.0L;  // off the stretch: lower than any reading
    ++reading.evaluated;
    return day.at(p).hours;
  };
  for (size_t i : peaks) {
    // Golden-section search for the largest duration between the neighbours.
    long double lo = before(i), hi = after(i);
    long double x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    long double f1 = exact(x1), f2 = exact(x2);
    while (hi - lo > kLineRefinement) {
      if (f1 >= f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - kGolden * (hi - lo);
        f1 = exact(x1);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + kGolden * (hi - lo);
        f2 = exact(x2);
      }
    }
    const long double found = std::max(f1, f2);
    if (found > top) {
      top = found;
      topAt = f1 >= f2 ? x1 : x2;
    }
  }
  reading.hours = top;

  // The place: on a flat top (points reading the same as the largest), the middle of its
  // longest run, round the ring; otherwise where the refinement found it.
  size_t runBegin = 0, runLength = 0;
  size_t first = 0;  // a point off every run, where a run round the ring's end cannot start
  while (first < n && value[first] >= top - kSameReading) ++first;
  if (first < n) {
    for (size_t k = 1; k <= n;) {
      const size_t i = (first + k) % n;
      if (value[i] < top - kSameReading) {
        ++k;
        continue;
      }
      size_t length_ = 0;
      while (k <= n && value[(first + k) % n] >= top - kSameReading) {
        ++length_;
        ++k;
      }
      if (length_ > runLength) {
        runLength = length_;
        runBegin = i;
      }
    }
  } else {
    runLength = n;  // the whole line reads the same
  }
  long double place = topAt;
  if (runLength >= 2) place = at[(runBegin + (runLength - 1) / 2) % n];
  reading.worst = PointOf(pieces, length, place);
  return reading;
}

}  // namespace umbra
