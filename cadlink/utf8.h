// cadlink/utf8.h — characters of a UTF-8 text one by one, as the keyboard types them.
#pragma once

#include <string>
#include <string_view>

namespace umbra {

// The code points of text; a byte that starts no valid sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Appends the UTF-8 form of one code point (U+FFFD for a value that is no code point).
void AppendUtf8(std::string& out, char32_t character);

}  // namespace umbra
