// tests/files_test.cpp — saving whole or not at all, and where the program's files live.
#include "app/program_files.h"
#include "support/file_saving.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace umbra {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" as two bytes on every platform, so comparisons are byte for byte. A
// file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is a temporary, destroyed at the end of the statement,
// so the bytes are flushed and the file closed before the caller's next step reads or saves it.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Lists one level, subfolders included. A set makes the unspecified directory order irrelevant,
// and comparing the full set reveals a leftover temporary file whatever it is called.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// A fresh folder per test under the build's scratch folder.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(UMBRA_TEST_TMP) / "files" / info->name();
    // Nothing is removed after a test, so the previous run's files are still here and would upset
    // the checks on exact folder contents.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  fs::path folder_;
};

TEST_F(FilesTest, ReplacesTheWholeFile) {
  const fs::path path = folder_ / "Umbrafell.dxf";
  // The old content is far longer than the 10 new bytes: writing over it without truncating would
  // leave a tail of x's.
  WriteBytes(path, std::string(10000, 'x'));
  const FileResult saved = SaveFileAtomically(path, "  0\r\nEOF\r\n");
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(ReadBytes(path), "  0\r\nEOF\r\n");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"Umbrafell.dxf"});
}

TEST_F(FilesTest, FailureKeepsWhatWasThere) {
  struct Case {
    const char* name;
    fs::path target;
  };
  const fs::path directory = folder_ / "dir.dxf";
  // The subfolder makes the target a folder with contents, so the loop can check that a failed
  // save removed nothing inside it.
  fs::create_directories(directory / "inside");
  const Case kCases[] = {
      {"folder missing", folder_ / "missing" / "a.dxf"},
      {"a folder in the way", directory},
      {"a file where the folder should be", folder_ / "old.dxf" / "a.dxf"},
  };
  // Serves twice: as the old content that must survive each case, and as the plain file that the
  // third case uses as a parent folder.
  WriteBytes(folder_ / "old.dxf", "old");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const FileResult saved = SaveFileAtomically(c.target, "new");
    EXPECT_FALSE(saved.ok());
    // The error has to name the folder it concerns: "missing" in the first case, this test's own
    // folder in the second, "old.dxf" in the third.
    EXPECT_NE(saved.error.find(c.target.parent_path().filename().string()), std::string::npos)
        << saved.error;
    EXPECT_EQ(Names(folder_), (std::set<std::string>{"dir.dxf", "old.dxf"}));
    EXPECT_TRUE(fs::is_directory(directory / "inside"));
    EXPECT_EQ(ReadBytes(folder_ / "old.dxf"), "old");
  }
}

// A disk that fills up half-way through the write: the old file stays and no temporary
// file is left behind. The file-size limit stands in for the full disk.
TEST_F(FilesTest, WriteCutShortKeepsTheOldFile) {
  const fs::path path = folder_ / "Umbrafell.dxf";
  WriteBytes(path, "old");
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // Only the soft limit drops. The hard limit stays as it was, so an unprivileged process may
  // raise the soft one again afterwards.
  small.rlim_cur = 4096;
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that the save can report, so this must come before the limit is set.
  auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileResult saved = SaveFileAtomically(path, std::string(100000, 'n'));
  // The limit holds for the whole process, the test runner's own output files included, so it is
  // lifted before any expectation can report. The signal handler returns only after that.
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(saved.ok());
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"Umbrafell.dxf"});
}

// The files of one run are saved all or none: when any of them cannot be saved, every path
// keeps what it held (or stays absent) and no new file is left behind, whichever file fails.
TEST_F(FilesTest, FilesOfOneRunAllOrNone) {
  struct Case {
    const char* name;
    fs::path failing;
    std::size_t at;  // where the failing file stands among the run's files
  };
  fs::create_directories(folder_ / "dir.png" / "inside");
  const Case kCases[] = {
      {"folder missing, second", folder_ / "missing" / "b.png", 1},
      {"folder missing, first", folder_ / "missing" / "b.png", 0},
      {"a folder in the way, second", folder_ / "dir.png", 1},
      {"a folder in the way, last", folder_ / "dir.png", 2},
      {"a file where the folder should be", folder_ / "a.dxf" / "b.png", 1},
  };
  // Only a.dxf exists beforehand. c.svg does not, so the loop covers both a path that must keep
  // its content and one that must stay absent.
  WriteBytes(folder_ / "a.dxf", "old");
  const std::set<std::string> before = Names(folder_);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<FileToSave> files = {{folder_ / "a.dxf", "new"}, {folder_ / "c.svg", "new"}};
    // Puts the failing file at index c.at: 0 gives failing, a.dxf, c.svg; 1 puts it between the
    // two; 2 gives a.dxf, c.svg, failing, where both good files come before the failure.
    files.insert(files.begin() + static_cast<std::ptrdiff_t>(c.at), {c.failing, "new"});
    // No index of a three-file run, so the check on the failing position passes only if the call
    // sets it.
    std::size_t failed = 99;
    const FileResult saved = SaveFilesTogether(files, failed);
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(failed, c.at);
    EXPECT_EQ(Names(folder_), before);
    EXPECT_EQ(ReadBytes(folder_ / "a.dxf"), "old");
    EXPECT_TRUE(fs::is_directory(folder_ / "dir.png" / "inside"));
  }
  // The same two paths now save without the failing one, which also shows that the failed attempts
  // left nothing in the way.
  std::size_t failed = 99;
  const FileResult saved =
      SaveFilesTogether({{folder_ / "a.dxf", "new a"}, {folder_ / "c.svg", "new c"}}, failed);
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(ReadBytes(folder_ / "a.dxf"), "new a");
  EXPECT_EQ(ReadBytes(folder_ / "c.svg"), "new c");
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"a.dxf", "c.svg", "dir.png"}));
}

TEST(ResolveProgramFiles, FollowsThePlatformAndTheEnvironment) {
  struct Case {
    const char* name;
    // Passed in as a value, so the Windows rows run on any platform. Members a row does not name
    // keep their defaults.
    ProgramEnvironment environment;
    fs::path config, state, settings, exchange;
  };
  const Case kCases[] = {
      {"XDG defaults under the home folder",
       {.home = "/home/a"},
       "/home/a/.config/umbrafell", "/home/a/.local/state/umbrafell",
       "/home/a/.config/umbrafell/Umbrafell.ini", "/home/a/.local/state/umbrafell/Umbrafell.dxf"},
      {"XDG folders set",
       {.xdgConfigHome = "/cfg", .xdgStateHome = "/st", .home = "/home/a"},
       "/cfg/umbrafell", "/st/umbrafell", "/cfg/umbrafell/Umbrafell.ini",
       "/st/umbrafell/Umbrafell.dxf"},
      {"relative XDG folders are ignored",
       {.xdgConfigHome = "cfg", .xdgStateHome = "st", .home = "/home/a"},
       "/home/a/.config/umbrafell", "/home/a/.local/state/umbrafell",
       "/home/a/.config/umbrafell/Umbrafell.ini", "/home/a/.local/state/umbrafell/Umbrafell.dxf"},
      {"UMBRAFELL_HOME holds everything",
       {.umbrafellHome = "/portable", .xdgConfigHome = "/cfg", .home = "/home/a"},
       "/portable", "/portable", "/portable/Umbrafell.ini", "/portable/Umbrafell.dxf"},
      {"Windows: beside the executable, named after it",
       {.windows = true, .executable = "/prog/umbrafell-gui.exe"},
       "/prog", "/prog", "/prog/umbrafell-gui.ini", "/prog/umbrafell-gui.dxf"},
      {"Windows with UMBRAFELL_HOME",
       {.windows = true, .executable = "/prog/umbrafell-gui.exe", .umbrafellHome = "/portable"},
       "/portable", "/portable", "/portable/Umbrafell.ini", "/portable/Umbrafell.dxf"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto files = ResolveProgramFiles(c.environment);
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->configDir, c.config);
    EXPECT_EQ(files->stateDir, c.state);
    EXPECT_EQ(files->settings, c.settings);
    EXPECT_EQ(files->exchange, c.exchange);
    // The place list goes with the configuration and both acquisitions with the state. With the
    // XDG folders set, that is /cfg/umbrafell/kage_ido.txt but /st/umbrafell/dxfnow.dxf.
    EXPECT_EQ(files->placeList, c.config / "kage_ido.txt");
    EXPECT_EQ(files->currentAcquisition, c.state / "dxfnow.dxf");
    EXPECT_EQ(files->previousAcquisition, c.state / "dxfpre.dxf");
  }
  EXPECT_FALSE(ResolveProgramFiles({}).has_value()) << "no home folder at all";
}

// Sets environment variables for one scope and puts the previous values back.
class ScopedEnvironment {
 public:
  // A null value unsets the variable. The old value is copied before the change, because setenv
  // and unsetenv may invalidate the pointer getenv returned.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    // Undone newest first, so a name set twice ends at its original value: /a changed to /b and
    // then /c saves /a, /b, and the undo writes /b, then /a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->present)
        setenv(it->name.c_str(), it->value.c_str(), 1);
      else
        unsetenv(it->name.c_str());
    }
  }

 private:
  struct Saved {
    std::string name;
    // Tells a variable that was unset from one set to an empty string; both are saved with an
    // empty value.
    bool present;
    std::string value;
  };
  std::vector<Saved> saved_;
};

TEST_F(FilesTest, ProgramFoldersComeFromTheEnvironmentAndAreCreated) {
  struct Case {
    const char* name;
    const char* umbrafellHome;
    const char* xdgConfig;
    const char* xdgState;
    fs::path config, exchange;
  };
  const std::string base = folder_.string();
  // The table below keeps pointers into these strings, so they must outlive it and stay
  // unmodified.
  const std::string portable = base + "/portable", cfg = base + "/cfg", st = base + "/st";
  const std::string home = base + "/home";
  const Case kCases[] = {
      {"portable", portable.c_str(), cfg.c_str(), st.c_str(), portable,
       fs::path(portable) / "Umbrafell.dxf"},
      {"empty UMBRAFELL_HOME counts as unset", "", cfg.c_str(), st.c_str(),
       fs::path(cfg) / "umbrafell", fs::path(st) / "umbrafell" / "Umbrafell.dxf"},
      {"XDG unset", nullptr, nullptr, nullptr, fs::path(home) / ".config" / "umbrafell",
       fs::path(home) / ".local" / "state" / "umbrafell" / "Umbrafell.dxf"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so a row starts from the process's own environment, and a failed
    // ASSERT that leaves the test still restores it.
    ScopedEnvironment env;
    env.set("UMBRAFELL_HOME", c.umbrafellHome);
    env.set("XDG_CONFIG_HOME", c.xdgConfig);
    env.set("XDG_STATE_HOME", c.xdgState);
    env.set("HOME", home.c_str());
    const PathResult config = ConfigDir();
    ASSERT_TRUE(config.ok()) << config.error;
    EXPECT_EQ(config.path, c.config);
    EXPECT_TRUE(fs::is_directory(c.config));
    // In the portable row this is the folder ConfigDir has just created, so finding it already
    // there must count as success.
    const PathResult exchange = ExchangeFilePath();
    ASSERT_TRUE(exchange.ok()) << exchange.error;
    EXPECT_EQ(exchange.path, c.exchange);
    EXPECT_TRUE(fs::is_directory(c.exchange.parent_path()));
  }
}

TEST_F(FilesTest, ProgramFolderThatCannotBeCreatedIsAnError) {
  // A plain file where a parent folder is needed, so no folder can be created beneath it.
  WriteBytes(folder_ / "file", "x");
  ScopedEnvironment env;
  env.set("UMBRAFELL_HOME", (folder_ / "file" / "home").c_str());
  const PathResult exchange = ExchangeFilePath();
  EXPECT_FALSE(exchange.ok());
  EXPECT_NE(exchange.error.find("home"), std::string::npos) << exchange.error;
}

}  // namespace
}  // namespace umbra
