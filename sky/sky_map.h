// sky/sky_map.h — the sky map's centre (the zenith over the measurement point) and the
// angles and distances measured from it, shared by the projection, the sky factor and the
// drawings.
#pragma once

#include "geom/outline.h"
#include "geom/point.h"
#include "geom/tolerance.h"

namespace umbra {

// The map centre: every map point is relative to the measurement point.
inline constexpr TAcadPoint kMapCentre{0.0L, 0.0L, 0.0L};

// The horizon arc and circle advance in quarter degrees.
inline constexpr long double kArcStep = kPi / 720.0L;

// Counterclockwise angle from a to b seen from the map centre, [0, 2pi), a 64-bit real.
inline double CcwFromCentre(const TAcadPoint& a, const TAcadPoint& b) {
  return TurnAngle(a, kMapCentre, b, false);
}

// The smaller way round: an angle above pi becomes 2pi minus it.
inline double Folded(double angle) { return angle > kPi ? static_cast<double>(kTwoPi - angle) : angle; }

// Distance of a map point from the centre.
inline long double FromCentre(const TAcadPoint& p) { return PointDistance(kMapCentre, p); }

}  // namespace umbra
