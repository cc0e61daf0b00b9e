// app/ini_file.cpp — parsing, looking up and setting INI lines; reading and saving the file.
#include "app/ini_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "dxf/codec.h"
#include "geom/text.h"

namespace umbra {
namespace fs = std::filesystem;

namespace {

// Reads an INI document into lines that keep their raw CP932 bytes beside the decoded name and
// value, looks keys up in them, edits single lines and writes the raw bytes back. Parse sorts
// lines into section, key or other, and setValue builds its new lines through Parse too, so raw,
// name and value agree. Lookups walk from a section's header to the next one. Reading from disk
// keeps an absent file apart from an unreadable one.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A value wholly enclosed in a pair of the same quote loses the pair.
std::string_view Unquoted(std::string_view value) {
  // Without the length test a lone quote would match itself and read as empty.
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// The text to write after '=' so that reading gives value back: line breaks would end the
// line, and blanks at the ends or an enclosing pair of quotes would be lost on reading.
std::string WrittenValue(std::string_view value) {
  std::string text(value);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  const std::string_view view = text;
  // Trimming and unquoting can only shorten, so comparing lengths is enough to detect a change.
  // The value 'x' with its quotes is written as "'x'", and reading takes off just the outer pair.
  const bool changedByReading =
      Trim(view).size() != view.size() || Unquoted(view).size() != view.size();
  return changedByReading ? "\"" + text + "\"" : text;
}

}  // namespace

IniFile::Line IniFile::Parse(std::string raw) {
  Line line;
  // Parsing works on the UTF-8 text because the second byte of a CP932 character can equal ']'.
  // The raw bytes are kept apart, so what cannot be decoded is still written back unchanged.
  const std::string text = Cp932ToUtf8(raw);
  line.raw = std::move(raw);
  const std::string_view body = Trim(text);
  if (body.empty() || body.front() == ';') return line;
  if (body.front() == '[') {
    const std::size_t close = body.rfind(']');
    // A '[' without its ']' is no header but may still be a key: "[a=1" gives the name "[a".
    if (close != std::string_view::npos) {
      line.kind = Kind::Section;
      line.name = std::string(Trim(body.substr(1, close - 1)));
      return line;
    }
  }
  // The first '=' divides, so "a=b=c" is key a with value "b=c".
  const std::size_t equals = body.find('=');
  if (equals == std::string_view::npos) return line;
  const std::string_view name = Trim(body.substr(0, equals));
  if (name.empty()) return line;
  line.kind = Kind::Key;
  line.name = std::string(name);
  line.value = std::string(Unquoted(Trim(body.substr(equals + 1))));
  return line;
}

IniFile IniFile::FromBytes(std::string_view bytes) {
  IniFile file;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();  // last line without its end
    std::string_view raw = bytes.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    file.lines_.push_back(Parse(std::string(raw)));
    // Without a final line feed, end is the size, so start passes it and the loop ends.
    start = end + 1;
  }
  return file;
}

std::size_t IniFile::findSection(std::string_view section) const {
  section = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, section)) return i;
  return std::string::npos;
}

std::size_t IniFile::sectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  const std::size_t header = findSection(section);
  if (header == std::string::npos) return std::nullopt;
  key = Trim(key);
  const std::size_t end = sectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, key)) return lines_[i].value;
  return std::nullopt;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  // Parsed before the lookup: it is the line to insert, and its value, having gone through the
  // code page, is what an existing line is compared with.
  Line written = Parse(Utf8ToCp932(key) + "=" + Utf8ToCp932(WrittenValue(value)));
  const std::size_t header = findSection(section);
  if (header == std::string::npos) {
    if (!lines_.empty() && !Trim(Cp932ToUtf8(lines_.back().raw)).empty())
      lines_.push_back(Parse(""));  // a blank line between sections, as people lay them out
    lines_.push_back(Parse("[" + Utf8ToCp932(section) + "]"));
    lines_.push_back(std::move(written));
    return;
  }
  const std::size_t end = sectionEnd(header);
  // Starting at the header puts the first key of a section without keys right below it. With the
  // header at 3, keys at 4 and 5 and a blank line at 6, the new key goes in at 6, ahead of the
  // blank.
  std::size_t lastKey = header;
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind != Kind::Key) continue;
    // The first match ends the search, the same one value() returns; later lines of that name stay
    // untouched.
    if (SameName(lines_[i].name, key)) {
      // The key keeps its spelling; a line whose value reads the same is left as it was.
      if (lines_[i].value != written.value)
        lines_[i] = Parse(Utf8ToCp932(lines_[i].name) + "=" + Utf8ToCp932(WrittenValue(value)));
      return;
    }
    lastKey = i;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastKey + 1), std::move(written));
}

std::string IniFile::bytes() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.raw;
    out += "\r\n";
  }
  return out;
}

OptionalFileBytes ReadFileIfPresent(const fs::path& path) {
  OptionalFileBytes result;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Tested before ec, because status() can set ec for a missing file as well.
  if (status.type() == fs::file_type::not_found) return result;
  if (ec) {
    result.error = "cannot read " + PathText(path) + ": " + ec.message();
    return result;
  }
  // On some systems a directory opens as a stream and fails only when read, so it is refused here.
  if (status.type() != fs::file_type::regular) {
    result.error = "cannot read " + PathText(path) + ": not a file";
    return result;
  }
  // An fstream opens the path in the system's own form (wide on Windows).
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = "cannot read " + PathText(path) + ": " +
                   std::generic_category().message(errno);
    return result;
  }
  std::string bytes;
  char buffer[65536];
  // A short last block makes read() fail although bytes arrived, so gcount() decides. For 70000
  // bytes the rounds bring 65536, then 4464, then 0, which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  // Reaching the end sets only eofbit and failbit; badbit is a real read error, and the partial
  // bytes are then not handed out.
  if (in.bad())
    result.error = "cannot read " + PathText(path) + ": read error";
  else
    result.bytes = std::move(bytes);
  return result;
}

IniReadResult ReadIniFile(const fs::path& path) {
  IniReadResult result;
  OptionalFileBytes read = ReadFileIfPresent(path);
  result.error = std::move(read.error);
  if (read.bytes) {
    result.existed = true;
    result.file = IniFile::FromBytes(*read.bytes);
  } else if (!result.error.empty()) {
    // An unreadable file counts as existing, which tells it from an absent one.
    result.existed = true;
  }
  return result;
}

FileResult SaveIniFile(const fs::path& path, const IniFile& file) {
  return SaveFileAtomically(path, file.bytes());
}

}  // namespace umbra
