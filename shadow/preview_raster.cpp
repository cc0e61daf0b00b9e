// shadow/preview_raster.cpp — the preview image's pixels and its one-pixel lines.
#include "shadow/preview_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace umbra {
namespace {

std::size_t Offset(const PreviewRaster& image, int column, int row) {
  return 3 * (static_cast<std::size_t>(row) * image.width + column);
}

// Also false past the end of bytes, for an image whose size was changed but not refilled.
bool Inside(const PreviewRaster& image, int column, int row) {
  return column >= 0 && row >= 0 && column < image.width && row < image.height &&
         Offset(image, column, row) + 3 <= image.bytes.size();
}

// Walks the major axis from a to b (pixel positions along it) over the part that lies in
// [0, last], and plots the minor coordinate rounded at each step. plot(major, minor).
template <class Plot>
void WalkMajorAxis(long double a, long double minorA, long double b, long double minorB,
                   int last, Plot plot) {
  if (a > b) {
    std::swap(a, b);
    std::swap(minorA, minorB);
  }
  const long double from = std::max(a, 0.0L);
  const long double to = std::min(b, static_cast<long double>(last));
  if (from > to) return;
  const long double span = b - a;  // not 0: the caller draws single points itself
  for (int m = static_cast<int>(std::ceil(from)); m <= static_cast<int>(std::floor(to)); ++m) {
    const long double minor = minorA + (minorB - minorA) * ((m - a) / span);
    plot(m, std::nearbyint(minor));
  }
}

}  // namespace

Rgb PreviewRaster::at(int column, int row) const {
  if (!Inside(*this, column, row)) return kPreviewBlack;
  const std::size_t i = Offset(*this, column, row);
  return Rgb{bytes[i], bytes[i + 1], bytes[i + 2]};
}

void PreviewRaster::set(int column, int row, Rgb colour) {
  if (!Inside(*this, column, row)) return;
  const std::size_t i = Offset(*this, column, row);
  bytes[i] = colour.r;
  bytes[i + 1] = colour.g;
  bytes[i + 2] = colour.b;
}

void FillRaster(PreviewRaster& image, Rgb colour) {
  image.width = std::max(image.width, 0);
  image.height = std::max(image.height, 0);
  image.bytes.resize(std::size_t{3} * image.width * image.height);
  for (std::size_t i = 0; i < image.bytes.size(); i += 3) {
    image.bytes[i] = colour.r;
    image.bytes[i + 1] = colour.g;
    image.bytes[i + 2] = colour.b;
  }
}

void DrawRasterLine(PreviewRaster& image, long double column0, long double row0,
                    long double column1, long double row1, Rgb colour) {
  if (!std::isfinite(column0) || !std::isfinite(row0) || !std::isfinite(column1) ||
      !std::isfinite(row1))
    return;
  // Minor coordinates far outside the image are compared, never converted to int.
  const auto plot = [&](int column, long double row) {
    if (row >= 0 && row < image.height) image.set(column, static_cast<int>(row), colour);
  };
  const auto plotSwapped = [&](int row, long double column) {
    if (column >= 0 && column < image.width) image.set(static_cast<int>(column), row, colour);
  };
  const long double across = std::fabs(column1 - column0);
  const long double down = std::fabs(row1 - row0);
  if (across == 0 && down == 0) {
    const long double column = std::nearbyint(column0);
    if (column >= 0 && column < image.width) plot(static_cast<int>(column), std::nearbyint(row0));
    return;
  }
  if (across >= down)
    WalkMajorAxis(column0, row0, column1, row1, image.width - 1, plot);
  else
    WalkMajorAxis(row0, column0, row1, column1, image.height - 1, plotSwapped);
}

}  // namespace umbra
