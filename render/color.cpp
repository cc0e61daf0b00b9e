// render/color.cpp — the colour index table, computed from its rule rather than listed.
#include "render/color.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace umbra {
namespace {

constexpr int kBlackOnPaper = 7;

// 1 to 9: red, yellow, green, cyan, blue, magenta, white (black on paper), dark and light grey.
constexpr std::array<Rgb, 10> kNamed{{{0, 0, 0},
                                      {1, 0, 0},
                                      {1, 1, 0},
                                      {0, 1, 0},
                                      {0, 1, 1},
                                      {0, 0, 1},
                                      {1, 0, 1},
                                      {0, 0, 0},
                                      {0.5, 0.5, 0.5},
                                      {0.75, 0.75, 0.75}}};

// 250 to 255, dark to white.
constexpr std::array<double, 6> kGreys{0.2, 0.314, 0.412, 0.51, 0.745, 1.0};

// Brightness of the five shades of a hue: indices ending in 0/1, 2/3, 4/5, 6/7, 8/9.
constexpr std::array<double, 5> kShades{1.0, 0.65, 0.5, 0.3, 0.15};

// A fully saturated colour of hue degrees (0 red, 120 green, 240 blue) at brightness 1.
Rgb Hue(double degrees) {
  const auto channel = [degrees](double centre) {
    double d = std::fabs(std::fmod(degrees - centre + 540.0, 360.0) - 180.0);  // 0 to 180
    return std::clamp(2.0 - d / 60.0, 0.0, 1.0);
  };
  return {channel(0.0), channel(120.0), channel(240.0)};
}

}  // namespace

Rgb AciColor(int index) {
  if (index < 1 || index > 255) index = kBlackOnPaper;
  if (index < 10) return kNamed[static_cast<size_t>(index)];
  if (index >= 250) {
    const double v = kGreys[static_cast<size_t>(index - 250)];
    return {v, v, v};
  }
  const int hueStep = index / 10 - 1;  // 0 to 23
  const int shade = index % 10;
  const double value = kShades[static_cast<size_t>(shade / 2)];
  const Rgb full = Hue(15.0 * hueStep);
  // Odd indices are the half-saturated shade: halfway from the hue to white, then darkened.
  const double saturation = shade % 2 == 0 ? 1.0 : 0.5;
  const auto mix = [&](double c) { return value * (1.0 - saturation * (1.0 - c)); };
  return {mix(full.r), mix(full.g), mix(full.b)};
}

Rgb OnPaper(const Rgb& c) {
  // Relative luminance of the sRGB primaries; above kPaperLuminance a line on white is faint.
  constexpr double kPaperLuminance = 0.6;
  const double luminance = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
  if (!(luminance > kPaperLuminance)) return c;
  const double k = kPaperLuminance / luminance;
  return {c.r * k, c.g * k, c.b * k};
}

}  // namespace umbra
