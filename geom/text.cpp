// geom/text.cpp — text picking and locale-free number conversion.
#include "geom/text.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace umbra {

// Cuts values out of text by key and converts number text independently of the locale. The three
// Text functions return trimmed copies, and an empty string stands both for a missing key or
// delimiter and for an empty value. The two parsers return nullopt unless the whole text is a
// number; ParseReal trims both ends first, while ParseInteger skips leading spaces only. Trim
// returns a view into the caller's text and drops control characters as well as spaces, comparing
// bytes as unsigned so that those from 0x80 up are kept.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

std::string TextAfterLast(std::string_view key, std::string_view text) {
  const size_t pos = text.rfind(key);
  if (pos == std::string_view::npos) return {};
  return std::string(Trim(text.substr(pos + key.size())));
}

std::string TextBetween(std::string_view key, std::string_view delimiter, std::string_view text) {
  const size_t pos = text.find(key);
  if (pos == std::string_view::npos) return {};
  const std::string_view rest = text.substr(pos + key.size());
  const size_t end = rest.find(delimiter);
  // A missing delimiter yields nothing rather than the remainder of the text.
  if (end == std::string_view::npos) return {};
  return std::string(Trim(rest.substr(0, end)));
}

std::string TextBetweenLast(std::string_view key, std::string_view delimiter,
                            std::string_view text) {
  const size_t pos = text.rfind(key);
  if (pos == std::string_view::npos) return {};
  // Trimming before the search lets a blank serve as delimiter: key "R=" in "R= 5 mm" gives "5",
  // where TextBetween would stop at the first blank and return nothing. It also removes a blank
  // delimiter at the very end, so "R= 5 " gives nothing.
  const std::string_view rest = Trim(text.substr(pos + key.size()));
  const size_t end = rest.find(delimiter);
  if (end == std::string_view::npos) return {};
  return std::string(Trim(rest.substr(0, end)));
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that an extended real holds exactly (5^27 < 2^64).
constexpr int kExactPowers = 27;
constexpr long double kPowersOfTen[kExactPowers + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

}  // namespace

std::optional<long double> ParseReal(std::string_view s) {
  s = Trim(s);
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // Grammar: digits [. digits] [e [sign] digits], at least one mantissa digit. Checked here
  // because the library conversion would also take "inf", "nan" and hexadecimal.
  std::uint64_t mantissa = 0;
  int significant = 0;   // digits gathered into mantissa
  int dropped = 0;       // integer digits that did not fit
  int fraction = 0;      // fraction digits gathered into mantissa
  bool anyDigit = false, exact = true;
  size_t i = 0;
  auto take = [&](char c, bool inFraction) {
    anyDigit = true;
    // Leading zeros use up none of the 19 places, but after the point they still shift the scale:
    // "0.005" gives mantissa 5 and fraction 3.
    if (mantissa == 0 && c == '0') {
      if (inFraction) ++fraction;
      return;
    }
    // Nineteen digits always fit, as 10^19 - 1 is below 2^64; a twentieth could overflow.
    if (significant < 19) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      ++significant;
      if (inFraction) ++fraction;
    } else {
      // Any further digit, even a zero, sends the number to the library conversion below.
      exact = false;
      if (!inFraction) ++dropped;
    }
  };
  for (; i < body.size() && IsDigit(body[i]); ++i) take(body[i], false);
  if (i < body.size() && body[i] == '.')
    for (++i; i < body.size() && IsDigit(body[i]); ++i) take(body[i], true);
  if (!anyDigit) return std::nullopt;
  long exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) expNegative = body[i++] == '-';
    if (i == body.size() || !IsDigit(body[i])) return std::nullopt;
    // The exponent stops growing once it reaches 100000, which prevents overflow, while its
    // remaining digits are still consumed for the end-of-text check.
    for (; i < body.size() && IsDigit(body[i]); ++i)
      if (exponent < 100000) exponent = exponent * 10 + (body[i] - '0');
    if (expNegative) exponent = -exponent;
  }
  if (i != body.size()) return std::nullopt;

  // Exact mantissa and exact power: one correctly rounded operation gives the same value as
  // a full conversion.
  const long scale = exponent + dropped - fraction;
  if (exact && scale >= -kExactPowers && scale <= kExactPowers) {
    long double value = static_cast<long double>(mantissa);
    // Negative scales divide because 0.1 and its powers have no exact binary form: "1.25e-1"
    // becomes mantissa 125 with scale -3, hence 125 / 1000.
    value = scale < 0 ? value / kPowersOfTen[-scale] : value * kPowersOfTen[scale];
    return negative ? -value : value;
  }
  long double value = 0.0L;
  // Reads the text without its sign, since from_chars accepts no leading plus.
  const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
  // A value beyond the extended range is no number this system can use.
  if (result.ec != std::errc() || result.ptr != body.data() + body.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<long> ParseInteger(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // Without this check "+-5" would pass as -5 once the plus is gone.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
  }
  long value = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  if (result.ec != std::errc() || result.ptr != s.data() + s.size()) return std::nullopt;
  // long has 64 bits on some platforms, so the 32-bit range is enforced here: 2147483647 passes
  // and 2147483648 does not.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return value;
}

}  // namespace umbra
