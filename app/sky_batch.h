// app/sky_batch.h — the maps of every measurement point laid side by side, as the batch run
// ("一括(A)" / "一括(B)") places them, gathered into one file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "dxf/writer.h"
#include "support/failure.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "app/sky_grid.h"

namespace umbra {

struct SkyBatchResult {
  DxfItems items;            // empty when refused or when no row could be drawn
  int maps = 0;              // rows drawn
  // Per row that the grid gives values but whose map could not be measured, naming the
  // point and why.
  std::vector<std::string> failures;
  // Why nothing was laid out: a setting the run cannot use (bad input; a map style's field
  // with its message box) or nothing to lay out.
  std::optional<Failure> failure;
};

// For each grid row from the first, up to the first without coordinates: the map of the
// type at the base point turned to true north, then its results at the same point, the base
// moving along x by the type's pitch. The grid is the recalculated one (the batch run
// follows the recalculation): a row without values gets its map alone, as the grid shows no
// value for it, and a row with values gets its results measured the same way at the map's
// own radius. In the triangle modes the results are the hatch and
// the texts below the map; in the AREA mode the hatch, the outline polyline and the texts
// from the area it encloses, which is what the CAD's AREA command reports for it. exported:
// the lines of the drawing, whose line types the result files copy.
SkyBatchResult SkyBatchFiles(const std::vector<TLineEnt>& buildings, const SkyGrid& grid,
                             const SettingsValues& values, int type, const TAcadPoint& base,
                             const std::vector<std::string>& exported, RunHooks& hooks);

}  // namespace umbra
