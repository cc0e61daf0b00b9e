// regulation/line_cells.cpp — exact cell traversal of the sides and arcs of a boundary line,
// and which side of the line a point lies on.
#include "regulation/line_cells.h"

#include <algorithm>
#include <cmath>

#include "geom/tolerance.h"

namespace umbra {
namespace {

// Cell coordinates: u = (x - X0) / c + 1/2, v = N - (y - Y0) / c + 1/2, so that cell
// (col, row) is the closed square col <= u <= col + 1, row <= v <= row + 1.
struct CellFrame {
  long double X0, Y0, c, N;
  explicit CellFrame(const DurationMesh& mesh)
      : X0(mesh.X0), Y0(mesh.Y0), c(mesh.c), N(mesh.N) {}
  long double u(long double x) const { return (x - X0) / c + 0.5L; }
  long double v(long double y) const { return N - (y - Y0) / c + 0.5L; }
};

struct CellIndex {
  long long col = 0, row = 0;
  bool operator==(const CellIndex&) const = default;
};

// The one or two cell indexes whose closed interval holds w: two when w lies on a border.
int IndexesAt(long double w, long long (&out)[2]) {
  const long double border = std::round(w);
  if (std::fabs(w - border) <= kOnCellBorder) {
    out[0] = static_cast<long long>(border) - 1;
    out[1] = static_cast<long long>(border);
    return 2;
  }
  out[0] = static_cast<long long>(std::floor(w));
  return 1;
}

// The cells whose closed squares hold the cell-coordinate point (u, v): one, two along a
// border, four at a corner.
std::vector<CellIndex> CellsAt(long double u, long double v) {
  long long cols[2], rows[2];
  const int nc = IndexesAt(u, cols), nr = IndexesAt(v, rows);
  std::vector<CellIndex> cells;
  for (int i = 0; i < nc; ++i)
    for (int j = 0; j < nr; ++j) cells.push_back({cols[i], rows[j]});
  return cells;
}

// A curve piece by piece: parameters sorted from its start to its end, at every one of which
// it crosses a border between cells (and at both ends).
class Traversal {
 public:
  Traversal(const DurationMesh& mesh, std::vector<LineCell>& out) : N_(mesh.N), out_(out) {}

  // point(t) gives the plan point and its cell coordinates.
  template <class PointAt>
  void Walk(std::vector<long double>& params, const PointAt& point) {
    std::sort(params.begin(), params.end());
    params.erase(std::unique(params.begin(), params.end()), params.end());
    // The cells of every piece between two crossings (two where the piece runs along a
    // border), found at its middle.
    const size_t pieces = params.empty() ? 0 : params.size() - 1;
    std::vector<std::vector<CellIndex>> pieceCells(pieces);
    std::vector<TAcadPoint> piecePoints(pieces);
    for (size_t i = 0; i < pieces; ++i) {
      long double u = 0, v = 0;
      piecePoints[i] = point((params[i] + params[i + 1]) / 2, u, v);
      pieceCells[i] = CellsAt(u, v);
    }
    // In order: the cells a crossing only touches (those of a corner passed through, which
    // neither piece beside it lies in), then the next piece's cells.
    for (size_t i = 0; i < params.size(); ++i) {
      long double u = 0, v = 0;
      const TAcadPoint p = point(params[i], u, v);
      for (const CellIndex& cell : CellsAt(u, v)) {
        const auto in = [&cell](const std::vector<CellIndex>& cells) {
          return std::find(cells.begin(), cells.end(), cell) != cells.end();
        };
        if ((i == 0 || !in(pieceCells[i - 1])) && (i >= pieces || !in(pieceCells[i]))) Add(cell, p);
      }
      if (i < pieces)
        for (const CellIndex& cell : pieceCells[i]) Add(cell, piecePoints[i]);
    }
  }

 private:
  void Add(const CellIndex& cell, const TAcadPoint& at) {
    if (cell.col < 0 || cell.row < 0 || cell.col >= N_ || cell.row >= N_) return;
    const int col = static_cast<int>(cell.col), row = static_cast<int>(cell.row);
    if (!out_.empty() && out_.back().col == col && out_.back().row == row) return;
    out_.push_back({col, row, at});
  }

  long long N_;
  std::vector<LineCell>& out_;
};

// The integers k with lo <= k <= hi, each turned into a parameter by solve.
template <class Solve>
void BorderCrossings(long double lo, long double hi, const Solve& solve) {
  for (long double k = std::ceil(lo); k <= hi; k += 1) solve(k);
}

long double Wrapped(long double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// Side of p against the directed line a-b: positive on its left.
long double Side(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

void SegmentCells(const DurationMesh& mesh, const TAcadPoint& a, const TAcadPoint& b,
                  std::vector<LineCell>& cells) {
  if (!(mesh.c > 0) || mesh.N <= 0) return;
  const CellFrame f(mesh);
  const long double ua = f.u(a.x), va = f.v(a.y), ub = f.u(b.x), vb = f.v(b.y);
  std::vector<long double> params{0.0L, 1.0L};
  if (ua != ub)
    BorderCrossings(std::min(ua, ub), std::max(ua, ub),
                    [&](long double k) { params.push_back((k - ua) / (ub - ua)); });
  if (va != vb)
    BorderCrossings(std::min(va, vb), std::max(va, vb),
                    [&](long double k) { params.push_back((k - va) / (vb - va)); });
  for (long double& t : params) t = std::clamp(t, 0.0L, 1.0L);
  Traversal(mesh, cells).Walk(params, [&](long double t, long double& u, long double& v) {
    u = ua + t * (ub - ua);
    v = va + t * (vb - va);
    return MakePoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
  });
}

void ArcCells(const DurationMesh& mesh, const TAcadPoint& centre, long double r,
              long double startAngle, long double sweep, std::vector<LineCell>& cells) {
  if (!(mesh.c > 0) || mesh.N <= 0 || !(r > 0) || !(sweep >= 0)) return;
  const CellFrame f(mesh);
  const long double U0 = f.u(centre.x), V0 = f.v(centre.y), R = r / f.c;
  std::vector<long double> params{0.0L, sweep};
  auto keep = [&](long double angle) {
    const long double phi = Wrapped(angle - startAngle);
    if (phi <= sweep) params.push_back(phi);
  };
  // u = U0 + R cos(angle) crosses the border k at angle = +-acos((k - U0) / R).
  BorderCrossings(U0 - R, U0 + R, [&](long double k) {
    const long double a = std::acos(std::clamp((k - U0) / R, -1.0L, 1.0L));
    keep(a);
    keep(-a);
  });
  // v = V0 - R sin(angle) crosses the border k at asin((V0 - k) / R) and pi minus that.
  BorderCrossings(V0 - R, V0 + R, [&](long double k) {
    const long double a = std::asin(std::clamp((V0 - k) / R, -1.0L, 1.0L));
    keep(a);
    keep(kPi - a);
  });
  Traversal(mesh, cells).Walk(params, [&](long double phi, long double& u, long double& v) {
    const long double angle = startAngle + phi;
    u = U0 + R * std::cos(angle);
    v = V0 - R * std::sin(angle);
    return MakePoint(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
  });
}

std::vector<LineCell> BoundaryLineCells(const DurationMesh& mesh, const BoundaryLine& line) {
  std::vector<LineCell> cells;
  const size_t n = line.vertices.size();
  for (size_t k = 0; k < n; ++k) {
    const BoundaryVertex& v = line.vertices[k];
    const TAcadPoint& next = line.vertices[(k + 1) % n].p;
    if (v.arc)
      ArcCells(mesh, v.arc->center, v.arc->hankei, v.arc->stdeg * kDegToRad, v.sweep, cells);
    else
      SegmentCells(mesh, v.p, next, cells);
  }
  return cells;
}

bool InsideBoundaryLine(const BoundaryLine& line, const TAcadPoint& p) {
  const size_t n = line.vertices.size();
  bool inside = false;
  for (size_t k = 0; k < n; ++k) {
    const BoundaryVertex& v = line.vertices[k];
    const TAcadPoint& a = v.p;
    const TAcadPoint& b = line.vertices[(k + 1) % n].p;
    // The ring of vertices, half-open in y so that a vertex on the ray counts once.
    const bool spans = (a.y > p.y) != (b.y > p.y);
    bool left = false;  // of the ray's crossing with a-b: where the count puts p
    if (spans) {
      const long double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      left = x > p.x;
      if (left) inside = !inside;
    }
    if (!v.arc) continue;
    // The circular segment between the chord a-b and the arc: inside the circle and on the
    // side of the chord where the arc's middle lies.
    const TArcEnt& arc = *v.arc;
    const long double dx = p.x - arc.center.x, dy = p.y - arc.center.y;
    if (dx * dx + dy * dy >= static_cast<long double>(arc.hankei) * arc.hankei) continue;
    const long double middle = arc.stdeg * kDegToRad + v.sweep / 2;
    const TAcadPoint top = MakePoint(arc.center.x + arc.hankei * std::cos(middle),
                                     arc.center.y + arc.hankei * std::sin(middle));
    // Where the chord spans p's height, p's side of it is the side the count above gave it
    // (left of the chord going up, right going down), so that a point on or a hair from the
    // chord is counted once, by the ring or by the segment, never by neither.
    const bool pLeft = spans ? left == (b.y > a.y) : Side(a, b, p) > 0;
    if (pLeft == (Side(a, b, top) > 0)) inside = !inside;
  }
  return inside;
}

}  // namespace umbra
