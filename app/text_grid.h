// app/text_grid.h — the window's grids of texts (specific points, measurement points), as
// the window shows them and the command line prints them.
#pragma once

#include <string>
#include <vector>

namespace umbra {

// Row 0 holds the headers, each further row one point; every row has as many cells as the
// header row.
using TextGrid = std::vector<std::vector<std::string>>;

// The window's copy command: every row, header included, cells joined by a tab, each row
// ended by lineEnd (CR LF on the clipboard).
std::string GridCopyText(const TextGrid& grid, const std::string& lineEnd = "\r\n");

}  // namespace umbra
