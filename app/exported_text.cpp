// app/exported_text.cpp — an exported drawing's text as lines.
#include "app/exported_text.h"

#include <fstream>
#include <iterator>

#include "dxf/codec.h"

namespace umbra {

// Decodes a drawing's bytes and cuts the decoded text at its line ends; the file reader loads all
// bytes and passes them through the same splitter.
std::vector<std::string> ExportedLines(std::string_view bytes, std::string_view version) {
  const std::string text = DecodeDxfText(bytes, version);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // In "A\r\nB" the CR closes "A" and the LF is skipped here, or it would add an empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Keeps a last line without its end; a closing line end adds no empty item.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::optional<std::vector<std::string>> DrawingFileLines(const std::filesystem::path& path,
                                                         std::string_view version) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A failed open sets failbit without eofbit and gives nullopt.
  if (!file && !file.eof()) return std::nullopt;
  return ExportedLines(bytes, version);
}

}  // namespace umbra
