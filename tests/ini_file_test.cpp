// tests/ini_file_test.cpp — INI lines read as the Windows profile functions read them, and
// setting keys without disturbing the rest of the file.
#include "app/ini_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dxf/codec.h"

namespace umbra {
namespace {

using namespace std::string_literals;

// Checks INI handling in both directions: bytes parsed by FromBytes and looked up with value, and
// keys changed by setValue and written out again by bytes. File contents are CP932 while names and
// values cross the interface as UTF-8, so rows with Japanese text are converted before parsing.
// The tests cover single lookups, values that must survive writing and reading, and the exact
// bytes of a whole file after several changes.
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(IniFile, ReadsAsTheProfileFunctions) {
  struct Case {
    const char* name;
    // A std::string because one row holds NUL bytes; its literal needs the s suffix, or it would
    // end at the first of them.
    std::string bytes;  // CP932
    const char* section;
    const char* key;
    // No value means the key was not found; an empty string means the key is there with nothing
    // after the '='.
    std::optional<std::string> want;  // UTF-8
  };
  // Blanks outside the value go first, then one matching pair of quotes, so blanks inside the
  // quotes survive. A lone quote cannot pair with itself. A lead byte at the end of a line must
  // not take the line end as its trail, or y=2 would be swallowed with it.
  const Case kCases[] = {
      {"section and key case-insensitive", "[FORM]\r\nleft=10\r\n", "Form", "Left", "10"},
      {"blanks around names and value", "  [ Form ]  \r\n \t Left  =  10 \t \r\n", "Form",
       "Left", "10"},
      {"double quotes removed, blanks inside kept", "[S]\r\nx= \"  a b  \" \r\n", "S", "x",
       "  a b  "},
      {"single quotes removed", "[S]\r\nx='a'\r\n", "S", "x", "a"},
      {"quotes that do not pair are kept", "[S]\r\nx=\"a'\r\n", "S", "x", "\"a'"},
      {"a lone quote is kept", "[S]\r\nx=\"\r\n", "S", "x", "\""},
      {"empty value is present", "[S]\r\nx=\r\n", "S", "x", ""},
      {"value holding '='", "[S]\r\nx=a=b\r\n", "S", "x", "a=b"},
      {"first of duplicate keys wins", "[S]\r\nx=1\r\nX=2\r\n", "S", "x", "1"},
      {"comment is no key", "[S]\r\n;x=1\r\n", "S", ";x", std::nullopt},
      {"key of another section", "[A]\r\nx=1\r\n[B]\r\n", "B", "x", std::nullopt},
      {"key before any section", "x=1\r\n[S]\r\n", "S", "x", std::nullopt},
      {"missing section", "[A]\r\nx=1\r\n", "B", "x", std::nullopt},
      {"LF line ends", "[S]\nx=1\ny=2\n", "S", "y", "2"},
      {"last line without its end", "[S]\r\nx=1", "S", "x", "1"},
      {"text after the header's bracket", "[S] ; note\r\nx=1\r\n", "S", "x", "1"},
      {"line without '=' skipped", "[S]\r\ngarbage\r\nx=1\r\n", "S", "x", "1"},
      {"binary garbage around a good line",
       "\x00\xff\xfe\x1a\r\n[S]\r\n\x81\x00=\x80\r\n\x81\r\nx=1\r\n\xfc\xfc\xfc"s, "S", "x", "1"},
      {"truncated section header opens nothing", "[S]\r\nx=1\r\n[T", "T", "x", std::nullopt},
      {"lead byte without its trail", "[S]\r\nx=\x81\r\ny=2\r\n", "S", "x", kReplacement},
      {"line after a lone lead byte", "[S]\r\nx=\x81\r\ny=2\r\n", "S", "y", "2"},
      {"Japanese value", Utf8ToCp932("[Layer]\r\nJikoku=時刻日影\r\n"), "Layer", "Jikoku",
       "時刻日影"},
      // 評 is 0x95 0x5D in CP932: its second byte is ']', which a byte-wise search would take
      // for the end of the section name.
      {"note after the header with a trail byte ']'", Utf8ToCp932("[Touji] ;評価\r\nx=1\r\n"),
       "Touji", "x", "1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IniFile::FromBytes(c.bytes).value(c.section, c.key), c.want);
  }
}

TEST(IniFile, WrittenValuesReadBack) {
  struct Case {
    const char* name;
    std::string value;
    std::string want;
  };
  // Reading strips outer blanks and one pair of quotes, so writing has to protect values that have
  // either. CR and LF each become one blank, which is why the last row expects two.
  const Case kCases[] = {
      {"plain", "abc", "abc"},
      {"empty", "", ""},
      {"blanks at the ends", "  padded  ", "  padded  "},
      {"enclosed in double quotes", "\"quoted\"", "\"quoted\""},
      {"enclosed in single quotes", "'single'", "'single'"},
      {"one quote", "\"", "\""},
      {"comment mark first", "; not a comment", "; not a comment"},
      {"holding '='", "a=b", "a=b"},
      {"Japanese", "時刻日影", "時刻日影"},
      {"trail bytes '\\' and ']'", "表ソ評", "表ソ評"},
      {"line breaks cannot start another key", "a\r\nb=c", "a  b=c"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The key x exists and is replaced, while y does not and is added, so each value passes
    // through both ways of writing.
    IniFile file = IniFile::FromBytes("[S]\r\nx=old\r\n");
    file.setValue("S", "x", c.value);
    file.setValue("S", "y", c.value);
    const IniFile again = IniFile::FromBytes(file.bytes());
    EXPECT_EQ(again.value("S", "x"), c.want);
    EXPECT_EQ(again.value("S", "y"), c.want);
    // Had the line break been written as it is, "b=c" would have become a key of its own.
    EXPECT_EQ(again.value("S", "b"), std::nullopt);
  }
}

TEST(IniFile, SettingKeysKeepsTheRestOfTheFile) {
  // The 0xFF byte is added after the conversion because it is not valid UTF-8. It has to come
  // through the changes as it is.
  const std::string before = Utf8ToCp932(
      "; 日影ツールの設定\n"
      "[Form]\n"
      "Left=1\n"
      "Mine = keep me \n"
      "\n"
      "[Other]\n"
      "x=表\n") + "garbage\xff\n";
  IniFile file = IniFile::FromBytes(before);
  file.setValue("form", "LEFT", "5");
  file.setValue("Form", "Top", "7");
  // Setting the value a key already has must leave its line alone, including the blanks around it.
  file.setValue("Form", "Mine", "keep me");
  file.setValue("New", "k", "v");
  // Changed keys keep the file's spelling (Left, not LEFT). A new key goes after the section's
  // last key, before the blank line, and a new section goes to the end behind a blank line. All
  // line ends become CR LF, also on lines that were not touched.
  const std::string after = Utf8ToCp932(
      "; 日影ツールの設定\r\n"
      "[Form]\r\n"
      "Left=5\r\n"
      "Mine = keep me \r\n"
      "Top=7\r\n"
      "\r\n"
      "[Other]\r\n"
      "x=表\r\n") + "garbage\xff\r\n"
      "\r\n"
      "[New]\r\n"
      "k=v\r\n";
  EXPECT_EQ(file.bytes(), after);
}

}  // namespace
}  // namespace umbra
