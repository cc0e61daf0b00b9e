// dxf/codec.cpp — CP932 and UTF-8 conversions, with replacement, never failing: through the
// system's code-page functions on Windows and iconv elsewhere.
#include "dxf/codec.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace umbra {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

#ifndef _WIN32
// One iconv descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts in; at a sequence that does not convert, appends replacement and skips
  // skipBytes(position) input bytes.
  template <typename Skip>
  std::string run(std::string_view in, std::string_view replacement, Skip skipBytes) {
    std::string out;
    out.reserve(in.size() * 3 / 2 + 4);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (truncated sequence at the end): replace and step over it.
      out.append(replacement);
      size_t skip = skipBytes(std::string_view(src, srcLeft));
      src += skip;
      srcLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    return out;
  }

 private:
  iconv_t cd_;
};
#endif

// Length of the UTF-8 sequence starting s, or 0 when it is not a valid one.
size_t Utf8SequenceLength(std::string_view s) {
  const auto* u = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  if (n == 0) return 0;
  unsigned char c = u[0];
  if (c < 0x80) return 1;
  size_t len;
  unsigned cp;
  if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
  else return 0;
  if (n < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((u[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (u[i] & 0x3F);
  }
  if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return len;
}


#ifdef _WIN32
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
#endif

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
#ifdef _WIN32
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
#else
  thread_local Converter converter("UTF-8", "CP932");
  // A lead byte whose trail does not decode is dropped alone, so the trail gets its own try.
  return converter.run(bytes, kReplacementUtf8, [](std::string_view) { return size_t{1}; });
#endif
}

std::string Utf8ToCp932(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
#ifdef _WIN32
  // Sanitised first, so that every sequence widens; characters CP932 lacks become '?'.
  const std::string valid = SanitizeUtf8(text);
  return Narrow(kCp932, Widen(CP_UTF8, valid), nullptr);
#else
  thread_local Converter converter("CP932", "UTF-8");
  return converter.run(text, "?", [](std::string_view rest) {
    size_t len = Utf8SequenceLength(rest);
    return len == 0 ? size_t{1} : len;
  });
#endif
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    size_t len = Utf8SequenceLength(bytes.substr(i));
    if (len == 0) {
      out.append(kReplacementUtf8);
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

bool DxfStoresUtf8(std::string_view version) { return version >= "AC1021"; }

std::string DecodeDxfText(std::string_view bytes, std::string_view version) {
  return DxfStoresUtf8(version) ? SanitizeUtf8(bytes) : Cp932ToUtf8(bytes);
}

}  // namespace umbra
