// render/page.h — one page of a picture: a scene drawn at a scale into the page's drawing
// area, with a band beneath holding the scale bar, the north arrow and the title block.
//
// A page is drawn on any cairo context whose user space is the page in points (1/72 inch,
// y down from the top left corner): the surface of a PNG, an SVG or one page of a PDF. A
// document of several pages draws each with its own PageSetup (see render/picture.h).
#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/scene.h"
#include "render/text_placement.h"

namespace umbra {

struct PageSetup {
  double width = 0.0, height = 0.0;  // points
  double scale = 0.0;   // n of 1:n (drawing units are millimetres); 0: the standard scale that fits
  double north = 90.0;  // direction of true north, degrees counter-clockwise from +X
  bool northArrow = true;
  // Texts that would come out smaller than a legible size are drawn at that size, about their
  // alignment point; false draws every text at its own height, however small.
  bool legibleTexts = true;
  std::vector<std::string> title;  // lines of the title block; none: no block
};

// The parts of a laid-out page, in points.
struct PageFrame {
  double unit = 0.0;                // the size the marks are drawn at
  double areaX = 0.0, areaY = 0.0;  // the drawing area, top left
  double areaWidth = 0.0, areaHeight = 0.0;
  double bandY = 0.0, bandHeight = 0.0;  // the band beneath it
};
PageFrame FrameOf(double width, double height, size_t titleLines);

// The world box of the scene with its texts laid out: what a page must show.
PlanBox<double> SceneBox(const Scene& scene);

// How a page was drawn: its scale, and the map from world to page points, through which a
// caller may add marks of its own over the drawing.
struct DrawnPage {
  double scale = 0.0;  // n of 1:n
  Affine worldToPage;
};

// Draws the scene (buildings beneath, then the result's strokes and texts, clipped to the
// drawing area and centred in it) and the band. The page is not painted first.
DrawnPage DrawPage(cairo_t* cr, const Scene& scene, const PageSetup& page);

// What a caller paints beneath the scene's strokes (a map's coloured cells), in page points,
// clipped to the drawing area, once the page's scale and place are known.
using PageUnderlay = std::function<void(cairo_t* cr, const Affine& worldToPage)>;
DrawnPage DrawPage(cairo_t* cr, const Scene& scene, const PageSetup& page,
                   const PageUnderlay& underlay);

// The scale DrawPage draws scene at on page, drawing nothing: page.scale when it gives one,
// else the standard scale that fits the drawing area, texts as drawn at that scale.
double DrawnScale(const Scene& scene, const PageSetup& page);

// The page of a picture on its own: size points on its longer side shaped as the drawing when
// a size is given; as large as the drawing at the scale when only a scale is. With both the
// drawing is at that scale on a page of that size and what does not fit is cut. An error
// names a page too large to write.
struct PageChoice {
  std::optional<double> size{};   // points
  std::optional<double> scale{};  // n of 1:n
};
struct ChosenPage {
  PageSetup setup;
  std::string error;
  bool ok() const { return error.empty(); }
};
ChosenPage ChoosePage(const Scene& scene, const PageChoice& choice, PageSetup base);

// The largest page side written (200 inches, the largest page PDF readers accept).
inline constexpr double kLargestPage = 14400.0;
// The longer side of a picture given neither a size nor a scale.
inline constexpr double kDefaultPageSize = 1000.0;

}  // namespace umbra
