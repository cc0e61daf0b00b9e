// cadlink/win32/wide_text.h — texts cross the Windows API as UTF-16 and live as UTF-8 inside.
#pragma once

#include <string>
#include <string_view>

namespace umbra::win32 {

std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace umbra::win32
