// tests/settings_test.cpp — the settings file (defaults, every key, files written by the Windows
// tool, bad values, failed saves) and the place list.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/place_list.h"
#include "shadow/cities.h"
#include "dxf/codec.h"
#include "fixture_path.h"
#include "settings_values.h"

namespace umbra {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode keeps CR LF as two bytes, which the line-end checks below count on. A file that
// cannot be opened reads as an empty string, so a lost file shows up as a mismatch and not as an
// error of its own.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are written out before the caller's next line reads them.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A settings file laid out as the Windows tool writes it: CP932 with CR LF, a comment whose
// ー has the trail byte '[', names in other letter cases, an empty value, an unknown key in
// [Tenku] and an unknown section [Printer].
fs::path WindowsWrittenFile() {
  // This file lies in the source tree: a test that saves must work on a copy of it.
  return fs::path(UMBRA_SOURCE_DIR) / "tests" / "settings" / "windows_written.ini";
}

// The folder carries the running test's name, so two tests of this file do not meet in one folder
// although both use Umbrafell.ini. Call it from a test body, since gtest has no current test
// outside one.
fs::path Scratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return test::ScratchDir("settings/"s + info->name());
}

// The text is the raw value in the file, not the parsed one: "90.0" and "90" would differ here.
struct Key {
  const char* section;
  const char* key;
  const char* text;
};

// Every key a first run writes, with its default as the file holds it, in the order of the
// table of keys (the window position set to 100, 50).
const Key kDefaultKeys[] = {
    {"Form", "Left", "100"},          {"Form", "Top", "50"},
    {"Common", "ido1", "36"},         {"Common", "ido2", "0"},
    {"Common", "ido3", "0"},          {"Common", "makita", "90.0"},
    {"Common", "takasa", "4.0"},      {"Tokutei", "takasa", "0.0"},
    {"Common", "takasa2", "300.0"},   {"Common", "kisetsu", "0"},
    {"Jikoku", "kaishi", "8.0"},      {"Jikoku", "owari", "16.0"},
    {"Jikoku", "kankaku", "1.0"},     {"Touji", "chk0", "1"},
    {"Touji", "chk1", "1"},           {"Touji", "chk2", "1"},
    {"Touji", "chk3", "1"},           {"Touji", "chk4", "1"},
    {"Touji", "chk5", "1"},           {"Touji", "chk6", "1"},
    {"Touji", "chk7", "1"},           {"Touji", "chk8", "1"},
    {"Touji", "chk9", "1"},           {"Touji", "chk10", "1"},
    {"Touji", "chk11", "1"},          {"Touji", "chk12", "1"},
    {"Touji", "chk13", "1"},          {"Touji", "kankaku", "1"},
    {"Touji", "kankaku2", "1"},       {"Touji", "kankaku3", "1"},
    {"Touji", "tyokusen", "4"},       {"Touji", "tyokuchk", "1"},
    {"Hekimen", "senjou", "1"},       {"Tenku", "Takasa", "0"},
    {"Tenku", "Menseki", "0"},        {"Tenku", "Hankei", "25"},
    {"Tenku", "Kyuseki", "1"},        {"Tenku", "Syakudo", "200"},
    {"Tenku", "Moji", "3.0"},         {"Tenku", "tateiti", "1"},
    {"Tenku", "HankeiB", "100"},      {"Tenku", "NextRow", "0"},
    {"Tenku", "MemoriB", "10"},       {"Tenku", "HatchB", "2"},
    {"Tenku", "Memori", "0"},         {"Tenku", "Hatch", "0"},
    {"Tenku", "KyusekiB", "1"},       {"Tenku", "MojiB", "10.0"},
    {"Tenku", "tateitiB", "1"},       {"Layer", "Jikoku", "KAGE_JIKOKU"},
    {"Layer", "Touji", "KAGE_TOUJI"}, {"Layer", "Hekimen", "KAGE_HEKIMEN"},
    {"Layer", "Hwaku", "KAGE_HWAKU"}, {"Layer", "Htouji", "KAGE_HTOJI"},
    {"Layer", "Nini", "KAGE_NINI"},   {"Layer", "Tenku", "KAGE_TENKU"},
    {"Layer", "Tmemori", "KAGE_TMEMORI"}, {"Layer", "Thatch", "KAGE_THATCH"},
    {"Layer", "Tsansya", "KAGE_TSANSYA"}, {"Layer", "Ttateiti", "KAGE_TTATEITI"},
    {"Tenku", "IkkatsuA", "75"},      {"Tenku", "IkkatsuB", "300"},
    {"Tenku", "Kaiten", "1"},         {"Hikagezu", "Jikokunomi", "1"},
    {"Kisei", "youto", ""},           {"Kisei", "gou", "0"},
    {"Kisei", "takasa", "0"},         {"Kisei", "hokkaido", "0"},
    {"Kisei", "hikusa", "0"},         {"Kisei", "koushi", "0"},
    {"Tenkuritsu", "youto", ""},      {"Tenkuritsu", "youseki", "200"},
    {"Tenkuritsu", "nichiei", "1"},   {"Tenkuritsu", "hikusa", "0"},
    {"Tenkuritsu", "douro", "0"},
    {"Nini", "kankaku", "1"},  // written on exit, never read
};

TEST(Settings, FirstRunShowsTheDefaultsCentred) {
  const fs::path folder = Scratch();
  const SettingsLoadResult loaded = LoadSettings(folder / "Umbrafell.ini");
  EXPECT_TRUE(loaded.ok()) << loaded.error;
  // No saved position is told apart from a position of 0: both coordinates stay unset, and a
  // caller has to handle that.
  EXPECT_FALSE(loaded.values.left.has_value());
  EXPECT_FALSE(loaded.values.top.has_value());
  EXPECT_EQ(loaded.values, SettingsValues{});
  // Loading has no side effect on disk; the file first appears with a save.
  EXPECT_FALSE(fs::exists(folder / "Umbrafell.ini"));
}

TEST(Settings, SavingWritesEveryKeyWithItsDefault) {
  const fs::path path = Scratch() / "Umbrafell.ini";
  SettingsValues values;
  // The defaults hold no position, so one is set here to match the 100 and 50 that head the table
  // of keys.
  values.left = 100;
  values.top = 50;
  const FileResult saved = SaveSettings(path, values);
  ASSERT_TRUE(saved.ok()) << saved.error;
  const std::string bytes = ReadBytes(path);
  // The keys are looked up in the raw file and not through LoadSettings, which would give a
  // forgotten key its default and so hide that it was not written.
  const IniFile file = IniFile::FromBytes(bytes);
  for (const Key& k : kDefaultKeys) {
    SCOPED_TRACE(std::string(k.section) + "/" + k.key);
    // The optional keeps a missing key apart from an empty one: Kisei/youto must be present with
    // an empty text.
    EXPECT_EQ(file.value(k.section, k.key), std::optional<std::string>(k.text));
  }
  // Nothing else: one "key=value" line per key of the table, every line ended by CR LF.
  std::size_t keyLines = 0, lineEnds = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // No default text in the table contains '=', so each one counted stands for one key line. A
    // default with '=' in it would upset the total below.
    if (bytes[i] == '=') ++keyLines;
    if (bytes[i] == '\n') {
      ++lineEnds;
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
    }
  }
  // The loop above found each key of the table, so equal totals mean that the file has no key
  // beyond them.
  EXPECT_EQ(keyLines, std::size(kDefaultKeys));
  // The loop judges just the line feeds it meets; a last line without one would pass it, hence
  // this check.
  EXPECT_EQ(bytes.back(), '\n');
  EXPECT_EQ(LoadSettings(path).values, values);
}

TEST(Settings, WhatIsSavedLoadsBack) {
  const fs::path path = Scratch() / "Umbrafell.ini";
  const SettingsValues values = test::ChangedSettingsValues();
  ASSERT_TRUE(SaveSettings(path, values).ok());
  EXPECT_EQ(LoadSettings(path).values, values);
  // The file is CP932, as the Windows tool reads it.
  EXPECT_NE(ReadBytes(path).find(Utf8ToCp932("Jikoku=時刻日影\r\n")), std::string::npos);
  // The table marks this key as never read, so comparing loaded values cannot vouch for it. It is
  // looked up in the file itself, where the default would be "1".
  EXPECT_EQ(IniFile::FromBytes(ReadBytes(path)).value("Nini", "kankaku"), "2");
}

TEST(Settings, ReadsAFileOfTheWindowsTool) {
  // Starts from the defaults and lists what the file changes, so the comparison also catches a
  // field that should have kept its default.
  SettingsValues want;
  want.left = 412;
  want.top = 230;
  want.ido1 = "34";
  want.ido2 = "41";
  // A key present with nothing after '=' gives an empty text, not the default "0".
  want.ido3 = "";
  want.makita = "87.5";
  want.takasa2 = "450.0";
  want.kisetsu = 2;
  want.tokuteiTakasa = "1.5";
  want.jikokuKankaku = "0.5";
  want.chk[1] = want.chk[3] = want.chk[13] = false;
  want.toujiKankaku = 2;
  want.kankaku2 = 0;
  want.kankaku3 = 2;
  want.tyokusen = 6;
  want.tyokuchk = false;
  want.senjou = false;
  want.tenkuTakasa = "1.5";
  want.menseki = 2;
  want.syakudo = "300";
  want.tateiti = false;
  want.nextRow = true;
  want.kaiten = false;
  want.layer.jikoku = "時刻日影";
  want.layer.tenku = "天空図";
  const SettingsLoadResult loaded = LoadSettings(WindowsWrittenFile());
  EXPECT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(loaded.values, want);
}

TEST(Settings, SavingKeepsWhatElseTheFileHolds) {
  const fs::path path = Scratch() / "Umbrafell.ini";
  // The save below rewrites its file, so it is given a copy and the one in the source tree stays
  // as it is.
  fs::copy_file(WindowsWrittenFile(), path);
  SettingsValues values = LoadSettings(path).values;
  values.kisetsu = 1;
  values.layer.jikoku = "日影";
  ASSERT_TRUE(SaveSettings(path, values).ok());
  const IniFile file = IniFile::FromBytes(ReadBytes(path));
  EXPECT_EQ(file.value("Tenku", "Extra"), "手書きの値");
  // In CP932 the second byte of both ソ and 表 is 0x5C, the backslash. Code that took that byte for
  // an escape would spoil this value.
  EXPECT_EQ(file.value("Printer", "Name"), "複合機 ソ表");
  // Compared as CP932 bytes from the start of the file: the comment must still stand before the
  // first section, not merely somewhere in the file.
  EXPECT_TRUE(ReadBytes(path).starts_with(Utf8ToCp932("; 日影ツールの設定\r\n[Form]\r\n")));
  EXPECT_EQ(LoadSettings(path).values, values);
}

TEST(Settings, BadValuesGiveTheDefault) {
  struct Case {
    const char* name;
    std::string bytes;
    // An empty function means that the value is refused and the default stands.
    std::function<void(SettingsValues&)> change;  // from the defaults
  };
  // Neighbouring cases pin the limits: kisetsu takes 2 and refuses 3, tyokusen takes 20 and
  // refuses 21 and 1. A number must fill the whole value apart from blanks, so "12px" is not read
  // as 12. A refusal touches its own key alone: Top=-30 is still read after the bad Left. The text
  // "false" leaves tyokuchk set, because it is no integer and the default is set.
  const Case kCases[] = {
      {"choice read", "[Common]\r\nkisetsu=2\r\n", [](auto& v) { v.kisetsu = 2; }},
      {"choice with blanks", "[Common]\r\nkisetsu= 1 \r\n", [](auto& v) { v.kisetsu = 1; }},
      {"choice not an integer", "[Common]\r\nkisetsu=1.0\r\n", [](auto&) {}},
      {"choice past the last item", "[Common]\r\nkisetsu=3\r\n", [](auto&) {}},
      {"choice of no item", "[Tenku]\r\nMenseki=-1\r\n", [](auto&) {}},
      {"grid of two items read", "[Kisei]\r\nkoushi=1\r\n", [](auto& v) { v.kiseiKoushi = 1; }},
      {"grid past its two items", "[Kisei]\r\nkoushi=2\r\n", [](auto&) {}},
      {"smoothing at its maximum", "[Touji]\r\ntyokusen=20\r\n", [](auto& v) { v.tyokusen = 20; }},
      {"smoothing above its range", "[Touji]\r\ntyokusen=21\r\n", [](auto&) {}},
      {"smoothing below its range", "[Touji]\r\ntyokusen=1\r\n", [](auto&) {}},
      {"check cleared", "[Touji]\r\ntyokuchk=0\r\n", [](auto& v) { v.tyokuchk = false; }},
      {"any other integer checks", "[Tenku]\r\nNextRow=-7\r\n", [](auto& v) { v.nextRow = true; }},
      {"check not an integer", "[Touji]\r\ntyokuchk=false\r\n", [](auto&) {}},
      {"check empty", "[Touji]\r\ntyokuchk=\r\n", [](auto&) {}},
      {"integer too large", "[Form]\r\nLeft=99999999999\r\n", [](auto&) {}},
      {"position not an integer", "[Form]\r\nLeft=12px\r\nTop=-30\r\n",
       [](auto& v) { v.top = -30; }},
      {"text empty is taken", "[Common]\r\nido1=\r\n", [](auto& v) { v.ido1 = ""; }},
      {"text not checked", "[Common]\r\nido1=abc\r\n", [](auto& v) { v.ido1 = "abc"; }},
      {"truncated in a header", "[Common]\r\nido2=5\r\n[Jik", [](auto& v) { v.ido2 = "5"; }},
      {"half-written last key", "[Common]\r\nido2=5\r\nkiset", [](auto& v) { v.ido2 = "5"; }},
      {"undecodable bytes", "[Layer]\r\nJikoku=\x8E\r\n\x81\x81\x81\r\nTouji=\xA0\xFD\r\n",
       [](auto& v) {
         // U+FFFD in UTF-8. The lead byte 8E has no trail byte before the line end and becomes one
         // replacement character; the line end itself survives, so the later Touji line is still
         // read.
         v.layer.jikoku = "\xEF\xBF\xBD";
         // A0 and FD are replaced one by one, giving two characters.
         v.layer.touji = "\xEF\xBF\xBD\xEF\xBF\xBD";
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SettingsValues want;
    c.change(want);
    EXPECT_EQ(ReadSettings(IniFile::FromBytes(c.bytes)), want);
  }
}

// Binary garbage gives the defaults; the Windows tool's file cut short at any byte reads
// without failing, and what lies past the cut is its default.
TEST(Settings, DamagedFilesNeverFail) {
  // A fixed seed gives the same garbage in each run, so a failure can be repeated.
  std::mt19937 random(20201206);
  std::string garbage(1 << 16, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  EXPECT_EQ(ReadSettings(IniFile::FromBytes(garbage)), SettingsValues{});

  const std::string whole = ReadBytes(WindowsWrittenFile());
  // Both ends are included: size 0 is an empty file and the last size is the whole one. Cuts
  // inside a CP932 pair, a header or a CR LF all occur on the way.
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    const SettingsValues cut = ReadSettings(IniFile::FromBytes(whole.substr(0, size)));
    // A cut before this header leaves nothing of the section, so its checks must be the defaults.
    // For longer cuts the test asks just that reading gets through.
    if (size < whole.find("[Touji]")) {
      EXPECT_EQ(cut.chk, SettingsValues{}.chk) << size;
    }
    if (size < whole.find("[Layer]")) {
      EXPECT_EQ(cut.layer, LayerNames{}) << size;
    }
  }
}

TEST(Settings, UnreadableFileLeftAlone) {
  const fs::path path = Scratch() / "Umbrafell.ini";
  // A folder at the file's path makes reading fail even for root, whom permission bits would not
  // stop. The folder inside keeps it from being empty, so a plain remove or a rename cannot put a
  // file in its place.
  fs::create_directories(path / "inside");
  const SettingsLoadResult loaded = LoadSettings(path);
  EXPECT_FALSE(loaded.ok());
  // Unlike a missing file this is an error, yet the values returned are still the defaults.
  EXPECT_EQ(loaded.values, SettingsValues{});
  EXPECT_FALSE(SaveSettings(path, test::ChangedSettingsValues()).ok());
  EXPECT_TRUE(fs::is_directory(path / "inside"));
}

// A disk that fills up during the save: the file of the last run stays as it was. The
// file-size limit stands in for the full disk.
TEST(Settings, FailedSaveKeepsTheOldFile) {
  const fs::path path = Scratch() / "Umbrafell.ini";
  const std::string old = "[Mine]\r\nx=1\r\n";
  WriteBytes(path, old);
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // Only the soft limit is lowered, so the process may raise it again without privileges. The old
  // file's 13 bytes fit in 256; the keys that a save writes do not.
  small.rlim_cur = 256;
  // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write fails with an error instead, as it would on a full disk.
  auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileResult saved = SaveSettings(path, test::ChangedSettingsValues());
  // The limit holds for the whole process, gtest's own output to a file included, so limit and
  // handler are put back before any expectation can report.
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(saved.ok());
  EXPECT_EQ(ReadBytes(path), old);
}

TEST(PlaceList, OneEntryPerLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> want;
  };
  // A break ends an entry and does not start another: "a\r\nb\r\n" gives two entries, and one more
  // "\r\n" adds an empty third. CR LF, LF and CR each count as a single break. A lone lead byte
  // before the break becomes U+FFFD and does not swallow the CR.
  const Case kCases[] = {
      {"CR LF after the last line", "a\r\nb\r\n", {"a", "b"}},
      {"an empty last line", "a\r\nb\r\n\r\n", {"a", "b", ""}},
      {"no break after the last line", "a\r\nb", {"a", "b"}},
      {"LF only, empty last line", "a\nb\n\n", {"a", "b", ""}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"empty file", "", {}},
      {"one empty line", "\r\n", {""}},
      {"blanks kept", Utf8ToCp932(" a ,36°00′\r\n"), {" a ,36°00′"}},
      {"presets in CP932", Utf8ToCp932("沖縄  ,26°12′\r\n神奈川,35°27′\r\n"),
       {"沖縄  ,26°12′", "神奈川,35°27′"}},
      {"lead byte before the line end", "\x81\r\nb\r\n", {"\xEF\xBF\xBD", "b"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceListEntries(c.bytes), c.want);
  }
}

TEST(PlaceList, MissingFileKeepsThePresets) {
  const fs::path folder = Scratch();
  const PlaceListResult missing = LoadPlaceList(folder / "kage_ido.txt");
  EXPECT_TRUE(missing.ok());
  // No list at all, as opposed to a list without entries: the caller can tell that no file was
  // there.
  EXPECT_FALSE(missing.entries.has_value());

  // The second line break ends an empty line, which is why an empty entry is expected below.
  WriteBytes(folder / "kage_ido.txt", Utf8ToCp932("基準  ,36°00′\r\n\r\n"));
  const PlaceListResult read = LoadPlaceList(folder / "kage_ido.txt");
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.entries, (std::vector<std::string>{"基準  ,36°00′", ""}));
}

TEST(PlaceList, TheShippedFileHoldsThePresets) {
  // The archive's kage_ido.txt, a starting point for the person's own places.
  const PlaceListResult shipped =
      LoadPlaceList(fs::path(UMBRA_SOURCE_DIR) / "examples" / "kage_ido.txt");
  ASSERT_TRUE(shipped.ok());
  // Stops the test here, since the comparison below dereferences the optional.
  ASSERT_TRUE(shipped.entries.has_value());
  const auto& presets = CityPresets();
  // Order and blanks count as well, so a change to the presets has to be made in the example file
  // too.
  EXPECT_EQ(*shipped.entries, std::vector<std::string>(presets.begin(), presets.end()));
}

}  // namespace
}  // namespace umbra
