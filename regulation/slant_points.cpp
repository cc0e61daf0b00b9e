// regulation/slant_points.cpp — points spaced along a span, and the plan cut to a part.
#include "regulation/slant_points.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "geom/tolerance.h"
#include "regulation/deemed_boundary.h"

namespace umbra {

std::vector<TAcadPoint> EvenPoints(const TAcadPoint& a, const TAcadPoint& b, long double spacing) {
  const long double dx = b.x - a.x, dy = b.y - a.y;
  const long double span = std::sqrt(dx * dx + dy * dy);
  if (!(span > 0.0L) || !(spacing > 0.0L)) return {a};
  const long double count = std::ceil(span / spacing - 1e-12L);
  std::vector<TAcadPoint> points;
  for (long double i = 0; i <= count; i += 1) {
    const long double t = i / count;
    points.push_back(MakePoint(a.x + dx * t, a.y + dy * t, a.z));
  }
  return points;
}

namespace {

using Polygon = std::vector<TAcadPoint>;

// Plan ends this near meet, and heights this near are one level (drawing units), as the
// corners of outlines drawn with snaps agree.
constexpr long double kSameLevel = kSiteCornerGap;
// A point this near a region piece's side (drawing units) lies in the piece: a plan drawn on
// the site's own edge is inside the site.
constexpr long double kOnRegionSide = kSamePoint;
// Stretches of a segment that meet or overlap within this share of its length are one, and a
// segment covered to within it at both ends lies wholly inside.
constexpr long double kStretchSlack = 1e-9L;
// Two sides of a cut outline that leave a corner in directions whose cosine lies within this
// of -1 run straight on through it.
constexpr long double kStraightOn = 1e-12L;

long double PlanLength(const TLineEnt& edge) {
  return std::hypot(edge.ed.x - edge.st.x, edge.ed.y - edge.st.y);
}

// The stretch [t0, t1] of the segment p -> q (plan) inside a convex piece, counter-clockwise;
// false when none. A segment of no plan length is inside or not as its point is.
bool StretchInside(const Polygon& piece, const TAcadPoint& p, const TAcadPoint& q,
                   long double& t0, long double& t1) {
  t0 = 0.0L;
  t1 = 1.0L;
  const size_t n = piece.size();
  for (size_t i = 0; i < n; ++i) {
    const HalfPlane half = LeftOf(piece[i], piece[(i + 1) % n]);
    const long double norm = std::hypot(half.nx, half.ny);
    if (!(norm > 0)) continue;
    // Distances outside the side's line; within the slack an end counts as on it, and a
    // segment that leaves the piece is cut where it crosses the line itself.
    const long double fp = (half.nx * p.x + half.ny * p.y - half.c) / norm;
    const long double fq = (half.nx * q.x + half.ny * q.y - half.c) / norm;
    if (fp > kOnRegionSide && fq > kOnRegionSide) return false;
    if (fp > kOnRegionSide) t0 = std::max(t0, std::min(1.0L, fp / (fp - fq)));
    else if (fq > kOnRegionSide) t1 = std::min(t1, std::max(0.0L, fp / (fp - fq)));
    if (t0 > t1) return false;
  }
  return true;
}

// The stretches of an edge inside the region, in order, those that meet made one.
std::vector<std::pair<long double, long double>> StretchesInside(const TLineEnt& edge,
                                                                 const std::vector<Polygon>& region) {
  std::vector<std::pair<long double, long double>> stretches;
  for (const Polygon& piece : region) {
    long double t0 = 0, t1 = 0;
    if (StretchInside(piece, edge.st, edge.ed, t0, t1)) stretches.emplace_back(t0, t1);
  }
  std::sort(stretches.begin(), stretches.end());
  std::vector<std::pair<long double, long double>> merged;
  for (const auto& stretch : stretches) {
    if (!merged.empty() && stretch.first <= merged.back().second + kStretchSlack)
      merged.back().second = std::max(merged.back().second, stretch.second);
    else
      merged.push_back(stretch);
  }
  return merged;
}

bool WhollyInside(const TLineEnt& edge, const std::vector<Polygon>& region) {
  const auto stretches = StretchesInside(edge, region);
  return stretches.size() == 1 && stretches[0].first <= kStretchSlack &&
         stretches[0].second >= 1.0L - kStretchSlack;
}

// A solid the plan draws as a prism: a closed loop of level edges over the same loop lower
// down, with vertical edges at every corner between them.
struct Prism {
  Polygon footprint;
  long double bottom = 0.0L, top = 0.0L;
  std::vector<size_t> edges;  // indexes into the plan
};

struct Loop {
  Polygon corners;  // plan, in order round the loop
  long double z = 0.0L;
  std::vector<size_t> edges;
};

// The closed loops the lines of one level make, appended; false (and nothing appended) when
// the lines are no closed outlines.
bool AddLoops(const std::vector<TLineEnt>& plan, const std::vector<size_t>& indexes,
              std::vector<Loop>& loops) {
  std::vector<TLineEnt> lines;
  for (size_t i : indexes) lines.push_back(plan[i]);
  const OutlineGroups groups = GroupClosedOutlines(lines);
  if (!groups.fault.empty()) return false;
  std::vector<bool> taken(indexes.size(), false);
  for (const std::vector<TLineEnt>& ring : groups.outlines) {
    Loop loop;
    loop.z = plan[indexes.front()].st.z;
    for (const TLineEnt& side : ring) {
      loop.corners.push_back(side.st);
      // The grouping copies lines, turned where the ring runs against them.
      for (size_t k = 0; k < indexes.size(); ++k) {
        const TLineEnt& line = plan[indexes[k]];
        if (taken[k]) continue;
        if ((line.st == side.st && line.ed == side.ed) ||
            (line.st == side.ed && line.ed == side.st)) {
          taken[k] = true;
          loop.edges.push_back(indexes[k]);
          break;
        }
      }
    }
    if (loop.corners.size() >= 3) loops.push_back(std::move(loop));
  }
  return true;
}

// The lines of a level that are no closed outlines together (a wall or fence drawn alone, two
// outlines drawn as loose lines that touch), parted: lines with an end that meets no other
// taken away until none is left, and the rest grouped by the ends they share, in drawing order.
std::vector<std::vector<size_t>> MeetingGroups(const std::vector<TLineEnt>& plan,
                                               const std::vector<size_t>& indexes) {
  const size_t n = indexes.size();
  const auto end = [&](size_t e) -> const TAcadPoint& {
    const TLineEnt& line = plan[indexes[e / 2]];
    return e % 2 == 0 ? line.st : line.ed;
  };
  std::vector<std::vector<size_t>> meets(2 * n);  // per end, the lines meeting it
  for (size_t a = 0; a < 2 * n; ++a)
    for (size_t b = a + 1; b < 2 * n; ++b)
      if (a / 2 != b / 2 &&
          std::hypot(end(a).x - end(b).x, end(a).y - end(b).y) <= kSiteCornerGap) {
        meets[a].push_back(b / 2);
        meets[b].push_back(a / 2);
      }
  std::vector<bool> alive(n, true);
  for (bool pruned = true; pruned;) {
    pruned = false;
    for (size_t i = 0; i < n; ++i)
      for (size_t e = 2 * i; e < 2 * i + 2 && alive[i]; ++e)
        if (std::none_of(meets[e].begin(), meets[e].end(), [&](size_t j) { return alive[j]; })) {
          alive[i] = false;
          pruned = true;
        }
  }
  std::vector<size_t> group(n, n);
  std::vector<std::vector<size_t>> groups;
  for (size_t i = 0; i < n; ++i) {
    if (!alive[i] || group[i] < n) continue;
    groups.emplace_back();
    std::vector<size_t> stack{i};
    group[i] = groups.size() - 1;
    while (!stack.empty()) {
      const size_t line = stack.back();
      stack.pop_back();
      groups.back().push_back(indexes[line]);
      for (size_t e = 2 * line; e < 2 * line + 2; ++e)
        for (size_t j : meets[e])
          if (alive[j] && group[j] == n) {
            group[j] = group[i];
            stack.push_back(j);
          }
    }
    std::sort(groups.back().begin(), groups.back().end());
  }
  return groups;
}

// The closed loops of level edges, level by level. Where a level's lines are no closed
// outlines all together, each group of lines that meet is taken alone, so that one wall drawn
// on its own leaves the other buildings of its level their loops.
std::vector<Loop> LevelLoops(const std::vector<TLineEnt>& plan) {
  std::vector<size_t> level;
  for (size_t i = 0; i < plan.size(); ++i)
    if (std::fabs(plan[i].st.z - plan[i].ed.z) <= kSameLevel && PlanLength(plan[i]) > kSameLevel)
      level.push_back(i);
  std::stable_sort(level.begin(), level.end(),
                   [&](size_t a, size_t b) { return plan[a].st.z < plan[b].st.z; });
  std::vector<Loop> loops;
  for (size_t from = 0; from < level.size();) {
    size_t to = from + 1;
    while (to < level.size() && plan[level[to]].st.z - plan[level[from]].st.z <= kSameLevel) ++to;
    std::vector<size_t> indexes(level.begin() + static_cast<std::ptrdiff_t>(from),
                                level.begin() + static_cast<std::ptrdiff_t>(to));
    std::sort(indexes.begin(), indexes.end());  // as drawn, so that polylines stay runs
    if (!AddLoops(plan, indexes, loops))
      for (const std::vector<size_t>& group : MeetingGroups(plan, indexes))
        AddLoops(plan, group, loops);
    from = to;
  }
  return loops;
}

bool SameCorners(const Polygon& a, const Polygon& b) {
  if (a.size() != b.size()) return false;
  for (const TAcadPoint& p : a)
    if (std::none_of(b.begin(), b.end(),
                     [&](const TAcadPoint& q) { return std::hypot(p.x - q.x, p.y - q.y) <= kSameLevel; }))
      return false;
  return true;
}

// The vertical edges standing at a corner between two heights, when together they reach
// from the one to the other; empty otherwise.
std::optional<std::vector<size_t>> Uprights(const std::vector<TLineEnt>& plan,
                                            const std::vector<size_t>& vertical,
                                            const TAcadPoint& corner, long double bottom,
                                            long double top) {
  std::vector<size_t> found;
  std::vector<std::pair<long double, long double>> spans;
  for (size_t i : vertical) {
    const TLineEnt& e = plan[i];
    if (std::hypot(e.st.x - corner.x, e.st.y - corner.y) > kSameLevel) continue;
    const long double z0 = std::min(e.st.z, e.ed.z), z1 = std::max(e.st.z, e.ed.z);
    if (z0 < bottom - kSameLevel || z1 > top + kSameLevel) continue;
    found.push_back(i);
    spans.emplace_back(z0, z1);
  }
  std::sort(spans.begin(), spans.end());
  long double reached = bottom;
  for (const auto& [z0, z1] : spans) {
    if (z0 > reached + kSameLevel) break;
    reached = std::max(reached, z1);
  }
  if (reached < top - kSameLevel) return std::nullopt;
  return found;
}

// Each loop over the highest loop of the same corners below it that vertical edges join to it.
std::vector<Prism> FindPrisms(const std::vector<TLineEnt>& plan) {
  const std::vector<Loop> loops = LevelLoops(plan);
  std::vector<size_t> vertical;
  for (size_t i = 0; i < plan.size(); ++i)
    if (PlanLength(plan[i]) <= kSameLevel && std::fabs(plan[i].ed.z - plan[i].st.z) > kSameLevel)
      vertical.push_back(i);
  std::vector<Prism> prisms;
  for (const Loop& top : loops) {
    const Loop* below = nullptr;
    std::vector<size_t> uprights;
    for (const Loop& candidate : loops) {
      if (candidate.z >= top.z - kSameLevel || !SameCorners(top.corners, candidate.corners)) continue;
      if (below && candidate.z <= below->z) continue;
      std::vector<size_t> all;
      bool joined = true;
      for (const TAcadPoint& corner : top.corners) {
        const auto found = Uprights(plan, vertical, corner, candidate.z, top.z);
        if (!found) {
          joined = false;
          break;
        }
        all.insert(all.end(), found->begin(), found->end());
      }
      if (!joined) continue;
      below = &candidate;
      uprights = std::move(all);
    }
    if (!below) continue;
    Prism prism{top.corners, below->z, top.z, top.edges};
    prism.edges.insert(prism.edges.end(), below->edges.begin(), below->edges.end());
    prism.edges.insert(prism.edges.end(), uprights.begin(), uprights.end());
    prisms.push_back(std::move(prism));
  }
  return prisms;
}

TLineEnt Piece(const TLineEnt& edge, long double t0, long double t1) {
  TLineEnt piece = edge;
  piece.st = edge.st + (edge.ed - edge.st) * t0;
  piece.ed = edge.st + (edge.ed - edge.st) * t1;
  return piece;
}

// The edges of a prism cut to a region, from its convex pieces: the roof's and the base's
// along the outline of their union, and the vertical edges where the outline turns. The sides
// the pieces share inside the prism are no edges of it, and a drawing of the cut plan shows
// none.
void AddCutPrism(const std::vector<HeightPiece>& pieces, long double bottom,
                 std::vector<TLineEnt>& cut) {
  if (pieces.empty()) return;
  const long double top = pieces.front().roof.a;
  const std::vector<TLineEnt> outline = PieceOutline(pieces);
  struct Corner {
    TAcadPoint at;
    std::vector<TAcadPoint> ways;  // unit directions of the outline's sides leaving it
  };
  std::vector<Corner> corners;
  const auto meet = [&](const TAcadPoint& p, const TAcadPoint& toward) {
    const long double length = std::hypot(toward.x - p.x, toward.y - p.y);
    const TAcadPoint way = MakePoint((toward.x - p.x) / length, (toward.y - p.y) / length);
    for (Corner& corner : corners)
      if (std::hypot(corner.at.x - p.x, corner.at.y - p.y) <= kSameLevel) {
        corner.ways.push_back(way);
        return;
      }
    corners.push_back({p, {way}});
  };
  for (const TLineEnt& side : outline) {
    TLineEnt edge = side;
    edge.st.z = edge.ed.z = top;
    cut.push_back(edge);
    edge.st.z = edge.ed.z = bottom;
    cut.push_back(edge);
    meet(side.st, side.ed);
    meet(side.ed, side.st);
  }
  for (const Corner& corner : corners) {
    // Where the outline runs straight on, the wall has no edge.
    if (corner.ways.size() == 2 &&
        corner.ways[0].x * corner.ways[1].x + corner.ways[0].y * corner.ways[1].y < -1.0L + kStraightOn)
      continue;
    TLineEnt upright;
    upright.st = MakePoint(corner.at.x, corner.at.y, bottom);
    upright.ed = MakePoint(corner.at.x, corner.at.y, top);
    cut.push_back(upright);
  }
}

}  // namespace

std::vector<TLineEnt> ClipPlan(const std::vector<TLineEnt>& plan,
                               const std::vector<std::vector<TAcadPoint>>& region) {
  if (std::all_of(plan.begin(), plan.end(),
                  [&](const TLineEnt& edge) { return WhollyInside(edge, region); }))
    return plan;
  std::vector<TLineEnt> cut;
  std::vector<bool> used(plan.size(), false);
  std::vector<bool> kept(plan.size(), false);
  for (const Prism& prism : FindPrisms(plan)) {
    for (size_t i : prism.edges) used[i] = true;
    if (std::all_of(prism.edges.begin(), prism.edges.end(),
                    [&](size_t i) { return WhollyInside(plan[i], region); })) {
      for (size_t i : prism.edges)
        if (!kept[i]) {
          kept[i] = true;
          cut.push_back(plan[i]);
        }
      continue;
    }
    // The footprint cut into convex pieces, each cut to every piece of the region.
    std::vector<HeightPiece> pieces;
    for (const Polygon& part : ConvexPieces(prism.footprint))
      for (const Polygon& area : region) {
        Polygon clipped = part;
        for (size_t i = 0; i < area.size() && !clipped.empty(); ++i)
          clipped = ClipConvex(clipped, LeftOf(area[i], area[(i + 1) % area.size()]));
        if (clipped.size() >= 3) pieces.push_back({std::move(clipped), {prism.top, 0, 0}, -1});
      }
    AddCutPrism(pieces, prism.bottom, cut);
  }
  // What is not a prism, segment by segment.
  for (size_t i = 0; i < plan.size(); ++i) {
    if (used[i]) continue;
    for (const auto& [t0, t1] : StretchesInside(plan[i], region)) {
      if (t1 - t0 <= kStretchSlack && PlanLength(plan[i]) > kSameLevel) continue;
      cut.push_back(Piece(plan[i], t0, t1));
    }
  }
  return cut;
}

}  // namespace umbra
