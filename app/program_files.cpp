// app/program_files.cpp — the program's file locations (POSIX, and Windows where marked).
#include "app/program_files.h"

#include <cstdlib>
#include <system_error>

#include "support/file_saving.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace umbra {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsName = "Umbrafell.ini";
constexpr const char* kPlaceListName = "kage_ido.txt";
constexpr const char* kExchangeName = "Umbrafell.dxf";
constexpr const char* kCurrentAcquisitionName = "dxfnow.dxf";
constexpr const char* kPreviousAcquisitionName = "dxfpre.dxf";
constexpr const char* kAppFolder = "umbrafell";

std::optional<fs::path> EnvironmentPath(const char* name) {
#ifdef _WIN32
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = _wgetenv(wide.c_str());
#else
  const char* value = std::getenv(name);
#endif
  if (value == nullptr || *value == 0) return std::nullopt;
  return fs::path(value);
}

#ifndef _WIN32
std::optional<fs::path> AccountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || *found->pw_dir == 0)
    return std::nullopt;
  return fs::path(found->pw_dir);
}
#endif

#ifdef _WIN32
fs::path ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return fs::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}
#endif

// An XDG base folder: the variable when it holds an absolute path, else home / fallback.
std::optional<fs::path> XdgBase(const std::optional<fs::path>& variable,
                                const std::optional<fs::path>& home, const char* fallback) {
  if (variable && variable->is_absolute()) return *variable;
  if (!home) return std::nullopt;
  return *home / fallback;
}

ProgramFiles FilesIn(const fs::path& configDir, const fs::path& stateDir) {
  ProgramFiles f;
  f.configDir = configDir;
  f.stateDir = stateDir;
  f.settings = configDir / kSettingsName;
  f.placeList = configDir / kPlaceListName;
  f.exchange = stateDir / kExchangeName;
  f.currentAcquisition = stateDir / kCurrentAcquisitionName;
  f.previousAcquisition = stateDir / kPreviousAcquisitionName;
  return f;
}

enum class Folder { kConfig, kState };

// The path picked by member, with its folder created.
PathResult ProgramPath(fs::path ProgramFiles::*member, Folder folder) {
  const std::optional<ProgramFiles> files = ResolveProgramFiles(CurrentProgramEnvironment());
  if (!files) return {{}, "no home folder to keep the program's files in"};
  const fs::path& dir = folder == Folder::kConfig ? files->configDir : files->stateDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return {{}, "cannot create " + PathText(dir) + ": " + ec.message()};
  if (!fs::is_directory(dir, ec)) return {{}, "not a folder: " + PathText(dir)};
  return {(*files).*member, ""};
}

}  // namespace

ProgramEnvironment CurrentProgramEnvironment() {
  ProgramEnvironment e;
#ifdef _WIN32
  e.windows = true;
  e.executable = ExecutablePath();
#endif
  e.umbrafellHome = EnvironmentPath("UMBRAFELL_HOME");
  e.xdgConfigHome = EnvironmentPath("XDG_CONFIG_HOME");
  e.xdgStateHome = EnvironmentPath("XDG_STATE_HOME");
  e.home = EnvironmentPath("HOME");
#ifndef _WIN32
  if (!e.home) e.home = AccountHome();
#endif
  return e;
}

std::optional<ProgramFiles> ResolveProgramFiles(const ProgramEnvironment& environment) {
  if (environment.umbrafellHome) {
    std::error_code ec;
    fs::path home = fs::absolute(*environment.umbrafellHome, ec);
    if (ec) home = *environment.umbrafellHome;
    return FilesIn(home, home);
  }
  if (environment.windows) {
    const fs::path& exe = environment.executable;
    ProgramFiles f = FilesIn(exe.parent_path(), exe.parent_path());
    f.settings = fs::path(exe).replace_extension(".ini");
    f.exchange = fs::path(exe).replace_extension(".dxf");
    return f;
  }
  const auto config = XdgBase(environment.xdgConfigHome, environment.home, ".config");
  const auto state = XdgBase(environment.xdgStateHome, environment.home, ".local/state");
  if (!config || !state) return std::nullopt;
  return FilesIn(*config / kAppFolder, *state / kAppFolder);
}

PathResult ConfigDir() { return ProgramPath(&ProgramFiles::configDir, Folder::kConfig); }
PathResult StateDir() { return ProgramPath(&ProgramFiles::stateDir, Folder::kState); }
PathResult SettingsFilePath() { return ProgramPath(&ProgramFiles::settings, Folder::kConfig); }
PathResult PlaceListPath() { return ProgramPath(&ProgramFiles::placeList, Folder::kConfig); }
PathResult ExchangeFilePath() { return ProgramPath(&ProgramFiles::exchange, Folder::kState); }
PathResult CurrentAcquisitionPath() {
  return ProgramPath(&ProgramFiles::currentAcquisition, Folder::kState);
}
PathResult PreviousAcquisitionPath() {
  return ProgramPath(&ProgramFiles::previousAcquisition, Folder::kState);
}

}  // namespace umbra
