// cadlink/win32/wide_text.cpp — UTF-8 ⇄ UTF-16 through the system's own converters.
#include "cadlink/win32/wide_text.h"

#include <windows.h>

namespace umbra::win32 {

// The first call, without a buffer, only measures and the second fills. Because the size is passed
// explicitly, count includes no terminating null.
std::wstring Wide(std::string_view utf8) {
  // The converter treats a length of 0 as an error, so an empty text is answered here.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), count);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int count =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(count), '\0');
  // For CP_UTF8 the last two arguments, the default character and its flag, have to be null.
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), count, nullptr, nullptr);
  return out;
}

}  // namespace umbra::win32
