// cli/option_texts.h — the texts of the options that carry numbers and points, taken apart
// into values: "X,Y[,NAME]", "X,Y[,NAME[,HEIGHT]]", the wall line, "D[:M[:S]]", the hours of
// the equal-time check list and single numbers.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "geom/point.h"

namespace umbra::cli {

// A number option's text as a finite 64-bit number ("--at 9.5"), or nothing.
std::optional<double> FiniteOption(const std::string& text);

// "X,Y" or "X,Y,NAME" (the name may hold further commas), z = 0; nothing when X or Y is not
// a finite number.
struct PointOption {
  TAcadPoint point;
  std::string name;
};
std::optional<PointOption> ParsePointOption(const std::string& text);

// "X,Y", "X,Y,NAME" or "X,Y,NAME,HEIGHT" (HEIGHT in metres, trimmed, may be empty; NAME may
// be empty), z = 0; nothing when a number is not one or there are fewer than two or more
// than four parts.
struct SkyPointOption {
  TAcadPoint point;
  std::string name;
  std::string height;
};
std::optional<SkyPointOption> ParseSkyPoint(const std::string& text);

// The wall line of "X1,Y1[,Z1],X2,Y2[,Z2]": four numbers (both ends on the ground) or six.
// On refusal error holds the line the command prints.
struct WallLineOption {
  TAcadPoint p1, p2;
  std::string error;
  bool ok() const { return error.empty(); }
};
WallLineOption ParseWallLine(const std::string& text);

// "D", "D:M" or "D:M:S" as the three latitude texts (parts not given are "0"); nothing for
// more than three parts. The parts are not checked here: preparing the sun refuses them.
std::optional<std::array<std::string, 3>> SplitLatitude(const std::string& text);

// The item of the equal-time check list whose duration is the text's hours ("1.5" to "8.0"
// by halves), or nothing.
std::optional<int> DurationItemOf(const std::string& text);

}  // namespace umbra::cli
