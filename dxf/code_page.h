// dxf/code_page.h — the system's conversions between CP932 and UTF-8 that the codec is written
// over: iconv in dxf/posix/, the Windows code-page functions in dxf/win32/.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace umbra {

inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// Length of the UTF-8 sequence starting s, or 0 when it is not a valid one.
std::size_t Utf8SequenceLength(std::string_view s);

namespace code_page {

// CP932 bytes to UTF-8; bytes that do not decode become U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);
// UTF-8 to CP932; bytes that are not valid UTF-8 and characters CP932 lacks become '?'.
std::string Utf8ToCp932(std::string_view text);

}  // namespace code_page
}  // namespace umbra
