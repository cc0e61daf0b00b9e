// sky/recalc.h — the sky factors of many measurement points computed without drawing
// ("再計算"), shared between two threads. The window's grid of these values lives in
// app/sky_grid.h.
#pragma once

#include <string>
#include <vector>

#include "geom/point.h"
#include "support/run_hooks.h"

namespace umbra {

// The type a recalculation computes with: the larger map (type B when the radii are equal).
int SkyRecalcType(double radiusA, double radiusB);

// A measurement point and the height of its plane, drawing units.
struct SkyMeasurePoint {
  TAcadPoint point;
  double plane = 0.0;
};

// The map a recalculation measures on: its radius in drawing units, the drawing scale and
// the true north in degrees.
struct SkyPointsSetup {
  double radius = 0.0;
  double scale = 200.0;
  double trueNorthDegrees = 90.0;
};

struct SkyPointFactors {
  bool measured = false;  // false: a stop came first
  bool computed = false;  // both kinds measured; else why says what failed
  double inscribed = 0.0, circumscribed = 0.0;
  std::string why;
};

struct SkyPointsRun {
  bool stopped = false;                // a stop request ended the loop
  std::vector<SkyPointFactors> points;  // one per point asked, in order
};

// Each point projected, outlined and measured with both triangle kinds. Progress: the
// position is the number of points measured, shown with pump() during each; the stop
// request is looked at before the first point and between points. threads as
// TwoThreadCount takes it; the values do not depend on it. After a stop the points
// measured keep their values.
SkyPointsRun MeasureSkyPoints(const std::vector<TLineEnt>& buildings, const SkyPointsSetup& setup,
                              const std::vector<SkyMeasurePoint>& points, RunHooks& hooks,
                              int threads = 0);

}  // namespace umbra
