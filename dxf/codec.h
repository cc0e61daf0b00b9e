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

// The text of a DXF drawing of the given $ACADVER: drawings from AC1021 (DXF 2007) on store
// UTF-8, earlier ones (and those without a version) the code page. Every reader of a
// drawing's names and texts decodes through this one rule, escapes included.
bool DxfStoresUtf8(std::string_view version);
std::string DecodeDxfText(std::string_view bytes, std::string_view version);

// The escapes a program writes for characters its code page lacks, in UTF-8 text: \U+XXXX
// (a Unicode code point, four hex digits; a surrogate pair written as two escapes is joined)
// and \M+1XXXX (a double-byte character of the Japanese code page). A malformed escape, a
// lone surrogate, U+0000 and \M+ of another code page stay as written; so do every other
// backslash code (MTEXT's \P and the like) and a doubled backslash with what follows it.
std::string DecodeDxfEscapes(std::string_view text);

}  // namespace umbra
