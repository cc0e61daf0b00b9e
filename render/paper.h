// render/paper.h — the ISO A sheets drawings are handed in on, and a page on one of them:
// turned to the drawing's shape, the drawing at the standard scale that fits.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/page.h"
#include "render/scene.h"

namespace umbra {

enum class Paper { kA4, kA3, kA2, kA1 };

// A sheet's sides in points, from its sides in millimetres (A4 210 by 297 mm: 595.28 by
// 841.89 points).
struct PaperSides {
  double shorter = 0.0, longer = 0.0;
};
PaperSides SidesOf(Paper paper);

// "A4"; the name of an option's value, in any case, as its sheet; the names, A4 first.
std::string PaperName(Paper paper);
std::optional<Paper> PaperNamed(std::string_view name);
std::vector<std::string> PaperNames();

// A page on a sheet: its sides (width and height) set in setup, and the scale its drawing
// comes out at.
struct PaperPage {
  PageSetup setup;
  Paper paper = Paper::kA4;
  bool landscape = true;
  double scale = 0.0;  // n of 1:n
};

// The page of scene on the sheet, landscape or portrait, whichever draws it at the larger
// scale with the band beneath taken into account (landscape when both are the same). At
// base.scale when it gives one (what does not fit is cut, as on any page at a given scale),
// else at the standard scale that fits, which DrawPage chooses again (base.scale stays 0).
PaperPage OnPaper(const Scene& scene, Paper paper, const PageSetup& base);

// The page of scene on the first of papers on which it fits at 1:coarsest or a larger scale;
// on the last of them, at the scale that fits there, when it fits so on none. papers is not
// empty; base.scale is 0.
PaperPage OnFirstPaperAt(const Scene& scene, std::span<const Paper> papers, double coarsest,
                         const PageSetup& base);

}  // namespace umbra
