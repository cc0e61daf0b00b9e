// app/sky_inputs.h — the inputs of the sky map drawings taken from the window's values, the
// same for the window and for the command line.
#pragma once

#include <optional>
#include <string>

#include "app/settings.h"
#include "support/failure.h"
#include "sky/projection.h"
#include "app/sky_grid.h"
#include "sky/sky_factor.h"
#include "sky/sky_drawing.h"
#include "sky/sky_point.h"

namespace umbra {

// The map types of the first sky page.
inline constexpr int kSkyTypeA = 0;
inline constexpr int kSkyTypeB = 1;

// The true north of the time page in degrees; 90 when the text is not a number.
double SkyTrueNorth(const SettingsValues& values);

// Either the style of a map type or the refusal that names the field it cannot use.
struct SkyStyleReading {
  std::optional<SkyMapStyle> style;
  std::optional<Failure> failure;
};

// The style of map type A (type 0) or B (any other type): that type's radius, text height,
// scale and hatch intervals and table boxes, the drawing scale, the sky page's plane height,
// the map turn from the true north when "天空図回転" is ticked, the sky layers and the
// latitude. The point name is left empty for the run to fill. Refused: a radius, text
// height, scale interval, hatch interval or drawing scale that is not a number, and a radius
// or drawing scale of 0 or less (every area of the results is divided by them).
SkyStyleReading SkyMapStyleFrom(const SettingsValues& values, int type);

// The spacing of the maps of a batch run in drawing units: the type's "一括作図のXピッチ"
// (paper millimetres) times the drawing scale; nothing when either is not a number.
std::optional<double> SkyBatchPitch(const SettingsValues& values, int type);

// The radii, drawing scale, true north and plane height of a recalculation ("再計算");
// nothing when a radius or the drawing scale is not a number.
std::optional<SkyRecalcInput> SkyRecalcInputFrom(const SettingsValues& values);

}  // namespace umbra
