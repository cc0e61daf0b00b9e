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
  std::string error;    // "" on success, "busy", or "line:code/line:value" of a bad pair
};

inline constexpr const char* kDxfBusyText = "DXFファイルは使用中です．";
inline constexpr const char* kDxfBusyCaption = "DxfRead";
inline constexpr const char* kDxfReportCaption = "DxfReport";

// Empties tables and fills them from the file. Callers judge success by the table counts:
// a missing file leaves them empty (apart from the default layer "0").
DxfReadResult ReadDxf(const std::string& path, DxfTables& tables,
                      const DxfReadOptions& options = {});

}  // namespace umbra
