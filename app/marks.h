// app/marks.h — the batch intake from marks: the person's second selection, apart from the
// buildings'.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/text_grid.h"
#include "dxf/tables.h"
#include "support/failure.h"

namespace umbra {

// One point per CIRCLE on layer, named by the first TEXT of the layer within 1000 of it,
// moved into grid (the specific-points or the measurement-point grid). tables hold the
// whole drawing; afterwards only the buildings: the entities on buildingLayers (every layer
// when none is given) but the marks' own. A failure (nothing to work on) for a drawing
// without such circles or without other entities; path names the drawing in its words.
std::optional<Failure> TakeMarkedPoints(const std::string& layer,
                                        const std::vector<std::string>& buildingLayers,
                                        const std::filesystem::path& path, DxfTables& tables,
                                        TextGrid& grid);

}  // namespace umbra
