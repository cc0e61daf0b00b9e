// render/text_shaper.cpp — Pango layouts of the picture texts and their measures.
#include "render/text_shaper.h"

namespace umbra {
namespace {

// Texts are laid out at this size (layout units) and scaled to their place: glyph positions
// are not rounded, so the layout scales exactly.
constexpr double kNominalSize = 64.0;

double Units(int pango) { return static_cast<double>(pango) / PANGO_SCALE; }

}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UMBRA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(UMBRA_ADDRESS_SANITIZER)
// The font configuration library that Pango matches fonts with keeps what it has matched in
// caches it never frees. The leak checker of the sanitizer builds is told so here, where every
// program that draws texts links it, and still reports every other leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

TextShaper::TextShaper() {
  context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);

  font_ = pango_font_description_new();
  pango_font_description_set_family(font_, kPictureFont);
  pango_font_description_set_absolute_size(font_, kNominalSize * PANGO_SCALE);

  // The height of a capital above the baseline: the CAD's text height.
  const Laid h = lay("H");
  PangoRectangle ink, logical;
  pango_layout_get_extents(h.layout.get(), &ink, &logical);
  const double cap = h.metrics.firstBaseline - Units(ink.y);
  capHeight_ = cap > 0 ? cap : kNominalSize * 0.7;
}

TextShaper::~TextShaper() {
  pango_font_description_free(font_);
  g_object_unref(context_);
}

TextShaper::Laid TextShaper::lay(const std::string& text, TextAlign align) const {
  Laid laid;
  laid.layout.reset(pango_layout_new(context_));
  PangoLayout* layout = laid.layout.get();
  pango_layout_set_font_description(layout, font_);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  if (align == TextAlign::kCenter || align == TextAlign::kMiddle)
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  if (align == TextAlign::kRight) pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);

  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  TextMetrics& m = laid.metrics;
  m.width = Units(logical.x + logical.width);
  m.bottom = Units(logical.y + logical.height);
  m.firstBaseline = Units(pango_layout_get_baseline(layout));
  PangoLayoutIter* line = pango_layout_get_iter(layout);
  while (pango_layout_iter_next_line(line)) {
  }
  m.lastBaseline = Units(pango_layout_iter_get_baseline(line));
  pango_layout_iter_free(line);
  m.capHeight = capHeight_;
  return laid;
}

void TextShaper::show(cairo_t* cr, const Laid& laid, const Affine& a, const Rgb& color) {
  cairo_save(cr);
  const cairo_matrix_t m{a.xx, a.yx, a.xy, a.yy, a.x0, a.y0};
  cairo_transform(cr, &m);
  cairo_set_source_rgb(cr, color.r, color.g, color.b);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, laid.layout.get());
  cairo_new_path(cr);  // no current point left for the next path to start from
  cairo_restore(cr);
}

void TextShaper::showOnPage(cairo_t* cr, const std::string& text, double x, double y, double cap,
                            TextAlign align, TextBase base, const Rgb& color) const {
  const Laid laid = lay(text, align);
  SceneText t;
  t.x = x;
  t.y = -y;  // placed as in a world with y up, then mirrored back onto the page
  t.height = cap;
  t.align = align;
  t.base = base;
  Affine a = TextToWorld(t, laid.metrics);
  a.yx = -a.yx;
  a.yy = -a.yy;
  a.y0 = -a.y0;
  show(cr, laid, a, color);
}

double TextShaper::pageWidth(const std::string& text, double cap) const {
  return lay(text).metrics.width * cap / capHeight_;
}

}  // namespace umbra
