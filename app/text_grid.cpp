// app/text_grid.cpp — the grids' copy text.
#include "app/text_grid.h"

namespace umbra {

std::string GridCopyText(const TextGrid& grid, const std::string& lineEnd) {
  std::string text;
  for (const auto& row : grid) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += '\t';
      text += row[c];
    }
    text += lineEnd;
  }
  return text;
}

}  // namespace umbra
