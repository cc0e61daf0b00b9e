// dxf/files.h — saving files whole or not at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "dxf/writer.h"

namespace umbra {

// The outcome of a file operation: empty error on success, else one line for the person.
struct FileResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Writes bytes to a new file beside path, flushes it to the disk and renames it over path.
// On failure path keeps its previous content (or stays absent) and the new file is removed.
FileResult SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Saves a result file (DxfFileBytes of items) atomically.
FileResult SaveDxf(const std::filesystem::path& path, const DxfItems& items);

// A path as one line of a message: UTF-8, as all text inside the program.
std::string PathText(const std::filesystem::path& path);
// The path a UTF-8 text names (its inverse). A path built straight from a narrow string would
// be read in the system's code page on Windows.
std::filesystem::path Utf8Path(std::string_view text);

}  // namespace umbra
