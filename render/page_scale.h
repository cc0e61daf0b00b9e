// render/page_scale.h — the scales a drawing is printed at: the standard scale that fits a
// drawing on a page, and the length of the scale bar beside it.
#pragma once

#include <optional>
#include <string>

namespace umbra {

// Page units are points (1/72 inch), which are also the pixels of a PNG; drawing units are
// millimetres at full size.
inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// Page points per drawing unit at 1:n.
inline double PointsPerUnit(double n) { return kPointsPerMillimetre / n; }

// The smallest standard scale 1:n (n of 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8 times a power of
// ten) at which an extent of span drawing units takes at most room points; span and room
// above 0.
double FittingScale(double span, double room);

// The text of a scale option, "1:N", "1/N" or "N" with N above 0, as N; nothing otherwise.
std::optional<double> ParseScale(const std::string& text);

// The scale bar at 1:n that takes at most room points: its length in drawing units (1, 2 or 5
// times a power of ten) and how many equal parts it shows.
struct ScaleBar {
  double length = 0.0;
  int parts = 0;
};
ScaleBar ScaleBarFor(double n, double room);

// "1:500", "1:1250", "1:0.5" (n written in the general format).
std::string ScaleText(double n);

}  // namespace umbra
