// app/result_insertion.h — a result saved into the exchange file and inserted by the CAD.
#pragma once

#include <filesystem>

#include "cadlink/insertion.h"
#include "dxf/writer.h"
#include "support/message_sink.h"

namespace umbra {

// Saves the items into the exchange file (a temporary file renamed over it, so the CAD
// never sees half a file) and, only when that succeeded, has the CAD insert it with the
// feature's command. A file that cannot be saved is told through messages and nothing is
// inserted: an older exchange file would otherwise go into the drawing as this result.
// Returns the insertion's wait outcome, or kWaitFailed when nothing was inserted.
int SaveAndInsert(CadChannel& channel, const std::filesystem::path& exchange,
                  const DxfItems& items, InsertFeature feature, const InsertPlacement& placement,
                  MessageSink& messages);
// The same with a row of the caller's own (a study's, feature StudyOwn).
int SaveAndInsert(CadChannel& channel, const std::filesystem::path& exchange, const DxfItems& items,
                  const InsertCommand& row, const InsertPlacement& placement,
                  MessageSink& messages);

}  // namespace umbra
