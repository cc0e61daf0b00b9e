// tests/picture_compare.h — pictures compared with committed reference PNGs in
// tests/golden/pictures/, tolerantly: antialiasing and font rendering may move a few pixels
// between library builds, a changed drawing moves many. With UMBRA_UPDATE_GOLDEN=1
// (make golden) the references are rewritten instead.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/file_saving.h"

namespace umbra::test {

// A pixel differs when one of its channels differs by more than this (of 255): the grey
// edges of antialiased lines and glyphs shift by less.
inline constexpr int kPixelTolerance = 64;
// A picture differs from its reference when more than this share of its pixels differ.
inline constexpr double kDifferingShare = 0.02;

struct PngCompare {
  std::string error;      // the pictures cannot be compared: sizes, unreadable files
  double differing = 0;   // share of pixels that differ
};

// Compares two PNG files' pixels.
inline PngCompare ComparePngs(const std::filesystem::path& got, const std::filesystem::path& want) {
  using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
  Surface a(cairo_image_surface_create_from_png(got.c_str()), cairo_surface_destroy);
  Surface b(cairo_image_surface_create_from_png(want.c_str()), cairo_surface_destroy);
  PngCompare result;
  if (cairo_surface_status(a.get()) != CAIRO_STATUS_SUCCESS) return {"cannot read " + got.string()};
  if (cairo_surface_status(b.get()) != CAIRO_STATUS_SUCCESS)
    return {"cannot read " + want.string() + "; `make golden` writes it"};
  const int w = cairo_image_surface_get_width(a.get()), h = cairo_image_surface_get_height(a.get());
  if (w != cairo_image_surface_get_width(b.get()) || h != cairo_image_surface_get_height(b.get()))
    return {"sizes differ: " + std::to_string(w) + "x" + std::to_string(h) + " and " +
            std::to_string(cairo_image_surface_get_width(b.get())) + "x" +
            std::to_string(cairo_image_surface_get_height(b.get()))};
  // Both read back as 32-bit pixels of the same format (RGB24 or ARGB32 by the file's alpha).
  if (cairo_image_surface_get_format(a.get()) != cairo_image_surface_get_format(b.get()))
    return {"pixel formats differ"};
  const unsigned char* pa = cairo_image_surface_get_data(a.get());
  const unsigned char* pb = cairo_image_surface_get_data(b.get());
  const int sa = cairo_image_surface_get_stride(a.get()), sb = cairo_image_surface_get_stride(b.get());
  long differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = pa + y * sa + 4 * x;
      const unsigned char* q = pb + y * sb + 4 * x;
      for (int c = 0; c < 4; ++c)
        if (std::abs(p[c] - q[c]) > kPixelTolerance) {
          ++differing;
          break;
        }
    }
  result.differing = static_cast<double>(differing) / (static_cast<double>(w) * h);
  return result;
}

// The reference of name in tests/golden/pictures/.
inline std::filesystem::path PictureReference(const std::string& name) {
  return std::filesystem::path(UMBRA_SOURCE_DIR) / "tests" / "golden" / "pictures" / name;
}

// Expects the PNG file got to match the reference of name, or rewrites the reference.
inline void ExpectPictureLike(const std::filesystem::path& got, const std::string& name) {
  const std::filesystem::path want = PictureReference(name);
  const char* update = std::getenv("UMBRA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(want.parent_path());
    std::ifstream in(got, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const FileResult saved = SaveFileAtomically(want, bytes.str());
    EXPECT_TRUE(saved.ok()) << saved.error;
    return;
  }
  const PngCompare compared = ComparePngs(got, want);
  ASSERT_TRUE(compared.error.empty()) << name << ": " << compared.error;
  EXPECT_LE(compared.differing, kDifferingShare)
      << name << ": " << compared.differing * 100 << "% of the pixels differ from the reference; "
      << "look at " << got << " and, after a reviewed change, run `make golden`";
}

}  // namespace umbra::test
