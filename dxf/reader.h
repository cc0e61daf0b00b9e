// dxf/reader.h — one forward pass over an ASCII DXF file into DxfTables.
#pragma once

#include <string>

#include "dxf/tables.h"
#include "geom/run_hooks.h"

namespace umbra {

struct DxfReadOptions {
  RunHooks* progress = nullptr;   // maximum 50, one step per estimated fiftieth of the pairs
  MessageSink* owner = nullptr;   // the window that owns the busy-file message
  MessageSink* report = nullptr;  // where the unparsable-pair message goes
};

struct DxfReadResult {
  std::string version;  // $ACADVER, empty when absent
  // "" on success, "busy", "binary" (a binary DXF, not read), or "line:code/line:value" of
  // the pair where reading stopped.
  std::string error;
  long pairs = 0;  // pairs taken: 0 for an empty file or one whose first pair is no pair
};

inline constexpr const char* kDxfBusyText = "DXFファイルは使用中です．";
inline constexpr const char* kDxfBinaryText =
    "binary DXF is not supported; save the drawing as ASCII DXF";
inline constexpr const char* kDxfBusyCaption = "DxfRead";
inline constexpr const char* kDxfReportCaption = "DxfReport";

// Empties tables and fills them from the file, up to its (0, EOF) pair or its physical end.
// Callers judge success by the table counts: a missing file leaves them empty (apart from
// the default layer "0"); a pair that cannot be parsed ends the reading and leaves what came
// before it. A binary DXF is not read: error "binary", kDxfBinaryText to the report sink.
DxfReadResult ReadDxf(const std::string& path, DxfTables& tables,
                      const DxfReadOptions& options = {});

}  // namespace umbra
