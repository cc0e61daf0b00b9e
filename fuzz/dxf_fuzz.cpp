// fuzz/dxf_fuzz.cpp — any bytes as a DXF file: read, then flattened and extruded into the
// building edges as an acquisition makes them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dxf/flatten.h"
#include "dxf/reader.h"

namespace {

// The reader takes a path: each input is written to one scratch file of this process.
std::string ScratchPath() {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/umbra-fuzz-" +
         std::to_string(getpid()) + ".dxf";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = ScratchPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;

  umbra::DxfTables tables;
  umbra::ReadDxf(path, tables);
  umbra::FlattenEntities(tables, umbra::kChordsPerTurn, true);
  const auto buildings = umbra::CopyBuildingLines(tables.EntityLines);
  (void)buildings;
  return 0;
}
