// cli/option_texts.cpp — taking number and point options apart.
#include "cli/option_texts.h"

#include <cmath>
#include <vector>

#include "duration/equal_time.h"
#include "geom/text.h"
#include "shadow/input_field.h"

namespace umbra::cli {

namespace {

// The parts of text between separators, empty parts kept; with at most parts the last one
// keeps the rest of the text, separators and all.
std::vector<std::string> Split(const std::string& text, char separator,
                               size_t most = std::string::npos) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    // Once one part short of the limit, the search is skipped and the rest becomes the last part:
    // with most = 3, "1,2,a,b" gives "1", "2", "a,b". Under the default limit this never happens.
    // The result has at least one part, since even empty text yields one empty string.
    const size_t at = parts.size() + 1 == most ? std::string::npos : text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

std::optional<long double> FiniteReal(const std::string& text) {
  const auto value = ParseReal(text);
  // Finiteness is tested after narrowing to double, so a value past the range of a double is
  // refused even where long double could hold it. The value handed back keeps its long double
  // digits.
  if (!value || !std::isfinite(static_cast<double>(*value))) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> FiniteOption(const std::string& text) { return FiniteNumber(text); }

std::optional<PointOption> ParsePointOption(const std::string& text) {
  // The limit of three is what lets a name keep its commas: "1,2,a,b" is the point 1,2 named
  // "a,b".
  const std::vector<std::string> parts = Split(text, ',', 3);
  if (parts.size() < 2) return std::nullopt;
  const auto x = FiniteReal(parts[0]);
  const auto y = FiniteReal(parts[1]);
  if (!x || !y) return std::nullopt;
  PointOption option;
  option.point = {*x, *y, 0.0L};
  option.name = parts.size() > 2 ? parts[2] : "";
  return option;
}

std::optional<SkyPointOption> ParseSkyPoint(const std::string& text) {
  // No limit here, unlike ParsePointOption: a comma always starts a new part, so "1,2,a,b" reads b
  // as the height, and a fifth part is refused rather than joined to the name.
  const std::vector<std::string> parts = Split(text, ',');
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  const auto x = FiniteReal(parts[0]);
  const auto y = FiniteReal(parts[1]);
  if (!x || !y) return std::nullopt;
  SkyPointOption option;
  option.point = {*x, *y, 0.0L};
  option.name = parts.size() > 2 ? parts[2] : "";
  option.height = parts.size() > 3 ? std::string(Trim(parts[3])) : "";
  // The height stays text for the caller; this only makes sure that it would read as a number. An
  // empty one means that none was given.
  if (!option.height.empty() && !FiniteReal(option.height)) return std::nullopt;
  return option;
}

WallLineOption ParseWallLine(const std::string& text) {
  WallLineOption option;
  std::vector<std::string> parts = Split(text, ',');
  // A trailing comma ends the list rather than adding an empty number.
  if (parts.back().empty()) parts.pop_back();
  std::vector<long double> numbers;
  for (const std::string& part : parts) {
    const auto value = FiniteReal(part);
    if (!value) {
      option.error = "--wall: '" + part + "' is not a number";
      return option;
    }
    numbers.push_back(*value);
  }
  // The count alone decides the reading: four numbers are x,y twice, six are x,y,z twice. Empty
  // text leaves no numbers and ends in the last branch.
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
  const std::vector<std::string> parts = Split(text, ':');
  if (parts.size() > 3) return std::nullopt;
  // The first entry is always overwritten, while the others keep "0" unless given: "35:30" becomes
  // "35", "30", "0". An empty part that is written out, as in "35::10", replaces its "0" with
  // empty text.
  std::array<std::string, 3> latitude = {"", "0", "0"};
  for (size_t i = 0; i < parts.size(); ++i) latitude[i] = parts[i];
  return latitude;
}

std::optional<int> DurationItemOf(const std::string& text) {
  const auto value = ParseReal(text);
  if (!value) return std::nullopt;
  std::optional<int> item;
  // The comparison is exact, with no rounding to the nearest item. Halves have exact binary forms,
  // so "1.5" and "1.50" find the same item, while "1.6" finds none.
  for (int i = 0; i < kDurationItemCount; ++i)
    if (static_cast<double>(*value) == DurationHours(i)) item = i;
  return item;
}

}  // namespace umbra::cli
