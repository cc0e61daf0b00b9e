// regulation/slant_neighbour.cpp — the adjacent-land and north limits' comparisons.
#include "regulation/slant_neighbour.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "dxf/number_format.h"
#include "geom/tolerance.h"
#include "regulation/deemed_boundary.h"
#include "regulation/slant_points.h"

namespace umbra {
namespace {

using Polygon = std::vector<TAcadPoint>;

// Drawing units (millimetres) in a metre: the law's figures are metres.
constexpr long double kMetre = 1000.0L;
// The cone of heights round a corner of the boundary is taken as tangent planes over wedges
// no wider than this (radians): each plane lies under the cone, by at most 1 - cos(0.5 deg)
// of the distance (four parts in a hundred thousand), so the conforming building is never
// taller than the law allows.
constexpr long double kWedge = kDegToRad;
// Arcs of directions narrower than this (radians) are none: two edges in line leave a corner
// whose wedge has no width.
constexpr long double kNoArc = 1e-9L;
// A piece of a site edge no longer than this (drawing units) is no piece: what a road leaves
// of an edge it nearly covers, as the deemed boundary cuts edges.
constexpr long double kShortestPiece = kFacesStrip;
// Two measurement points this near (drawing units) are one: the ends of neighbouring pieces.
constexpr long double kSamePlace = 1e-3L;
// A piece faces north when the northward part of its outward normal exceeds this: a piece
// running due north faces neither way, and one nearly so would put its road's far side,
// measured due north, beyond any site.
constexpr long double kFacesNorth = 1e-9L;

// The north limit's slope.
constexpr long double kNorthSlope = 1.25L;

// A piece of a site edge: the adjacent boundary, or a piece that faces a road.
struct BoundaryPiece {
  TAcadPoint a, b;
  const FacedEdge* road = nullptr;
  long double ux = 0, uy = 0;  // unit direction a -> b; outward is (uy, -ux)
};

BoundaryPiece MakePiece(const TAcadPoint& a, const TAcadPoint& b, const FacedEdge* road) {
  BoundaryPiece piece{MakePoint(a.x, a.y), MakePoint(b.x, b.y), road, 0, 0};
  const long double length = std::hypot(b.x - a.x, b.y - a.y);
  piece.ux = (b.x - a.x) / length;
  piece.uy = (b.y - a.y) / length;
  return piece;
}

// The site's outline cut into pieces, in its order: where a faced piece lies along an edge,
// that piece faces its road; the rest of the edge is the adjacent boundary.
std::vector<BoundaryPiece> SitePieces(const std::vector<TLineEnt>& site,
                                      const std::vector<FacedEdge>& faced) {
  std::vector<BoundaryPiece> pieces;
  for (const TLineEnt& edge : site) {
    const long double length = std::hypot(edge.ed.x - edge.st.x, edge.ed.y - edge.st.y);
    if (length <= kShortestPiece) continue;
    const long double ux = (edge.ed.x - edge.st.x) / length, uy = (edge.ed.y - edge.st.y) / length;
    const auto along = [&](const TAcadPoint& p) {
      return (p.x - edge.st.x) * ux + (p.y - edge.st.y) * uy;
    };
    const auto off = [&](const TAcadPoint& p) {
      return std::fabs((p.x - edge.st.x) * uy - (p.y - edge.st.y) * ux);
    };
    std::vector<std::pair<long double, const FacedEdge*>> roads;
    for (const FacedEdge& road : faced) {
      const long double s0 = along(road.from), s1 = along(road.to);
      if (off(road.from) > kFacesStrip || off(road.to) > kFacesStrip || s1 <= s0) continue;
      if (s0 < -kFacesStrip || s1 > length + kFacesStrip) continue;
      roads.emplace_back(s0, &road);
    }
    std::sort(roads.begin(), roads.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    const auto at = [&](long double s) {
      return MakePoint(edge.st.x + ux * s, edge.st.y + uy * s);
    };
    long double from = 0;
    for (const auto& [s0, road] : roads) {
      if (s0 - from > kShortestPiece) pieces.push_back(MakePiece(at(from), at(s0), nullptr));
      const long double s1 = std::min(length, along(road->to));
      if (s1 - std::max(from, s0) > kShortestPiece)
        pieces.push_back(MakePiece(at(std::max(from, s0)), at(s1), road));
      from = std::max(from, s1);
    }
    if (length - from > kShortestPiece) pieces.push_back(MakePiece(at(from), at(length), nullptr));
  }
  return pieces;
}

long double DeemedRaise(const SkyCheckOptions& options) {
  return kMetre * std::max(0.0L, (static_cast<long double>(options.siteLower) - 1.0L) / 2.0L);
}

std::string Metres(long double units) { return FormatFixed(static_cast<double>(units / kMetre), 3); }

// The comparison's frame over the whole site: the region, its outline, the plan cut to it.
SkyCheckArea WholeSite(const SlantSite& site, SlantKind kind) {
  SkyCheckArea area;
  area.kind = kind;
  area.area = "whole site";
  Polygon outline;
  for (const TLineEnt& edge : site.site) {
    outline.push_back(MakePoint(edge.st.x, edge.st.y));
    TLineEnt side = edge;
    side.st.z = side.ed.z = 0;
    area.regionOutline.push_back(side);
  }
  area.region = ConvexPieces(outline);
  area.base = 0.0L;
  area.plan = ClipPlan(site.plan, area.region);
  return area;
}

TLineEnt PlanLine(const TAcadPoint& a, const TAcadPoint& b) {
  TLineEnt line;
  line.st = MakePoint(a.x, a.y);
  line.ed = MakePoint(b.x, b.y);
  return line;
}

// Points appended in order, one where it falls on the last one (the end of the piece before).
void AddPoints(const std::vector<TAcadPoint>& more, std::vector<SkyCheckPoint>& points) {
  for (const TAcadPoint& p : more) {
    if (!points.empty() && std::hypot(points.back().at.x - p.x, points.back().at.y - p.y) <= kSamePlace)
      continue;
    SkyCheckPoint point;
    point.at = p;
    points.push_back(point);
  }
}

// The last point dropped where the line closes on the first, then every point numbered.
void NumberPoints(std::vector<SkyCheckPoint>& points) {
  if (points.size() > 1 && std::hypot(points.back().at.x - points.front().at.x,
                                      points.back().at.y - points.front().at.y) <= kSamePlace)
    points.pop_back();
  for (size_t i = 0; i < points.size(); ++i) points[i].number = static_cast<int>(i) + 1;
}

// Where the points' numbering starts: the first piece that takes points after one that does
// not, so that a run of pieces round the outline's first corner is numbered in one go.
template <typename Takes>
size_t FirstOfRun(const std::vector<BoundaryPiece>& pieces, Takes takes) {
  const size_t n = pieces.size();
  for (size_t i = 0; i < n; ++i)
    if (takes(pieces[i]) && !takes(pieces[(i + n - 1) % n])) return i;
  return 0;
}

// --- distances to the adjacent boundary ---------------------------------------------------

long double Angle(long double x, long double y) { return std::atan2(y, x); }

long double Turn(long double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// An arc of directions: from start, counter-clockwise through length (radians).
struct Arc {
  long double start = 0, length = 0;
};

std::vector<Arc> Intersect(const std::vector<Arc>& arcs, const Arc& with) {
  std::vector<Arc> out;
  for (const Arc& arc : arcs) {
    const long double d = Turn(with.start - arc.start);
    // with, seen from arc.start: [d, d + length] and the same a turn earlier.
    for (const long double from : {d, d - kTwoPi}) {
      const long double lo = std::max(0.0L, from), hi = std::min(arc.length, from + with.length);
      if (hi - lo > kNoArc) out.push_back({arc.start + lo, hi - lo});
    }
  }
  return out;
}

// The directions from a corner of the boundary in which its points lie nearer the corner
// than either piece's line and inside the site: within the corner's inside angle, beyond the
// end of an adjacent piece that arrives there and before the start of one that leaves.
std::vector<Arc> CornerArcs(const BoundaryPiece& in, const BoundaryPiece& out) {
  const long double angleIn = Angle(in.ux, in.uy), angleOut = Angle(out.ux, out.uy);
  std::vector<Arc> arcs{{angleOut, Turn(angleIn + kPi - angleOut)}};
  if (arcs[0].length <= kNoArc) return {};
  if (!in.road) arcs = Intersect(arcs, {angleIn - kHalfPi, kPi});
  if (!out.road) arcs = Intersect(arcs, {angleOut + kHalfPi, kPi});
  return arcs;
}

struct AdjacentLaw {
  long double ground = 0;  // the deemed ground's height, drawing units
  long double rise = 0;    // R, drawing units
  long double slope = 0;   // S
  long double setback = 0; // s, drawing units
};

// Height over a place at distance d (a linear function of the place) from the boundary:
// R + S (d + s), and R alone for d up to s where there is a setback.
void AddDistanceLimits(const AdjacentLaw& law, const HeightPlane& distance,
                       const std::vector<HalfPlane>& domain, std::vector<HeightLimit>& limits) {
  const long double k = law.ground + law.rise + law.slope * law.setback;
  limits.push_back({{k + law.slope * distance.a, law.slope * distance.bx, law.slope * distance.by},
                    domain});
  if (law.setback > 0) {
    std::vector<HalfPlane> near = domain;
    near.push_back({distance.bx, distance.by, law.setback - distance.a});
    limits.push_back({{law.ground + law.rise, 0, 0}, std::move(near)});
  }
}

std::vector<HeightLimit> AdjacentLimits(const std::vector<BoundaryPiece>& pieces,
                                        const AdjacentLaw& law) {
  std::vector<HeightLimit> limits;
  const size_t n = pieces.size();
  for (const BoundaryPiece& piece : pieces) {
    if (piece.road) continue;
    // The band inward of the piece, between the perpendiculars at its ends; the distance
    // inward is (p - a) . (-uy, ux).
    const long double nx = -piece.uy, ny = piece.ux;
    const HeightPlane distance{-(nx * piece.a.x + ny * piece.a.y), nx, ny};
    const std::vector<HalfPlane> band{
        {-piece.ux, -piece.uy, -(piece.ux * piece.a.x + piece.uy * piece.a.y)},
        {piece.ux, piece.uy, piece.ux * piece.b.x + piece.uy * piece.b.y},
        {-nx, -ny, -(nx * piece.a.x + ny * piece.a.y)}};
    AddDistanceLimits(law, distance, band, limits);
  }
  for (size_t i = 0; i < n; ++i) {
    const BoundaryPiece& in = pieces[i];
    const BoundaryPiece& out = pieces[(i + 1) % n];
    if (in.road && out.road) continue;
    const TAcadPoint c = in.b;
    for (const Arc& arc : CornerArcs(in, out)) {
      const int count = static_cast<int>(std::ceil(arc.length / kWedge - kNoArc));
      const long double step = arc.length / count;
      for (int k = 0; k < count; ++k) {
        const long double t0 = arc.start + step * k, t1 = t0 + step, tm = t0 + step / 2;
        const TAcadPoint d0 = MakePoint(c.x + std::cos(t0), c.y + std::sin(t0));
        const TAcadPoint d1 = MakePoint(c.x + std::cos(t1), c.y + std::sin(t1));
        const long double mx = std::cos(tm), my = std::sin(tm);
        // The plane touching the cone of distances to c along the wedge's middle.
        const HeightPlane distance{-(mx * c.x + my * c.y), mx, my};
        AddDistanceLimits(law, distance, {LeftOf(c, d0), LeftOf(d1, c)}, limits);
      }
    }
  }
  return limits;
}

long double SegmentDistance(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                            const TAcadPoint& d) {
  TAcadPoint crossing;
  if (SegmentIntersection(a, b, c, d, false, crossing) && IsOnSegment(crossing, a, b) &&
      IsOnSegment(crossing, c, d))
    return 0;
  return std::min({PlanDistanceToSegment(a, c, d), PlanDistanceToSegment(b, c, d),
                   PlanDistanceToSegment(c, a, b), PlanDistanceToSegment(d, a, b)});
}

// The least plan distance from the parts of the plan above a height to the adjacent boundary;
// empty when no part rises above it.
std::optional<long double> SetbackAbove(const std::vector<TLineEnt>& plan, long double height,
                                        const std::vector<BoundaryPiece>& pieces) {
  std::optional<long double> least;
  for (const TLineEnt& edge : plan) {
    const long double z0 = edge.st.z, z1 = edge.ed.z;
    if (z0 <= height && z1 <= height) continue;  // strict: a roof at R rises nowhere above it
    // The stretch of the edge above the height.
    TAcadPoint p = edge.st, q = edge.ed;
    if (z0 <= height) p = edge.st + (edge.ed - edge.st) * ((height - z0) / (z1 - z0));
    if (z1 <= height) q = edge.st + (edge.ed - edge.st) * ((height - z0) / (z1 - z0));
    for (const BoundaryPiece& piece : pieces) {
      if (piece.road) continue;
      const long double d = SegmentDistance(p, q, piece.a, piece.b);
      if (!least || d < *least) least = d;
    }
  }
  return least;
}

// The points on the line a distance outside every adjacent piece, from its two ends; where
// two pieces of the boundary meet at a re-entrant corner their lines are cut where they cross.
void AdjacentPoints(const std::vector<BoundaryPiece>& pieces, long double out, long double spacing,
                    long double z, SkyCheckArea& area) {
  const size_t n = pieces.size();
  const auto moved = [&](const BoundaryPiece& piece, const TAcadPoint& p) {
    return MakePoint(p.x + piece.uy * out, p.y - piece.ux * out, z);
  };
  const size_t first = FirstOfRun(pieces, [](const BoundaryPiece& p) { return !p.road; });
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (first + k) % n;
    const BoundaryPiece& piece = pieces[i];
    if (piece.road) continue;
    const long double length = std::hypot(piece.b.x - piece.a.x, piece.b.y - piece.a.y);
    long double s0 = 0, s1 = length;
    // A re-entrant corner turns right: the moved lines cross short of the moved ends.
    const BoundaryPiece& before = pieces[(i + n - 1) % n];
    const BoundaryPiece& after = pieces[(i + 1) % n];
    const auto cut = [&](const BoundaryPiece& other, const TAcadPoint& corner) {
      // Where the moved line of other meets this piece's moved line, along this piece.
      const long double sine = piece.ux * other.uy - piece.uy * other.ux;
      if (std::fabs(sine) < kAlongOneLine) return std::optional<long double>{};
      const long double cosine = piece.ux * other.ux + piece.uy * other.uy;
      const long double fromCorner = out * (1 - cosine) / sine;  // signed, along this piece
      return std::optional<long double>{(corner.x - piece.a.x) * piece.ux +
                                        (corner.y - piece.a.y) * piece.uy + fromCorner};
    };
    if (!after.road && n > 1 && piece.ux * after.uy - piece.uy * after.ux < 0)
      if (const auto s = cut(after, piece.b)) s1 = std::min(s1, *s);
    if (!before.road && n > 1 && before.ux * piece.uy - before.uy * piece.ux < 0)
      if (const auto s = cut(before, piece.a)) s0 = std::max(s0, *s);
    if (s1 < s0) continue;  // the corners' lines cross beyond the whole piece
    const TAcadPoint a = moved(piece, piece.a);
    const TAcadPoint from = MakePoint(a.x + piece.ux * s0, a.y + piece.uy * s0, z);
    const TAcadPoint to = MakePoint(a.x + piece.ux * s1, a.y + piece.uy * s1, z);
    area.pointLine.push_back(PlanLine(from, to));
    AddPoints(EvenPoints(from, to, spacing), area.points);
  }
  NumberPoints(area.points);
}

}  // namespace

std::vector<SkyCheckArea> AdjacentAreas(const SlantSite& site, const SlantZone& zone,
                                        const SkyCheckOptions& options,
                                        std::vector<std::string>& notes) {
  if (!zone.adjacent) {
    notes.push_back("the adjacent-land limit does not hold in the " + zone.key +
                    " zone (a low-rise zone): no adjacent comparison");
    return {};
  }
  if (site.site.size() < 3) return {};
  const std::vector<FacedEdge> faced = MakeDeemedBoundary(site.site, site.strips).faced;
  const std::vector<BoundaryPiece> pieces = SitePieces(site.site, faced);
  if (std::all_of(pieces.begin(), pieces.end(), [](const BoundaryPiece& p) { return p.road; })) {
    notes.push_back("every site edge faces a road: no adjacent boundary, no adjacent comparison");
    return {};
  }
  SkyCheckArea area = WholeSite(site, SlantKind::kAdjacent);
  AdjacentLaw law;
  law.ground = DeemedRaise(options);
  law.rise = kMetre * static_cast<long double>(zone.adjacent->rise);
  law.slope = static_cast<long double>(zone.adjacent->slope);
  const std::optional<long double> setback =
      SetbackAbove(area.plan, law.ground + law.rise, pieces);
  law.setback = setback.value_or(0.0L);
  area.conforming = LowestLimits(area.region, AdjacentLimits(pieces, law), area.base);

  // The lines of points: 16 m out every 8 m where the slope is 1.25, 12.4 m every 6.2 m.
  const bool gentle = law.slope < 2.0L;
  const long double out = kMetre * (gentle ? 16.0L : 12.4L);
  const long double spacing = kMetre * (gentle ? 8.0L : 6.2L);
  AdjacentPoints(pieces, out, spacing, law.ground, area);

  area.facts.push_back("height limit " + Metres(law.rise) + " m + " +
                       FormatFixed(static_cast<double>(law.slope), 2) +
                       " x (the distance to the adjacent boundary + s)");
  if (setback)
    area.facts.push_back("s = " + Metres(law.setback) + " m, the least distance from the plan's parts above " +
                         Metres(law.rise) + " m to the adjacent boundary; the conforming building is " +
                         Metres(law.rise) + " m high within it");
  else
    area.facts.push_back("no part of the plan rises above " + Metres(law.rise) + " m: s = 0");
  if (law.ground > 0)
    area.facts.push_back("the site lies " + FormatFixed(options.siteLower, 3) +
                         " m below its neighbours: ground and points deemed " + Metres(law.ground) +
                         " m higher");
  area.facts.push_back("points " + Metres(out) + " m outside the adjacent boundary, at most " +
                       Metres(spacing) + " m apart");
  return {std::move(area)};
}

std::vector<SkyCheckArea> NorthAreas(const SlantSite& site, const SlantZone& zone,
                                     const SkyCheckOptions& options,
                                     std::vector<std::string>& notes) {
  if (!zone.northRise) {
    notes.push_back("the north limit does not hold in the " + zone.key + " zone: no north comparison");
    return {};
  }
  if (zone.northYieldsToShadow && options.shadowRegulated.value_or(true)) {
    notes.push_back("the north limit gives way to the shadow regulation in the " + zone.key +
                    " zone: no north comparison (--no-shadow-regulated where the site has none)");
    return {};
  }
  if (site.site.size() < 3) return {};
  const std::vector<FacedEdge> faced = MakeDeemedBoundary(site.site, site.strips).faced;
  const std::vector<BoundaryPiece> pieces = SitePieces(site.site, faced);
  SkyCheckArea area = WholeSite(site, SlantKind::kNorth);
  const long double ground = DeemedRaise(options);
  const long double rise = kMetre * static_cast<long double>(*zone.northRise);
  const long double north = static_cast<long double>(options.trueNorth) * kDegToRad;
  const long double nx = std::cos(north), ny = std::sin(north);
  // The points' line: 4 m due north every 1 m in low-rise zones, 8 m every 2 m in the others.
  const long double out = kMetre * (zone.lowRise ? 4.0L : 8.0L);
  const long double spacing = kMetre * (zone.lowRise ? 1.0L : 2.0L);

  // The northward part of a piece's outward normal (uy, -ux).
  const auto facing = [&](const BoundaryPiece& piece) { return piece.uy * nx - piece.ux * ny; };
  std::vector<HeightLimit> limits;
  bool road = false;
  const size_t first =
      FirstOfRun(pieces, [&](const BoundaryPiece& p) { return facing(p) > kFacesNorth; });
  for (size_t k = 0; k < pieces.size(); ++k) {
    const BoundaryPiece& piece = pieces[(first + k) % pieces.size()];
    const long double ox = piece.uy, oy = -piece.ux;
    const long double facingNorth = facing(piece);
    if (facingNorth <= kFacesNorth) continue;
    const long double width = piece.road ? static_cast<long double>(piece.road->width) : 0.0L;
    road = road || piece.road != nullptr;
    // Due north from p the line o . x = o . a + width lies t = (o . a + width - o . p) / facingNorth
    // away; the band holds the places whose ray north leaves the site through the piece.
    const long double c = ox * piece.a.x + oy * piece.a.y + width;
    const HeightPlane height{ground + rise + kNorthSlope * c / facingNorth, -kNorthSlope * ox / facingNorth,
                             -kNorthSlope * oy / facingNorth};
    const long double ex = -ny, ey = nx;  // across north
    const long double ea = ex * piece.a.x + ey * piece.a.y, eb = ex * piece.b.x + ey * piece.b.y;
    limits.push_back({height,
                      {{ex, ey, std::max(ea, eb)},
                       {-ex, -ey, -std::min(ea, eb)},
                       {ox, oy, ox * piece.a.x + oy * piece.a.y}}});
    // The points: the piece carried due north to the far side, then the line's distance on.
    const long double shift = width / facingNorth + out;
    const TAcadPoint from = MakePoint(piece.a.x + nx * shift, piece.a.y + ny * shift, ground);
    const TAcadPoint to = MakePoint(piece.b.x + nx * shift, piece.b.y + ny * shift, ground);
    area.pointLine.push_back(PlanLine(from, to));
    AddPoints(EvenPoints(from, to, spacing), area.points);
  }
  NumberPoints(area.points);
  area.conforming = LowestLimits(area.region, limits, area.base);
  area.facts.push_back("height limit " + Metres(rise) +
                       " m + 1.25 x the distance due north to the boundary" +
                       (road ? " or the road's far side" : std::string()) + "; no setback relief");
  area.facts.push_back("true north " + FormatGeneral(options.trueNorth) +
                       " degrees counter-clockwise from the drawing's +X");
  if (ground > 0)
    area.facts.push_back("the site lies " + FormatFixed(options.siteLower, 3) +
                         " m below its neighbours: ground and points deemed " + Metres(ground) +
                         " m higher");
  area.facts.push_back("points " + Metres(out) + " m due north of the boundary, at most " +
                       Metres(spacing) + " m apart");
  return {std::move(area)};
}

}  // namespace umbra
