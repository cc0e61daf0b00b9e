// dxf/reader.h — one forward pass over an ASCII DXF file into DxfTables.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dxf/tables.h"
#include "support/failure.h"
#include "support/message_sink.h"
#include "support/run_hooks.h"

namespace umbra {

struct DxfReadOptions {
  RunHooks* progress = nullptr;   // maximum 50, one step per estimated fiftieth of the pairs
  MessageSink* owner = nullptr;   // the window that owns the busy-file message
  MessageSink* report = nullptr;  // where the unparsable-pair message goes
};

struct DxfReadResult {
  std::string version;  // $ACADVER, empty when absent
  // "" on success, "busy", "binary" (a binary DXF, not read), "cut" (the file ends before
  // its (0, EOF) pair, not kept), or "line:code/line:value" of the pair where reading stopped.
  std::string error;
  long pairs = 0;  // pairs taken: 0 for an empty file or one whose first pair is no pair
  // Set when the file gave nothing to read: missing, busy (it cannot be opened: another
  // program holds it, or it is a folder), binary, or cut short. A pair that cannot be parsed
  // is no failure: what came before it is the drawing.
  std::optional<Failure> failure;
  bool ok() const { return !failure; }
};

inline constexpr const char* kDxfBusyText = "DXFファイルは使用中です．";
inline constexpr const char* kDxfBinaryText =
    "binary DXF is not supported; save the drawing as ASCII DXF";
inline constexpr const char* kDxfCutShortText =
    "DXFファイルが終わりの印(EOF)の前で終わっています．途中で切れているかもしれません．";
inline constexpr const char* kDxfCutShortWords =
    "the drawing ends before its end-of-file mark: it may have been cut short";
inline constexpr const char* kDxfBusyCaption = "DxfRead";
inline constexpr const char* kDxfReportCaption = "DxfReport";

// Empties tables and fills them from the file, up to its (0, EOF) pair. A missing, busy,
// binary or cut-short file (one whose pairs end before (0, EOF)) leaves them empty (apart
// from the default layer "0") and is a failure: the missing file shows no message box (the
// window's acquisition then changes nothing), the busy one its box to the owner, the binary
// and the cut-short one their text to the report sink. A pair that cannot be parsed ends
// the reading and leaves what came before it.
DxfReadResult ReadDxf(const std::filesystem::path& path, DxfTables& tables,
                      const DxfReadOptions& options = {});

// The same pass over a file's bytes already in memory (a result about to be saved); name
// stands for the file in messages.
DxfReadResult ReadDxfBytes(std::string_view bytes, std::string_view name, DxfTables& tables,
                           const DxfReadOptions& options = {});

}  // namespace umbra
