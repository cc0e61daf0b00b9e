// dxf/save_dxf.cpp — a result file's bytes, saved atomically.
#include "dxf/save_dxf.h"

namespace umbra {

FileResult SaveDxf(const std::filesystem::path& path, const DxfItems& items) {
  return SaveFileAtomically(path, DxfFileBytes(items));
}

}  // namespace umbra
