// regulation/slant_road.cpp — the road limit's comparisons.
//
// Each road is the run of site edges beside one strip, as wide as the strip is at its
// narrowest. Depth into the site is measured from the road's boundary: square to a frontage
// piece over the band between the perpendiculars at its ends, and from the corner itself
// where two pieces of one road meet at a re-entrant corner of the site. The limit over each
// such reach is a plane (a fan of planes round a corner), so the conforming building is
// convex pieces under the lowest of them.
#include "regulation/slant_road.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "dxf/number_format.h"
#include "geom/tolerance.h"
#include "regulation/convex_regions.h"
#include "regulation/deemed_boundary.h"
#include "regulation/slant_points.h"

namespace umbra {
namespace {

constexpr long double kMetre = 1000.0L;
// The area of the widest road reaches 2 A from its boundary, and no further than this.
constexpr long double kWideAreaCap = 35.0L * kMetre;
// Beyond this from another road's centre line every road counts as the widest.
constexpr long double kCentreLineReach = 10.0L * kMetre;
// A road narrower than this reaches 10 m less half its width instead of twice its width.
constexpr long double kNarrowRoad = 4.0L * kMetre;
// Where the road is at least this wide the slope rises to 1.5 beyond 1.25 (W + 2 s).
constexpr long double kWideRoad = 12.0L * kMetre;
constexpr long double kReliefReach = 1.25L;
constexpr long double kReliefSlope = 1.5L;
// A site this much or more above the road deems the road raised by half the rest.
constexpr long double kRaisedFrom = 1.0L * kMetre;
// The cone of heights round a re-entrant corner is replaced by planes tangent to it along
// the middle of wedges no wider than this. Each lies under the cone, so the conforming
// building is never higher than the law allows: lower by at most slope x distance x
// (1 - cos 0.5°), 2 mm at 35 m on a slope of 1.5; each wedge's applicable distance is cut
// square to its middle, at most 1.3 mm beyond the circle at 35 m.
constexpr long double kWedgeAngle = kDegToRad;
// A turn within this many wedges of a whole number of them takes that number, not one more.
constexpr long double kWholeWedges = 1e-9L;
// A frontage runs along a piece of a region within this, drawing units.
constexpr long double kOnFrontage = 0.05L;
// Frontage shorter than this along a region is a touch at a corner, not frontage.
constexpr long double kShortestFrontage = 1.0L;
constexpr long double kNoCap = std::numeric_limits<long double>::infinity();

struct Vec {
  long double x = 0.0L, y = 0.0L;
};

Vec Unit(const TAcadPoint& from, const TAcadPoint& to) {
  const long double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
  return {dx / length, dy / length};
}

// A stretch of site edges beside a road, along one line.
struct Frontage {
  TAcadPoint from, to;  // counter-clockwise round the site
  Vec along() const { return Unit(from, to); }
  Vec inward() const { return {-along().y, along().x}; }  // the site lies on the left
};

// Where depth into the site is measured one way: square to a frontage piece over its band,
// or from a corner along one direction over a thin wedge. depth = g · (p - origin).
struct Reach {
  TAcadPoint origin;
  Vec g;
  ConvexSet along;  // the band or the wedge
};

struct Road {
  int number = 0;  // 1, 2, … in the order the site's outline meets them
  int strip = 0;
  long double width = 0.0L;    // the narrowest across its frontage
  long double setback = 0.0L;  // the plan's least distance to its frontage
  std::vector<Frontage> frontage;
  std::vector<Reach> reaches;
};

// A road as an area counts it: as wide as width, its limit no further than cap into the site.
struct Counted {
  size_t road = 0;
  long double width = 0.0L;
  long double cap = kNoCap;
};

struct AreaPlan {
  std::string words;
  std::vector<ConvexPiece> domain;
  std::vector<Counted> roads;
};

HalfPlane AtMost(Vec n, long double c) { return {n.x, n.y, c}; }
long double Dot(Vec v, const TAcadPoint& p) { return v.x * p.x + v.y * p.y; }

// depth in [from, to] over the reach.
ConvexSet Within(const Reach& reach, long double from, long double to) {
  ConvexSet set = reach.along;
  const long double base = Dot(reach.g, reach.origin);
  set.push_back(AtMost({-reach.g.x, -reach.g.y}, -(base + from)));
  set.push_back(AtMost(reach.g, base + to));
  return set;
}

// The band of a frontage piece: between the perpendiculars at its ends, or open along the
// road's line at an end where the frontage stops and the limit is held beyond it.
Reach BandReach(const Frontage& piece, bool openAtFrom, bool openAtTo) {
  const Vec d = piece.along();
  Reach reach{piece.from, piece.inward(), {}};
  if (!openAtFrom) reach.along.push_back(AtMost({-d.x, -d.y}, -Dot(d, piece.from)));
  if (!openAtTo) reach.along.push_back(AtMost(d, Dot(d, piece.to)));
  return reach;
}

// The wedges round a re-entrant corner, from the inward normal of the piece that ends there
// to that of the piece that starts there (turning clockwise).
std::vector<Reach> CornerReaches(const Frontage& before, const Frontage& after) {
  const Vec n0 = before.inward(), n1 = after.inward();
  const long double turn = std::atan2(n0.x * n1.y - n0.y * n1.x, n0.x * n1.x + n0.y * n1.y);
  const long double angle = -turn;  // clockwise, positive at a re-entrant corner
  const int count = std::max(1, static_cast<int>(std::ceil(angle / kWedgeAngle - kWholeWedges)));
  auto turned = [&](long double by) {
    const long double a = std::atan2(n0.y, n0.x) - by;
    return Vec{std::cos(a), std::sin(a)};
  };
  const TAcadPoint& c = before.to;
  std::vector<Reach> reaches;
  for (int m = 0; m < count; ++m) {
    const Vec r0 = turned(angle * m / count), r1 = turned(angle * (m + 1) / count);
    const Vec u = turned(angle * (m + 0.5L) / count);
    // On the clockwise side of r0 and the counter-clockwise side of r1.
    reaches.push_back({c,
                       u,
                       {AtMost({-r0.y, r0.x}, -r0.y * c.x + r0.x * c.y),
                        AtMost({r1.y, -r1.x}, r1.y * c.x - r1.x * c.y)}});
  }
  return reaches;
}

long double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

bool Meet(const Frontage& a, const Frontage& b) { return SamePoint(a.to, b.from, kSiteCornerGap); }

// Consecutive pieces beside the same strip along one line become one stretch.
std::vector<FacedEdge> MergedInLine(std::vector<FacedEdge> faced) {
  auto joins = [](const FacedEdge& a, const FacedEdge& b) {
    return a.strip == b.strip && SamePoint(a.to, b.from, kSiteCornerGap) &&
           std::fabs(Cross(Unit(a.from, a.to), Unit(b.from, b.to))) <= kAlongOneLine &&
           Unit(a.from, a.to).x * Unit(b.from, b.to).x +
                   Unit(a.from, a.to).y * Unit(b.from, b.to).y >
               0;
  };
  std::vector<FacedEdge> merged;
  for (const FacedEdge& piece : faced) {
    if (!merged.empty() && joins(merged.back(), piece)) {
      merged.back().to = piece.to;
      merged.back().width = std::min(merged.back().width, piece.width);
    } else {
      merged.push_back(piece);
    }
  }
  if (merged.size() > 1 && joins(merged.back(), merged.front())) {
    merged.front().from = merged.back().from;
    merged.front().width = std::min(merged.front().width, merged.back().width);
    merged.pop_back();
  }
  return merged;
}

long double SegmentDistance(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                            const TAcadPoint& d) {
  auto side = [](const TAcadPoint& o, const TAcadPoint& p, const TAcadPoint& q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
  };
  const long double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
  if (((s1 < 0 && s2 > 0) || (s1 > 0 && s2 < 0)) && ((s3 < 0 && s4 > 0) || (s3 > 0 && s4 < 0)))
    return 0.0L;
  return std::min({PlanDistanceToSegment(a, c, d), PlanDistanceToSegment(b, c, d),
                   PlanDistanceToSegment(c, a, b), PlanDistanceToSegment(d, a, b)});
}

// The plan's least horizontal distance to the road's frontage; 0 without a plan.
long double Setback(const Road& road, const std::vector<TLineEnt>& plan) {
  long double least = std::numeric_limits<long double>::infinity();
  for (const Frontage& piece : road.frontage)
    for (const TLineEnt& edge : plan)
      least = std::min(least, SegmentDistance(edge.st, edge.ed, piece.from, piece.to));
  return std::isfinite(least) ? least : 0.0L;
}

// The roads beside the site, with their reaches and the plan's setback from each.
std::vector<Road> FindRoads(const std::vector<FacedEdge>& faced, const std::vector<TLineEnt>& plan,
                            bool beyondFrontage) {
  std::vector<Road> roads;
  for (const FacedEdge& piece : MergedInLine(faced)) {
    if (PointDistance(piece.from, piece.to) <= kShortestFrontage) continue;
    auto road = std::find_if(roads.begin(), roads.end(),
                             [&](const Road& r) { return r.strip == piece.strip; });
    if (road == roads.end()) {
      roads.push_back({static_cast<int>(roads.size()) + 1, piece.strip, piece.width, 0, {}, {}});
      road = roads.end() - 1;
    }
    road->width = std::min<long double>(road->width, piece.width);
    road->frontage.push_back({piece.from, piece.to});
  }
  for (Road& road : roads) {
    const size_t n = road.frontage.size();
    for (const Frontage& piece : road.frontage) {
      bool joinedAtFrom = false, joinedAtTo = false;
      for (const Frontage& other : road.frontage) {
        if (&other == &piece) continue;
        joinedAtFrom = joinedAtFrom || Meet(other, piece);
        joinedAtTo = joinedAtTo || Meet(piece, other);
      }
      road.reaches.push_back(
          BandReach(piece, beyondFrontage && !joinedAtFrom, beyondFrontage && !joinedAtTo));
    }
    for (size_t i = 0; i < n; ++i) {
      const Frontage& before = road.frontage[i];
      const Frontage& after = road.frontage[(i + 1) % n];
      if (n > 1 && Meet(before, after) && Cross(before.along(), after.along()) < 0)
        for (Reach& reach : CornerReaches(before, after)) road.reaches.push_back(std::move(reach));
    }
    road.setback = Setback(road, plan);
  }
  return roads;
}

// Within distance of the road's boundary.
std::vector<ConvexSet> Near(const Road& road, long double distance) {
  std::vector<ConvexSet> sets;
  for (const Reach& reach : road.reaches) sets.push_back(Within(reach, 0.0L, distance));
  return sets;
}

std::string Metres(long double mm, int decimals) { return FormatFixed(mm / kMetre, decimals); }

std::string RoadWords(long double width) { return Metres(width, 1) + " m road"; }

// The distance a narrower road reaches into the site under the rule of two roads.
long double NarrowReach(long double width) {
  return std::min(width < kNarrowRoad ? kCentreLineReach - width / 2 : 2 * width, kWideAreaCap);
}

// The areas the roads split the site into: the widest road's (every road counts as the
// widest within 2 A and 35 m of it, and beyond 10 m of the other roads' centre lines), then
// each narrower road's in turn (it counts as itself, and the still narrower roads count as it
// within their own reach), each with what the areas before it left.
std::vector<AreaPlan> SplitAreas(const std::vector<Road>& roads,
                                 const std::vector<ConvexPiece>& site) {
  std::vector<size_t> order(roads.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return roads[a].width > roads[b].width; });
  const long double widest = roads[order[0]].width;
  std::vector<ConvexSet> nearWidest, nearOthers;
  AreaPlan first;
  size_t next = 0;
  for (; next < order.size() && roads[order[next]].width >= widest - kSameStripWidth; ++next) {
    const Road& road = roads[order[next]];
    for (ConvexSet& set : Near(road, std::min(2 * widest, kWideAreaCap)))
      nearWidest.push_back(std::move(set));
  }
  for (size_t k = next; k < order.size(); ++k) {
    const Road& road = roads[order[k]];
    const long double reach = kCentreLineReach - road.width / 2;
    if (reach > 0)
      for (ConvexSet& set : Near(road, reach)) nearOthers.push_back(std::move(set));
  }
  first.domain = InsideUnion(site, nearWidest);
  std::vector<ConvexPiece> rest = OutsideUnion(site, nearWidest);
  for (ConvexPiece& piece : OutsideUnion(rest, nearOthers))
    first.domain.push_back(std::move(piece));
  rest = InsideUnion(rest, nearOthers);
  for (size_t k = 0; k < order.size(); ++k) first.roads.push_back({order[k], widest, kNoCap});
  std::vector<AreaPlan> areas{std::move(first)};
  for (size_t k = next; k < order.size(); ++k) {
    const Road& road = roads[order[k]];
    const std::vector<ConvexSet> near = Near(road, NarrowReach(road.width));
    AreaPlan area;
    area.domain = InsideUnion(rest, near);
    rest = OutsideUnion(rest, near);
    area.roads.push_back({order[k], road.width, kNoCap});
    for (size_t j = k + 1; j < order.size(); ++j)
      area.roads.push_back({order[j], road.width, NarrowReach(roads[order[j]].width)});
    area.words = "area of the " + RoadWords(road.width);
    if (!area.domain.empty()) areas.push_back(std::move(area));
  }
  areas[0].words = (roads.size() == 1 ? "" : "area of the ") + RoadWords(widest);
  // Two narrower roads of one width name their areas apart by the roads' numbers.
  for (size_t i = 1; i < areas.size(); ++i) {
    const Road& own = roads[areas[i].roads[0].road];
    for (size_t j = 1; j < areas.size(); ++j)
      if (j != i && std::fabs(roads[areas[j].roads[0].road].width - own.width) <= kSameStripWidth) {
        areas[i].words += ", road " + std::to_string(own.number);
        break;
      }
  }
  return areas;
}

// What the limit of one counted road is over an area: its reach and slope by depth.
struct RoadLimit {
  long double level = 0.0L;  // the deemed road level the heights are measured from
  long double slope = 0.0L;
  long double width = 0.0L, setback = 0.0L;
  long double applicable = 0.0L;  // depth where the applicable distance ends
  long double cap = kNoCap;
  std::optional<long double> relief;  // depth where the slope becomes 1.5
};

RoadLimit LimitOf(const Road& road, const Counted& counted, const SlantZone& zone,
                  long double distance, long double level) {
  RoadLimit limit;
  limit.level = level;
  limit.slope = zone.roadSlope;
  limit.width = counted.width;
  limit.setback = road.setback;
  // The far side is deemed moved out by the setback for the applicable distance as well: the
  // Act puts the moved line in place of the far side throughout the limit's clause.
  limit.applicable = distance - counted.width - road.setback;
  limit.cap = counted.cap;
  if (zone.wideRoadRelief && counted.width >= kWideRoad - kSameStripWidth)
    limit.relief = kReliefReach * (counted.width + 2 * road.setback) - counted.width - road.setback;
  return limit;
}

HeightPlane PlaneOver(const Reach& reach, const RoadLimit& limit, long double slope) {
  const long double at0 =
      limit.level + slope * (limit.width + limit.setback - Dot(reach.g, reach.origin));
  return {at0, slope * reach.g.x, slope * reach.g.y};
}

void AddLimits(const Road& road, const RoadLimit& limit, std::vector<HeightLimit>& limits) {
  const long double end = std::min(limit.applicable, limit.cap);
  const long double start = limit.setback;
  if (!(end > start)) return;
  for (const Reach& reach : road.reaches) {
    if (limit.relief && *limit.relief < end) {
      const long double turn = std::max(*limit.relief, start);
      if (turn > start)
        limits.push_back({PlaneOver(reach, limit, limit.slope), Within(reach, start, turn)});
      limits.push_back({PlaneOver(reach, limit, kReliefSlope), Within(reach, turn, end)});
    } else {
      limits.push_back({PlaneOver(reach, limit, limit.slope), Within(reach, start, end)});
    }
  }
}

// The parameter stretches of the segment a-b that run along the region's pieces.
std::vector<std::pair<long double, long double>> AlongRegion(
    const TAcadPoint& a, const TAcadPoint& b, const std::vector<ConvexPiece>& region) {
  std::vector<std::pair<long double, long double>> spans;
  const long double length = std::hypot(b.x - a.x, b.y - a.y);
  for (const ConvexPiece& piece : region) {
    long double t0 = 0.0L, t1 = 1.0L;
    for (size_t i = 0; i < piece.size() && t0 < t1; ++i) {
      const TAcadPoint& p = piece[i];
      const TAcadPoint& q = piece[(i + 1) % piece.size()];
      const HalfPlane half = LeftOf(p, q);
      const long double norm = std::hypot(half.nx, half.ny);
      const long double fa = (half.nx * a.x + half.ny * a.y - half.c) / norm;
      const long double fb = (half.nx * b.x + half.ny * b.y - half.c) / norm;
      // A side along the frontage takes it within kOnFrontage; a side across it cuts it where
      // it crosses, exactly, so that the points face the ends of the area's frontage.
      if (std::fabs(fa) <= kOnFrontage && std::fabs(fb) <= kOnFrontage) {
        continue;
      } else if (fa > 0 && fb > 0) {
        t1 = t0;
      } else if (fa > 0) {
        t0 = std::max(t0, fa / (fa - fb));
      } else if (fb > 0) {
        t1 = std::min(t1, fa / (fa - fb));
      }
    }
    if ((t1 - t0) * length > kShortestFrontage) spans.emplace_back(t0, t1);
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<long double, long double>> merged;
  for (const auto& span : spans) {
    if (!merged.empty() && span.first <= merged.back().second + kOnFrontage / length)
      merged.back().second = std::max(merged.back().second, span.second);
    else
      merged.push_back(span);
  }
  return merged;
}

// The points of a road along the area's frontage, on the far side deemed moved by the setback.
void AddPoints(const Road& road, const RoadLimit& limit, const std::vector<ConvexPiece>& region,
               SkyCheckArea& area) {
  for (const Frontage& piece : road.frontage) {
    const Vec out{-piece.inward().x, -piece.inward().y};
    const long double offset = limit.width + limit.setback;
    for (const auto& [t0, t1] : AlongRegion(piece.from, piece.to, region)) {
      auto facing = [&](long double t, long double z) {
        return MakePoint(piece.from.x + (piece.to.x - piece.from.x) * t + out.x * offset,
                         piece.from.y + (piece.to.y - piece.from.y) * t + out.y * offset, z);
      };
      TLineEnt line;
      line.st = facing(t0, 0.0L);
      line.ed = facing(t1, 0.0L);
      area.pointLine.push_back(line);
      for (const TAcadPoint& at :
           EvenPoints(facing(t0, limit.level), facing(t1, limit.level), limit.width / 2)) {
        SkyCheckPoint point;
        point.number = static_cast<int>(area.points.size()) + 1;
        point.at = at;
        area.points.push_back(point);
      }
    }
  }
}

std::vector<std::string> Facts(const Road& road, const RoadLimit& limit, double distanceMetres) {
  std::vector<std::string> facts;
  std::string line =
      "road " + std::to_string(road.number) + ": " + Metres(road.width, 2) + " m wide";
  if (std::fabs(limit.width - road.width) > kSameStripWidth)
    line += ", counted as " + Metres(limit.width, 2) + " m";
  line += ", slope " + FormatGeneral(limit.slope) + ", applicable distance " +
          FormatGeneral(distanceMetres) + " m";
  facts.push_back(line);
  facts.push_back("road " + std::to_string(road.number) + ": setback " + Metres(limit.setback, 2) +
                  " m, the far side deemed " + Metres(limit.width + limit.setback, 2) +
                  " m out; the limit from " + Metres(limit.setback, 2) + " m to " +
                  Metres(std::max(limit.setback, std::min(limit.applicable, limit.cap)), 2) +
                  " m into the site");
  if (limit.relief && *limit.relief < std::min(limit.applicable, limit.cap))
    facts.push_back("road " + std::to_string(road.number) + ": slope 1.5 beyond 1.25 (W + 2s) = " +
                    Metres(limit.width + limit.setback + *limit.relief, 2) +
                    " m from the deemed far side");
  if (std::isfinite(limit.cap))
    facts.push_back("road " + std::to_string(road.number) + ": counts within " +
                    Metres(limit.cap, 2) + " m of its boundary only");
  return facts;
}

// The deemed road level the road limit's heights and the points stand on, drawing units.
long double RoadLevel(double siteAboveRoad) {
  const long double above = siteAboveRoad * kMetre;
  return -above + std::max(0.0L, (above - kRaisedFrom) / 2);
}

// The stretch of segment s that segment t covers, running along the same line; none when
// they do not lie along one line or do not overlap.
std::optional<TLineEnt> Overlap(const TLineEnt& s, const TLineEnt& t) {
  const long double dx = s.ed.x - s.st.x, dy = s.ed.y - s.st.y, length2 = dx * dx + dy * dy;
  if (!(length2 > 0)) return std::nullopt;
  const long double length = std::sqrt(length2);
  auto off = [&](const TAcadPoint& p) {
    return std::fabs(dx * (p.y - s.st.y) - dy * (p.x - s.st.x)) / length;
  };
  if (off(t.st) > kOnFrontage || off(t.ed) > kOnFrontage) return std::nullopt;
  auto at = [&](const TAcadPoint& p) {
    return ((p.x - s.st.x) * dx + (p.y - s.st.y) * dy) / length2;
  };
  const long double t0 = std::max(0.0L, std::min(at(t.st), at(t.ed)));
  const long double t1 = std::min(1.0L, std::max(at(t.st), at(t.ed)));
  if ((t1 - t0) * length <= kShortestFrontage) return std::nullopt;
  TLineEnt line;
  line.st = MakePoint(s.st.x + dx * t0, s.st.y + dy * t0, 0.0L);
  line.ed = MakePoint(s.st.x + dx * t1, s.st.y + dy * t1, 0.0L);
  return line;
}

// Where each area meets the others: the stretches of its outline along another's.
void AddSplits(std::vector<SkyCheckArea>& areas) {
  for (size_t i = 0; i < areas.size(); ++i)
    for (size_t j = 0; j < areas.size(); ++j) {
      if (i == j) continue;
      for (const TLineEnt& mine : areas[i].regionOutline)
        for (const TLineEnt& theirs : areas[j].regionOutline)
          if (std::optional<TLineEnt> shared = Overlap(mine, theirs))
            areas[i].splits.push_back(*shared);
    }
}

}  // namespace

std::vector<SkyCheckArea> RoadAreas(const SlantSite& site, const SlantZone& zone,
                                    const SkyCheckOptions& options,
                                    std::vector<std::string>& notes) {
  const DeemedBoundary deemed = MakeDeemedBoundary(site.site, site.strips);
  for (const std::string& note : deemed.notes) notes.push_back(note);
  const std::vector<Road> roads = FindRoads(deemed.faced, site.plan, options.roadBeyondFrontage);
  if (roads.empty()) return {};
  std::vector<TAcadPoint> outline;
  for (const TLineEnt& edge : site.site) outline.push_back(edge.st);
  const std::vector<ConvexPiece> sitePieces = ConvexPieces(outline);
  const double distance = ApplicableDistance(zone, options.farPercent);
  const long double level = RoadLevel(options.siteAboveRoad);

  std::vector<SkyCheckArea> areas;
  for (const AreaPlan& plan : SplitAreas(roads, sitePieces)) {
    SkyCheckArea area;
    area.kind = SlantKind::kRoad;
    area.area = plan.words;
    area.base = 0.0L;
    std::vector<RoadLimit> counted;
    std::vector<ConvexSet> reach;
    std::vector<HeightLimit> limits;
    for (const Counted& c : plan.roads) {
      const Road& road = roads[c.road];
      counted.push_back(LimitOf(road, c, zone, distance * kMetre, level));
      const long double end = std::min(counted.back().applicable, c.cap);
      if (end > 0)
        for (ConvexSet& set : Near(road, end)) reach.push_back(std::move(set));
      AddLimits(road, counted.back(), limits);
    }
    area.region = InsideUnion(plan.domain, reach);
    if (area.region.empty()) {
      notes.push_back("the road limit does not reach into the site (" + plan.words + ")");
      continue;
    }
    area.conforming = LowestLimits(area.region, limits, area.base);
    area.plan = ClipPlan(site.plan, area.region);
    for (size_t i = 0; i < plan.roads.size(); ++i) {
      AddPoints(roads[plan.roads[i].road], counted[i], area.region, area);
      for (std::string& fact : Facts(roads[plan.roads[i].road], counted[i], distance))
        area.facts.push_back(std::move(fact));
    }
    if (options.siteAboveRoad >= 1.0)
      area.facts.push_back("site " + FormatFixed(options.siteAboveRoad, 2) +
                           " m above the road: the road deemed raised by " +
                           Metres(level + options.siteAboveRoad * kMetre, 2) + " m");
    if (options.siteAboveRoad != 0.0)
      area.facts.push_back("the points and the limit's heights from the deemed road level, " +
                           Metres(level, 2) + " m");
    std::vector<HeightPiece> flat;
    for (const ConvexPiece& piece : area.region) flat.push_back({piece, {}, 0});
    area.regionOutline = PieceOutline(flat);
    areas.push_back(std::move(area));
  }
  AddSplits(areas);
  return areas;
}

}  // namespace umbra
