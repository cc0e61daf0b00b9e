// render/page.cpp — laying out and drawing one page: the scene at its scale, and the band of
// marks beneath it.
#include "render/page.h"

#include <algorithm>
#include <cmath>

#include "dxf/number_format.h"
#include "geom/label_layout.h"
#include "geom/tolerance.h"
#include "render/page_scale.h"
#include "render/text_shaper.h"

namespace umbra {
namespace {

// The unit of the marks: a fiftieth of the page's longer side, kept legible on small pictures
// and modest on large ones.
constexpr double kUnitShare = 1.0 / 50.0;
constexpr double kSmallestUnit = 6.0, kLargestUnit = 12.0;
// The band holds the scale bar and north arrow (this many units high) or the title block.
constexpr double kBandUnits = 6.0;
constexpr double kTitlePitch = 1.8, kTitlePadding = 0.8;  // units
// What the band needs across: scale bar, north arrow and a short title.
constexpr double kNarrowestPage = 36.0;  // units
// The scale bar takes at most this many units, or this share of the drawing area.
constexpr double kScaleBarUnits = 14.0, kScaleBarShare = 0.35;
constexpr double kNorthRadius = 1.6;  // units
// How far the north arrow's "N" reaches beyond its ring, whichever way north lies; the depth
// the scale bar and its labels take from the top of the band; the gap kept before the title
// block. In units.
constexpr double kNorthReach = 1.5, kBarDepth = 5.0, kBandGap = 1.0;
// Line widths and dashes, in units.
constexpr double kResultLine = 0.1, kBuildingLine = 0.08, kMarkLine = 0.06;
constexpr double kDash = 0.6, kGap = 0.3;
// A drawing of no extent (a single point, or nothing) is shown as if it spanned this much.
constexpr double kLeastSpan = 1000.0;  // drawing units
// Texts whose capitals come out smaller than this (points) are left out: nothing of them
// would show, and a font scaled to nothing is an error to cairo.
constexpr double kSmallestCap = 0.05;
// The legible size of a text's capitals, in units: the time labels of a diagram of a town
// block, 300 mm high, come out a point high at 1:800.
constexpr double kLegibleCap = 0.6;

double UnitOf(double width, double height) {
  return std::clamp(std::max(width, height) * kUnitShare, kSmallestUnit, kLargestUnit);
}

double BandHeight(double unit, size_t titleLines) {
  return unit * std::max(kBandUnits, static_cast<double>(titleLines) * kTitlePitch + 2 * kTitlePadding);
}

// page = p(world), composed with a map into world: p(a(layout)).
Affine Compose(const Affine& p, const Affine& a) {
  Affine c;
  c.xx = p.xx * a.xx + p.xy * a.yx;
  c.xy = p.xx * a.xy + p.xy * a.yy;
  c.yx = p.yx * a.xx + p.yy * a.yx;
  c.yy = p.yx * a.xy + p.yy * a.yy;
  c.x0 = p.xx * a.x0 + p.xy * a.y0 + p.x0;
  c.y0 = p.yx * a.x0 + p.yy * a.y0 + p.y0;
  return c;
}

void SetLine(cairo_t* cr, const Rgb& color, double width, bool dashed, double unit) {
  cairo_set_source_rgb(cr, color.r, color.g, color.b);
  cairo_set_line_width(cr, width);
  const double dashes[] = {kDash * unit, kGap * unit};
  cairo_set_dash(cr, dashes, dashed ? 2 : 0, 0);
}

// How far a text that stands on no stroke may move up or down, in its text heights.
constexpr double kLeeway = 4.0;

// Texts raised to the legible size can come to overprint each other where the file's own
// sizes left them apart. Such texts are moved apart as the diagrams place their labels: a
// text written on a stroke (a time label on its outline, a duration on its contour) slides
// along that stroke, by its corners; any other up or down a few text heights (kLeeway).
// Texts that overprint nothing keep their places.
void MoveApart(std::vector<SceneText>& texts, const std::vector<SceneStroke>& strokes) {
  std::vector<LabelRequest> requests;
  for (const SceneText& t : texts) {
    const bool between = t.align == TextAlign::kAligned || t.align == TextAlign::kFit;
    LabelRequest r;
    r.label = {.text = t.text,
               .height = t.height,
               .widthFactor = t.widthFactor,
               .rotation = t.rotation,
               .horizontal = between ? 0 : static_cast<int>(t.align),
               .vertical = between ? 0 : static_cast<int>(t.base)};
    r.at = MakePoint(t.x, t.y);
    const bool oneLine = t.text.find('\n') == std::string::npos;
    for (const SceneStroke& stroke : strokes) {
      if (between || !oneLine || !r.line.empty()) break;
      const size_t n = stroke.vertices.size();
      for (size_t i = 0; i < n && (i + 1 < n || stroke.closed); ++i) {
        const PathVertex& v = stroke.vertices[i];
        const PathVertex& w = stroke.vertices[(i + 1) % n];
        if (PlanDistanceToSegment(r.at, MakePoint(v.x, v.y), MakePoint(w.x, w.y)) > kOnSegment)
          continue;
        for (const PathVertex& c : stroke.vertices) r.line.push_back(MakePoint(c.x, c.y));
        r.closed = stroke.closed;
        break;
      }
    }
    // A text on no stroke (a worst point's label beside its mark) may move up or down its
    // own short stretch instead.
    if (!between && oneLine && r.line.empty()) {
      const TAcadPoint up = MakePoint(-std::sin(t.rotation), std::cos(t.rotation)) * (kLeeway * t.height);
      r.line = {r.at - up, r.at + up};
    }
    requests.push_back(std::move(r));
  }
  const std::vector<TAcadPoint> places = PlaceLabels(requests);
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i].x = static_cast<double>(places[i].x);
    texts[i].y = static_cast<double>(places[i].y);
  }
}

// The stroke's path in the current user space (world coordinates).
void AddPath(cairo_t* cr, const SceneStroke& s) {
  const size_t n = s.vertices.size();
  if (n == 0) return;
  cairo_move_to(cr, s.vertices[0].x, s.vertices[0].y);
  for (size_t i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    if (last && !s.closed) break;
    const PathVertex& v = s.vertices[i];
    const PathVertex& w = s.vertices[last ? 0 : i + 1];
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
  if (s.closed) cairo_close_path(cr);
}

// The text as drawn at 1:n with marks of the unit's size: raised to the legible size when it
// would be smaller. Aligned and fitted texts keep the start and direction of their baseline.
SceneText Shown(SceneText t, double n, double unit, bool legibleTexts) {
  const double legible = n > 0 ? kLegibleCap * unit / PointsPerUnit(n) : 0.0;
  if (!legibleTexts || !(t.height < legible)) return t;
  if (t.align == TextAlign::kAligned || t.align == TextAlign::kFit) {
    t.rotation = std::atan2(t.y2 - t.y, t.x2 - t.x);
    t.align = TextAlign::kLeft;
  }
  t.height = legible;
  return t;
}

// The scale the scene is drawn at in the frame (page.scale, or the standard scale that fits),
// and the world box it shows there, texts as drawn at that scale.
double FitScene(const Scene& scene, const std::vector<TextShaper::Laid>& laid,
                const PageSetup& page, const PageFrame& f, PlanBox<double>& box) {
  PlanBox<double> strokes = StrokesBox(scene.beneath);
  strokes.add(StrokesBox(scene.strokes));
  // Texts raised to the legible size grow the drawing, and the scale that fits it with them
  // grows their size in drawing units again: a few rounds settle it.
  double n = page.scale;
  for (int round = 0; round < 4; ++round) {
    box = strokes;
    for (size_t i = 0; i < laid.size(); ++i)
      box.add(TextBox(Shown(scene.texts[i], n, f.unit, page.legibleTexts), laid[i].metrics));
    if (box.empty()) box = {-kLeastSpan / 2, -kLeastSpan / 2, kLeastSpan / 2, kLeastSpan / 2};
    if (page.scale > 0) break;
    const double spanX = std::max(box.maxX - box.minX, kLeastSpan * 1e-3);
    const double spanY = std::max(box.maxY - box.minY, kLeastSpan * 1e-3);
    const double fitting =
        std::max(FittingScale(spanX, f.areaWidth), FittingScale(spanY, f.areaHeight));
    if (fitting == n) break;
    n = fitting;
  }
  return n;
}

class PagePainter {
 public:
  PagePainter(cairo_t* cr, const PageSetup& page, const PageFrame& frame)
      : cr_(cr), page_(page), f_(frame), u_(frame.unit) {}

  double drawScene(const Scene& scene, const PageUnderlay& underlay) {
    std::vector<TextShaper::Laid> laid;
    for (const SceneText& t : scene.texts) laid.push_back(shaper_.lay(t.text, t.align));
    PlanBox<double> box;
    const double n = FitScene(scene, laid, page_, f_, box);
    const double s = PointsPerUnit(n);
    const double midX = (box.minX + box.maxX) / 2, midY = (box.minY + box.maxY) / 2;
    const double areaMidX = f_.areaX + f_.areaWidth / 2, areaMidY = f_.areaY + f_.areaHeight / 2;
    world_ = {s, 0, 0, -s, areaMidX - midX * s, areaMidY + midY * s};

    cairo_save(cr_);
    cairo_rectangle(cr_, f_.areaX, f_.areaY, f_.areaWidth, f_.areaHeight);
    cairo_clip(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    if (underlay) {
      cairo_save(cr_);
      underlay(cr_, world_);
      cairo_restore(cr_);
      cairo_new_path(cr_);
    }
    // The buildings as one path: edges drawn twice (the top and foot of a wall) stay one grey.
    for (const SceneStroke& stroke : scene.beneath) inWorld([&] { AddPath(cr_, stroke); });
    SetLine(cr_, kBuildingGrey, kBuildingLine * u_, false, u_);
    cairo_stroke(cr_);
    for (const SceneStroke& stroke : scene.strokes) {
      inWorld([&] { AddPath(cr_, stroke); });
      SetLine(cr_, OnPaper(stroke.color), kResultLine * u_ * stroke.weight, stroke.dashed, u_);
      cairo_stroke(cr_);
    }
    std::vector<SceneText> texts;
    for (const SceneText& t : scene.texts) texts.push_back(shown(t, n));
    MoveApart(texts, scene.strokes);
    for (size_t i = 0; i < laid.size(); ++i) drawText(texts[i], laid[i], s);
    cairo_restore(cr_);
    return n;
  }

  const Affine& worldToPage() const { return world_; }

  // The scale bar at the left, the north arrow beside it and the title block at the right. On
  // a narrow page (a portrait sheet) a long title block leaves little room beside it: the bar
  // is kept clear of the block, and the arrow goes beneath the bar where the band is tall
  // enough and beside it would run into the block.
  void drawBand(double n) {
    cairo_save(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    const double clear = f_.areaX + f_.areaWidth - titleWidth() - kBandGap * u_;
    const double used = drawScaleBar(n, clear - f_.areaX);
    if (page_.northArrow) {
      const double r = kNorthRadius * u_, reach = r + kNorthReach * u_;
      const double besideX = f_.areaX + used + 3 * u_ + r, belowY = f_.bandY + (kBarDepth * u_) + reach;
      if (besideX + reach > clear && belowY + reach <= f_.bandY + f_.bandHeight)
        drawNorth(f_.areaX + reach, belowY);
      else
        drawNorth(besideX, f_.bandY + f_.bandHeight / 2);
    }
    drawTitle();
    cairo_restore(cr_);
  }

 private:
  template <typename Path>
  void inWorld(Path path) {
    cairo_save(cr_);
    const cairo_matrix_t m{world_.xx, world_.yx, world_.xy, world_.yy, world_.x0, world_.y0};
    cairo_transform(cr_, &m);
    path();
    cairo_restore(cr_);  // the path stays; the line is measured on the page
  }

  SceneText shown(const SceneText& t, double n) const { return Shown(t, n, u_, page_.legibleTexts); }

  void drawText(const SceneText& t, const TextShaper::Laid& laid, double pointsPerUnit) {
    if (t.height * pointsPerUnit < kSmallestCap) return;
    const Affine onPage = Compose(world_, TextToWorld(t, laid.metrics));
    if (!(std::fabs(onPage.xx * onPage.yy - onPage.xy * onPage.yx) > 0)) return;
    TextShaper::show(cr_, laid, onPage, OnPaper(t.color));
  }

  // "S=1:500" above a bar of alternate black and white parts with its ends labelled in
  // metres; returns the width taken.
  // free is the room left of the title block.
  double drawScaleBar(double n, double free) {
    const double room = std::min({kScaleBarUnits * u_, f_.areaWidth * kScaleBarShare, free});
    const ScaleBar bar = ScaleBarFor(n, room);
    const double x = f_.areaX, top = f_.bandY + 0.8 * u_;
    shaper_.showOnPage(cr_, "S=" + ScaleText(n), x, top, u_, TextAlign::kLeft, TextBase::kTop);
    if (bar.parts == 0) return room;
    const double length = bar.length * PointsPerUnit(n), partWidth = length / bar.parts;
    const double barY = top + 2.0 * u_, barHeight = 0.6 * u_;
    cairo_set_line_width(cr_, kMarkLine * u_);
    for (int i = 0; i < bar.parts; ++i) {
      cairo_rectangle(cr_, x + i * partWidth, barY, partWidth, barHeight);
      const double fill = i % 2 == 0 ? 0.0 : 1.0;
      cairo_set_source_rgb(cr_, fill, fill, fill);
      cairo_fill_preserve(cr_);
      cairo_set_source_rgb(cr_, kInk.r, kInk.g, kInk.b);
      cairo_stroke(cr_);
    }
    const double labelY = barY + barHeight + 0.5 * u_;
    shaper_.showOnPage(cr_, "0", x, labelY, 0.8 * u_, TextAlign::kCenter, TextBase::kTop);
    shaper_.showOnPage(cr_, FormatGeneral(bar.length / 1000.0) + " m", x + length, labelY, 0.8 * u_,
                       TextAlign::kCenter, TextBase::kTop);
    return std::max(length, shaper_.pageWidth("S=" + ScaleText(n), u_));
  }

  // A ring with a needle pointing to true north, half filled, and "N" beyond its tip.
  void drawNorth(double cx, double cy) {
    const double r = kNorthRadius * u_;
    const double a = page_.north * static_cast<double>(kPi / 180.0L);
    const double dx = std::cos(a), dy = -std::sin(a);  // on the page, y runs down
    const double px = -dy, py = dx;                     // across the needle
    const double w = 0.32 * r;
    cairo_set_line_width(cr_, kMarkLine * u_);
    cairo_set_source_rgb(cr_, kInk.r, kInk.g, kInk.b);
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * static_cast<double>(kPi));
    cairo_stroke(cr_);
    const double tipX = cx + r * dx, tipY = cy + r * dy, tailX = cx - r * dx, tailY = cy - r * dy;
    cairo_move_to(cr_, tipX, tipY);
    cairo_line_to(cr_, cx + w * px, cy + w * py);
    cairo_line_to(cr_, tailX, tailY);
    cairo_close_path(cr_);
    cairo_fill(cr_);
    cairo_move_to(cr_, tipX, tipY);
    cairo_line_to(cr_, cx - w * px, cy - w * py);
    cairo_line_to(cr_, tailX, tailY);
    cairo_close_path(cr_);
    cairo_stroke(cr_);
    const double label = r + 0.9 * u_;
    shaper_.showOnPage(cr_, "N", cx + label * dx, cy + label * dy, u_, TextAlign::kMiddle,
                       TextBase::kMiddle);
  }

  // The title block's width; 0 without one.
  double titleWidth() const {
    if (page_.title.empty()) return 0;
    double width = 0;
    for (const std::string& line : page_.title) width = std::max(width, shaper_.pageWidth(line, u_));
    return width + 2 * kTitlePadding * u_;
  }

  void drawTitle() {
    if (page_.title.empty()) return;
    const double boxWidth = titleWidth();
    const double lines = static_cast<double>(page_.title.size());
    const double boxHeight = (2 * kTitlePadding + (lines - 1) * kTitlePitch + 1) * u_;
    const double x = f_.areaX + f_.areaWidth - boxWidth;
    const double y = f_.bandY + f_.bandHeight - boxHeight;
    cairo_set_line_width(cr_, kMarkLine * u_);
    cairo_set_source_rgb(cr_, kInk.r, kInk.g, kInk.b);
    cairo_rectangle(cr_, x, y, boxWidth, boxHeight);
    cairo_stroke(cr_);
    for (size_t i = 0; i < page_.title.size(); ++i)
      shaper_.showOnPage(cr_, page_.title[i], x + kTitlePadding * u_,
                         y + (kTitlePadding + static_cast<double>(i) * kTitlePitch) * u_, u_,
                         TextAlign::kLeft, TextBase::kTop);
  }

  cairo_t* cr_;
  const PageSetup& page_;
  const PageFrame f_;
  const double u_;
  TextShaper shaper_;
  Affine world_;
};

// The page's two sides for a drawing area of the drawing's shape, the longer side given.
void ShapeAsDrawing(double longer, double spanX, double spanY, size_t lines, double& width,
                    double& height) {
  const double u = UnitOf(longer, 0);
  const double band = BandHeight(u, lines) + u;  // with the gap below the drawing
  const double ratio = spanX / spanY;
  if (ratio >= (longer - 2 * u) / (longer - 2 * u - band)) {
    width = longer;
    height = (width - 2 * u) / ratio + 2 * u + band;
  } else {
    height = longer;
    width = std::max((height - 2 * u - band) * ratio + 2 * u, kNarrowestPage * u);
  }
}

}  // namespace

PageFrame FrameOf(double width, double height, size_t titleLines) {
  PageFrame f;
  f.unit = UnitOf(width, height);
  const double u = f.unit;
  f.bandHeight = BandHeight(u, titleLines);
  f.areaX = u;
  f.areaY = u;
  f.areaWidth = std::max(width - 2 * u, 1.0);
  f.bandY = height - u - f.bandHeight;
  f.areaHeight = std::max(f.bandY - u - f.areaY, 1.0);  // a unit's gap above the band
  return f;
}

PlanBox<double> SceneBox(const Scene& scene) {
  PlanBox<double> box = StrokesBox(scene.beneath);
  box.add(StrokesBox(scene.strokes));
  const TextShaper shaper;
  for (const SceneText& t : scene.texts) box.add(TextBox(t, shaper.lay(t.text, t.align).metrics));
  return box;
}

double DrawnScale(const Scene& scene, const PageSetup& page) {
  const PageFrame frame = FrameOf(page.width, page.height, page.title.size());
  const TextShaper shaper;
  std::vector<TextShaper::Laid> laid;
  for (const SceneText& t : scene.texts) laid.push_back(shaper.lay(t.text, t.align));
  PlanBox<double> box;
  return FitScene(scene, laid, page, frame, box);
}

DrawnPage DrawPage(cairo_t* cr, const Scene& scene, const PageSetup& page) {
  return DrawPage(cr, scene, page, {});
}

DrawnPage DrawPage(cairo_t* cr, const Scene& scene, const PageSetup& page,
                   const PageUnderlay& underlay) {
  const PageFrame frame = FrameOf(page.width, page.height, page.title.size());
  PagePainter painter(cr, page, frame);
  DrawnPage drawn;
  drawn.scale = painter.drawScene(scene, underlay);
  drawn.worldToPage = painter.worldToPage();
  painter.drawBand(drawn.scale);
  return drawn;
}

ChosenPage ChoosePage(const Scene& scene, const PageChoice& choice, PageSetup base) {
  PlanBox<double> box = SceneBox(scene);
  if (box.empty()) box = {0, 0, kLeastSpan, kLeastSpan};
  const double spanX = std::max(box.maxX - box.minX, kLeastSpan * 1e-3);
  const double spanY = std::max(box.maxY - box.minY, kLeastSpan * 1e-3);
  const size_t lines = base.title.size();
  ChosenPage chosen;
  chosen.setup = base;
  PageSetup& p = chosen.setup;
  if (choice.scale) p.scale = *choice.scale;
  if (choice.size || !choice.scale) {
    ShapeAsDrawing(choice.size.value_or(kDefaultPageSize), spanX, spanY, lines, p.width, p.height);
  } else {
    // As large as the drawing at the scale: the unit grows with the page, so settle it.
    const double areaWidth = spanX * PointsPerUnit(p.scale), areaHeight = spanY * PointsPerUnit(p.scale);
    double u = UnitOf(areaWidth, areaHeight);
    for (int round = 0; round < 4; ++round) {
      p.width = std::max(areaWidth + 2 * u, kNarrowestPage * u);
      p.height = areaHeight + 3 * u + BandHeight(u, lines);
      u = UnitOf(p.width, p.height);
    }
    p.width += 1;  // the drawing's own rounding must not cut its edge
    p.height += 1;
  }
  // Whole points: the pixels of a PNG.
  p.width = std::ceil(p.width);
  p.height = std::ceil(p.height);
  if (p.width > kLargestPage || p.height > kLargestPage)
    chosen.error = "at " + ScaleText(p.scale) + " the picture would be " +
                   FormatFixed(p.width / kPointsPerMillimetre, 0) + " by " +
                   FormatFixed(p.height / kPointsPerMillimetre, 0) +
                   " mm, larger than the largest page (" +
                   FormatFixed(kLargestPage / kPointsPerMillimetre, 0) + " mm on a side)";
  return chosen;
}

}  // namespace umbra
