// shadow/north_text.h — the direction of true north in an architect's words: how far it is
// turned from the drawing's up, and which way, rather than the angle from +X that --north and
// the settings hold (90 is up the drawing).
#pragma once

#include <string>

namespace umbra {

// Degrees clockwise from the drawing's up, in (-180, 180]: --north 80 gives 10.
double NorthTurnedClockwise(double north);

// "図面の上" or "図面の上から時計回りに 10°" / "図面の上から反時計回りに 15°".
std::string NorthInJapanese(double north);

// "up the drawing" or "10° clockwise from the drawing's up" / "15° anticlockwise …".
std::string NorthInEnglish(double north);

}  // namespace umbra
