// app/result_insertion.cpp — saving before inserting.
#include "app/result_insertion.h"

#include "dxf/save_dxf.h"

namespace umbra {

int SaveAndInsert(CadChannel& channel, const std::filesystem::path& exchange,
                  const DxfItems& items, InsertFeature feature, const InsertPlacement& placement,
                  MessageSink& messages) {
  const FileResult saved = SaveDxf(exchange, items);
  if (!saved.ok()) {
    messages.message("結果のファイルを保存できません．\n" + saved.error, kApplicationTitle);
    return kWaitFailed;
  }
  if (!channel.ActivateCad()) return kWaitFailed;
  return InsertResult(channel, feature, exchange, placement, messages);
}

}  // namespace umbra
