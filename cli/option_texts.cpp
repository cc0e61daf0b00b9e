// cli/option_texts.cpp — taking number and point options apart.
#include "cli/option_texts.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "duration/equal_time.h"
#include "geom/text.h"

namespace umbra::cli {

std::optional<double> FiniteOption(const std::string& text) {
  const auto value = ParseReal(text);
  if (!value || !std::isfinite(static_cast<double>(*value))) return std::nullopt;
  return static_cast<double>(*value);
}

std::optional<PointOption> ParsePointOption(const std::string& text) {
  const size_t first = text.find(',');
  if (first == std::string::npos) return std::nullopt;
  const size_t second = text.find(',', first + 1);
  const auto x = ParseReal(text.substr(0, first));
  const auto y = ParseReal(text.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                              : second - first - 1));
  if (!x || !y || !std::isfinite(static_cast<double>(*x)) || !std::isfinite(static_cast<double>(*y)))
    return std::nullopt;
  PointOption option;
  option.point = {*x, *y, 0.0L};
  option.name = second == std::string::npos ? "" : text.substr(second + 1);
  return option;
}

std::optional<SkyPointOption> ParseSkyPoint(const std::string& text) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  const auto x = ParseReal(parts[0]);
  const auto y = ParseReal(parts[1]);
  if (!x || !y || !std::isfinite(static_cast<double>(*x)) || !std::isfinite(static_cast<double>(*y)))
    return std::nullopt;
  SkyPointOption option;
  option.point = {*x, *y, 0.0L};
  option.name = parts.size() > 2 ? parts[2] : "";
  option.height = parts.size() > 3 ? std::string(Trim(parts[3])) : "";
  if (!option.height.empty()) {
    const auto metres = ParseReal(option.height);
    if (!metres || !std::isfinite(static_cast<double>(*metres))) return std::nullopt;
  }
  return option;
}

WallLineOption ParseWallLine(const std::string& text) {
  WallLineOption option;
  std::vector<long double> numbers;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    const auto value = ParseReal(part);
    if (!value || !std::isfinite(static_cast<double>(*value))) {
      option.error = "--wall: '" + part + "' is not a number";
      return option;
    }
    numbers.push_back(*value);
  }
  if (numbers.size() == 4) {
    option.p1 = MakePoint(numbers[0], numbers[1]);
    option.p2 = MakePoint(numbers[2], numbers[3]);
  } else if (numbers.size() == 6) {
    option.p1 = MakePoint(numbers[0], numbers[1], numbers[2]);
    option.p2 = MakePoint(numbers[3], numbers[4], numbers[5]);
  } else {
    option.error = "--wall takes X1,Y1,X2,Y2 or X1,Y1,Z1,X2,Y2,Z2, not '" + text + "'";
  }
  return option;
}

std::optional<std::array<std::string, 3>> SplitLatitude(const std::string& text) {
  std::array<std::string, 3> parts = {"", "0", "0"};
  size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t colon = text.find(':', from);
    parts[i] = text.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    if (colon == std::string::npos) break;
    if (i == 2) return std::nullopt;
    from = colon + 1;
  }
  return parts;
}

std::optional<int> DurationItemOf(const std::string& text) {
  const auto value = ParseReal(text);
  if (!value) return std::nullopt;
  std::optional<int> item;
  for (int i = 0; i < kDurationItemCount; ++i)
    if (static_cast<double>(*value) == DurationHours(i)) item = i;
  return item;
}

}  // namespace umbra::cli
