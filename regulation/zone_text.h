// regulation/zone_text.h — the text of regulation/zones.txt, embedded in the program when it
// is built (cmake/embed_text.cmake writes its definition), so that no file is read at run time.
#pragma once

#include <string_view>

namespace umbra {

std::string_view ZoneTableText();

}  // namespace umbra
