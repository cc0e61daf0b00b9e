// sky/sky_factor.h — the sky factor of a traced sky map outline by the three-side triangle
// method: skyline corners, the fan of triangles from the centre, chord or tangent triangles,
// the rounded areas; and the reading of the host CAD's area reply.
#pragma once

#include <optional>
#include <string>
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
// the circle by more than the tolerance R x kOnCircle.
std::vector<TAcadPoint> SkyCorners(const std::vector<TLineEnt>& outline, double radius,
                                   bool positiveAngle);

// One fan of the triangle method: the skyline corners of one connected group of buildings
// on the map, counterclockwise about the centre from E to F, and the angle it spans in
// degrees to 3 decimals. A closed fan (buildings all round the point) runs from its first
// corner round the whole circle back to it.
struct SkyFan {
  std::vector<TAcadPoint> corners;
  double span = 0.0;
  bool closed = false;
};

// The fans of a closed outline that runs along the skyline clockwise about the centre (the
// outline of the hidden region traced counterclockwise, or the open sky's own outline): one
// per stretch of the outline inside the circle, that is per group of buildings whose feet
// hide one stretch of the horizon; a single fan round the whole circle when the outline
// never reaches the circle. Corners as SkyCorners finds them; an open fan also takes the
// first and last vertices of its stretch inside the circle, which bound its span. A fan
// with fewer than two corners (a stretch of one vertex), or a closed one without any, cannot
// be measured.
std::vector<SkyFan> SkyFans(const std::vector<TLineEnt>& outline, double radius, bool positiveAngle);

// The apexes of a fan: the corners with the skyline points between them, so that no
// triangle spans 10 degrees or more; a closed fan ends with its first corner again.
std::vector<TAcadPoint> SkyApexes(const SkyFan& fan, const std::vector<TLineEnt>& outline,
                                  double radius);

// The triangles of consecutive apexes (those of height above 0.1 drawing units), numbered
// from 1, with their geometry.
std::vector<SkyTriangle> SkyTriangles(const std::vector<TAcadPoint>& apexes,
                                      const std::vector<TLineEnt>& outline, double radius,
                                      SkyTriangleMode mode);

// The areas and the sky factor from the span and the triangles.
SkyFactorValues SkyValues(double span, const std::vector<SkyTriangle>& triangles,
                          const SkyMeasureInput& input);

// One measurement in the chosen mode, as the drawing run makes it (corners with an angle
// above 0): a fan per group of buildings, the triangles numbered on across the fans, the
// spans and the triangle areas added. computed is false without corners, when a group has
// fewer than two, or without any triangle; why then says which.
SkyFactorResult MeasureSkyFactor(const std::vector<TLineEnt>& outline, const SkyMeasureInput& input,
                                 SkyTriangleMode mode);

// The drawing-free measurement of the recalculation (GetTenkuRitu): both the inscribed and
// the circumscribed sky factor over the same fans and apexes. True when both passes gave
// triangles; each output is set only when its pass gave triangles, and neither when a group
// cannot be measured. why, when given, receives the reason of a false result.
bool GetTenkuRitu(const std::vector<TLineEnt>& outline, const SkyMeasureInput& input,
                  double& inscribed, double& circumscribed, std::string* why = nullptr);

// The area that the host CAD's AREA command reports, from the text of its command line: the
// text after the last "aREa", then the number after the last "面積 =" (or else "領域 =") up
// to the next ",". Nothing when there is no such text or it is not a number.
std::optional<double> ParseAreaReply(std::string_view commandLineText);

}  // namespace umbra
