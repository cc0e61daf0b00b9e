// app/exported_text.h — the text of an exported selection, kept for the line types that
// result files copy from it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace umbra {

// The file's bytes decoded as a drawing of that $ACADVER (UTF-8 from AC1021 on, CP932
// before), one line per item; CR LF, LF and a lone CR end a line.
std::vector<std::string> ExportedLines(std::string_view bytes, std::string_view version);

// The lines of the drawing file at path, read whole and decoded as ExportedLines decodes
// them: the command line's stand-in for the exported selection, whose line types result
// files copy. Nothing when the file cannot be read.
std::optional<std::vector<std::string>> DrawingFileLines(const std::filesystem::path& path,
                                                         std::string_view version);

}  // namespace umbra
