// dxf/codec.h — the one place where text crosses between UTF-8 and Shift-JIS (CP932).
#pragma once

#include <string>
#include <string_view>

namespace umbra {

// CP932 bytes to UTF-8; bytes that do not decode become U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);
// UTF-8 to CP932; characters CP932 lacks become '?'.
std::string Utf8ToCp932(std::string_view text);
// Valid UTF-8 kept as is; each byte that is not part of a valid sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace umbra
