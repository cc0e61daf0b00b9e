// sky/sky_point.h — one measurement point seen through a map style: where the projection and
// the measurement of the style take their radius, plane and north, and the open sky traced
// and measured by the triangle method, before anything is drawn.
#pragma once

#include <string>
#include <vector>

#include "geom/point.h"
#include "support/run_hooks.h"
#include "sky/projection.h"
#include "sky/sky_drawing.h"
#include "sky/sky_factor.h"

namespace umbra {

// The projection of a map of this style at point: its radius, its plane height in drawing
// units (metres x 1000, 0 when the text is not a number) and its true north, so that the
// map, its outline and its drawings agree.
SkyProjectionInput SkyProjectionInputFor(const SkyMapStyle& style, const TAcadPoint& point,
                                         bool drawing);

// The measurement of a map of this style: its radius in drawing units and the drawing scale.
SkyMeasureInput SkyMeasureInputFor(const SkyMapStyle& style);

// The open sky of a projection measured by the triangle method.
struct OpenSkyMeasurement {
  std::vector<TLineEnt> outline;  // the open sky's outline (map coordinates, true north up)
  SkyFactorResult result;         // computed false when nothing could be measured
  std::string why;                // without a value: the tracing's or the measurement's reason
};

// The open sky's outline traced at the working scale k, then measured in the mode with the
// style's radius and scale.
OpenSkyMeasurement MeasureOpenSky(const SkyProjection& projection, const SkyMapStyle& style,
                                  double k, SkyTriangleMode mode, RunHooks& hooks);

}  // namespace umbra
