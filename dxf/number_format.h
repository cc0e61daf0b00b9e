// dxf/number_format.h — how reals and integers are written into result files and texts.
// Every function here writes the period as decimal separator, whatever the locale.
#pragma once

#include <string>

namespace umbra {

// The general format: the value rounded to 15 significant digits, written in its shortest
// form. Fixed notation while the rounded value is at least 0.00001 in magnitude and has at
// most 15 integer digits ("0.5", "-1.5", "123456789012345", "0.00001"); scientific
// notation otherwise, with trailing zeros dropped and an unpadded exponent ("1E-6",
// "1.5E-7", "1E15"). Zero, also negative zero, is "0"; "NAN", "INF" and "-INF" for the
// values that are no numbers.
std::string FormatGeneral(long double value);

// Fixed notation with the given number of decimals, as C's "%.*f" writes it (exact value,
// ties to even; decimals below 0 count as 0). Negative values that round to zero keep
// their sign ("-0.0000").
std::string FormatFixed(long double value, int decimals);

// A decimal integer ("%d").
std::string FormatInt(long value);

// A decimal integer right-aligned in width characters ("%*ld"): group codes take 3
// ("  0", " 10"), the integer values of groups 66 and 70 take 6 ("     1").
std::string FormatIntRight(long value, int width);

}  // namespace umbra
