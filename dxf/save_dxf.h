// dxf/save_dxf.h — saving a result file whole or not at all.
#pragma once

#include <filesystem>

#include "dxf/writer.h"
#include "support/file_saving.h"

namespace umbra {

// Saves a result file (DxfFileBytes of items) atomically.
FileResult SaveDxf(const std::filesystem::path& path, const DxfItems& items);

}  // namespace umbra
