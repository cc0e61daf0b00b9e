// geom/trig.h — sine and cosine in extended precision for the angles plan geometry uses.
#pragma once

namespace umbra {

// sinl and cosl, with the reduction of arguments up to 2^20 radians done by subtracting a
// three-part pi/2 (exact products) instead of the library's general multi-word reduction:
// the same extended precision, several times faster for the angles of drawings (a few
// multiples of 2 pi). Larger arguments go to the library.
long double SinL(long double x);
long double CosL(long double x);

}  // namespace umbra
