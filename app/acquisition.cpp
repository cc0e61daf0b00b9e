// app/acquisition.cpp — taking the buildings from the CAD's export, and the two files kept.
#include "app/acquisition.h"

#include <fstream>
#include <sstream>

#include "app/exported_text.h"
#include "app/ui.h"
#include "cadlink/picking.h"
#include "dxf/blocks.h"
#include "support/file_saving.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"

namespace umbra {

namespace {

// The CAD writes the export on its own time: it is looked for 101 times 10 ms apart, and
// given another 100 ms once it is there.
constexpr int kFileChecks = 101;
constexpr int kFileCheckPause = 10;
constexpr int kFileSettlePause = 100;

std::optional<std::string> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Reads the bytes of an acquisition into tables and checks them; the failure, already shown
// to messages (when given), when they cannot be read or used.
std::optional<Failure> ReadAcquisition(const std::string& bytes, const std::filesystem::path& file,
                                       DxfTables& tables, DxfReadResult& read,
                                       MessageSink* messages) {
  read = ReadDxfBytes(bytes, PathText(file), tables);
  if (!read.ok()) {
    ShowFailure(*read.failure, messages);
    return read.failure;
  }
  DrawingCheck check = CheckDrawing(tables, PathText(file));
  if (check.failure) {
    ShowFailure(*check.failure, messages);
    return check.failure;
  }
  return std::nullopt;
}

// The tables hold a checked read of bytes: they become the exported text and the building
// edges.
void TakeBuildings(const std::string& bytes, const std::string& version, DxfTables& tables,
                   AcquiredBuildings& buildings) {
  buildings.exportedText = ExportedLines(bytes, version);
  buildings.blockReferences = static_cast<int>(tables.EntityInserts.size());
  FlattenEntities(tables, kChordsPerTurn, true);
  buildings.BuildingLines = CopyBuildingLines(tables.EntityLines);
}

}  // namespace

AcquireOutcome AcquireBuildings(CadChannel& channel, const AcquisitionFiles& files,
                                DxfTables& tables, AcquiredBuildings& buildings,
                                MessageSink& messages, const AcquisitionWindow& window) {
  if (!channel.ActivateCad()) {
    messages.message(kNoCadMessage, kApplicationTitle);
    return AcquireOutcome::NoCad;
  }
  window.minimise();
  channel.Pause(kMinimisePause);
  channel.ActivateCad();
  const SelectionExport target{files.exchange, tables, messages};
  AcquireOutcome outcome = AcquireOutcome::NothingTaken;
  if (SelectAndExport(channel, target, kExportPause) > 0) {
    bool present = false;
    for (int i = 0; i < kFileChecks && !present; ++i) {
      present = std::filesystem::exists(files.exchange);
      if (!present) channel.Pause(kFileCheckPause);
    }
    if (present) channel.Pause(kFileSettlePause);
    const std::optional<std::string> bytes = present ? FileBytes(files.exchange) : std::nullopt;
    // The tables are read again from the very bytes kept, so that the current file, the
    // exported text and the building edges are one export. An export that cannot be used
    // is no acquisition: the files stay as they were.
    DxfReadResult read;
    if (bytes && !ReadAcquisition(*bytes, files.current, tables, read, &messages)) {
      std::error_code ignored;
      if (std::filesystem::exists(files.current)) {
        std::filesystem::remove(files.previous, ignored);
        std::filesystem::rename(files.current, files.previous, ignored);
      }
      if (SaveFileAtomically(files.current, *bytes).ok()) {
        TakeBuildings(*bytes, read.version, tables, buildings);
        outcome = AcquireOutcome::Taken;
        // Buildings drawn as block references are read as the CAD draws them; the person is
        // told, so that a block is never taken (or left) without their knowing.
        if (buildings.blockReferences > 0)
          messages.message("ブロック参照 " + std::to_string(buildings.blockReferences) +
                               " 個を展開して取得しました．",
                           kApplicationTitle);
      } else {
        messages.message("取得した図形を保存できません．", kApplicationTitle);
      }
    }
  }
  window.restore();
  return outcome;
}

AcquisitionMenu AcquisitionMenuState(const AcquisitionFiles& files,
                                     const AcquiredBuildings& buildings) {
  return {!buildings.BuildingLines.empty(), std::filesystem::exists(files.current),
          std::filesystem::exists(files.previous)};
}

bool ReuseAcquisition(const std::filesystem::path& file, DxfTables& tables,
                      AcquiredBuildings& buildings, MessageSink* messages) {
  const std::optional<std::string> bytes = FileBytes(file);
  if (!bytes) return false;
  DxfReadResult read;
  if (ReadAcquisition(*bytes, file, tables, read, messages) || ExportedEntityCount(tables) < 1)
    return false;
  TakeBuildings(*bytes, read.version, tables, buildings);
  return true;
}

}  // namespace umbra
