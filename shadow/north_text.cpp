// shadow/north_text.cpp — true north in an architect's words.
#include "shadow/north_text.h"

#include <cmath>

#include "dxf/number_format.h"

namespace umbra {

// Converts an angle measured anticlockwise from +X into a signed clockwise turn from the drawing's
// up; both wordings take their direction from its sign and their figure from its size.
double NorthTurnedClockwise(double north) {
  double turned = std::fmod(90.0 - north, 360.0);
  if (turned > 180.0) turned -= 360.0;
  // fmod keeps the dividend's sign: north 350 leaves -260, which becomes 100, and -180 becomes
  // 180.
  if (turned <= -180.0) turned += 360.0;
  return turned;
}

std::string NorthInJapanese(double north) {
  const double turned = NorthTurnedClockwise(north);
  if (turned == 0.0) return "図面の上";
  return std::string("図面の上から") + (turned > 0 ? "時計回りに " : "反時計回りに ") +
         FormatGeneral(std::fabs(turned)) + "°";
}

std::string NorthInEnglish(double north) {
  const double turned = NorthTurnedClockwise(north);
  if (turned == 0.0) return "up the drawing";
  return FormatGeneral(std::fabs(turned)) + "° " + (turned > 0 ? "clockwise" : "anticlockwise") +
         " from the drawing's up";
}

}  // namespace umbra
