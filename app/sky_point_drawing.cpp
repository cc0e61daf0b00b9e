// app/sky_point_drawing.cpp — one measurement point's map and results.
#include "app/sky_point_drawing.h"

#include <cmath>

#include "app/sky_inputs.h"
#include "geom/outline.h"
#include "sky/projection.h"
#include "sky/sky_factor.h"
#include "sky/sky_point.h"

namespace umbra {

double OutlineArea(const std::vector<TLineEnt>& outline) {
  long double twice = 0;
  for (const TLineEnt& s : outline) twice += s.st.x * s.ed.y - s.ed.x * s.st.y;
  return static_cast<double>(std::fabs(twice) / 2);
}

SkyPointDrawing DrawSkyPoint(const std::vector<TLineEnt>& buildings, const SkyMapStyle& style,
                             const TAcadPoint& point, const SkyPointRun& run,
                             const std::vector<std::string>& exported, RunHooks& hooks,
                             const std::optional<TAcadPoint>& base) {
  SkyPointDrawing drawing;
  const SkyProjection projection =
      ProjectSky(buildings, SkyProjectionInputFor(style, point, true), hooks);
  const double k = SkyOutlineScale(run.type, run.radiusA, run.radiusB);
  OutlineModel model;
  if (run.mode == 0) {
    drawing.files.map =
        SkyMapFile(projection, style, base ? MapPlacement(*base, style) : SkyPlacement{});
    // The AREA mode hands the CAD the outline of the hidden region; where the hidden parts
    // are not one region, the circle less the open sky, joined along a radius.
    if (TenkuRinkaku(projection, run.type, run.radiusA, run.radiusB, model, hooks))
      drawing.hidden = model.Outline();
    else if (TraceOpenSky(projection, style.R(), k, model, hooks, &drawing.why))
      drawing.hidden = HiddenSkyOutline(model.Outline(), style.R());
    if (!drawing.hidden.empty()) {
      drawing.why.clear();
      drawing.areaOutline = SkyAreaOutlineFile(drawing.hidden, style, exported,
                                               base ? ResultPlacement(*base) : SkyPlacement{});
    }
    return drawing;
  }
  // The triangle method measures the open sky's outline, a fan per group of buildings.
  const OpenSkyMeasurement measured = MeasureOpenSky(
      projection, style, k, run.mode == 2 ? SkyTriangleMode::kTangent : SkyTriangleMode::kChord,
      hooks);
  drawing.why = measured.why;
  drawing.files = SkyTriangleModeFiles(projection, measured.outline, measured.result, style,
                                       run.drawings, exported, base);
  return drawing;
}

}  // namespace umbra
