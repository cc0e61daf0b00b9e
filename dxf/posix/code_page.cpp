// dxf/posix/code_page.cpp — CP932 and UTF-8 through iconv, on POSIX systems.
#include "dxf/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace umbra::code_page {
namespace {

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

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
  thread_local Converter converter("UTF-8", "CP932");
  // A lead byte whose trail does not decode is dropped alone, so the trail gets its own try.
  return converter.run(bytes, kReplacementUtf8, [](std::string_view) { return size_t{1}; });
}

std::string Utf8ToCp932(std::string_view text) {
  thread_local Converter converter("CP932", "UTF-8");
  return converter.run(text, "?", [](std::string_view rest) {
    size_t len = Utf8SequenceLength(rest);
    return len == 0 ? size_t{1} : len;
  });
}

}  // namespace umbra::code_page
