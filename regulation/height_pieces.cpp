// regulation/height_pieces.cpp — convex pieces under the lowest of several planes.
#include "regulation/height_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace umbra {
namespace {

using Polygon = std::vector<TAcadPoint>;

// Below this (drawing units) two plan points are one, and a piece no thicker is nothing: the
// clipping of pieces by the limits' lines leaves slivers of rounding where lines meet.
constexpr long double kPieceGap = 1e-2L;
// Planes whose slopes differ by less than this per drawing unit are parallel.
constexpr long double kSameSlope = 1e-15L;

long double Cross(const TAcadPoint& o, const TAcadPoint& a, const TAcadPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

long double SignedArea(const Polygon& polygon) {
  long double area = 0.0L;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const TAcadPoint& p = polygon[i];
    const TAcadPoint& q = polygon[(i + 1) % polygon.size()];
    area += p.x * q.y - q.x * p.y;
  }
  return area / 2.0L;
}

bool Near(const TAcadPoint& a, const TAcadPoint& b) {
  return std::fabs(a.x - b.x) <= kPieceGap && std::fabs(a.y - b.y) <= kPieceGap;
}

// Repeated points and points in line with their neighbours taken out.
Polygon Tidy(Polygon polygon) {
  bool changed = true;
  while (changed && polygon.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < polygon.size() && polygon.size() >= 3; ++i) {
      const TAcadPoint& prev = polygon[(i + polygon.size() - 1) % polygon.size()];
      const TAcadPoint& next = polygon[(i + 1) % polygon.size()];
      const long double dx = next.x - prev.x, dy = next.y - prev.y;
      const long double length = std::sqrt(dx * dx + dy * dy);
      if (Near(polygon[i], next) ||
          (length > 0 && std::fabs(Cross(prev, polygon[i], next)) / length <= kPieceGap * 1e-3L &&
           (polygon[i].x - prev.x) * dx + (polygon[i].y - prev.y) * dy >= 0 &&
           (next.x - polygon[i].x) * dx + (next.y - polygon[i].y) * dy >= 0)) {
        polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  if (polygon.size() < 3) return {};
  return polygon;
}

// The largest extent of a polygon across its longest side: a piece thinner than kPieceGap is
// a sliver.
bool Sliver(const Polygon& polygon) {
  if (polygon.size() < 3) return true;
  long double longest = 0.0L;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const TAcadPoint& p = polygon[i];
    const TAcadPoint& q = polygon[(i + 1) % polygon.size()];
    longest = std::max(longest, std::hypot(q.x - p.x, q.y - p.y));
  }
  return !(longest > 0) || std::fabs(SignedArea(polygon)) / longest <= kPieceGap;
}

bool Convex(const Polygon& polygon) {
  for (size_t i = 0; i < polygon.size(); ++i)
    if (Cross(polygon[i], polygon[(i + 1) % polygon.size()], polygon[(i + 2) % polygon.size()]) <
        -kPieceGap * 1e-3L)
      return false;
  return true;
}

HalfPlane Complement(const HalfPlane& half) { return {-half.nx, -half.ny, -half.c}; }

// The points where the first plane lies at or below the second; nothing (nx = ny = 0 and
// c < 0) or everything (c >= 0) when they are parallel.
HalfPlane AtOrBelow(const HeightPlane& first, const HeightPlane& second) {
  return {first.bx - second.bx, first.by - second.by, second.a - first.a};
}

bool Everything(const HalfPlane& half) {
  return std::fabs(half.nx) < kSameSlope && std::fabs(half.ny) < kSameSlope && half.c >= 0;
}
bool Nothing(const HalfPlane& half) {
  return std::fabs(half.nx) < kSameSlope && std::fabs(half.ny) < kSameSlope && half.c < 0;
}

Polygon Clip(const Polygon& polygon, const HalfPlane& half) {
  if (Everything(half)) return polygon;
  if (Nothing(half)) return {};
  return ClipConvex(polygon, half);
}

struct Work {
  Polygon outline;
  int limit = -1;
};

// A piece under the limits so far, given one more limit: the parts outside the new limit's
// domain as they were, the part inside under the lower of the two.
void AddLimit(const Work& work, const std::vector<HeightLimit>& limits, int index,
              std::vector<Work>& out) {
  const HeightLimit& limit = limits[static_cast<size_t>(index)];
  Polygon inside = work.outline;
  for (const HalfPlane& half : limit.domain) {
    Polygon outside = Clip(inside, Complement(half));
    if (!Sliver(outside)) out.push_back({std::move(outside), work.limit});
    inside = Clip(inside, half);
    if (Sliver(inside)) return;
  }
  if (work.limit < 0) {
    out.push_back({std::move(inside), index});
    return;
  }
  const HalfPlane lower = AtOrBelow(limit.plane, limits[static_cast<size_t>(work.limit)].plane);
  // Parallel planes: one is the lower all over. Equal ones leave the complement of everything
  // as everything again (c = -0), which would keep the piece twice; the later limit takes it.
  if (Everything(lower) || Nothing(lower)) {
    out.push_back({std::move(inside), Everything(lower) ? index : work.limit});
    return;
  }
  Polygon below = Clip(inside, lower);
  Polygon above = Clip(inside, Complement(lower));
  if (!Sliver(below)) out.push_back({std::move(below), index});
  if (!Sliver(above)) out.push_back({std::move(above), work.limit});
}

}  // namespace

HalfPlane LeftOf(const TAcadPoint& a, const TAcadPoint& b) {
  return {b.y - a.y, -(b.x - a.x), (b.y - a.y) * a.x - (b.x - a.x) * a.y};
}

std::vector<TAcadPoint> ClipConvex(const std::vector<TAcadPoint>& polygon, const HalfPlane& half) {
  Polygon out;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const TAcadPoint& p = polygon[i];
    const TAcadPoint& q = polygon[(i + 1) % n];
    const long double fp = half.nx * p.x + half.ny * p.y - half.c;
    const long double fq = half.nx * q.x + half.ny * q.y - half.c;
    if (fp <= 0) out.push_back(p);
    if ((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) {
      const long double t = fp / (fp - fq);
      out.push_back(MakePoint(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, 0.0L));
    }
  }
  return Tidy(std::move(out));
}

std::vector<std::vector<TAcadPoint>> ConvexPieces(const std::vector<TAcadPoint>& polygon) {
  Polygon ring = Tidy(polygon);
  if (ring.size() < 3) return {};
  if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
  // Ear clipping: an ear is a convex corner whose triangle holds no other corner.
  std::vector<Polygon> pieces;
  while (ring.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < ring.size() && !cut; ++i) {
      const TAcadPoint& a = ring[(i + ring.size() - 1) % ring.size()];
      const TAcadPoint& b = ring[i];
      const TAcadPoint& c = ring[(i + 1) % ring.size()];
      if (Cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (const TAcadPoint& p : ring) {
        if (Near(p, a) || Near(p, b) || Near(p, c)) continue;
        if (Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0) empty = false;
      }
      if (!empty) continue;
      pieces.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) break;  // a polygon that crosses itself: what is left stands as it is
  }
  if (ring.size() >= 3) pieces.push_back(ring);
  // Neighbours merged across their shared side while the union stays convex.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i)
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        const Polygon& p = pieces[i];
        const Polygon& q = pieces[j];
        for (size_t s = 0; s < p.size() && !merged; ++s)
          for (size_t t = 0; t < q.size() && !merged; ++t) {
            if (!Near(p[s], q[(t + 1) % q.size()]) || !Near(p[(s + 1) % p.size()], q[t])) continue;
            Polygon joined;
            for (size_t k = 0; k < p.size(); ++k) joined.push_back(p[(s + 1 + k) % p.size()]);
            for (size_t k = 2; k < q.size(); ++k) joined.push_back(q[(t + k) % q.size()]);
            joined = Tidy(joined);
            if (!Convex(joined)) continue;
            pieces[i] = std::move(joined);
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
          }
      }
  }
  return pieces;
}

std::vector<HeightPiece> LowestLimits(const std::vector<std::vector<TAcadPoint>>& region,
                                      const std::vector<HeightLimit>& limits, long double base) {
  std::vector<Work> works;
  for (const Polygon& piece : region) works.push_back({piece, -1});
  for (size_t i = 0; i < limits.size(); ++i) {
    std::vector<Work> next;
    for (const Work& work : works) AddLimit(work, limits, static_cast<int>(i), next);
    works = std::move(next);
  }
  std::vector<HeightPiece> pieces;
  for (Work& work : works) {
    if (work.limit < 0) continue;
    const HeightPlane& roof = limits[static_cast<size_t>(work.limit)].plane;
    // Above the base only: roof - base > 0.
    Polygon above = Clip(work.outline, {-roof.bx, -roof.by, roof.a - base});
    if (Sliver(above)) continue;
    pieces.push_back({std::move(above), roof, work.limit});
  }
  return pieces;
}

std::vector<TLineEnt> PieceEdges(const std::vector<HeightPiece>& pieces, long double base) {
  std::vector<TLineEnt> edges;
  auto add = [&](const TAcadPoint& a, const TAcadPoint& b) {
    TLineEnt edge;
    edge.st = a;
    edge.ed = b;
    edges.push_back(edge);
  };
  for (const HeightPiece& piece : pieces) {
    const size_t n = piece.outline.size();
    for (size_t i = 0; i < n; ++i) {
      const TAcadPoint& p = piece.outline[i];
      const TAcadPoint& q = piece.outline[(i + 1) % n];
      const TAcadPoint top = MakePoint(p.x, p.y, piece.roof.at(p.x, p.y));
      add(top, MakePoint(q.x, q.y, piece.roof.at(q.x, q.y)));
      add(MakePoint(p.x, p.y, base), MakePoint(q.x, q.y, base));
      add(MakePoint(p.x, p.y, base), top);
    }
  }
  return edges;
}

std::vector<TLineEnt> PieceOutline(const std::vector<HeightPiece>& pieces) {
  std::vector<TLineEnt> outline;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Polygon& p = pieces[i].outline;
    for (size_t s = 0; s < p.size(); ++s) {
      const TAcadPoint a = p[s], b = p[(s + 1) % p.size()];
      const long double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
      if (!(length2 > 0)) continue;
      const long double length = std::sqrt(length2);
      // The stretches of a->b that a side of another piece running the other way covers.
      std::vector<std::pair<long double, long double>> covered;
      for (size_t j = 0; j < pieces.size(); ++j) {
        if (j == i) continue;
        const Polygon& q = pieces[j].outline;
        for (size_t t = 0; t < q.size(); ++t) {
          const TAcadPoint c = q[t], d = q[(t + 1) % q.size()];
          if (std::fabs(Cross(a, b, c)) / length > kPieceGap ||
              std::fabs(Cross(a, b, d)) / length > kPieceGap)
            continue;
          if ((d.x - c.x) * dx + (d.y - c.y) * dy >= 0) continue;
          const long double tc = ((c.x - a.x) * dx + (c.y - a.y) * dy) / length2;
          const long double td = ((d.x - a.x) * dx + (d.y - a.y) * dy) / length2;
          covered.emplace_back(std::max(0.0L, td), std::min(1.0L, tc));
        }
      }
      std::sort(covered.begin(), covered.end());
      long double from = 0.0L;
      const long double gap = kPieceGap / length;
      auto emit = [&](long double t0, long double t1) {
        if (t1 - t0 <= gap) return;
        TLineEnt edge;
        edge.st = MakePoint(a.x + dx * t0, a.y + dy * t0, 0.0L);
        edge.ed = MakePoint(a.x + dx * t1, a.y + dy * t1, 0.0L);
        outline.push_back(edge);
      };
      for (const auto& [t0, t1] : covered) {
        if (t1 <= t0) continue;
        emit(from, t0);
        from = std::max(from, t1);
      }
      emit(from, 1.0L);
    }
  }
  return outline;
}

std::vector<TLineEnt> PieceContour(const std::vector<HeightPiece>& pieces, long double z) {
  std::vector<TLineEnt> contour;
  for (const HeightPiece& piece : pieces) {
    std::vector<TAcadPoint> crossings;
    const size_t n = piece.outline.size();
    for (size_t i = 0; i < n; ++i) {
      const TAcadPoint& p = piece.outline[i];
      const TAcadPoint& q = piece.outline[(i + 1) % n];
      const long double fp = piece.roof.at(p.x, p.y) - z, fq = piece.roof.at(q.x, q.y) - z;
      if ((fp < 0 && fq >= 0) || (fp >= 0 && fq < 0)) {
        const long double t = fp / (fp - fq);
        crossings.push_back(MakePoint(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, z));
      }
    }
    if (crossings.size() == 2 && !Near(crossings[0], crossings[1])) {
      TLineEnt edge;
      edge.st = crossings[0];
      edge.ed = crossings[1];
      contour.push_back(edge);
    }
  }
  return contour;
}

long double PieceVolume(const std::vector<HeightPiece>& pieces, long double base) {
  long double volume = 0.0L;
  for (const HeightPiece& piece : pieces) {
    // The roof is linear: the mean height over the piece is the height over its centroid.
    long double area = 0.0L, cx = 0.0L, cy = 0.0L;
    const size_t n = piece.outline.size();
    for (size_t i = 0; i < n; ++i) {
      const TAcadPoint& p = piece.outline[i];
      const TAcadPoint& q = piece.outline[(i + 1) % n];
      const long double w = p.x * q.y - q.x * p.y;
      area += w;
      cx += (p.x + q.x) * w;
      cy += (p.y + q.y) * w;
    }
    if (area == 0) continue;
    cx /= 3.0L * area;
    cy /= 3.0L * area;
    volume += area / 2.0L * (piece.roof.at(cx, cy) - base);
  }
  return volume;
}

}  // namespace umbra
