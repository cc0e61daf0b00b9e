// regulation/deemed_boundary.cpp — closed outlines from segments, the site edges that face a
// strip, the strips' widths across them, and the site's outline with those edges moved.
#include "regulation/deemed_boundary.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "dxf/number_format.h"
#include "geom/tolerance.h"

namespace umbra {
namespace {

bool Meet(const TAcadPoint& a, const TAcadPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= kSiteCornerGap;
}

// Union-find over indexes.
struct Groups {
  std::vector<size_t> parent;
  explicit Groups(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), size_t{0}); }
  size_t Find(size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  void Join(size_t a, size_t b) { parent[Find(a)] = Find(b); }
};

// A site edge in its own frame: s along it from its start, t outward (to its right, the
// outside of a counter-clockwise outline).
struct EdgeFrame {
  TAcadPoint a;
  long double ux = 0, uy = 0;  // unit direction
  long double length = 0;

  EdgeFrame(const TAcadPoint& from, const TAcadPoint& to) : a(from) {
    length = std::hypot(to.x - from.x, to.y - from.y);
    ux = (to.x - from.x) / length;
    uy = (to.y - from.y) / length;
  }
  long double S(const TAcadPoint& p) const { return (p.x - a.x) * ux + (p.y - a.y) * uy; }
  long double T(const TAcadPoint& p) const { return (p.x - a.x) * uy - (p.y - a.y) * ux; }
  TAcadPoint At(long double s, long double t = 0) const {
    return MakePoint(a.x + ux * s + uy * t, a.y + uy * s - ux * t, a.z);
  }
};

// A strip's side in the frame of an edge.
struct LocalSide {
  long double s0, t0, s1, t1;
};

std::vector<LocalSide> InFrame(const EdgeFrame& frame, const std::vector<TLineEnt>& strip) {
  std::vector<LocalSide> sides;
  sides.reserve(strip.size());
  for (const TLineEnt& side : strip)
    sides.push_back({frame.S(side.st), frame.T(side.st), frame.S(side.ed), frame.T(side.ed)});
  return sides;
}

// Where the perpendicular at s leaves the strip, as the side it leaves through: the nearest
// crossing beyond the edge's own line, when the ground just outside the edge lies in the strip
// (an odd number of crossings beyond it). s must lie where the perpendicular passes no vertex.
std::optional<LocalSide> FarSideAt(const std::vector<LocalSide>& sides, long double s) {
  int crossings = 0;
  std::optional<LocalSide> nearest;
  long double nearestT = INFINITY;
  for (const LocalSide& side : sides) {
    if ((side.s0 < s) == (side.s1 < s)) continue;
    const long double t = side.t0 + (side.t1 - side.t0) * (s - side.s0) / (side.s1 - side.s0);
    if (t <= kFacesStrip) continue;  // the strip's own side along the edge, or behind it
    ++crossings;
    if (t < nearestT) {
      nearestT = t;
      nearest = side;
    }
  }
  if (crossings % 2 == 0) return std::nullopt;
  return nearest;
}

// The crossing of the perpendicular at s with the line of side.
long double TOnSide(const LocalSide& side, long double s) {
  return side.t0 + (side.t1 - side.t0) * (s - side.s0) / (side.s1 - side.s0);
}

struct Width {
  long double narrowest = INFINITY;
  long double widest = 0;
};

// The strip's width across the edge between s0 and s1: between two places where the
// perpendicular passes a vertex of the strip it leaves through one side, so the width there
// is linear and its extremes lie at the stretch's ends, read on that side's line (the value
// the stretch tends to, whatever the width is at the vertex itself). Empty where the strip
// does not lie outside the edge all along.
std::optional<Width> WidthAcross(const std::vector<LocalSide>& sides, long double s0, long double s1) {
  std::vector<long double> places{s0, s1};
  for (const LocalSide& side : sides)
    for (long double s : {side.s0, side.s1})
      if (s > s0 && s < s1) places.push_back(s);
  std::sort(places.begin(), places.end());
  Width width;
  for (size_t k = 0; k + 1 < places.size(); ++k) {
    const long double from = places[k], to = places[k + 1];
    if (to - from <= kSamePoint) continue;
    const std::optional<LocalSide> far = FarSideAt(sides, (from + to) / 2);
    if (!far) return std::nullopt;
    for (long double s : {from, to}) {
      const long double t = TOnSide(*far, s);
      width.narrowest = std::min(width.narrowest, t);
      width.widest = std::max(width.widest, t);
    }
  }
  if (width.narrowest == INFINITY) return std::nullopt;
  return width;
}

// A piece of a site edge and the strip it faces (-1: none).
struct Piece {
  size_t edge = 0;
  long double s0 = 0, s1 = 0;
  int strip = -1;
  Width width;
};

// The pieces of one edge: cut where a strip's side along it begins or ends, each facing the
// strip whose side covers it with the strip outside, the one that moves it least where
// several do; neighbours facing the same strip (or none) made one.
std::vector<Piece> PiecesOfEdge(size_t edge, const EdgeFrame& frame,
                                const std::vector<std::vector<LocalSide>>& strips) {
  std::vector<long double> cuts{0, frame.length};
  struct Cover {
    int strip;
    long double from, to;
  };
  std::vector<Cover> covers;
  for (size_t k = 0; k < strips.size(); ++k)
    for (const LocalSide& side : strips[k]) {
      if (std::fabs(side.t0) > kFacesStrip || std::fabs(side.t1) > kFacesStrip) continue;
      const long double from = std::max<long double>(0, std::min(side.s0, side.s1));
      const long double to = std::min(frame.length, std::max(side.s0, side.s1));
      if (to - from <= kFacesStrip) continue;
      covers.push_back({static_cast<int>(k), from, to});
      cuts.push_back(from);
      cuts.push_back(to);
    }
  std::sort(cuts.begin(), cuts.end());
  std::vector<Piece> pieces;
  for (size_t c = 0; c + 1 < cuts.size(); ++c) {
    if (cuts[c + 1] - cuts[c] <= kFacesStrip) continue;
    Piece piece{edge, cuts[c], cuts[c + 1], -1, {}};
    const long double middle = (piece.s0 + piece.s1) / 2;
    for (const Cover& cover : covers) {
      if (middle < cover.from || middle > cover.to || cover.strip == piece.strip) continue;
      const std::optional<Width> w = WidthAcross(strips[cover.strip], piece.s0, piece.s1);
      if (w && (piece.strip < 0 || DeemedMove(w->narrowest) < DeemedMove(piece.width.narrowest))) {
        piece.strip = cover.strip;
        piece.width = *w;
      }
    }
    // A gap too short to be a piece of its own belongs to the piece before it.
    if (!pieces.empty() && pieces.back().strip == piece.strip) {
      pieces.back().s1 = piece.s1;
    } else if (!pieces.empty() && piece.s0 - pieces.back().s1 > 0) {
      pieces.back().s1 = piece.s0;
      pieces.push_back(piece);
    } else {
      pieces.push_back(piece);
    }
  }
  if (!pieces.empty()) {
    pieces.front().s0 = 0;
    pieces.back().s1 = frame.length;
  }
  // Merged pieces read their width over their whole length.
  for (Piece& piece : pieces)
    if (piece.strip >= 0) {
      const std::optional<Width> w = WidthAcross(strips[piece.strip], piece.s0, piece.s1);
      if (w) piece.width = *w;
    }
  return pieces;
}

long double Cross2(long double ax, long double ay, long double bx, long double by) {
  return ax * by - ay * bx;
}

// The pieces of every edge of the site, in the outline's order; touched marks the strips
// some piece faces.
std::vector<Piece> PiecesOfSite(const std::vector<TLineEnt>& site,
                                const std::vector<std::vector<TLineEnt>>& strips,
                                std::vector<bool>& touched) {
  std::vector<Piece> pieces;
  for (size_t i = 0; i < site.size(); ++i) {
    if (PointDistance(site[i].st, site[i].ed) <= kSamePoint) continue;
    const EdgeFrame frame(site[i].st, site[i].ed);
    std::vector<std::vector<LocalSide>> local;
    local.reserve(strips.size());
    for (const std::vector<TLineEnt>& strip : strips) local.push_back(InFrame(frame, strip));
    for (const Piece& piece : PiecesOfEdge(i, frame, local)) {
      pieces.push_back(piece);
      if (piece.strip >= 0) touched[static_cast<size_t>(piece.strip)] = true;
    }
  }
  return pieces;
}

// The deemed outline: each piece moved outward by its strip's move, joined to the next where
// their moved lines meet, or by a step where they run along one line; and the faced pieces.
void MoveAndJoin(const std::vector<TLineEnt>& site, const std::vector<Piece>& pieces,
                 DeemedBoundary& deemed) {
  const size_t n = pieces.size();
  std::vector<TAcadPoint> starts(n), ends(n);
  std::vector<long double> moves(n, 0);
  std::vector<EdgeFrame> frames;
  frames.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const TLineEnt& edge = site[pieces[i].edge];
    frames.emplace_back(edge.st, edge.ed);
    if (pieces[i].strip >= 0) moves[i] = DeemedMove(static_cast<double>(pieces[i].width.narrowest));
    starts[i] = frames[i].At(pieces[i].s0, moves[i]);
    ends[i] = frames[i].At(pieces[i].s1, moves[i]);
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const EdgeFrame& a = frames[i];
    const EdgeFrame& b = frames[j];
    const long double turn = Cross2(a.ux, a.uy, b.ux, b.uy);
    if (moves[i] == moves[j] && moves[i] == 0) continue;
    if (std::fabs(turn) < kAlongOneLine) continue;  // a step from ends[i] to starts[j]
    // Where the two moved lines meet: ends[i] + u_a alpha = starts[j] + u_b beta.
    const long double wx = starts[j].x - ends[i].x, wy = starts[j].y - ends[i].y;
    const long double alpha = Cross2(wx, wy, b.ux, b.uy) / turn;
    const TAcadPoint meet = MakePoint(ends[i].x + a.ux * alpha, ends[i].y + a.uy * alpha, ends[i].z);
    ends[i] = meet;
    starts[j] = meet;
  }
  deemed.outline.clear();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    TLineEnt side;
    side.st = starts[i];
    side.ed = ends[i];
    deemed.outline.push_back(side);
    if (!SamePoint(ends[i], starts[j], kSamePoint)) {
      TLineEnt step;
      step.st = ends[i];
      step.ed = starts[j];
      deemed.outline.push_back(step);
    }
    if (pieces[i].strip < 0) continue;
    FacedEdge faced;
    faced.from = frames[i].At(pieces[i].s0);
    faced.to = frames[i].At(pieces[i].s1);
    faced.strip = pieces[i].strip;
    faced.width = static_cast<double>(pieces[i].width.narrowest);
    faced.varies = pieces[i].width.widest - pieces[i].width.narrowest > kSameStripWidth;
    faced.moved = static_cast<double>(moves[i]);
    deemed.faced.push_back(faced);
  }
}

}  // namespace

double DeemedMove(double width) {
  // Strict: a strip of exactly 10 m moves the edge by half of it, 5 m, as the wider rule would.
  return width > kWideStrip ? width - kShortOfFarSide : width / 2.0;
}

std::string PlaceText(const TAcadPoint& p) {
  return "(" + FormatGeneral(p.x) + ", " + FormatGeneral(p.y) + ")";
}

namespace {

constexpr size_t kNoRun = static_cast<size_t>(-1);

// Runs of consecutive lines that close on themselves, each end the next one's start and the
// last one's end the first one's start: a polyline, or lines drawn one after the other round
// an outline. Each line of a run is given the run's first index; others kNoRun. Outlines that
// share a corner (two roads meeting at a corner, each drawn as its polyline) stay apart this
// way, where their ends alone cannot tell them.
std::vector<size_t> ClosedRuns(const std::vector<TLineEnt>& lines) {
  std::vector<size_t> run(lines.size(), kNoRun);
  const auto closes = [&](size_t first, size_t last) {
    return last - first >= 2 && Meet(lines[last].ed, lines[first].st);
  };
  for (size_t i = 0; i < lines.size();) {
    size_t j = i;
    while (!closes(i, j) && j + 1 < lines.size() && Meet(lines[j].ed, lines[j + 1].st)) ++j;
    if (!closes(i, j)) {
      ++i;
      continue;
    }
    for (size_t k = i; k <= j; ++k) run[k] = i;
    i = j + 1;
  }
  return run;
}

// The lines that are no closed run, grouped by the ends they share into rings, each with the
// index of its first line; or the fault.
std::string RingsByEnds(const std::vector<TLineEnt>& all, const std::vector<size_t>& run,
                        std::vector<std::pair<size_t, std::vector<TLineEnt>>>& rings) {
  std::vector<TLineEnt> lines;
  std::vector<size_t> index;
  for (size_t i = 0; i < all.size(); ++i)
    if (run[i] == kNoRun) {
      lines.push_back(all[i]);
      index.push_back(i);
    }
  // End 2i is the start of line i, 2i + 1 its end; ends that meet make one corner.
  const size_t ends = 2 * lines.size();
  const auto end = [&lines](size_t e) -> const TAcadPoint& {
    return e % 2 == 0 ? lines[e / 2].st : lines[e / 2].ed;
  };
  Groups corners(ends);
  for (size_t a = 0; a < ends; ++a)
    for (size_t b = a + 1; b < ends; ++b)
      if (Meet(end(a), end(b))) corners.Join(a, b);
  std::vector<std::vector<size_t>> members(ends);
  for (size_t e = 0; e < ends; ++e) members[corners.Find(e)].push_back(e);
  // An end is counted against every line, closed runs too: a line from a polyline's corner
  // branches there, and a line that meets nothing is open.
  for (size_t e = 0; e < ends; ++e) {
    size_t n = 0;
    for (const TLineEnt& other : all) n += Meet(end(e), other.st) + Meet(end(e), other.ed);
    if (n == 1) return "a line ends at " + PlaceText(end(e)) + " without meeting another";
    if (n > 2) return std::to_string(n) + " lines meet at " + PlaceText(end(e));
  }
  // Every corner joins two ends: walk each ring from a line not yet taken, turning each line
  // to start where the one before it ended.
  std::vector<bool> taken(lines.size(), false);
  for (size_t first = 0; first < lines.size(); ++first) {
    if (taken[first]) continue;
    std::vector<TLineEnt> ring;
    size_t line = first;
    bool forward = true;
    while (!taken[line]) {
      taken[line] = true;
      TLineEnt piece = lines[line];
      if (!forward) std::swap(piece.st, piece.ed);
      ring.push_back(piece);
      const size_t leaving = 2 * line + (forward ? 1 : 0);
      const std::vector<size_t>& corner = members[corners.Find(leaving)];
      const size_t arriving = corner[0] == leaving ? corner[1] : corner[0];
      line = arriving / 2;
      forward = arriving % 2 == 0;
    }
    rings.emplace_back(index[first], std::move(ring));
  }
  return {};
}

}  // namespace

OutlineGroups GroupClosedOutlines(const std::vector<TLineEnt>& segments) {
  OutlineGroups groups;
  std::vector<TLineEnt> lines;
  for (const TLineEnt& s : segments)
    if (!Meet(s.st, s.ed)) lines.push_back(s);
  // A closed run is one outline; the other lines make outlines by the ends they share.
  const std::vector<size_t> run = ClosedRuns(lines);
  std::vector<std::pair<size_t, std::vector<TLineEnt>>> rings;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (run[i] != i) continue;
    std::vector<TLineEnt> ring;
    for (size_t k = i; k < lines.size() && run[k] == i; ++k) ring.push_back(lines[k]);
    rings.emplace_back(i, std::move(ring));
  }
  groups.fault = RingsByEnds(lines, run, rings);
  if (!groups.fault.empty()) return groups;
  // Outlines in the order of their first line, as they were drawn.
  std::sort(rings.begin(), rings.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& ring : rings) groups.outlines.push_back(std::move(ring.second));
  return groups;
}

DeemedBoundary MakeDeemedBoundary(const std::vector<TLineEnt>& site,
                                  const std::vector<std::vector<TLineEnt>>& strips) {
  DeemedBoundary deemed;
  deemed.outline = site;
  std::vector<bool> touched(strips.size(), false);
  const std::vector<Piece> pieces = PiecesOfSite(site, strips, touched);
  for (size_t k = 0; k < strips.size(); ++k)
    if (!touched[k])
      deemed.notes.push_back(
          strips[k].empty()
              ? "a strip outline without lines; ignored"
              : "the strip outline at " + PlaceText(strips[k].front().st) +
                    " (a road, water or rail) touches no edge of the site; ignored");
  if (std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.strip >= 0; }))
    MoveAndJoin(site, pieces, deemed);
  return deemed;
}

}  // namespace umbra
