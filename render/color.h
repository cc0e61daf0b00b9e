// render/color.h — the colours a picture draws with: the CAD's colour index as red, green, blue.
#pragma once

#include <cstdint>

namespace umbra {

struct Rgb {
  double r = 0.0, g = 0.0, b = 0.0;  // each 0 to 1
  bool operator==(const Rgb&) const = default;
};

// The colour of a colour index on a white page. 1 to 9 are the named colours, 10 to 249 the
// hue wheel in steps of 15 degrees (five shades, each full and half saturated), 250 to 255 the
// greys. 7, white on the CAD's dark screen, is black on paper; every index outside 1 to 255
// (0 "by block" outside a block, 256 "by layer" left unresolved) is drawn as 7.
Rgb AciColor(int index);

// A colour as ink on white paper: one so light that it would hardly show there (yellow, the
// light tints, the lightest greys) is darkened, its hue kept, to the luminance of a mid grey.
// The colour index table stays the CAD's; only the page applies this.
Rgb OnPaper(const Rgb& color);

// The grey of the buildings beneath a result.
inline constexpr Rgb kBuildingGrey{0.55, 0.55, 0.55};
inline constexpr Rgb kInk{0.0, 0.0, 0.0};  // north arrow, scale bar and title block

}  // namespace umbra
