// bench/export_file.h — a large DXF 2000 file written as the host CAD exports a selection.
#pragma once

#include <cstdint>
#include <string>

namespace umbra::bench {

// What was written, for checking that a reader saw all of it.
struct ExportCounts {
  std::uint64_t bytes = 0;
  std::int64_t lines = 0;        // LINE entities
  std::int64_t polylines = 0;    // LWPOLYLINE entities
  std::int64_t vertices = 0;     // their vertices
  std::int64_t circles = 0;
  std::int64_t arcs = 0;
  std::int64_t texts = 0;
  std::int64_t thickLines = 0;   // LINEs with a thickness
};

// Writes at least targetBytes of entities (plus header and tables) to path, as the host CAD
// exports a selection (dxf/export_writer.h): $ACADVER AC1015, ANSI_932, CR LF line ends,
// reals with 16 decimals, a LAYER table with Japanese names, and a town of buildings: thick
// LINE walls, closed LWPOLYLINEs with elevation, thickness and the odd bulge,
// measurement-point CIRCLEs, ARCs and CP932 TEXTs. The content depends only on targetBytes.
// Throws std::runtime_error when the file cannot be written.
ExportCounts WriteExportFile(const std::string& path, std::uint64_t targetBytes);

}  // namespace umbra::bench
