// sky/sky_point.cpp — a measurement point's projection and triangle measurement by its style.
#include "sky/sky_point.h"

#include "geom/text.h"
#include "geom/outline.h"

namespace umbra {

// Takes the inputs of the projection and of the measurement from the same style, then traces the
// open sky and measures it. Tracing and measuring both use style.R(), so outline and areas share
// one radius.
SkyProjectionInput SkyProjectionInputFor(const SkyMapStyle& style, const TAcadPoint& point,
                                         bool drawing) {
  SkyProjectionInput input;
  input.point = point;
  const auto metres = ParseReal(style.planeHeight);
  // A plane height of "4.0" becomes 4000.0.
  input.planeHeight = metres ? static_cast<double>(*metres * 1000.0L) : 0.0;
  input.radius = style.R();
  input.trueNorthDegrees = style.trueNorth;
  input.drawing = drawing;
  return input;
}

SkyMeasureInput SkyMeasureInputFor(const SkyMapStyle& style) { return {style.R(), style.scale}; }

OpenSkyMeasurement MeasureOpenSky(const SkyProjection& projection, const SkyMapStyle& style,
                                  double k, SkyTriangleMode mode, RunHooks& hooks) {
  OpenSkyMeasurement measured;
  OutlineModel model;
  if (TraceOpenSky(projection, style.R(), k, model, hooks, &measured.why)) {
    measured.result = MeasureSkyFactor(model.Outline(), SkyMeasureInputFor(style), mode);
    measured.why = measured.result.why;
  }
  // Copied after a failed trace too, when result stays at its defaults with computed false.
  measured.outline = model.Outline();
  return measured;
}

}  // namespace umbra
