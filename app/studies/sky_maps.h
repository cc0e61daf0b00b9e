// app/studies/sky_maps.h — what the sky map study and the sky batch share: a grid row's
// point, the map style a run may use, and a map's results inserted at its place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/sky_grid.h"
#include "app/sky_inputs.h"
#include "app/sky_point_drawing.h"
#include "app/study_context.h"
#include "shadow/input_field.h"

namespace umbra {

// The name of a grid row's point, as "番号修正" corrects it.
inline constexpr InputField kSkyRowNameBox{"番号修正", "point name"};

bool HasCoordinates(const std::vector<std::string>& row);

// The style of the map type, or nothing when it or a name the run writes is refused; the
// person has been told why.
std::optional<SkyMapStyle> UsableSkyStyle(const SettingsValues& values, int type,
                                          const InputField& nameBox,
                                          const std::vector<std::string>& names,
                                          MessageSink& messages);

// A grid row's point name and plane height become the current ones of the type, and the
// map's; an empty height cell keeps the current height.
SkyMapStyle TakeSkyRow(WindowFields& fields, int type, SkyMapStyle style,
                       const std::vector<std::string>& row);

// The results at the map's insertion point fields.IDPOINT2 (see sky_maps.cpp).
void InsertSkyResults(StudyContext& context, const SkyPointDrawing& drawing,
                      const SkyMapStyle& style, int mode, bool drawings);

}  // namespace umbra
