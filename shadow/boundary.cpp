// shadow/boundary.cpp — the 5 m and 10 m boundary lines offset from a site outline.
#include "shadow/boundary.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "dxf/number_format.h"
#include "geom/outline.h"
#include "geom/tolerance.h"
#include "shadow/time_shadow.h"

namespace umbra {
namespace {

// How much nearer to the site than its distance a drawn line may come before it counts as
// wrong: the offset sides and arcs lie at the distance up to the rounding of their
// construction (far below a micrometre), a real fault comes millimetres or metres nearer.
constexpr long double kNearSlack = 0.001L;
// Sampling of the drawn line for that test: straight pieces every 1/32 of the distance,
// arcs every 2 degrees. A point of the site nearer to a piece than the distance by less
// than about distance/8000 can slip between two samples; anything the corner rules get
// wrong comes much nearer.
constexpr long double kSamplesPerDistance = 32.0L;
constexpr long double kArcSampleDegrees = 2.0L;

long double ArcSweep(const TArcEnt& arc) {
  long double degrees = static_cast<long double>(arc.eddeg) - arc.stdeg;
  if (degrees < 0) degrees += 360.0L;
  return degrees * kDegToRad;
}

// Distance in plan from p to the site (0 inside it): an even-odd crossing count over the
// ring of the sides' start points (the traced ends may part by up to the same-point
// tolerance, which must not open the ring), then the nearest side.
long double DistanceToSite(const TAcadPoint& p, const std::vector<TLineEnt>& outline) {
  bool inside = false;
  long double nearest = INFINITY;
  for (size_t i = 0; i < outline.size(); ++i) {
    const TAcadPoint& a = outline[i].st;
    const TAcadPoint& b = outline[(i + 1) % outline.size()].st;
    if ((a.y > p.y) != (b.y > p.y)) {
      const long double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > p.x) inside = !inside;
    }
    nearest = std::min(nearest, PlanDistanceToSegment(p, outline[i].st, outline[i].ed));
  }
  return inside ? 0.0L : nearest;
}

// True when every sampled point of the closed line lies at least r (less the slack) from
// the site.
bool KeepsItsDistance(const std::vector<BoundaryVertex>& line, const std::vector<TLineEnt>& outline,
                      double r) {
  const long double least = r - kNearSlack;
  auto far = [&](const TAcadPoint& q) { return DistanceToSite(q, outline) >= least; };
  for (size_t k = 0; k < line.size(); ++k) {
    const BoundaryVertex& v = line[k];
    const TAcadPoint& next = line[(k + 1) % line.size()].p;
    if (v.arc) {
      const long double steps = std::max(1.0L, std::ceil(v.sweep / (kArcSampleDegrees * kDegToRad)));
      const long double start = v.arc->stdeg * kDegToRad;
      for (long double m = 0; m <= steps; ++m) {
        const long double a = start + v.sweep * m / steps;
        const TAcadPoint q = MakePoint(v.arc->center.x + v.arc->hankei * std::cos(a),
                                       v.arc->center.y + v.arc->hankei * std::sin(a));
        if (!far(q)) return false;
      }
    } else {
      const long double length = PointDistance(v.p, next);
      const long double steps = std::max(1.0L, std::ceil(length * kSamplesPerDistance / r));
      for (long double m = 0; m <= steps; ++m) {
        const long double t = m / steps;
        if (!far(MakePoint(v.p.x + t * (next.x - v.p.x), v.p.y + t * (next.y - v.p.y)))) return false;
      }
    }
  }
  return true;
}

// The points where the segment a-b meets the circle about c of radius r, in order from a.
std::vector<TAcadPoint> SegmentCircle(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                                      long double r) {
  const long double dx = b.x - a.x, dy = b.y - a.y, fx = a.x - c.x, fy = a.y - c.y;
  const long double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - r * r;
  const long double disc = qb * qb - 4 * qa * qc;
  std::vector<TAcadPoint> points;
  if (qa <= 0 || disc < 0) return points;
  for (const long double sign : {-1.0L, 1.0L}) {
    const long double t = (-qb + sign * std::sqrt(disc)) / (2 * qa);
    if (t >= 0 && t <= 1) points.push_back(MakePoint(a.x + t * dx, a.y + t * dy, a.z));
  }
  return points;
}

// True when direction p, degrees about c, lies on the arc's counter-clockwise sweep.
bool OnArcSweep(const TArcEnt& arc, const TAcadPoint& p) {
  TArcEnt part = arc;
  part.eddeg = static_cast<double>(DirectionAngle(arc.center, p) * kRadToDeg);
  return ArcSweep(part) <= ArcSweep(arc);
}

// A concave corner whose offset sides do not meet because one of them is shorter than the
// offset needs (the step of a deemed boundary, where a moved piece of an edge meets one that
// is not): the short side's offset lies wholly nearer to the site than r and falls out, and
// the other side's offset runs to where it meets the arc round the convex corner beyond the
// short side. Side i ends at the concave corner; true when the corner was so joined.
bool DropShortSide(const std::vector<TLineEnt>& outline, double r, size_t i,
                   std::vector<TLineEnt>& offset, std::vector<size_t>& mark,
                   std::vector<TArcEnt>& arcs) {
  const size_t n = outline.size();
  const TAcadPoint& u = outline[i].st;
  const TAcadPoint& v = outline[i].ed;
  const TAcadPoint& w = outline[(i + 1) % n].ed;
  if ((v.x - u.x) * (w.y - v.y) - (v.y - u.y) * (w.x - v.x) >= 0) return false;  // not concave
  // Side i short: the arc before it (round the corner where side i starts) meets side i + 1.
  if (i >= 1 && mark[i - 1] != 0 && i + 1 < n) {
    TArcEnt& arc = arcs[mark[i - 1] - 1];
    // Where side i + 1 leaves the arc's circle: the last crossing along it.
    const std::vector<TAcadPoint> points = SegmentCircle(offset[i + 1].st, offset[i + 1].ed, arc.center, r);
    for (auto p = points.rbegin(); p != points.rend(); ++p) {
      if (!OnArcSweep(arc, *p)) continue;
      arc.eddeg = static_cast<double>(DirectionAngle(arc.center, *p) * kRadToDeg);
      offset[i].st = offset[i].ed = offset[i + 1].st = *p;
      return true;
    }
  }
  // Side i + 1 short: side i meets the arc round the corner where side i + 1 ends.
  if (i + 2 < n) {
    TArcEnt arc;
    arc.center = outline[i + 1].ed;
    arc.hankei = r;
    arc.stdeg = static_cast<double>(DirectionAngle(arc.center, offset[i + 1].ed) * kRadToDeg);
    arc.eddeg = static_cast<double>(DirectionAngle(arc.center, offset[i + 2].st) * kRadToDeg);
    // Where side i enters the arc's circle: the first crossing along it.
    for (const TAcadPoint& p : SegmentCircle(offset[i].st, offset[i].ed, arc.center, r)) {
      if (!OnArcSweep(arc, p)) continue;
      offset[i].ed = offset[i + 1].st = offset[i + 1].ed = p;
      return true;
    }
  }
  return false;
}

// The offset line at distance r of the counter-clockwise outline: sides moved to their
// right, trimmed where consecutive ones meet, joined by arcs round the site vertex where
// they part. Arcs are appended to arcs, numbered on from what it holds. With dropShort, a
// side too short to reach past a concave corner falls out (DropShortSide).
std::vector<BoundaryVertex> OffsetLine(const std::vector<TLineEnt>& outline, double r,
                                   std::vector<TArcEnt>& arcs, bool dropShort = false) {
  const size_t n = outline.size();
  std::vector<TLineEnt> offset(n + 1);
  for (size_t i = 0; i < n; ++i) {
    const TLineEnt& s = outline[i];
    // Reversed direction plus a right angle: the right-hand normal, the site's outside.
    const double a = static_cast<double>(DirectionAngle(s.ed, s.st) + kHalfPi);
    offset[i].st = PolarPoint(s.st, r, a);
    offset[i].ed = PolarPoint(s.ed, r, a);
  }
  offset[n] = offset[0];  // the first side before any trimming, to close the ring

  std::vector<size_t> mark(n, 0);  // 0: trimmed against the next side; else arc number
  for (size_t i = 0; i < n; ++i) {
    TLineEnt& here = offset[i];
    TLineEnt& next = offset[i + 1];
    TAcadPoint meet;
    if (SegmentIntersection(here.st, here.ed, next.st, next.ed, true, meet)) {
      here.ed = meet;
      next.st = meet;
      continue;
    }
    if (dropShort && DropShortSide(outline, r, i, offset, mark, arcs)) continue;
    const TAcadPoint& vertex = outline[i].ed;
    TArcEnt arc;
    arc.center = vertex;
    arc.hankei = r;
    arc.stdeg = static_cast<double>(DirectionAngle(vertex, here.ed) * kRadToDeg);
    arc.eddeg = static_cast<double>(DirectionAngle(vertex, next.st) * kRadToDeg);
    // Sides that only rounding turns against each other (one side split where another line
    // met it) can miss each other by a hair; their arc would sweep nearly a full turn. They
    // end at one point: join them there.
    if (ArcSweep(arc) > kPi && SamePoint(here.ed, next.st, kSamePoint)) {
      next.st = here.ed;
      continue;
    }
    arcs.push_back(arc);
    mark[i] = arcs.size();
  }

  std::vector<BoundaryVertex> line;
  // A side that fell out leaves its point twice: the straight piece between them is none.
  const auto add = [&](const BoundaryVertex& v) {
    if (dropShort && !line.empty() && !line.back().arc && SamePoint(line.back().p, v.p, kSamePoint))
      line.back() = v;
    else
      line.push_back(v);
  };
  add({offset[0].st, std::nullopt, 0});
  for (size_t i = 0; i < n; ++i) {
    BoundaryVertex end{offset[i].ed, std::nullopt, 0};
    if (mark[i] != 0) {
      end.arc = arcs[mark[i] - 1];
      end.sweep = ArcSweep(*end.arc);
    }
    add(end);
    // The arc ends at the start of the next side; after the last corner that is the first
    // side's start again, so the ring's last vertex repeats its first.
    if (mark[i] != 0) add({offset[i + 1].st, std::nullopt, 0});
  }
  return line;
}

}  // namespace

void AddBoundaryLine(DxfItems& items, const BoundaryLine& line, std::string_view layer) {
  DxfPolyline polyline;
  polyline.layer = std::string(layer);
  polyline.closed = true;
  AddPolyline(items, polyline);
  for (const BoundaryVertex& v : line.vertices) {
    DxfVertex vertex = VertexAt(layer, v.p);
    if (v.arc) vertex.bulge = FormatGeneral(std::tan(v.sweep / 4.0L));
    AddVertex(items, vertex);
  }
  AddSeqend(items);
}

BoundaryResult MakeKyoukaisen(const std::vector<TLineEnt>& site,
                              const std::vector<std::string>& exported,
                              RunHooks& /*hooks: the run is short and reports nothing*/,
                              MessageSink* messages, bool dropShortSides) {
  BoundaryResult result;
  if (site.size() <= 2) {
    result.outcome = BoundaryOutcome::kTooFewLines;
    result.failure = Failure{FailureKind::kNothing, "", "",
                             "the site has fewer than three lines; nothing written"};
    return result;
  }
  std::vector<TLineEnt> segments;
  segments.reserve(site.size());
  for (const TLineEnt& s : site) {
    TLineEnt segment;
    segment.st = s.st;
    segment.ed = s.ed;
    segments.push_back(segment);
  }
  OutlineModel model;
  model.Prepare(std::move(segments));
  if (!model.TraceNext() || model.Outline().size() <= 2) {
    result.outcome = BoundaryOutcome::kNotClosed;
    result.failure = Failure{FailureKind::kNothing, "", "",
                             "the site's lines do not close into an outline; nothing written"};
    return result;
  }
  result.outline = model.Outline();

  std::vector<BoundaryLine> lines;
  for (int j = 1; j <= kBoundaryLines; ++j) {
    const double r = j * kBoundaryStep;
    const size_t arcsBefore = result.arcs.size();
    lines.push_back({r, OffsetLine(result.outline, r, result.arcs)});
    if (dropShortSides && !KeepsItsDistance(lines.back().vertices, result.outline, r)) {
      // A line that comes too near may have a side too short for its concave corner (a step):
      // drawn again with such sides left out, from the longest side (which none can shorten
      // away), it stands if it keeps its distance.
      result.arcs.resize(arcsBefore);
      std::vector<TLineEnt> turned = result.outline;
      const auto longest = std::max_element(turned.begin(), turned.end(), [](const TLineEnt& a, const TLineEnt& b) {
        return PointDistance(a.st, a.ed) < PointDistance(b.st, b.ed);
      });
      std::rotate(turned.begin(), longest, turned.end());
      lines.back().vertices = OffsetLine(turned, r, result.arcs, true);
    }
    if (!KeepsItsDistance(lines.back().vertices, result.outline, r)) {
      result.outcome = BoundaryOutcome::kTooNear;
      result.nearDistance = r;
      const std::string metres = FormatGeneral(r / 1000.0);
      result.failure = Failure{
          FailureKind::kNothing, kApplicationTitle,
          "敷地の凹部が小さすぎて " + metres + "m の境界線を作成できません．",
          "the " + metres + " m line would come nearer to the site than " + metres +
              " m (a concave corner with a short side, or a recess narrower than " +
              FormatGeneral(2 * r / 1000.0) + " m); nothing written"};
      ShowFailure(*result.failure, messages);
      return result;
    }
  }

  BeginDxfWithCopiedLineTypes(result.items, exported);
  for (const BoundaryLine& line : lines) AddBoundaryLine(result.items, line, kBoundaryLayer);
  EndDxf(result.items);
  result.lines = std::move(lines);
  result.outcome = BoundaryOutcome::kDrawn;
  return result;
}

}  // namespace umbra
