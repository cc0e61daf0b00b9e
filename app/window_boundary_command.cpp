// app/window_boundary_command.cpp — "境界線作成": the person selects the site's lines in the
// CAD and the 5 m and 10 m boundary lines outside them are inserted at the origin.

#include "app/boundary_inputs.h"
#include "app/command_scope.h"
#include "app/exported_text.h"
#include "app/result_insertion.h"
#include "app/window_model.h"
#include "cadlink/picking.h"
#include "dxf/reader.h"
#include "shadow/boundary.h"

namespace umbra {

void WindowModel::boundaryLines() {
  if (!channel_.ActivateCad()) {
    ui_.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  CommandScope scope(*this);
  ui_.minimise();
  channel_.Pause(kMinimisePause);
  // The site is read into tables of its own: the acquired buildings stay as they were.
  DxfTables site;
  const SelectionExport target{files_.exchange, site, ui_};
  const long selected = SelectAndExport(channel_, target, kExportPause);
  if (selected > 0) channel_.Pause(kMinimisePause);
  ui_.restore();
  if (selected < 1) return;
  // The export's version, and its lines whose line types the result copies.
  const DxfReadResult read = ReadDxf(files_.exchange, site);
  if (!read.ok()) return;
  const auto exported = DrawingFileLines(files_.exchange, read.version);
  if (!exported) return;
  ModelRunHooks hooks(*this);
  const BoundaryResult result = MakeKyoukaisen(SiteSegments(site), *exported, hooks, &ui_);
  if (!result.drawn()) return;  // a site refused with a message has been told so
  SaveAndInsert(channel_, files_.exchange, result.items, InsertFeature::BoundaryLines, {}, ui_);
}

}  // namespace umbra
