// geom/trig.cpp — Cody-Waite reduction by pi/2 for sinl and cosl.
#include "geom/trig.h"

#include <cmath>

namespace umbra {
namespace {

// pi/2 in three parts: the first two hold 32 significant bits each, so their products with
// a quadrant number below 2^20 are exact; the third carries the rest.
constexpr long double kHalfPi1 = 1.5707963267341256141662597656250000L;
constexpr long double kHalfPi2 = 6.077100506303965976595549136618501506745815277099609375e-11L;
constexpr long double kHalfPi3 = 2.022266248795950732376519042844277273704e-21L;
constexpr long double kTwoOverPi = 0.6366197723675813430755350534900574481378L;
constexpr long double kReduceLimit = 1048576.0L;  // 2^20

// x - q * pi/2 with its quadrant q.
long double Reduce(long double x, long long& quadrant) {
  const long double q = std::nearbyint(x * kTwoOverPi);
  quadrant = static_cast<long long>(q);
  return ((x - q * kHalfPi1) - q * kHalfPi2) - q * kHalfPi3;
}

}  // namespace

long double SinL(long double x) {
  if (!(std::fabs(x) <= kReduceLimit)) return std::sin(x);
  long long q;
  const long double r = Reduce(x, q);
  switch (q & 3) {
    case 0: return std::sin(r);
    case 1: return std::cos(r);
    case 2: return -std::sin(r);
    default: return -std::cos(r);
  }
}

long double CosL(long double x) {
  if (!(std::fabs(x) <= kReduceLimit)) return std::cos(x);
  long long q;
  const long double r = Reduce(x, q);
  switch (q & 3) {
    case 0: return std::cos(r);
    case 1: return -std::sin(r);
    case 2: return -std::cos(r);
    default: return std::sin(r);
  }
}

}  // namespace umbra
