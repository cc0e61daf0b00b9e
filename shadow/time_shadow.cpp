// shadow/time_shadow.cpp — the time shadow diagram and the day's shadow extent.
#include "shadow/time_shadow.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "dxf/held_labels.h"
#include "dxf/number_format.h"
#include "geom/outline_loop.h"
#include "geom/text.h"
#include "shadow/input_field.h"
#include "geom/tolerance.h"
#include "shadow/casting.h"
#include "shadow/time_text.h"

namespace umbra {
namespace {

constexpr auto Refuse = &Refused<TimeShadowReading>;
constexpr auto NotANumber = &RefusedNotANumber<TimeShadowReading>;


}  // namespace

std::vector<double> TimeSteps(double start, double end, double interval) {
  // Each time is start + k x interval, not a running sum: a sum of 0.1 h steps drifts and
  // loses the last step or labels 9:00 as 08:59.
  std::vector<double> times;
  for (long k = 0;; ++k) {
    const double t = start + static_cast<double>(k) * interval;
    if (!(t <= end)) break;
    times.push_back(t);
  }
  return times;
}

TimeShadowReading ReadTimeShadow(const TimeShadowTexts& texts) {
  const SunPreparation sun = PrepareSun(texts.sun);
  if (!sun) return RefusedSun<TimeShadowReading>(sun.error);
  const auto start = FiniteNumber(texts.start);
  if (!start) return NotANumber(kStartField, texts.start);
  const auto end = FiniteNumber(texts.end);
  if (!end) return NotANumber(kEndField, texts.end);
  const auto interval = FiniteNumber(texts.interval);
  if (!interval) return NotANumber(kIntervalField, texts.interval);
  const auto plane = FiniteNumber(texts.plane);
  if (!plane) return NotANumber(kPlaneField, texts.plane);
  const auto textHeight = FiniteNumber(texts.textHeight);
  if (!textHeight) return NotANumber(kTextHeightField, texts.textHeight);

  // The sun model has no sun before 8:00 or after 16:00, and a step that does not advance
  // never ends the run.
  if (!(*interval > 0))
    return Refuse(kIntervalField, "0 より大きい値を入力してください．", "must be greater than 0");
  if (*start < kSunWindowStart || *start > kSunWindowEnd)
    return Refuse(kStartField, "8.0 から 16.0 までの時刻を入力してください．",
                  "must lie between 8.0 and 16.0");
  if (*end < kSunWindowStart || *end > kSunWindowEnd)
    return Refuse(kEndField, "8.0 から 16.0 までの時刻を入力してください．",
                  "must lie between 8.0 and 16.0");
  if (*start > *end)
    return Refuse(kStartField, "終了時刻より後です．", "is after the end time");
  if ((*end - *start) / *interval >= static_cast<double>(INT_MAX - 1))
    return Refuse(kIntervalField, "時刻の数が多すぎます．", "makes too many time steps");
  if (auto refused = RefusedPlaneOrTextHeight<TimeShadowReading>(*plane, *textHeight))
    return *refused;

  TimeShadowReading reading;
  TimeShadowSetup setup;
  setup.sun = *sun.setup;
  setup.start = *start;
  setup.end = *end;
  setup.interval = *interval;
  setup.planeHeight = *plane * 1000.0;
  setup.textHeight = texts.textHeight;
  setup.layer = texts.layer;
  setup.timeOnly = texts.timeOnly;
  setup.trueNorth = setup.sun.GB_kita * kNorthDegToRad;
  reading.setup = setup;
  return reading;
}

namespace {

TAcadPoint Footprint(const TAcadPoint& p) { return {p.x, p.y, 0.0L}; }

TLineEnt Piece(const TAcadPoint& st, const TAcadPoint& ed) {
  TLineEnt s;
  s.st = st;
  s.ed = ed;
  return s;
}

}  // namespace

void TimeShadowFigure(const std::vector<TLineEnt>& buildings, double planeHeight, double factor,
                      double direction, RunHooks& hooks, std::vector<TLineEnt>& work,
                      bool& stopped) {
  work.clear();
  // Only what stands above the plane casts: a low wall's footprint would otherwise bridge
  // the shadows on either side of it and close a pocket the sun reaches.
  const std::vector<TLineEnt> casting = CastingEdges(buildings, planeHeight);
  for (const TLineEnt& e : casting) work.push_back(Piece(Footprint(e.st), Footprint(e.ed)));
  for (const TLineEnt& e : casting) {
    if (hooks.stopRequested()) {
      work.clear();
      stopped = true;
      return;
    }
    hooks.pump();
    TAcadPoint st = ShadowPoint(e.st, planeHeight, factor, direction);
    TAcadPoint ed = ShadowPoint(e.ed, planeHeight, factor, direction);
    st.z = ed.z = 0;
    work.push_back(Piece(st, ed));
    work.push_back(Piece(st, Footprint(e.st)));
    work.push_back(Piece(ed, Footprint(e.ed)));
  }
}

namespace {

// The outline as a closed polyline; its time label, due after it, is held so that the
// labels of the whole diagram are placed apart before they are written. A label stands on
// the outline's northernmost vertex and, when that place is taken, slides along the outline,
// toward the far end of the shadow when both ways are equally near.
void WriteOutline(const std::vector<TLineEnt>& outline, const TAcadPoint& labelAt, double t,
                  double azimuth, double direction, const TimeShadowSetup& setup,
                  DxfItems& items, HeldLabels& labels) {
  const std::string elevation = FormatGeneral(setup.planeHeight);
  DxfPolyline polyline;
  polyline.layer = setup.layer;
  polyline.hidden2 = t - std::trunc(t) > 0;  // the half hours and other part hours are dashed
  polyline.elevation = elevation;
  polyline.closed = true;
  AddPolyline(items, polyline);
  std::vector<TAcadPoint> vertices{outline.front().st};
  for (size_t i = 0; i + 1 < outline.size(); ++i) vertices.push_back(outline[i].ed);
  for (const TAcadPoint& v : vertices) AddVertex(items, VertexAt(setup.layer, v));
  AddSeqend(items);

  DxfText label;
  label.layer = setup.layer;
  label.x = FormatGeneral(labelAt.x);
  label.y = FormatGeneral(labelAt.y);
  label.z = elevation;
  label.height = setup.textHeight;
  label.text = FormatHm(t);
  if (!setup.timeOnly) label.text += " " + FormatFixed(azimuth * kRadToDeg, 2) + "%%d";
  labels.hold(items, label, labelAt, std::move(vertices), true,
              MakePoint(std::cos(direction), std::sin(direction)));
}

// A time whose walk did not close after written outlines of it were traced.
TimeStepFailure OutlineFailure(double t, int written) {
  TimeStepFailure failure;
  failure.time = t;
  failure.written = written;
  failure.message = FormatHms(t) + " 日影作成に失敗しました．";
  failure.commandLine = FormatHm(t) + ": a shadow outline could not be closed; " +
                        (written == 0 ? std::string("no outline of this time is in the file")
                                      : "only the " + std::to_string(written) +
                                            " outline(s) traced before it are in the file");
  return failure;
}

}  // namespace

TimeShadowResult DrawKageLine(const std::vector<TLineEnt>& buildings, const TimeShadowSetup& setup,
                              RunHooks& hooks, MessageSink* messages) {
  TimeShadowResult result;
  if (buildings.empty()) return result;
  BeginDxfWithHidden2(result.items);
  const std::vector<double> times = TimeSteps(setup.start, setup.end, setup.interval);
  hooks.setMaximum(static_cast<int>((setup.end - setup.start) / setup.interval) + 1);
  hooks.setPosition(0);

  OutlineModel model;
  HeldLabels labels;
  for (double t : times) {
    hooks.step();
    if (hooks.stopRequested()) {
      result.stopped = true;
      break;
    }
    hooks.pump();
    const SunPositionResult sun = SunPosition(setup.sun, t);  // out-of-window times draw as given
    if (sun.sunDown) {  // no sun, no shadow
      result.sunDown.push_back(t);
      continue;
    }
    const double direction = static_cast<double>(ShadowDirection(setup.sun, sun.azimuth));
    std::vector<TLineEnt> figure;
    TimeShadowFigure(buildings, setup.planeHeight, sun.factor, direction, hooks, figure,
                     result.stopped);
    if (result.stopped) break;
    const OutlineLoopEnd end =
        TraceOutlines(model, std::move(figure), [&](const std::vector<TLineEnt>& outline) {
          WriteOutline(outline, model.ExtremeVertex(setup.trueNorth), t, sun.azimuth, direction,
                       setup, result.items, labels);
          ++result.outlines;
          return true;
        });
    if (end.failed) {
      TimeStepFailure failure = OutlineFailure(t, end.taken);
      if (messages) messages->message(failure.message, kApplicationTitle);
      result.failures.push_back(std::move(failure));
    }
  }
  if (!result.stopped && !result.sunDown.empty() && messages)
    messages->message(SunDownMessage(result.sunDown), kApplicationTitle);
  hooks.setPosition(static_cast<int>((setup.end - setup.start) / setup.interval) + 1);
  if (result.stopped) {
    result.items.clear();
  } else {
    labels.writeInto(result.items);
    EndDxf(result.items);
  }
  hooks.setPosition(0);
  return result;
}

std::optional<PlanBox<double>> GetKageHani(const std::vector<TLineEnt>& buildings,
                                          const TimeShadowSetup& setup) {
  // What casts nothing on the plane neither widens the extent: the equal-time mesh is laid
  // over this rectangle, and a low wall must not move it.
  const std::vector<TLineEnt> casting = CastingEdges(buildings, setup.planeHeight);
  if (casting.empty()) return std::nullopt;
  const double x0 = static_cast<double>(casting.front().st.x);
  const double y0 = static_cast<double>(casting.front().st.y);
  PlanBox<double> e{x0, y0, x0, y0};
  auto widen = [&](const TAcadPoint& p) { e.add(p); };
  for (double t : TimeSteps(setup.start, setup.end, 1.0)) {  // whole hours, not the interval
    const SunPositionResult sun = SunPosition(setup.sun, t);
    const double direction = static_cast<double>(ShadowDirection(setup.sun, sun.azimuth));
    for (const TLineEnt& edge : casting) {
      for (const TAcadPoint* p : {&edge.st, &edge.ed}) {
        widen(*p);
        if (!sun.sunDown && p->z > setup.planeHeight)
          widen(ShadowPoint(*p, setup.planeHeight, sun.factor, direction));
      }
    }
  }
  return e;
}

}  // namespace umbra
