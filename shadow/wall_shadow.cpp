// shadow/wall_shadow.cpp — wall shadow lines: orientation of the wall line, the shadow
// figure on the wall plane, the traced outlines clipped to the frame, and the day's extent.
#include "shadow/wall_shadow.h"

#include <algorithm>
#include <cmath>

#include "dxf/number_format.h"
#include "geom/outline_loop.h"
#include "geom/text.h"
#include "geom/tolerance.h"
#include "shadow/time_text.h"

namespace umbra {

double WallLine::length() const { return static_cast<double>(PointDistance(w1, w2)); }

double WallLine::height() const {
  if (w1.z > 0 || w2.z > 0) return static_cast<double>(std::max(w1.z, w2.z));
  return kWallHeightFallback;
}

double WallLine::angle() const { return static_cast<double>(DirectionAngle(w1, w2)); }

WallOrientation OrientWall(const TAcadPoint& picked1, const TAcadPoint& picked2,
                           const std::vector<TLineEnt>& buildings) {
  WallOrientation result;
  if (buildings.empty()) {
    result.error = WallLineError::kNoBuildings;
    return result;
  }
  if (SamePoint(picked1, picked2, kSamePoint)) {
    result.error = WallLineError::kZeroLength;
    return result;
  }
  TAcadPoint start = picked1, end = picked2;
  // The foot of the perpendicular from the first building point onto the wall line tells
  // on which side the buildings stand.
  const TAcadPoint& b0 = buildings.front().st;
  const double wallAngle = static_cast<double>(DirectionAngle(start, end));
  TAcadPoint foot;
  if (!SegmentIntersection(start, end, b0,
                           PolarPoint(b0, 100.0, wallAngle + static_cast<double>(kHalfPi)), false,
                           foot)) {
    result.error = WallLineError::kNotOriented;
    return result;
  }
  const TAcadPoint middle{(start.x + end.x) / 2, (start.y + end.y) / 2, 0.0L};
  const double towardBuildings = static_cast<double>(DirectionAngle(foot, b0));
  const TAcadPoint toward = PolarPoint(middle, 100.0, towardBuildings);
  // The start lies a quarter turn counter-clockwise from the buildings' side (the angle is
  // pi/2 or 3pi/2 up to rounding): then it is on the right seen from the buildings.
  if (TurnAngle(toward, middle, start, false) - static_cast<double>(kHalfPi) < kQuarterTurnSlack)
    std::swap(start, end);
  if (start.z == 0) start.z = kWallHeightForZero;
  if (end.z == 0) end.z = kWallHeightForZero;
  result.wall = WallLine{start, end};
  return result;
}

std::string WallLineMessage(WallLineError error) {
  switch (error) {
    case WallLineError::kZeroLength: return "壁面線分の長さが 0 です．";
    case WallLineError::kNoBuildings: return "建物が取得されていません．";
    case WallLineError::kNotOriented: break;
  }
  return "壁面線分の向きを決められません．";
}

std::string WallLineWords(WallLineError error) {
  switch (error) {
    case WallLineError::kZeroLength: return "the wall line has zero length";
    case WallLineError::kNoBuildings: return "there are no building edges";
    case WallLineError::kNotOriented: break;
  }
  return "the wall line cannot be oriented against the buildings";
}

namespace {

// The wall line's direction W1->W2 (not of unit length) and length, and the signed plan
// offset of a point from the line: positive to the left of W1->W2.
struct WallLineVectors {
  long double wx, wy, length;
  long double Offset(const TAcadPoint& w1, const TAcadPoint& p) const {
    return (wx * (p.y - w1.y) - wy * (p.x - w1.x)) / length;
  }
};

WallLineVectors LineVectors(const WallLine& wall) {
  const long double wx = wall.w2.x - wall.w1.x, wy = wall.w2.y - wall.w1.y;
  return {wx, wy, std::hypot(wx, wy)};
}

}  // namespace

bool OnWallLine(const WallLine& wall, const TAcadPoint& p) {
  const WallLineVectors v = LineVectors(wall);
  return v.length > 0 && std::fabs(v.Offset(wall.w1, p)) <= kCollinear;
}

std::vector<TLineEnt> EdgesOnSunSide(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                                     double shadowDirection) {
  const WallLineVectors v = LineVectors(wall);
  if (!(v.length > 0)) return {};
  // How fast a point moving along the shadow direction crosses the wall line, on the scale
  // of the 100-unit ray that finds the hit points: parallel by the same rule, no hit.
  const long double dx = 100.0L * std::cos(shadowDirection), dy = 100.0L * std::sin(shadowDirection);
  const long double across = v.wx * dy - v.wy * dx;
  if (std::fabs(across) <= kParallel) return {};
  // Depth on the sun's side: the plan distance from the line, positive where the ray along
  // the shadow direction runs onto it.
  const long double side = across > 0 ? -1.0L : 1.0L;
  auto depth = [&](const TAcadPoint& p) { return side * v.Offset(wall.w1, p); };
  // The foot of the perpendicular from p onto the line, p's height kept.
  auto ontoLine = [&](const TAcadPoint& p) {
    const long double offset = v.Offset(wall.w1, p);
    return TAcadPoint{p.x + offset * v.wy / v.length, p.y - offset * v.wx / v.length, p.z};
  };

  std::vector<TLineEnt> casting;
  casting.reserve(buildings.size());
  for (const TLineEnt& edge : buildings) {
    const long double ds = depth(edge.st), de = depth(edge.ed);
    const bool stAhead = ds > kCollinear, edAhead = de > kCollinear;
    if (!stAhead && !edAhead) continue;  // behind the line, along it, or touching it
    TLineEnt part = edge;
    for (auto [end, d] : {std::pair{&part.st, ds}, std::pair{&part.ed, de}}) {
      if (d > kCollinear) continue;
      if (d >= -kCollinear) {
        *end = ontoLine(*end);
        continue;
      }
      // Behind the line: the edge is cut where it crosses, its height taken along it.
      const long double t = ds / (ds - de);
      *end = edge.st + (edge.ed - edge.st) * t;
      *end = ontoLine(*end);
    }
    casting.push_back(part);
  }
  return casting;
}

namespace {

double SnapZero(double a) { return std::fabs(a) < kSnapZero ? 0.0 : a; }

double BelowTwoPi(long double a) {
  while (a >= kTwoPi) a -= kTwoPi;
  return SnapZero(static_cast<double>(a));
}

// The sun of the wall: the north offset brought below 2 pi and snapped to 0 near it.
SunSetup WallSun(const SunSetup& sun) {
  SunSetup wallSun = sun;
  wallSun.NorthOffset = BelowTwoPi(MakeNorthOffset(sun.GB_kita));
  return wallSun;
}

struct WallSunAt {
  double direction = 0.0;  // shadow direction, [0, 2 pi)
  double factor = 1.0;     // shadow length per unit of height
  double tanAltitude = 1.0;
  bool sunDown = false;  // the sun at or below the horizon: nothing is cast
};

WallSunAt SunAt(const SunSetup& wallSun, double t) {
  const SunPositionResult position = SunPosition(wallSun, t);
  WallSunAt at;
  at.direction = BelowTwoPi(ShadowDirection(wallSun, position.azimuth));
  at.factor = position.factor;
  at.tanAltitude = std::tan(std::atan(1.0 / position.factor));
  at.sunDown = position.sunDown;
  return at;
}

// The wall line run on by 100 wall lengths both ways, for segment tests that must treat it
// as an infinite line.
void ExtendedWall(const WallLine& wall, TAcadPoint& e1, TAcadPoint& e2) {
  const double length = wall.length(), angle = wall.angle();
  e1 = PolarPoint(wall.w1, -100.0 * length, angle);
  e2 = PolarPoint(wall.w2, 100.0 * length, angle);
}

// Whether the ground shadow of some edge end reaches the extended wall. The crossing test
// does not count a shadow that starts on the wall line, so an end standing on the line is
// taken as reaching it by itself when it has a shadow at all.
bool ShadowReachesWall(const std::vector<TLineEnt>& edges, const WallLine& wall,
                       const WallSunAt& sun) {
  TAcadPoint e1, e2, hit;
  ExtendedWall(wall, e1, e2);
  for (const TLineEnt& edge : edges) {
    for (const TAcadPoint* p : {&edge.st, &edge.ed}) {
      const double shadowLength = static_cast<double>(p->z) * sun.factor;
      if (shadowLength > 0 && OnWallLine(wall, *p)) return true;
      const TAcadPoint tip = PolarPoint(*p, shadowLength, sun.direction);
      if (SegmentIntersection(*p, tip, e1, e2, true, hit)) return true;
    }
  }
  return false;
}

TAcadPoint ToWallCoordinates(const WallLine& wall, double wallAngle, const TAcadPoint& p) {
  const double distance = static_cast<double>(PointDistance(wall.w1, p));
  const double turn = wallAngle - static_cast<double>(DirectionAngle(wall.w1, p));
  const TAcadPoint along = PolarPoint(wall.w1, distance, turn);
  return {along.x - wall.w1.x, p.z, 0.0L};
}

TLineEnt Piece(const TAcadPoint& st, const TAcadPoint& ed) {
  TLineEnt s;
  s.st = st;
  s.ed = ed;
  return s;
}

// The four segments of every edge whose two ray lines meet the wall line, in plan
// coordinates with z the height on the wall.
std::vector<TLineEnt> Quadrilaterals(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                                     const WallSunAt& sun) {
  std::vector<TLineEnt> figure;
  figure.reserve(buildings.size() * 4);
  for (const TLineEnt& edge : buildings) {
    TAcadPoint top[2], foot[2];
    bool hits = true;
    const TAcadPoint* ends[2] = {&edge.st, &edge.ed};
    for (int i = 0; i < 2 && hits; ++i) {
      const TAcadPoint& p = *ends[i];
      TAcadPoint q;
      hits = SegmentIntersection(p, PolarPoint(p, 100.0, sun.direction), wall.w1, wall.w2, false, q);
      if (!hits) break;
      const double drop = static_cast<double>(PointDistance(p, q)) * sun.tanAltitude;
      top[i] = {q.x, q.y, p.z - drop};
      foot[i] = {q.x, q.y, -static_cast<long double>(drop)};
    }
    if (!hits) continue;
    figure.push_back(Piece(top[0], top[1]));
    figure.push_back(Piece(top[0], foot[0]));
    figure.push_back(Piece(top[1], foot[1]));
    figure.push_back(Piece(foot[0], foot[1]));
  }
  return figure;
}

std::vector<TLineEnt> FigureAt(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                               const SunSetup& wallSun, double t, bool chk) {
  const WallSunAt sun = SunAt(wallSun, t);
  if (sun.sunDown) return {};
  const std::vector<TLineEnt> casting = EdgesOnSunSide(buildings, wall, sun.direction);
  if (chk && !ShadowReachesWall(casting, wall, sun)) return {};
  std::vector<TLineEnt> figure = Quadrilaterals(casting, wall, sun);
  const double wallAngle = wall.angle();
  for (TLineEnt& s : figure) {
    s.st = ToWallCoordinates(wall, wallAngle, s.st);
    s.ed = ToWallCoordinates(wall, wallAngle, s.ed);
  }
  return figure;
}

}  // namespace

std::vector<TLineEnt> WallShadowFigure(const std::vector<TLineEnt>& buildings,
                                       const WallLine& wall, const SunSetup& sun, double t) {
  return FigureAt(buildings, wall, WallSun(sun), t, true);
}

std::vector<TLineEnt> ClipToWallFrame(const std::vector<TLineEnt>& outline, double length,
                                      double height) {
  struct Limit {
    bool onHeight;  // a limit of h (a horizontal line), else of a
    double value;
    bool below;     // the kept side is at or below the value
  };
  std::vector<Limit> limits{{true, 0.0, false}};
  if (height > 0) limits.push_back({true, height, true});
  limits.push_back({false, 0.0, false});
  limits.push_back({false, length, true});

  std::vector<TLineEnt> kept = outline;
  for (const Limit& limit : limits) {
    const TAcadPoint l1 = limit.onHeight ? MakePoint(0, limit.value) : MakePoint(limit.value, 0);
    const TAcadPoint l2 = limit.onHeight ? MakePoint(1, limit.value) : MakePoint(limit.value, 1);
    auto inside = [&](const TAcadPoint& p) {
      const long double v = limit.onHeight ? p.y : p.x;
      return limit.below ? v <= limit.value : v >= limit.value;
    };
    std::vector<TLineEnt> next;
    next.reserve(kept.size());
    for (TLineEnt s : kept) {
      if (SamePoint(s.st, s.ed, kSamePoint)) continue;
      const bool stIn = inside(s.st), edIn = inside(s.ed);
      if (!stIn && !edIn) continue;
      if (!stIn || !edIn) {
        TAcadPoint crossing;
        if (!SegmentIntersection(s.st, s.ed, l1, l2, false, crossing)) continue;
        crossing.z = 0;
        (stIn ? s.ed : s.st) = crossing;
      }
      next.push_back(s);
    }
    kept = std::move(next);
  }
  return kept;
}

std::vector<PieceChain> ChainPieces(const std::vector<TLineEnt>& kept) {
  std::vector<PieceChain> chains;
  size_t i = 0;
  while (i < kept.size()) {
    size_t j = i + 1;
    while (j < kept.size() && SamePoint(kept[j].st, kept[j - 1].ed, kSamePoint)) ++j;
    PieceChain chain{i, j, {kept[i].st}};
    for (size_t k = i; k < j; ++k) chain.points.push_back(kept[k].ed);
    chains.push_back(std::move(chain));
    i = j;
  }
  return chains;
}

namespace {

// Where a zero stands in the frame, it is written as the constant "0.0".
std::string FrameNumber(double v) { return v == 0 ? std::string(kDxfZero) : FormatGeneral(v); }

void AddFrame(const WallShadowSetup& setup, double length, double height, DxfItems& items) {
  auto line = [&](double x1, double y1, double x2, double y2, bool dashed) {
    AddLine(items, {.layer = setup.frameLayer,
                    .color = 251,
                    .hidden2 = dashed,
                    .x1 = FrameNumber(x1),
                    .y1 = FrameNumber(y1),
                    .z1 = std::string(kDxfZero),
                    .x2 = FrameNumber(x2),
                    .y2 = FrameNumber(y2),
                    .z2 = std::string(kDxfZero)});
  };
  // Metre lines, dashed at odd metres; the ground line is left out when the elevation lies
  // on the wall line, where the wall line itself stands.
  const long metres = static_cast<long>(height / 1000.0);
  for (long k = setup.onWall ? 1 : 0; k <= metres; ++k)
    line(0.0, k * 1000.0, length, k * 1000.0, k % 2 != 0);
  const long fives = static_cast<long>(length / 5000.0);
  for (long k = 0; k <= fives; ++k) line(k * 5000.0, 0.0, k * 5000.0, height, false);
  line(length, 0.0, length, height, false);
}

// Writes the clipped outline as open polylines, one per run of connected segments, each
// followed by its label.
void WriteClipped(const std::vector<TLineEnt>& kept, double t, double labelOffset,
                  const WallShadowSetup& setup, bool& firstOfStep, WallShadowResult& result) {
  const std::string& layer = setup.wallLayer;
  for (PieceChain& piece : ChainPieces(kept)) {
    const size_t i = piece.first, j = piece.last;
    WallChain chain;
    chain.t = t;
    chain.points = std::move(piece.points);
    // The first piece of a time is labelled at its end, the others at their start.
    const TAcadPoint anchor = firstOfStep ? kept[j - 1].ed : kept[i].st;
    firstOfStep = false;
    chain.label = PolarPoint(anchor, labelOffset, -static_cast<double>(kPi) / 4.0);
    chain.label.z = 0;

    AddPolyline(result.items, {.layer = layer, .hidden2 = t - std::trunc(t) > 0});
    for (const TAcadPoint& p : chain.points) AddVertex(result.items, VertexAt(layer, p));
    AddSeqend(result.items);
    const std::string x = FormatGeneral(chain.label.x), y = FormatGeneral(chain.label.y);
    AddText(result.items, {.layer = layer,
                           .x = x,
                           .y = y,
                           .x2 = x,
                           .y2 = y,
                           .height = setup.time.textHeight,
                           .text = FormatHm(t),
                           .rotation = std::string(kDxfZero),
                           .horizontal = 0,
                           .vertical = 3});
    result.chains.push_back(std::move(chain));
  }
}

}  // namespace

WallShadowResult DrawKabeLine(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                              const WallShadowSetup& setup, RunHooks& hooks) {
  WallShadowResult result;
  if (buildings.empty()) return result;
  const double length = wall.length(), height = wall.height();
  const auto textHeight = ParseReal(setup.time.textHeight);
  const double labelOffset = 0.2 * (textHeight ? static_cast<double>(*textHeight) : 0.0);

  BeginDxfWithHidden2(result.items);
  AddFrame(setup, length, height, result.items);
  OutlineModel model;
  for (double t : TimeSteps(setup.time.start, setup.time.end, setup.time.interval)) {
    hooks.pump();
    bool firstOfStep = true;
    // After the first outline of a time, a walk that does not close is still written and
    // removed.
    TraceOutlines(
        model, WallShadowFigure(buildings, wall, setup.time.sun, t),
        [&](const std::vector<TLineEnt>& outline) {
          WriteClipped(ClipToWallFrame(outline, length, height), t, labelOffset, setup,
                       firstOfStep, result);
          return true;
        },
        UnclosedWalk::kIsTakenToo);
  }
  EndDxf(result.items);
  return result;
}

void GetKabeHani(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                 const TimeShadowSetup& setup, PlanBox<double>& rect) {
  const SunSetup wallSun = WallSun(setup.sun);
  for (double t : TimeSteps(setup.start, setup.end, 1.0)) {  // whole hours, not the interval
    for (const TLineEnt& s : FigureAt(buildings, wall, wallSun, t, true)) {
      rect.add(s.st);
      rect.add(s.ed);
    }
  }
}

}  // namespace umbra
