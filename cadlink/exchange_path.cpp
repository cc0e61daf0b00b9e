// cadlink/exchange_path.cpp — refusing exchange paths the CAD's command line would split.
#include "cadlink/exchange_path.h"

#include "cadlink/utf8.h"
#include "dxf/codec.h"

namespace umbra {

std::optional<std::string> TypedExchangePath(const std::filesystem::path& path,
                                             MessageSink& messages) {
  const std::u8string raw = path.u8string();
  const std::string text(raw.begin(), raw.end());
  bool typable = !text.empty() && SanitizeUtf8(text) == text;
  for (char32_t c : DecodeUtf8(text)) {
    if (c < 0x20 || c == 0x7F) typable = false;
  }
  // A character CP932 lacks does not survive the round trip through the code page.
  typable = typable && Cp932ToUtf8(Utf8ToCp932(text)) == text;
  if (typable) return text;
  messages.message(
      "交換ファイルのパスは IJCAD のコマンド行に入力できません．\n" + SanitizeUtf8(text),
      kCadLinkCaption);
  return std::nullopt;
}

}  // namespace umbra
