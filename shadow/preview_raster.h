// shadow/preview_raster.h — the small RGB image the preview paints into, and its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace umbra {

// The preview image is square: 148 pixels, the inside of its 150-pixel panel.
inline constexpr int kPreviewImageSize = 148;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The pens of the window's canvas.
inline constexpr Rgb kPreviewBlack{0, 0, 0};
inline constexpr Rgb kPreviewRed{255, 0, 0};
inline constexpr Rgb kPreviewSilver{192, 192, 192};
inline constexpr Rgb kPreviewGrey{128, 128, 128};

// Rows from the top, pixels left to right, three bytes (red, green, blue) each; black when
// made.
struct PreviewRaster {
  int width = kPreviewImageSize;
  int height = kPreviewImageSize;
  std::vector<std::uint8_t> bytes =
      std::vector<std::uint8_t>(std::size_t{3} * kPreviewImageSize * kPreviewImageSize);

  Rgb at(int column, int row) const;  // black outside the image
  void set(int column, int row, Rgb colour);  // nothing outside the image
};

// Fills the whole image with one colour, sizing the bytes to width x height.
void FillRaster(PreviewRaster& image, Rgb colour);

// A one-pixel line between two pixel positions, both ends included, stepping along the
// longer axis. Only the part inside the image is walked, so ends far outside it (a figure
// turned past the edge at a kept scale) cost no more than a line across the image; a line
// with an end that is no number draws nothing.
void DrawRasterLine(PreviewRaster& image, long double column0, long double row0,
                    long double column1, long double row1, Rgb colour);

}  // namespace umbra
