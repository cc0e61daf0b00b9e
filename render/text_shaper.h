// render/text_shaper.h — texts laid out by Pango in IPA Gothic, with fixed font options so
// that a picture comes out the same on every machine that has the font.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "render/scene.h"
#include "render/text_placement.h"

namespace umbra {

// The family every text is set in (Debian's fonts-ipafont-gothic); it holds the Latin letters
// and digits as well as the Japanese.
inline constexpr const char* kPictureFont = "IPAGothic";

// One Pango context, its font options fixed (greyscale antialiasing, no hinting, unrounded
// glyph positions), laying texts out at one nominal size; a picture scales each to its place.
class TextShaper {
 public:
  TextShaper();
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // A laid-out text and its measures; lines centred or right-aligned among themselves as align
  // asks.
  struct Laid {
    std::unique_ptr<PangoLayout, void (*)(void*)> layout{nullptr, g_object_unref};
    TextMetrics metrics;
  };
  Laid lay(const std::string& text, TextAlign align = TextAlign::kLeft) const;

  // Shows a laid-out text on cr through layoutToUser (layout units to cr's user space).
  static void show(cairo_t* cr, const Laid& laid, const Affine& layoutToUser, const Rgb& color);

  // A text on the page itself, upright: its reference point (x, y) in cr's user space (y down)
  // takes the alignment of TEXT records; cap is the height of its capitals.
  void showOnPage(cairo_t* cr, const std::string& text, double x, double y, double cap,
                  TextAlign align, TextBase base, const Rgb& color = kInk) const;
  // The width of such a text.
  double pageWidth(const std::string& text, double cap) const;

 private:
  PangoContext* context_;
  PangoFontDescription* font_;
  double capHeight_ = 1.0;  // of "H" at the nominal size
};

}  // namespace umbra
