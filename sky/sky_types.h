// sky/sky_types.h — the values that pass from the sky map projection to the sky factor
// computation and on to the drawings of a measurement point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geom/point.h"

namespace umbra {

// One row of the building position table: the first or last projected point of an edge
// above the measurement plane.
struct TTateiti {
  std::int32_t no = 0;   // number on the map; 0 until matched to a skyline corner
  double kyori = 0.0;    // horizontal distance from the measurement point, drawing units
  double takasa = 0.0;   // height above the measurement plane, drawing units
  double houido = 0.0;   // azimuth in degrees, counterclockwise from the drawing's +X, [0, 360)
  double miagedo = 0.0;  // elevation angle in degrees
  double rcosh = 0.0;    // distance from the map centre, R cos h, drawing units
};

// One triangle of the three-side calculation.
struct TSansya {
  std::int32_t no = 0;   // 1, 2, … in fan order
  double teihen = 0.0;   // base: distance from the centre to the farther apex, drawing units
  double takasa = 0.0;   // height: distance of the nearer apex from the base line
  double menseki = 0.0;  // area in paper square millimetres, rounded to 3 decimals
};

// The projection of the buildings onto the sky map of one measurement point.
struct SkyProjection {
  // Projected segments in map coordinates (centre at the origin, drawing units), turned so
  // that true north is +Y: the edge chains first, then the horizon arc. Tracing replaces
  // them with the outline of the hidden region.
  std::vector<TLineEnt> segments;
  // How many of the segments are the edge chains; the horizon arc follows them.
  size_t edgeSegments = 0;
  // The map drawing: one polyline per projected edge and, last, the horizon arc when there
  // is one; vertices in map coordinates turned to true north.
  std::vector<std::vector<TAcadPoint>> polylines;
  bool hasHorizonArc = false;  // the last polyline is the horizon arc
  std::vector<TTateiti> positionRows;
};

// The areas and the sky factor of one measurement, areas in paper square millimetres.
struct SkyFactorValues {
  double span = 0.0;          // angle of the fan, degrees, 3 decimals
  double circle = 0.0;        // circle area, unrounded
  double circle3 = 0.0;       // circle area to 3 decimals
  double sector = 0.0;        // sector area spanned by the fan
  double triangleSum = 0.0;   // sum of the rounded triangle areas
  double projected3 = 0.0;    // sector − triangle sum, to 3 decimals
  double factor = 0.0;        // sky factor in percent
};

// One accepted triangle with its geometry in map coordinates (before any turn of the map).
struct SkyTriangle {
  TSansya row;
  TAcadPoint farApex;   // E, the apex farther from the centre
  TAcadPoint nearApex;  // F, the nearer apex
  TAcadPoint foot;      // p, the foot of the height on the line through the centre and E
};

// A triangle-method measurement of one outline.
struct SkyFactorResult {
  bool computed = false;            // at least one triangle
  std::vector<TAcadPoint> corners;  // skyline corners in fan order, fan after fan
  std::vector<SkyTriangle> triangles;
  SkyFactorValues values;
  std::string why;                  // without a value: the reason, in plain words
};

}  // namespace umbra
