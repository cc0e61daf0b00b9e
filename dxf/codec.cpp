// dxf/codec.cpp — CP932 and UTF-8 conversions, with replacement, never failing: over the
// system's conversions of dxf/code_page.h (the Windows code-page functions, or iconv).
#include "dxf/codec.h"

#include "dxf/code_page.h"

namespace umbra {
namespace {

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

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

std::string Cp932ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  return code_page::Cp932ToUtf8(bytes);
}

std::string Utf8ToCp932(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  return code_page::Utf8ToCp932(text);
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
  std::string text = DxfStoresUtf8(version) ? SanitizeUtf8(bytes) : Cp932ToUtf8(bytes);
  if (text.find('\\') == std::string::npos) return text;  // the common case: no copy
  return DecodeDxfEscapes(text);
}

namespace {

// The value of n hex digits at the start of s, or -1 when they are not all hex digits.
long HexValue(std::string_view s, size_t n) {
  if (s.size() < n) return -1;
  long value = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = s[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return -1;
    value = value * 16 + digit;
  }
  return value;
}

void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr std::string_view kUnicodeEscape = "\\U+";    // then 4 hex digits
constexpr std::string_view kMultiByteEscape = "\\M+";  // then the code page digit, 4 hex digits
// The code page digit of \M+ escapes that name the Japanese code page (CP932). The others
// (2 Big5, 3 Korean Wansung, 4 Johab, 5 GB 2312) have no converter in this codec and stay
// as written.
constexpr char kJapaneseCodePage = '1';

// Decodes the escape at the start of s (which starts with a backslash) into out; the number
// of bytes used, or 0 when s does not start with an escape that decodes.
size_t DecodeOneEscape(std::string_view s, std::string& out) {
  if (s.starts_with(kUnicodeEscape)) {
    const long cp = HexValue(s.substr(kUnicodeEscape.size()), 4);
    const size_t used = kUnicodeEscape.size() + 4;
    if (cp <= 0) return 0;
    if (cp >= 0xD800 && cp <= 0xDBFF) {  // a high surrogate: only with its low half
      const std::string_view rest = s.substr(used);
      const long low = rest.starts_with(kUnicodeEscape)
                           ? HexValue(rest.substr(kUnicodeEscape.size()), 4) : -1;
      if (low < 0xDC00 || low > 0xDFFF) return 0;
      AppendUtf8(out, 0x10000 + ((static_cast<unsigned long>(cp) - 0xD800) << 10) +
                          (static_cast<unsigned long>(low) - 0xDC00));
      return 2 * used;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) return 0;  // a low surrogate alone
    AppendUtf8(out, static_cast<unsigned long>(cp));
    return used;
  }
  if (s.starts_with(kMultiByteEscape) && s.size() > kMultiByteEscape.size() &&
      s[kMultiByteEscape.size()] == kJapaneseCodePage) {
    const long code = HexValue(s.substr(kMultiByteEscape.size() + 1), 4);
    if (code < 0x8000) return 0;  // a double-byte character starts with a byte of 0x81 or more
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const std::string decoded = Cp932ToUtf8(std::string_view(bytes, 2));
    // Two bytes that are no one character (or a replacement) are no escape.
    if (decoded.find(kReplacementUtf8) != std::string::npos ||
        Utf8SequenceLength(decoded) != decoded.size())
      return 0;
    out += decoded;
    return kMultiByteEscape.size() + 5;
  }
  return 0;
}

}  // namespace

std::string DecodeDxfEscapes(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '\\') {
      out += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {  // a written backslash: no escape
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    const size_t used = DecodeOneEscape(text.substr(i), out);
    if (used == 0) out += text[i++];
    else i += used;
  }
  return out;
}

}  // namespace umbra
