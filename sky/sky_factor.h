// sky/sky_factor.h — the sky factor of a traced sky map outline by the three-side triangle
// method: skyline corners, the fan of triangles from the centre, chord or tangent triangles,
// the rounded areas; and the reading of the host CAD's area reply.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "geom/point.h"
#include "sky/sky_types.h"

namespace umbra {

// Chord triangles join two skyline points (inscribed, the planned building); tangent
// triangles have their outer side moved to touch the skyline (circumscribed, the conforming
// building).
enum class SkyTriangleMode { kChord, kTangent };

// Map radius and drawing scale of one measurement.
struct SkyMeasureInput {
  double radius = 0.0;  // R in drawing units (paper radius x scale)
  double scale = 1.0;   // S
};

// x rounded to 5 or 3 decimals the way the results quote it: printed and read back.
double RoundD5(double x);
double RoundD3(double x);

// The skyline corners of a closed outline, in outline order: vertices whose angle between
// their two segments is below 0.99 pi (and above 0 with positiveAngle) and which lie inside
// the circle by more than the tolerance R x 5e-6.
std::vector<TAcadPoint> SkyCorners(const std::vector<TLineEnt>& outline, double radius,
                                   bool positiveAngle);

// The corners in fan order, counterclockwise about the centre from E to F, and the span of
// the fan in degrees to 3 decimals. Empty with fewer than two corners.
struct SkyFan {
  std::vector<TAcadPoint> corners;
  double span = 0.0;
};
SkyFan SkyFanOf(const std::vector<TAcadPoint>& corners);

// Whether the fan's corners form one skyline, the only case the triangle method measures:
// they run counterclockwise from E to F without turning back (their steps add up to the
// span), and the direction halfway between any two neighbours meets the outline inside the
// circle. Corners that go round the centre (buildings on several sides of the point) or a
// stretch of open horizon between two groups of buildings (which the fan would count as
// built) fail; the method's values would be wrong there, above 100 % or far too low.
bool SkyFanIsOneSkyline(const SkyFan& fan, const std::vector<TLineEnt>& outline, double radius);

// The apexes of the fan: the corners with the skyline points between them, so that no
// triangle spans 10 degrees or more.
std::vector<TAcadPoint> SkyApexes(const std::vector<TAcadPoint>& fanCorners,
                                  const std::vector<TLineEnt>& outline, double radius);

// The triangles of consecutive apexes (those of height above 0.1 drawing units), numbered
// from 1, with their geometry.
std::vector<SkyTriangle> SkyTriangles(const std::vector<TAcadPoint>& apexes,
                                      const std::vector<TLineEnt>& outline, double radius,
                                      SkyTriangleMode mode);

// The areas and the sky factor from the span and the triangles.
SkyFactorValues SkyValues(double span, const std::vector<SkyTriangle>& triangles,
                          const SkyMeasureInput& input);

// One measurement in the chosen mode, as the drawing run makes it (corners with an angle
// above 0). computed is false with fewer than two corners, when they do not form one
// skyline, or without any triangle.
SkyFactorResult MeasureSkyFactor(const std::vector<TLineEnt>& outline, const SkyMeasureInput& input,
                                 SkyTriangleMode mode);

// The drawing-free measurement of the recalculation (GetTenkuRitu): both the inscribed and
// the circumscribed sky factor over one apex list. True when both passes gave triangles;
// each output is set only when its pass gave triangles. Corners that do not form one
// skyline give neither.
bool GetTenkuRitu(const std::vector<TLineEnt>& outline, const SkyMeasureInput& input,
                  double& inscribed, double& circumscribed);

// The area that the host CAD's AREA command reports, from the text of its command line: the
// text after the last "aREa", then the number after the last "面積 =" (or else "領域 =") up
// to the next ",". Nothing when there is no such text or it is not a number.
std::optional<double> ParseAreaReply(std::string_view commandLineText);

}  // namespace umbra
