// app/typed_names.cpp — the code-page check of typed names.
#include "app/typed_names.h"

#include "cadlink/utf8.h"
#include "dxf/codec.h"

namespace umbra {

bool WritableName(std::string_view text) {
  for (char32_t c : DecodeUtf8(text)) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  // The writer turns a character CP932 lacks into '?': another name than the one typed.
  return SanitizeUtf8(text) == text && Cp932ToUtf8(Utf8ToCp932(text)) == text;
}

std::optional<Failure> RefuseUnwritableName(const InputField& box, std::string_view text) {
  if (WritableName(text)) return std::nullopt;
  return FieldRefusal(box, "Shift-JIS で書けない文字があります．",
                      "holds a character the code page CP932 lacks");
}

}  // namespace umbra
