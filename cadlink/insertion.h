// cadlink/insertion.h — having the host CAD insert a result file into the open drawing.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "cadlink/cad_channel.h"
#include "geom/point.h"
#include "support/message_sink.h"
#include "support/run_hooks.h"

namespace umbra {

// A: exploded at a point the tool knows. B: as a block the person places, then exploded
// and its definition purged.
enum class InsertForm { Exploded, Placed };

// Every feature that inserts a result names its row of the command table.
enum class InsertFeature {
  TimeShadow,
  PreviewDrawing,
  WallShadowOnWall,
  WallShadowPlaced,
  EqualTime,
  WallEqualOnWall,
  WallEqualAtPoint,
  SpecificPointTexts,
  BoundaryLines,
  SkyProjectionExploded,  // the AREA mode's outline, at the map's insertion point
  SkyProjectionPlaced,    // the triangle table, where the person puts it
  SkyMap,                 // the map, turned to true north, where the person puts it
  SkyFactorTexts,         // the AREA mode's texts, at the map's insertion point
  PositionTable,
  BatchResults,  // each map of a batch, at its place along the row
  StudyOwn,      // a row a study keeps in its own file; no row of InsertCommands()
};

// One row: the command typed before the path (each feature writes INSERT in its own mix
// of letter cases, and the CAD must be sent exactly that) and the answers after it, where
// {x} and {y} stand for the insertion point and {r} for the rotation in degrees, in the
// general format; {x12}, {y12} and {r12} for the same with twelve decimals. The rows of the
// features above are InsertCommands(); a study may write its own row (feature StudyOwn) in
// its own file and insert with it.
struct InsertCommand {
  InsertFeature feature;
  InsertForm form;
  std::string_view start;
  std::string_view afterPath;
};

std::span<const InsertCommand> InsertCommands();
const InsertCommand& InsertCommandOf(InsertFeature feature);

// Where an exploded result lands; rotation in degrees. Rows that insert at 0,0 ignore it.
struct InsertPlacement {
  TAcadPoint point{};
  long double rotation = 0.0L;
};

// Types the feature's insertion of the exchange file and waits for the CAD (ten minutes
// at most). Returns the wait's outcome: kWaitIdle, kWaitCancelled (the person cancelled
// the placement) or kWaitFailed (no CAD, a path the CAD cannot take, or no idle prompt).
// Minimising and restoring the tool's window around a placement is the caller's.
int InsertResult(CadChannel& channel, const InsertCommand& row,
                 const std::filesystem::path& exchange, const InsertPlacement& placement,
                 MessageSink& messages);
// The same with the feature's row of InsertCommands().
int InsertResult(CadChannel& channel, InsertFeature feature, const std::filesystem::path& exchange,
                 const InsertPlacement& placement, MessageSink& messages);

// The exploded insertion at the CAD's last point through its expression interpreter.
int InsertResultAtLastPoint(CadChannel& channel, const std::filesystem::path& exchange,
                            MessageSink& messages);

// The text of the insertion command of a row, as it is typed (for the tests' tables).
std::string InsertCommandText(const InsertCommand& row, std::string_view typedPath,
                              const InsertPlacement& placement);

}  // namespace umbra
