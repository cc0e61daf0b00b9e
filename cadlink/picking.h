// cadlink/picking.h — points picked and objects selected in the host CAD, and the CAD's
// export of a selection as a DXF file.
#pragma once

#include <filesystem>
#include <string_view>

#include "cadlink/cad_channel.h"
#include "dxf/tables.h"
#include "geom/point.h"
#include "support/message_sink.h"
#include "support/run_hooks.h"

namespace umbra {

// Planted in LASTPOINT before every pick or selection: still there afterwards means the
// person picked nothing.
inline const TAcadPoint kPickSentinel{123.0L, 456.0L, 789.0L};
// The pause every caller gives the CAD to write its export, in milliseconds.
inline constexpr int kExportPause = 500;

// kWaitIdle with point set (a point was picked), kWaitCancelled (Escape, or nothing
// picked), kWaitFailed (no CAD, the wait failed, or the CAD's answer held no point).
int PickPoint(CadChannel& channel, std::string_view answer, TAcadPoint& point);

// Where the CAD's export goes and what reads it back. The entity tables hold the export
// afterwards; refusals and the reader's messages go to messages.
struct SelectionExport {
  std::filesystem::path exchange;
  DxfTables& tables;
  MessageSink& messages;
};

// Each returns the number of entities read from the export (0 when nothing was selected,
// the selection was cancelled, or nothing was exported). pauseMs is the time the CAD is
// given to write the file.
long SelectAndExport(CadChannel& channel, const SelectionExport& target, int pauseMs);
// Objects crossing the rectangle of two corners, with object snaps off while it is typed.
// A crossing that finds nothing leaves the CAD's previous selection to be counted and
// exported: an export none of whose entities can reach the rectangle counts as nothing.
long SelectCrossing(CadChannel& channel, const SelectionExport& target, const TAcadPoint& corner1,
                    const TAcadPoint& corner2, int pauseMs);
// One object picked by the person; point receives the pick point.
long SelectSingle(CadChannel& channel, const SelectionExport& target, TAcadPoint& point,
                  int pauseMs);

// The number of entities of the tables that an export counts.
long ExportedEntityCount(const DxfTables& tables);

}  // namespace umbra
