// render/height_map.cpp — a map of heights in colour: the ramp, the legend, and the cells
// painted beneath a page's strokes.
#include "render/height_map.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dxf/number_format.h"

namespace umbra {
namespace {

// The viridis ramp at nine even steps: perceptually even, lightness rising from end to end.
constexpr std::array<Rgb, 9> kRamp = {{
    {0x44 / 255.0, 0x01 / 255.0, 0x54 / 255.0},
    {0x47 / 255.0, 0x2c / 255.0, 0x7a / 255.0},
    {0x3b / 255.0, 0x51 / 255.0, 0x8b / 255.0},
    {0x2c / 255.0, 0x71 / 255.0, 0x8e / 255.0},
    {0x21 / 255.0, 0x90 / 255.0, 0x8d / 255.0},
    {0x27 / 255.0, 0xad / 255.0, 0x81 / 255.0},
    {0x5c / 255.0, 0xc8 / 255.0, 0x63 / 255.0},
    {0xaa / 255.0, 0xdc / 255.0, 0x32 / 255.0},
    {0xfd / 255.0, 0xe7 / 255.0, 0x25 / 255.0},
}};
// The share of white mixed into every colour of the ramp: its darkest end then stays a
// background that black contours and their labels read over.
constexpr double kLightening = 0.4;

// The legend's label steps, metres: 5 m wherever it gives at most kLegendLabels steps; every
// metre where the heights lie within one step of 5 m.
constexpr double kLabelSteps[] = {5.0, 10.0, 20.0, 50.0, 100.0};
constexpr double kSmallStep = 1.0;
constexpr double kMetre = 1000.0;   // drawing units

// The legend's shape against the drawing's larger side S and its height H: the bar as long as
// most of the drawing's height (never short beside a wide drawing), a twelfth of that wide,
// a twentieth of S clear of the drawing. Texts are a quarter of the bar's width high (the page
// raises them to a legible size).
constexpr double kBarOfHeight = 0.7, kBarOfSide = 0.4, kBarAspect = 12.0, kLegendGap = 0.05;
constexpr double kTextOfWidth = 0.26;
constexpr double kTick = 0.4;  // of the bar's width
// Ramp stops the bar's gradient is drawn through.
constexpr int kBarStops = 32;

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The whole steps of step that hold lowest to highest: at least one.
void Span(double lowest, double highest, double step, HeightLegend& l) {
  l.step = step;
  l.bottom = std::floor(lowest / step) * step;
  l.top = std::max(l.bottom + step, std::ceil(highest / step) * step);
}

// The ramp's span and labels for heights lowest to highest, drawing units.
void Steps(double lowest, double highest, HeightLegend& l) {
  Span(lowest, highest, kLabelSteps[0] * kMetre, l);
  if (l.top - l.bottom <= l.step) return Span(lowest, highest, kSmallStep * kMetre, l);
  for (double step : kLabelSteps) {
    Span(lowest, highest, step * kMetre, l);
    if (std::lround((l.top - l.bottom) / l.step) <= kLegendLabels) return;
  }
}

SceneStroke InkStroke(std::vector<PathVertex> vertices, bool closed) {
  SceneStroke s;
  s.vertices = std::move(vertices);
  s.closed = closed;
  s.color = kInk;
  return s;
}

SceneText InkText(std::string text, double x, double y, double height, TextAlign align,
                  TextBase base) {
  SceneText t;
  t.text = std::move(text);
  t.color = kInk;
  t.x = t.x2 = x;
  t.y = t.y2 = y;
  t.height = height;
  t.align = align;
  t.base = base;
  return t;
}

void AddLegend(Scene& scene, const HeightMap& map, const HeightLegend& l) {
  scene.strokes.push_back(InkStroke({{l.x, l.y}, {l.x + l.width, l.y}, {l.x + l.width, l.y + l.length},
                                     {l.x, l.y + l.length}},
                                    true));
  const double right = l.x + l.width, tick = kTick * l.width;
  const int labels = static_cast<int>(std::lround((l.top - l.bottom) / l.step));
  for (int i = 0; i <= labels; ++i) {
    const double y = l.y + l.length * i / labels;
    scene.strokes.push_back(InkStroke({{right, y}, {right + tick, y}}, false));
    scene.texts.push_back(InkText(FormatGeneral((l.bottom + i * l.step) / kMetre), right + 2 * tick, y,
                                  l.textHeight, TextAlign::kLeft, TextBase::kMiddle));
  }
  if (!map.legendHeading.empty())
    scene.texts.push_back(InkText(map.legendHeading, l.x, l.y + l.length + 1.5 * l.textHeight,
                                  l.textHeight, TextAlign::kLeft, TextBase::kBottom));
}

// The path of a closed ring in the current user space, its bulges as arcs.
void RingPath(cairo_t* cr, const std::vector<PathVertex>& ring) {
  if (ring.empty()) return;
  cairo_move_to(cr, ring[0].x, ring[0].y);
  for (size_t i = 0; i < ring.size(); ++i) {
    const PathVertex& v = ring[i];
    const PathVertex& w = ring[(i + 1) % ring.size()];
    if (v.bulge == 0.0 || (v.x == w.x && v.y == w.y)) {
      cairo_line_to(cr, w.x, w.y);
      continue;
    }
    const BulgeArc arc = BulgeToArc(TAcadPoint{v.x, v.y, 0}, TAcadPoint{w.x, w.y, 0}, v.bulge);
    const double cx = static_cast<double>(arc.centre.x), cy = static_cast<double>(arc.centre.y);
    const double from = static_cast<double>(arc.start), to = static_cast<double>(arc.end);
    // The arc runs counter-clockwise from start to end; a negative bulge walks it backwards.
    if (v.bulge > 0)
      cairo_arc(cr, cx, cy, arc.radius, from, to);
    else
      cairo_arc_negative(cr, cx, cy, arc.radius, to, from);
  }
  cairo_close_path(cr);
}

// The cells, row by row in runs of one height, each run reaching a hair into its neighbours
// so that no seam of the page's background shows between cells of a viewer's antialiasing.
void PaintCells(cairo_t* cr, const HeightMapPicture& picture, double hair) {
  const HeightMap& map = picture.map;
  if (!map.cut.empty()) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const std::vector<PathVertex>& ring : map.cut) RingPath(cr, ring);
    cairo_clip(cr);
  }
  for (int r = 0; r < map.rows; ++r) {
    const size_t row = static_cast<size_t>(r) * static_cast<size_t>(map.columns);
    for (int c = 0; c < map.columns;) {
      const double h = map.heights[row + static_cast<size_t>(c)];
      int end = c + 1;
      while (end < map.columns && map.heights[row + static_cast<size_t>(end)] == h) ++end;
      if (h >= 0) {
        const Rgb color = HeightColor(h, picture.legend);
        cairo_set_source_rgb(cr, color.r, color.g, color.b);
        cairo_rectangle(cr, map.x0 + c * map.cell, map.y0 + r * map.cell,
                        (end - c) * map.cell + hair, map.cell + hair);
        cairo_fill(cr);
      }
      c = end;
    }
  }
}

void PaintLegendBar(cairo_t* cr, const HeightLegend& l) {
  cairo_pattern_t* ramp = cairo_pattern_create_linear(0, l.y, 0, l.y + l.length);
  for (int i = 0; i <= kBarStops; ++i) {
    const double t = static_cast<double>(i) / kBarStops;
    const Rgb color = HeightRamp(t);
    cairo_pattern_add_color_stop_rgb(ramp, t, color.r, color.g, color.b);
  }
  cairo_rectangle(cr, l.x, l.y, l.width, l.length);
  cairo_set_source(cr, ramp);
  cairo_fill(cr);
  cairo_pattern_destroy(ramp);
}

}  // namespace

Rgb HeightRamp(double t) {
  const double at = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0) * (kRamp.size() - 1);
  const size_t i = std::min(static_cast<size_t>(at), kRamp.size() - 2);
  return Mix(Mix(kRamp[i], kRamp[i + 1], at - static_cast<double>(i)), {1, 1, 1}, kLightening);
}

HeightLegend LegendOf(const HeightMap& map, const PlanBox<double>& box) {
  HeightLegend l;
  double lowest = 0, highest = 0;
  bool any = false;
  for (double h : map.heights) {
    if (h < 0) continue;  // no cell
    lowest = any ? std::min(lowest, h) : h;
    highest = any ? std::max(highest, h) : h;
    any = true;
  }
  Steps(lowest, highest, l);
  PlanBox<double> around = box;
  around.add(PlanBox<double>{map.x0, map.y0, map.x0 + map.columns * map.cell,
                             map.y0 + map.rows * map.cell});
  const double spanX = around.maxX - around.minX, spanY = around.maxY - around.minY;
  const double side = std::max({spanX, spanY, kMetre});
  l.length = std::max(kBarOfHeight * spanY, kBarOfSide * side);
  l.width = l.length / kBarAspect;
  l.textHeight = kTextOfWidth * l.width;
  l.x = around.maxX + kLegendGap * side;
  // The heading stands level with the drawing's top, the bar beneath it.
  l.y = around.maxY - 3 * l.textHeight - l.length;
  return l;
}

Rgb HeightColor(double height, const HeightLegend& legend) {
  const double span = legend.top - legend.bottom;
  return HeightRamp(span > 0 ? (height - legend.bottom) / span : 0.0);
}

HeightMapPicture MakeHeightMapPicture(const Scene& drawing, HeightMap map) {
  HeightMapPicture picture;
  picture.legend = LegendOf(map, StrokesBox(drawing.strokes));
  picture.scene = drawing;
  AddLegend(picture.scene, map, picture.legend);
  picture.map = std::move(map);
  return picture;
}

DrawnPage DrawHeightMapPage(cairo_t* cr, const HeightMapPicture& picture, const PageSetup& page) {
  return DrawPage(cr, picture.scene, page, [&](cairo_t* c, const Affine& world) {
    const cairo_matrix_t m{world.xx, world.yx, world.xy, world.yy, world.x0, world.y0};
    cairo_transform(c, &m);
    // Half a page point in world units: what each cell reaches over its neighbours.
    const double scale = std::hypot(world.xx, world.yx);
    const double hair = scale > 0 ? 0.5 / scale : 0.0;
    cairo_save(c);
    PaintCells(c, picture, hair);
    cairo_restore(c);
    PaintLegendBar(c, picture.legend);
  });
}

FileResult DrawHeightMapPicture(const HeightMapPicture& picture, const PageSetup& page,
                                PictureFormat format, std::string& bytes) {
  PictureDocument document(format, page.width, page.height,
                           page.title.empty() ? std::string() : page.title.front());
  DrawHeightMapPage(document.page(), picture, page);
  return document.finish(bytes);
}

}  // namespace umbra
