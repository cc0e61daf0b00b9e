// render/text_placement.cpp — the alignment rules of TEXT records as one map per text.
#include "render/text_placement.h"

#include <cmath>

#include "geom/tolerance.h"

namespace umbra {

Affine TextToWorld(const SceneText& t, const TextMetrics& m) {
  const double cap = m.capHeight > 0 ? m.capHeight : 1.0;
  const double width = m.width > 0 ? m.width : 1.0;
  double k = t.height / cap;    // world units per layout unit, upwards
  double kx = k * t.widthFactor;  // and along the text
  double angle = t.rotation;
  double ax = 0.0, ay = m.firstBaseline;  // the layout point that lands on (t.x, t.y)

  const bool between = t.align == TextAlign::kAligned || t.align == TextAlign::kFit;
  const double run = std::hypot(t.x2 - t.x, t.y2 - t.y);
  if (between && run > static_cast<double>(kSamePoint)) {
    angle = std::atan2(t.y2 - t.y, t.x2 - t.x);
    kx = run / width;
    if (t.align == TextAlign::kAligned) k = kx / t.widthFactor;
  } else if (!between) {
    switch (t.align) {
      case TextAlign::kCenter:
      case TextAlign::kMiddle: ax = m.width / 2; break;
      case TextAlign::kRight: ax = m.width; break;
      default: break;
    }
    const double top = m.firstBaseline - cap;
    switch (t.align == TextAlign::kMiddle ? TextBase::kMiddle : t.base) {
      case TextBase::kBottom: ay = m.bottom; break;
      case TextBase::kMiddle: ay = (top + m.lastBaseline) / 2; break;
      case TextBase::kTop: ay = top; break;
      case TextBase::kBaseline: break;
    }
  }

  // world = (x, y) + R(angle) * diag(kx, -k) * (layout - a): layout y runs down, world y up.
  const double c = std::cos(angle), s = std::sin(angle);
  Affine a;
  a.xx = c * kx;
  a.yx = s * kx;
  a.xy = s * k;
  a.yy = -c * k;
  a.x0 = t.x - (a.xx * ax + a.xy * ay);
  a.y0 = t.y - (a.yx * ax + a.yy * ay);
  return a;
}

PlanBox<double> TextBox(const SceneText& text, const TextMetrics& m) {
  const Affine a = TextToWorld(text, m);
  PlanBox<double> box = PlanBox<double>::HoldingNothing();
  for (const auto& [cx, cy] : {std::pair{0.0, 0.0}, {m.width, 0.0}, {0.0, m.bottom}, {m.width, m.bottom}}) {
    double x = cx, y = cy;
    a.apply(x, y);
    box.add(TAcadPoint{x, y, 0});
  }
  return box;
}

}  // namespace umbra
