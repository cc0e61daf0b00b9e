// app/place_list.h — the place list: latitude presets replaced by "kage_ido.txt" when it exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace umbra {

// The entries of a place-list file (CP932 bytes), one per line, in UTF-8. A line ends at
// CR LF, LF or a lone CR; a break at the very end of the file does not start another entry,
// so "a\r\nb\r\n" holds two entries and "a\r\nb\r\n\r\n" three, the last one empty. Entries
// are kept as written (each has the form "name,36°00′" of the built-in presets, but nothing
// is checked here).
std::vector<std::string> PlaceListEntries(std::string_view bytes);

struct PlaceListResult {
  std::optional<std::vector<std::string>> entries;  // nullopt: no file, the presets stay
  std::string error;  // the file exists but cannot be read; the presets stay
  bool ok() const { return error.empty(); }
};

// Reads the place list at path (PlaceListPath() in the running program).
PlaceListResult LoadPlaceList(const std::filesystem::path& path);

}  // namespace umbra
