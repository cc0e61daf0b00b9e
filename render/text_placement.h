// render/text_placement.h — where a laid-out text goes: the map from the text's layout (its
// own units, y down from the top of its first line) to plan world coordinates, from the
// alignment, height, width factor and rotation a TEXT record carries.
#pragma once

#include "render/scene.h"

namespace umbra {

// The measures of a laid-out text that its alignment refers to, in layout units.
struct TextMetrics {
  double width = 0.0;          // advance of the longest line
  double firstBaseline = 0.0;  // below the top of the layout
  double lastBaseline = 0.0;   // of the last line (the first for a single line)
  double bottom = 0.0;         // the descender line of the last line
  double capHeight = 1.0;      // of a capital letter above its baseline
};

// x' = xx x + xy y + x0, y' = yx x + yy y + y0 (the layout of cairo's matrices).
struct Affine {
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
  void apply(double& x, double& y) const {
    const double px = x;
    x = xx * px + xy * y + x0;
    y = yx * px + yy * y + y0;
  }
};

// Layout units to world. The height is that of a capital letter (the CAD's text height);
// aligned texts keep their width factor and take the height that fills their baseline, fitted
// ones keep their height and stretch; an aligned or fitted text whose two points coincide is
// placed as a left-aligned one.
Affine TextToWorld(const SceneText& text, const TextMetrics& m);

// The world box of the laid-out text (its four corners through the map).
PlanBox<double> TextBox(const SceneText& text, const TextMetrics& m);

}  // namespace umbra
