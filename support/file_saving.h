// support/file_saving.h — saving files whole or not at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace umbra {

// The outcome of a file operation: empty error on success, else one line for the person.
struct FileResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Writes bytes to a new file beside path, flushes it to the disk and renames it over path.
// On failure path keeps its previous content (or stays absent) and the new file is removed.
FileResult SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// One file of a run that writes several.
struct FileToSave {
  std::filesystem::path path;
  std::string bytes;
};

// Saves the files of one run all or none: each is written whole beside its path and flushed
// first, and only when every one is written are they renamed over their paths. When one cannot
// be written, the others' new files are removed and every path keeps its previous content
// (or stays absent); when a rename fails, the files already renamed are removed. On failure,
// failed is the index of the file that could not be saved.
FileResult SaveFilesTogether(const std::vector<FileToSave>& files, std::size_t& failed);

// A path as one line of a message: UTF-8, as all text inside the program.
std::string PathText(const std::filesystem::path& path);
// The path a UTF-8 text names (its inverse). A path built straight from a narrow string would
// be read in the system's code page on Windows.
std::filesystem::path Utf8Path(std::string_view text);

}  // namespace umbra
