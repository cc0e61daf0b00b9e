// shadow/time_text.cpp — time labels and half-away rounding.
#include "shadow/time_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

namespace umbra {
namespace {

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();
constexpr long double kTwoTo63 = 9223372036854775808.0L;

// Truncation toward zero into 64 bits. Out-of-range values and NaN, which a typed time can
// produce, get a defined result instead of an undefined conversion.
std::int64_t IntegerPart(long double x) {
  if (std::isnan(x)) return 0;
  if (x >= kTwoTo63) return kMaxInt;
  if (x <= -kTwoTo63) return kMinInt;
  return static_cast<std::int64_t>(x);
}

// Seconds are shown in steps of this many.
constexpr std::int64_t kSecondStep = 5;

}  // namespace

std::string FormatHms(long double t) {
  std::int64_t h = IntegerPart(t);
  const long double fraction = t - static_cast<long double>(h);
  std::int64_t m = IntegerPart(fraction * 60.0L);
  std::int64_t s =
      IntegerPart((fraction - static_cast<long double>(m) / 60.0L) * 60.0L * 60.0L);
  if (s % kSecondStep > 0) s = (s / kSecondStep + 1) * kSecondStep;
  if (s == 60) {
    ++m;
    s = 0;
  }
  if (m == 60) {
    if (h < kMaxInt) ++h;
    m = 0;
  }
  char text[80];
  std::snprintf(text, sizeof text, "%.2" PRId64 ":%.2" PRId64 "'%.2" PRId64 "\"", h, m, s);
  return text;
}

std::string FormatHm(long double t) {
  const std::int64_t h = IntegerPart(t);
  const std::int64_t m = IntegerPart((t - static_cast<long double>(h)) * 60.0L);
  char text[64];
  std::snprintf(text, sizeof text, "%.2" PRId64 ":%.2" PRId64, h, m);
  return text;
}

std::int64_t RoundHalfAway(long double x) {
  return x >= 0.0L ? IntegerPart(x + 0.5L) : IntegerPart(x - 0.5L);
}

}  // namespace umbra
