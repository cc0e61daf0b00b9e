// dxf/win32/code_page.cpp — CP932 and UTF-8 through the code-page functions of Windows.
#include "dxf/code_page.h"

#include <windows.h>

#include <algorithm>

#include "dxf/codec.h"

namespace umbra::code_page {
namespace {

constexpr UINT kCp932 = 932;

// Wide characters of one whole input, or none when it does not convert strictly.
std::wstring Widen(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                      wide.data(), n);
  return wide;
}

std::string Narrow(UINT codePage, std::wstring_view wide, bool* lossy) {
  if (wide.empty()) return {};
  BOOL usedDefault = FALSE;
  BOOL* flag = codePage == CP_UTF8 ? nullptr : &usedDefault;
  const int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, codePage == CP_UTF8 ? nullptr : "?", flag);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      codePage == CP_UTF8 ? nullptr : "?", flag);
  if (lossy) *lossy = usedDefault != FALSE;
  return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
  // Character by character where the whole does not convert: a lead byte and its trail, or
  // one byte; what still fails becomes U+FFFD and the next byte gets its own try.
  if (std::wstring wide = Widen(kCp932, bytes); !wide.empty()) return Narrow(CP_UTF8, wide, nullptr);
  std::string out;
  size_t i = 0;
  while (i < bytes.size()) {
    const bool lead = IsDBCSLeadByteEx(kCp932, static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size();
    std::wstring wide = lead ? Widen(kCp932, bytes.substr(i, 2)) : std::wstring();
    size_t used = 2;
    if (wide.empty()) {
      wide = Widen(kCp932, bytes.substr(i, 1));
      used = 1;
    }
    if (wide.empty()) out.append(kReplacementUtf8);
    else out += Narrow(CP_UTF8, wide, nullptr);
    i += used;
  }
  return out;
}

std::string Utf8ToCp932(std::string_view text) {
  // Sanitised first, so that every sequence widens; characters CP932 lacks become '?'.
  const std::string valid = SanitizeUtf8(text);
  return Narrow(kCp932, Widen(CP_UTF8, valid), nullptr);
}

}  // namespace umbra::code_page
