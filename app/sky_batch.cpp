// app/sky_batch.cpp — the batch run's maps gathered into one file.
#include "app/sky_batch.h"

#include <cmath>
#include <optional>

#include "app/sky_inputs.h"
#include "geom/outline.h"
#include "geom/text.h"
#include "sky/projection.h"
#include "sky/sky_drawing.h"
#include "sky/sky_factor.h"

namespace umbra {
namespace {

// Why a batch writes nothing, its command line's line ending as every such run's does. A
// setting refused outside a map style's fields and a batch with nothing to lay out show no
// message box (no caption).
Failure NothingLaidOut(Failure why) {
  why.commandLine += "; nothing written";
  return why;
}

// The area a closed outline encloses, square drawing units: what the CAD's AREA command
// reports for the outline polyline.
double OutlineArea(const std::vector<TLineEnt>& outline) {
  long double twice = 0;
  for (const TLineEnt& s : outline) twice += s.st.x * s.ed.y - s.ed.x * s.st.y;
  return static_cast<double>(std::fabs(twice) / 2);
}

}  // namespace

SkyBatchResult SkyBatchFiles(const std::vector<TLineEnt>& buildings, const SkyGrid& grid,
                             const SettingsValues& values, int type, const TAcadPoint& start,
                             const std::vector<std::string>& exported, RunHooks& hooks) {
  SkyBatchResult batch;
  const SkyStyleReading reading = SkyMapStyleFrom(values, type);
  if (!reading.style) {
    batch.failure = NothingLaidOut(*reading.failure);
    return batch;
  }
  const auto pitch = SkyBatchPitch(values, type);
  if (!pitch) {
    batch.failure = NothingLaidOut(
        {FailureKind::kBadInput, "", "", "the batch pitch or the drawing scale is not a number"});
    return batch;
  }
  if (*pitch == 0) {
    batch.failure =
        NothingLaidOut({FailureKind::kNothing, "", "", "the batch pitch is 0: no maps laid out"});
    return batch;
  }
  const std::optional<SkyRecalcInput> radii = SkyRecalcInputFrom(values);
  if (!radii) {
    batch.failure = NothingLaidOut(
        {FailureKind::kBadInput, "", "", "a map radius or the drawing scale is not a number"});
    return batch;
  }

  std::vector<DxfItems> files;
  TAcadPoint base = start;
  for (size_t r = 1; r < grid.size(); ++r) {
    const std::vector<std::string>& row = grid[r];
    if (row[kSkyX].empty() || row[kSkyY].empty()) break;
    const auto x = ParseReal(row[kSkyX]);
    const auto y = ParseReal(row[kSkyY]);
    if (!x || !y) break;
    SkyMapStyle style = *reading.style;
    style.pointName = row[kSkyName];
    if (!row[kSkyPlane].empty()) style.planeHeight = row[kSkyPlane];
    const SkyProjection projection =
        ProjectSky(buildings, SkyProjectionInputFor(style, {*x, *y, 0}, true), hooks);
    files.push_back(SkyMapFile(projection, style, MapPlacement(base, style)));
    ++batch.maps;
    // The recalculation decided whether the point has a value (and named the points
    // without); the map shows results only where the grid does.
    const bool valued = !row[kSkyInscribed].empty() && !row[kSkyCircumscribed].empty();
    const std::string point = "point " + row[kSkyName] + ": ";
    OutlineModel model;
    if (valued && values.menseki == 0) {
      // The AREA mode hands the CAD the outline of the hidden region; where the hidden
      // parts are not one region, the circle less the open sky, joined along a radius.
      std::string why;
      std::optional<std::vector<TLineEnt>> hidden;
      if (TenkuRinkaku(projection, type, radii->radiusA, radii->radiusB, model, hooks))
        hidden = model.Outline();
      else if (TraceOpenSky(projection, style.R(), SkyOutlineScale(type, radii->radiusA, radii->radiusB),
                            model, hooks, &why))
        hidden = HiddenSkyOutline(model.Outline(), style.R());
      if (hidden) {
        files.push_back(SkyAreaOutlineFile(*hidden, style, exported, ResultPlacement(base)));
        files.push_back(DrawTenkuText(OutlineArea(*hidden), style, exported, ResultPlacement(base)));
      } else {
        batch.failures.push_back(point + "天空率の計算に失敗しました. (" + why + ")");
      }
    } else if (valued) {
      // The triangle method measures the open sky's outline, a fan per group of buildings.
      std::string why;
      const double k = SkyOutlineScale(type, radii->radiusA, radii->radiusB);
      SkyFactorResult result;
      if (TraceOpenSky(projection, style.R(), k, model, hooks, &why)) {
        result = MeasureSkyFactor(model.Outline(), SkyMeasureInputFor(style),
                                  values.menseki == 2 ? SkyTriangleMode::kTangent
                                                      : SkyTriangleMode::kChord);
        why = result.why;
      }
      if (result.computed)
        files.push_back(SkyResultFile(model.Outline(), result, PositionMatch{}, style, false, exported,
                                      ResultPlacement(base)));
      else
        batch.failures.push_back(point + "天空率の計算に失敗しました. (" + why + ")");
    }
    base.x += *pitch;
  }
  if (batch.maps == 0) {
    batch.failure = NothingLaidOut({FailureKind::kNothing, "", "", "no measurement point to draw"});
    return batch;
  }
  batch.items = GatherSkyFiles(files);
  return batch;
}

}  // namespace umbra
