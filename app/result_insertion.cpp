// app/result_insertion.cpp — saving before inserting.
#include "app/result_insertion.h"

#include "dxf/save_dxf.h"

namespace umbra {

namespace {

// Saves the items; false, told through messages, when the file cannot be saved.
bool Saved(const std::filesystem::path& exchange, const DxfItems& items, MessageSink& messages) {
  const FileResult saved = SaveDxf(exchange, items);
  if (!saved.ok()) {
    messages.message("結果のファイルを保存できません．\n" + saved.error, kApplicationTitle);
    return false;
  }
  return true;
}

}  // namespace

int SaveAndInsert(CadChannel& channel, const std::filesystem::path& exchange, const DxfItems& items,
                  InsertFeature feature, const InsertPlacement& placement, MessageSink& messages) {
  // Saving comes first, and the short circuit leaves the CAD unactivated when it fails. If
  // activation fails instead, the exchange file already holds the new result, though nothing is
  // inserted. Both cases return kWaitFailed, but this function sends a message only for the failed
  // save.
  if (!Saved(exchange, items, messages) || !channel.ActivateCad()) return kWaitFailed;
  return InsertResult(channel, feature, exchange, placement, messages);
}

int SaveAndInsert(CadChannel& channel, const std::filesystem::path& exchange, const DxfItems& items,
                  const InsertCommand& row, const InsertPlacement& placement,
                  MessageSink& messages) {
  // The same guard as in the other overload; only the row handed to InsertResult takes the place
  // of the feature.
  if (!Saved(exchange, items, messages) || !channel.ActivateCad()) return kWaitFailed;
  return InsertResult(channel, row, exchange, placement, messages);
}

}  // namespace umbra
