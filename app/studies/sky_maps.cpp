// app/studies/sky_maps.cpp — the sky maps' shared steps: the names a map run writes checked
// against the code page, and the results of a map inserted where it landed.
#include "app/studies/sky_maps.h"

#include <utility>

#include "app/result_insertion.h"
#include "app/typed_names.h"
#include "cadlink/cad_values.h"
#include "cadlink/picking.h"
#include "dxf/save_dxf.h"
#include "sky/sky_factor.h"

namespace umbra {

namespace {

// The layers of the maps and their results.
constexpr InputField kSkyLayerBox{"画層 (天空図)", "sky map layer"};
constexpr InputField kSkyScaleLayerBox{"画層 (目盛)", "sky map scale layer"};
constexpr InputField kSkyHatchLayerBox{"画層 (ﾊｯﾁ)", "sky map hatch layer"};
constexpr InputField kSkyTriangleLayerBox{"画層 (三斜)", "sky triangle layer"};
constexpr InputField kSkyPositionLayerBox{"画層 (位置)", "sky position layer"};

// The names a map run writes into its files: the layers of the maps and their results, and
// the point names, typed in "測定点No." or "番号修正" or found beside the points.
std::optional<Failure> RefuseUnwritableSkyNames(const SettingsValues& values,
                                                const InputField& nameBox,
                                                const std::vector<std::string>& pointNames) {
  const std::pair<const InputField*, const std::string*> layers[] = {
      {&kSkyLayerBox, &values.layer.tenku},
      {&kSkyScaleLayerBox, &values.layer.tmemori},
      {&kSkyHatchLayerBox, &values.layer.thatch},
      {&kSkyTriangleLayerBox, &values.layer.tsansya},
      {&kSkyPositionLayerBox, &values.layer.ttateiti}};
  for (const auto& [box, name] : layers) {
    if (auto refused = RefuseUnwritableName(*box, *name)) return refused;
  }
  for (const std::string& name : pointNames) {
    if (auto refused = RefuseUnwritableName(nameBox, name)) return refused;
  }
  return std::nullopt;
}

// The AREA mode inserts the outline of the hidden sky, has the CAD measure it and writes the
// texts from the area it reports.
void InsertMeasuredArea(StudyContext& c, const SkyPointDrawing& drawing, const SkyMapStyle& style) {
  const InsertPlacement atMap{c.fields.IDPOINT2, 0.0L};
  if (drawing.areaOutline.empty()) return;
  if (SaveAndInsert(c.channel, c.files.exchange, drawing.areaOutline,
                    InsertFeature::SkyProjectionExploded, atMap, c.ui) != kWaitIdle)
    return;
  const std::optional<double> area = ParseAreaReply(MeasureLastObjectArea(c.channel));
  if (!area) return;  // no area in the CAD's reply: nothing is written
  SaveAndInsert(c.channel, c.files.exchange, DrawTenkuText(*area, style, c.buildings.exportedText),
                InsertFeature::SkyFactorTexts, atMap, c.ui);
}

}  // namespace

bool HasCoordinates(const std::vector<std::string>& row) {
  return !row[kSkyX].empty() && !row[kSkyY].empty();
}

std::optional<SkyMapStyle> UsableSkyStyle(const SettingsValues& values, int type,
                                          const InputField& nameBox,
                                          const std::vector<std::string>& names,
                                          MessageSink& messages) {
  const SkyStyleReading reading = SkyMapStyleFrom(values, type);
  if (!reading.style) {
    ShowFailure(*reading.failure, &messages);
    return std::nullopt;
  }
  if (const auto refused = RefuseUnwritableSkyNames(values, nameBox, names)) {
    ShowFailure(*refused, &messages);
    return std::nullopt;
  }
  return reading.style;
}

SkyMapStyle TakeSkyRow(WindowFields& fields, int type, SkyMapStyle style,
                       const std::vector<std::string>& row) {
  (type == kSkyTypeA ? fields.GB_TenMeiA : fields.GB_TenMeiB) = row[kSkyName];
  style.pointName = row[kSkyName];
  if (!row[kSkyPlane].empty()) {
    fields.MENTAKA = row[kSkyPlane];
    style.planeHeight = row[kSkyPlane];
  }
  return style;
}

// The AREA mode (mode 0) measures the hidden sky in the CAD; the triangle modes insert their
// results at the CAD's last point (the map's), then, drawn on request, the triangle table and
// the position table where the person puts them.
void InsertSkyResults(StudyContext& c, const SkyPointDrawing& drawing, const SkyMapStyle& style,
                      int mode, bool drawings) {
  if (mode == 0) {
    InsertMeasuredArea(c, drawing, style);
    return;
  }
  if (drawing.files.results.empty()) return;  // no triangle: no values to write
  if (const FileResult saved = SaveDxf(c.files.exchange, drawing.files.results); !saved.ok()) {
    c.ui.message("結果のファイルを保存できません．\n" + saved.error, kApplicationTitle);
    return;
  }
  c.channel.Pause(kMinimisePause);
  if (!c.channel.ActivateCad() ||
      InsertResultAtLastPoint(c.channel, c.files.exchange, c.ui) != kWaitIdle || !drawings)
    return;
  if (!drawing.files.triangleTable.empty()) {
    SaveAndInsert(c.channel, c.files.exchange, drawing.files.triangleTable,
                  InsertFeature::SkyProjectionPlaced, {}, c.ui);
  }
  if (!drawing.files.positionTable.empty()) {
    SaveAndInsert(c.channel, c.files.exchange, drawing.files.positionTable,
                  InsertFeature::PositionTable, {}, c.ui);
  }
}

}  // namespace umbra
