// app/place_list.cpp — splitting the place-list file into entries.
#include "app/place_list.h"

#include "app/ini_file.h"
#include "dxf/codec.h"

namespace umbra {

// Cuts the raw bytes into lines and converts each one from CP932 to UTF-8. Splitting before
// converting is sound because no CP932 double-byte character contains a CR or LF byte.
// LoadPlaceList feeds it the file's contents.
std::vector<std::string> PlaceListEntries(std::string_view bytes) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    entries.push_back(Cp932ToUtf8(bytes.substr(start, end - start)));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
      ++end;  // CR LF is one break
    // After a break that ends the file, start equals the size and the loop stops without an extra
    // entry.
    start = end + 1;
  }
  return entries;
}

PlaceListResult LoadPlaceList(const std::filesystem::path& path) {
  PlaceListResult result;
  OptionalFileBytes read = ReadFileIfPresent(path);
  result.error = std::move(read.error);
  // A missing file leaves entries unset, while an empty file gives an empty list.
  if (read.bytes) result.entries = PlaceListEntries(*read.bytes);
  return result;
}

}  // namespace umbra
