// app/ini_file.h — INI files as the Windows profile functions read and write them: CP932, CR LF.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_saving.h"

namespace umbra {

// An INI document kept as its lines, so that setting one key leaves every other line — other
// sections, unknown keys, comments, their order and their bytes — as it was. Reading follows
// the Windows profile functions, so that files written by earlier runs and by the Windows
// tool read the same here:
// - "[name]" opens a section (text after the last ']' is ignored); "key=value" lines belong to
//   the section above them; keys before the first section belong to none and are never read;
// - section and key names are trimmed and compare case-insensitively (ASCII letters);
// - a value is trimmed of blanks, and one wholly enclosed in a pair of the same quote
//   ('...' or "...") loses that pair;
// - of several sections of one name only the first is used, and in it the first key of a name;
// - lines whose first non-blank is ';', blank lines and lines without '=' are never read.
// Bytes that are not CP932 never fail: they read as U+FFFD and stay as they were in the file.
class IniFile {
 public:
  // Parses CP932 bytes with CR LF or LF line ends.
  static IniFile FromBytes(std::string_view bytes);

  // The value (UTF-8); nullopt when the section or the key is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // Sets a value (UTF-8): in place when the key exists, else after the last key of its
  // section, and a missing section is added at the end of the file. Line breaks in the value
  // become blanks, and a value that reading would change (blanks at its ends, enclosing
  // quotes) is written inside double quotes, so that it reads back as given.
  void setValue(std::string_view section, std::string_view key, std::string_view value);

  // The file's bytes: CP932, every line ended by CR LF.
  std::string bytes() const;

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    std::string raw;            // CP932 bytes without the line end
    Kind kind = Kind::Other;
    std::string name;           // section or key name, UTF-8, trimmed
    std::string value;          // a key's value as read, UTF-8
  };

  static Line Parse(std::string raw);
  // Index of the first section header line of that name, or npos.
  std::size_t findSection(std::string_view section) const;
  // Index of the line after the last line of the section whose header is at index header.
  std::size_t sectionEnd(std::size_t header) const;

  std::vector<Line> lines_;
};

// A file that may be absent: bytes when it was read, neither bytes nor error when it does
// not exist, an error (one line for the person) when it exists but cannot be read.
struct OptionalFileBytes {
  std::optional<std::string> bytes;
  std::string error;
  bool ok() const { return error.empty(); }
};
OptionalFileBytes ReadFileIfPresent(const std::filesystem::path& path);

// An INI file read from disk; a missing file is an empty document.
struct IniReadResult {
  IniFile file;
  bool existed = false;
  std::string error;  // the file exists but cannot be read; file is then empty
  bool ok() const { return error.empty(); }
};
IniReadResult ReadIniFile(const std::filesystem::path& path);

// Saves the document atomically: on failure the old file stays as it was.
FileResult SaveIniFile(const std::filesystem::path& path, const IniFile& file);

}  // namespace umbra
