// duration/wall_equal_time.cpp — the wall's shadow trapezoids on the duration mesh, their
// counting, the coarse pass and the run that traces and writes the wall's equal-time lines.
#include "duration/wall_equal_time.h"

#include <algorithm>
#include <chrono>

#include "dxf/number_format.h"
#include "geom/text.h"
#include "geom/tolerance.h"
#include "shadow/time_text.h"

namespace umbra {
namespace {

// The coarse pass keeps what is in shadow for an hour: 60 / 2.0 instants.
constexpr double kCoarseThreshold = 60.0 / kCoarseStepMinutes;
// The coarse extent grows by this share of its width and height on every side.
constexpr double kCoarseGrowth = 0.025;

// The signed distance of p along the wall from W1: the plan distance W1-p turned onto the
// wall direction.
long double AlongWall(const TAcadPoint& w1, double wallAngle, const TAcadPoint& p) {
  const TAcadPoint origin = MakePoint(0.0L, 0.0L);
  return PolarPoint(origin, static_cast<double>(PointDistance(w1, p)),
                    wallAngle - static_cast<double>(DirectionAngle(w1, p)))
      .x;
}

}  // namespace

bool RasterizeWallShadows(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                          const DurationMesh& mesh, const SunSetup& sun, double t,
                          std::vector<CellSpan>& spans, CellBox& box) {
  if (buildings.empty() || !(mesh.c > 0.0)) return false;
  const SunPositionResult position = SunPosition(sun, t);  // out-of-window times as given
  if (position.sunDown) return true;  // no sun, nothing on the wall
  const double direction = static_cast<double>(ShadowDirection(sun, position.azimuth));
  const double factor = position.factor;
  const double length = wall.length(), wallAngle = wall.angle();
  const TAcadPoint e1 = PolarPoint(wall.w1, -100.0 * length, wallAngle);
  const TAcadPoint e2 = PolarPoint(wall.w2, 100.0 * length, wallAngle);

  bool drawn = false;
  long double amin = 0, amax = 0, hmin = 0, hmax = 0;
  auto widen = [&](long double a, long double h) {
    amin = std::min(amin, a);
    amax = std::max(amax, a);
    hmin = std::min(hmin, h);
    hmax = std::max(hmax, h);
  };
  for (const TLineEnt& edge : EdgesOnSunSide(buildings, wall, direction)) {
    if (!(edge.st.z > 0 || edge.ed.z > 0)) continue;
    // The full heights: the measurement plane plays no part on the wall.
    const TAcadPoint st2 = PolarPoint(edge.st, static_cast<double>(edge.st.z) * factor, direction);
    const TAcadPoint ed2 = PolarPoint(edge.ed, static_cast<double>(edge.ed.z) * factor, direction);
    TAcadPoint qs, qe;
    if (!SegmentIntersection(st2, edge.st, e1, e2, false, qs) ||
        !SegmentIntersection(ed2, edge.ed, e1, e2, false, qe))
      continue;
    if (!IsOnSegment(qs, st2, edge.st) && !IsOnSegment(qe, ed2, edge.ed)) continue;
    const long double as = AlongWall(wall.w1, wallAngle, qs);
    const long double ae = AlongWall(wall.w1, wallAngle, qe);
    const long double hs = edge.st.z - PointDistance(edge.st, qs) / factor;
    const long double he = edge.ed.z - PointDistance(edge.ed, qe) / factor;
    const long double fs = hs - edge.st.z, fe = he - edge.ed.z;
    if (!drawn) {
      amin = amax = as;
      hmin = hmax = hs;
      drawn = true;
    }
    widen(as, hs);
    widen(ae, he);
    widen(ae, fe);
    widen(as, fs);
    const CellPoint corners[4] = {CellOf(mesh, as, hs), CellOf(mesh, ae, he), CellOf(mesh, ae, fe),
                                  CellOf(mesh, as, fs)};
    QuadrilateralSpans(corners, mesh.N, spans);
  }
  if (drawn) {
    box.colMin = std::max<std::int64_t>(RoundHalfAway((amin - mesh.X0) / mesh.c), 0);
    box.colMax = std::min<std::int64_t>(RoundHalfAway((amax - mesh.X0) / mesh.c), mesh.N - 1);
    box.rowTop = std::max<std::int64_t>(mesh.N - RoundHalfAway((hmax - mesh.Y0) / mesh.c), 0);
    box.rowBottom =
        std::min<std::int64_t>(mesh.N - RoundHalfAway((hmin - mesh.Y0) / mesh.c), mesh.N - 1);
  }
  return true;
}

AccumulateOutcome AccumulateWallShadowCounts(const std::vector<TLineEnt>& buildings,
                                             const WallLine& wall, const DurationMesh& mesh,
                                             double stepMinutes, double start, double end,
                                             const SunSetup& sun, ShadowCounts& counts,
                                             RunHooks& hooks, const AccumulateOptions& options) {
  const InstantSpans onWall = [&](double t, std::vector<CellSpan>& spans) {
    CellBox box;
    RasterizeWallShadows(buildings, wall, mesh, sun, t, spans, box);
  };
  return AccumulateCounts(onWall, !buildings.empty(), mesh, stepMinutes, start, end, counts,
                          hooks, options);
}

PlanBox<double> GetKabeToujiHani(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                              const WallEqualTimeSetup& setup, ShadowCounts& counts,
                              RunHooks& hooks, int threads) {
  counts.Clear();
  PlanBox<double> extent;  // starts at (0, 0, 0, 0) and is only widened
  GetKabeHani(buildings, wall, setup.time, extent);
  const double dx = extent.maxX - extent.minX, dy = extent.maxY - extent.minY;
  const double xmin = extent.minX - kCoarseGrowth * dx, xmax = extent.maxX + kCoarseGrowth * dx;
  const double ymin = extent.minY - kCoarseGrowth * dy, ymax = extent.maxY + kCoarseGrowth * dy;
  const int N = kCoarseMeshCells;
  const double c0 = std::max(ymax - ymin, xmax - xmin) / N;

  AccumulateOptions options;
  options.threads = threads;
  const DurationMesh mesh{N, c0, xmin, ymin};
  AccumulateWallShadowCounts(buildings, wall, mesh, kCoarseStepMinutes, setup.time.start,
                             setup.time.end, setup.time.sun, counts, hooks, options);
  const PlanBox<double> rect = CoarseRectangle(counts, mesh, kCoarseThreshold);
  hooks.setPosition(0);
  return rect;
}

std::vector<WallEqualLine> WallContourLines(const std::vector<TAcadPoint>& contour, int hours,
                                            double length, double height, double labelOffset) {
  const size_t n = contour.size();
  std::vector<TLineEnt> sides;
  sides.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    TLineEnt side;
    side.st = contour[i];
    side.ed = contour[(i + 1) % n];
    sides.push_back(side);
  }
  // Coincident ends are dropped first; the frame cuts h, then a.
  const std::vector<TLineEnt> kept = ClipToWallFrame(sides, length, height);

  std::vector<WallEqualLine> lines;
  const double eighth = static_cast<double>(kPi) / 4.0;
  for (PieceChain& piece : ChainPieces(kept)) {
    const size_t i = piece.first, j = piece.last;
    WallEqualLine line;
    line.hours = hours;
    line.points = std::move(piece.points);
    // The contour's first piece is labelled at its end, read backwards along its last side;
    // the others at their start, along their first side.
    const bool first = lines.empty();
    const TAcadPoint& anchor = first ? kept[j - 1].ed : kept[i].st;
    const double direction = static_cast<double>(
        first ? DirectionAngle(kept[j - 1].ed, kept[j - 1].st) : DirectionAngle(kept[i].st, kept[i].ed));
    line.label = PolarPoint(anchor, labelOffset, direction + eighth);
    line.rotation = direction * kRadToDeg;
    lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

void WriteLine(const WallEqualLine& line, const std::string& layer, const std::string& textHeight,
               DxfItems& items) {
  AddPolyline(items, {.layer = layer, .color = line.hours});
  for (const TAcadPoint& p : line.points) AddVertex(items, VertexAt(layer, p));
  AddSeqend(items);
  // The label's colour follows its position here, not the usual template order.
  items.push_back(EntityStart("TEXT", layer));
  items.push_back(Pair(10, FormatGeneral(line.label.x)));
  items.push_back(Pair(20, FormatGeneral(line.label.y)));
  items.push_back(Pair(62, FormatInt(line.hours)));
  items.push_back(Pair(40, textHeight));
  items.push_back(Pair(1, FormatFixed(line.hours, 1) + "Hr"));
  items.push_back(Pair(41, "0.8"));
  items.push_back(Pair(50, FormatFixed(line.rotation, 4)));
  items.push_back(Pair(72, "0"));
  items.push_back(Pair(73, "0"));
}

// The coarse and fine passes on the wall plane. False when the run ends here (no mesh: the
// refusal is shown; stopped; too many instants), with the result saying so.
bool CountWallPasses(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                     const WallEqualTimeSetup& setup, ShadowCounts& counts, RunHooks& hooks,
                     MessageSink* messages, int threads, WallEqualTimeResult& result) {
  result.rect = GetKabeToujiHani(buildings, wall, setup, counts, hooks, threads);
  const int N = setup.meshCells();
  const double stepMinutes = setup.stepMinutes();
  counts.Clear();
  const double c =
      std::max(result.rect.maxY - result.rect.minY, result.rect.maxX - result.rect.minX) / N;
  result.mesh = DurationMesh{N, c, result.rect.minX, result.rect.minY};
  if (c > 0.0) hooks.meshChosen(c);
  hooks.status("");
  if (!(c > 0.0)) {  // also a NaN
    result.failure = Failure{FailureKind::kNothing, kEqualTimeCaption, kWallEqualTimeRefusal,
                             std::string(kWallEqualTimeRefusal) +
                                 " no part of the wall plane is in shadow for an hour; nothing written"};
    ShowFailure(*result.failure, messages);
    return false;
  }
  result.instants = std::max(StepCount(setup.time.start, setup.time.end, stepMinutes) - 1, 0L);

  AccumulateOptions options;
  options.timeText = true;
  options.stoppable = true;
  options.threads = threads;
  const AccumulateOutcome outcome =
      AccumulateWallShadowCounts(buildings, wall, result.mesh, stepMinutes, setup.time.start,
                                 setup.time.end, setup.time.sun, counts, hooks, options);
  hooks.setPosition(0);
  if (outcome == AccumulateOutcome::kStopped) {
    result.stopped = true;
    return false;
  }
  // The window's times lie within 8 h to 16 h, so no run reaches the counters' limit; a
  // caller that did not read its inputs gets nothing rather than wrapped counts.
  return outcome != AccumulateOutcome::kTooManyInstants;
}

// The contours of 8 down to 1 hours, cut by the wall's frame, into items and result.lines.
void DrawWallDurations(const WallLine& wall, const WallEqualTimeSetup& setup,
                       ShadowCounts& counts, RunHooks& hooks, DxfItems& items,
                       WallEqualTimeResult& result) {
  ContourStyle style;  // only the tracing is taken from it: the lines are written here
  style.smoothing = true;
  style.smoothingFactor = setup.smoothingFactor;
  style.window = setup.time.end - setup.time.start;
  const double stepMinutes = setup.stepMinutes();
  const double length = wall.length(), height = wall.height();
  const auto textHeight = ParseReal(setup.time.textHeight);
  const double labelOffset = 0.2 * (textHeight ? static_cast<double>(*textHeight) : 0.0);
  for (int d = kWallLongestHours; d >= 1; --d) {
    hooks.status("時間：" + std::to_string(d) + ".0Hr");
    hooks.pump();
    if (hooks.stopRequested()) {
      result.stopped = true;
      break;
    }
    const double A = d * 60.0 / stepMinutes;  // no instant less, even for the whole window
    // A walk reaching the mesh's border band ends the duration without a message.
    const TracedContours traced = TraceContours(counts, result.mesh, A, 0, style, hooks);
    for (const std::vector<TAcadPoint>& contour : traced.contours) {
      for (WallEqualLine& line : WallContourLines(contour, d, length, height, labelOffset)) {
        WriteLine(line, setup.layer, setup.time.textHeight, items);
        result.lines.push_back(std::move(line));
        result.written = true;
      }
    }
    if (traced.stopped) {
      result.stopped = true;
      break;
    }
  }
}

}  // namespace

WallEqualTimeResult DrawKabeTouji(const std::vector<TLineEnt>& buildings, const WallLine& wall,
                                  const WallEqualTimeSetup& setup,
                                  const std::vector<std::string>& exported, ShadowCounts& counts,
                                  RunHooks& hooks, MessageSink* messages, int threads) {
  WallEqualTimeResult result;
  if (buildings.empty()) return result;
  const auto started = std::chrono::steady_clock::now();
  if (!CountWallPasses(buildings, wall, setup, counts, hooks, messages, threads, result))
    return result;

  DxfItems items;
  BeginDxfWithCopiedLineTypes(items, exported);
  DrawWallDurations(wall, setup, counts, hooks, items, result);
  hooks.status("所要時間 : " + Elapsed(started));
  if (result.stopped || !result.written) {
    result.lines.clear();
    return result;
  }
  EndDxf(items);
  result.items = std::move(items);
  return result;
}

}  // namespace umbra
