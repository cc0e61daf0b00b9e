// shadow/time_text.h — time labels of the diagrams and tables, and the rounding rule of the
// shadow-duration mesh. Times are decimal hours; every text is written without the locale.
#pragma once

#include <cstdint>
#include <string>

namespace umbra {

// "hh:mm'ss" followed by a double quote (the seconds mark), as messages and the
// specific-point table show times: 8.5 gives 08:30'00". Hours, minutes and seconds are
// truncated from t, then the seconds are raised to the next multiple of 5, carrying into the
// minutes and hours. The seconds are truncated from extended-precision arithmetic, so an
// instant computed in 64-bit reals a hair before a whole second shows the second before it.
std::string FormatHms(long double t);

// "hh:mm", the time label of the diagrams: 8.5 gives 08:30, 8.999 gives 08:59 (minutes are
// truncated, never rounded).
std::string FormatHm(long double t);

// The nearest integer, halves away from zero: 2.5 gives 3, -2.5 gives -3, -0.4 gives 0.
// Values beyond the 64-bit range give its nearest end; a NaN gives 0.
std::int64_t RoundHalfAway(long double x);

}  // namespace umbra
