// render/scene.h — what a picture shows, in plan world coordinates: the strokes and texts of a
// result file and the building edges beneath it, each with its colour, before any page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dxf/tables.h"
#include "geom/plan_box.h"
#include "geom/point.h"
#include "render/color.h"

namespace umbra {

// A corner of a stroke; bulge is that of the piece to the next corner (0 straight, 1 a half
// circle turning counter-clockwise, negative clockwise), as polylines store it.
struct PathVertex {
  double x = 0.0, y = 0.0;
  double bulge = 0.0;
};

struct SceneStroke {
  std::vector<PathVertex> vertices;
  bool closed = false;
  Rgb color;
  bool dashed = false;  // drawn with a line type other than continuous
  double weight = 1.0;  // the line's width in result lines' widths (a heavier contour's above 1)
};

// Alignment as TEXT records carry it: horizontal (group 72) and vertical (group 73).
enum class TextAlign { kLeft = 0, kCenter = 1, kRight = 2, kAligned = 3, kMiddle = 4, kFit = 5 };
enum class TextBase { kBaseline = 0, kBottom = 1, kMiddle = 2, kTop = 3 };

struct SceneText {
  std::string text;  // as shown: control codes decoded, lines separated by '\n'
  Rgb color;
  double x = 0.0, y = 0.0;    // the point the alignment refers to
  double x2 = 0.0, y2 = 0.0;  // end of the baseline of aligned and fitted texts
  double height = 0.0;        // of a capital letter, drawing units
  double widthFactor = 1.0;
  double rotation = 0.0;  // radians, counter-clockwise
  TextAlign align = TextAlign::kLeft;
  TextBase base = TextBase::kBaseline;
};

struct Scene {
  std::vector<SceneStroke> beneath;  // the building edges, grey
  std::vector<SceneStroke> strokes;  // the result's lines, polylines, circles and arcs
  std::vector<SceneText> texts;
  bool empty() const { return beneath.empty() && strokes.empty() && texts.empty(); }
};

// The entities of the ENTITIES section of result (LINE, POLYLINE 2-D and 3-D, LWPOLYLINE,
// CIRCLE, ARC, TEXT, MTEXT) seen from above, and the plan of the building edges. Entities on
// layers that are off or frozen and those of paper space are left out, as the CAD shows them.
Scene SceneOf(const DxfTables& result, const std::vector<TLineEnt>& buildings = {});

// The text a TEXT value shows: %%d degree sign, %%p plus-minus, %%c diameter, %%% percent,
// %%nnn the character of that code; %%u and %%o (underline and overline switches) dropped.
std::string ShownText(std::string_view value);

// The box of the strokes, their arcs' bulges included (texts are measured where they are laid
// out).
PlanBox<double> StrokesBox(const std::vector<SceneStroke>& strokes);

}  // namespace umbra
