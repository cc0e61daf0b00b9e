// dxf/number_format.cpp — locale-free number texts built from std::to_chars.
#include "dxf/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace umbra {
namespace {

constexpr int kGeneralDigits = 15;
// Decimal exponents (of d.ddd × 10^e) written in fixed notation by the general format.
constexpr int kFixedExponentMin = -5;
constexpr int kFixedExponentMax = 14;

std::string NotANumberText(long double value) {
  if (std::isnan(value)) return "NAN";
  return std::signbit(value) ? "-INF" : "INF";
}

}  // namespace

std::string FormatGeneral(long double value) {
  if (!std::isfinite(value)) return NotANumberText(value);
  if (value == 0.0L) return "0";

  // "d.dddddddddddddde±x": the value correctly rounded to 15 significant digits. Rounding
  // first matters: 9.999999999999999e-6 becomes 1e-5 and is then written in fixed form.
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                               std::chars_format::scientific, kGeneralDigits - 1);
  const std::string_view text(buffer, r.ptr - buffer);
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  if (exponent < kFixedExponentMin || exponent > kFixedExponentMax) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += 'E';
    out += std::to_string(exponent);  // '-' only for negative exponents, no padding
    return out;
  }
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integerDigits) {
    out += digits;
    out.append(integerDigits - digits.size(), '0');
  } else {
    out += digits.substr(0, integerDigits);
    out += '.';
    out += digits.substr(integerDigits);
  }
  return out;
}

std::string FormatFixed(long double value, int decimals) {
  if (!std::isfinite(value)) return NotANumberText(value);
  if (decimals < 0) decimals = 0;
  // Magnitudes up to 1e4932 need that many integer digits; a string grows to fit.
  std::string out(64 + static_cast<std::size_t>(decimals), '\0');
  for (;;) {
    const auto r = std::to_chars(out.data(), out.data() + out.size(), value,
                                 std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) {
      out.resize(r.ptr - out.data());
      return out;
    }
    out.resize(out.size() * 2);
  }
}

std::string FormatInt(long value) { return std::to_string(value); }

std::string FormatIntRight(long value, int width) {
  std::string digits = std::to_string(value);
  if (width > 0 && digits.size() < static_cast<std::size_t>(width))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

}  // namespace umbra
