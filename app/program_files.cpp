// app/program_files.cpp — the program's file locations, on every system.
#include "app/program_files.h"

#include <system_error>

#include "app/system_paths.h"
#include "support/file_saving.h"

namespace umbra {
namespace fs = std::filesystem;

namespace {

// Works out where the settings, the place list, the exchange file and the last two acquisitions
// lie, and creates the folder when a path is asked for. CurrentProgramEnvironment gathers the
// facts from the process, ResolveProgramFiles turns them into paths without creating anything, and
// ProgramPath joins the two for the public getters. Nothing is cached: each getter reads the
// environment again, so a changed variable counts from the next call.
constexpr const char* kSettingsName = "Umbrafell.ini";
constexpr const char* kPlaceListName = "kage_ido.txt";
constexpr const char* kExchangeName = "Umbrafell.dxf";
constexpr const char* kCurrentAcquisitionName = "dxfnow.dxf";
constexpr const char* kPreviousAcquisitionName = "dxfpre.dxf";
constexpr const char* kAppFolder = "umbrafell";

// An XDG base folder: the variable when it holds an absolute path, else home / fallback.
std::optional<fs::path> XdgBase(const std::optional<fs::path>& variable,
                                const std::optional<fs::path>& home, const char* fallback) {
  // An absolute variable needs no home folder. A relative one is passed over: "conf" with home
  // /home/u and fallback ".config" gives /home/u/.config.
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
  // folder has to name the directory that holds member, since only that directory is created and
  // checked.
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
  e.windows = system_paths::OnWindows();
  e.executable = system_paths::ExecutablePath().value_or(fs::path());
  e.umbrafellHome = system_paths::EnvironmentPath("UMBRAFELL_HOME");
  e.xdgConfigHome = system_paths::EnvironmentPath("XDG_CONFIG_HOME");
  e.xdgStateHome = system_paths::EnvironmentPath("XDG_STATE_HOME");
  e.home = system_paths::EnvironmentPath("HOME");
  // The account database is asked only when HOME is unset or empty.
  if (!e.home) e.home = system_paths::AccountHome();
  return e;
}

std::optional<ProgramFiles> ResolveProgramFiles(const ProgramEnvironment& environment) {
  // Tested before the system, so that this variable also overrides the places beside a Windows
  // executable.
  if (environment.umbrafellHome) {
    std::error_code ec;
    // A relative value is taken from the current directory at each call; if that fails, it is used
    // as given.
    fs::path home = fs::absolute(*environment.umbrafellHome, ec);
    if (ec) home = *environment.umbrafellHome;
    return FilesIn(home, home);
  }
  if (environment.windows) {
    const fs::path& exe = environment.executable;
    // For Plan.exe the settings become Plan.ini and the exchange file Plan.dxf, while the place
    // list and the acquisitions keep their fixed names.
    ProgramFiles f = FilesIn(exe.parent_path(), exe.parent_path());
    f.settings = fs::path(exe).replace_extension(".ini");
    f.exchange = fs::path(exe).replace_extension(".dxf");
    return f;
  }
  const auto config = XdgBase(environment.xdgConfigHome, environment.home, ".config");
  const auto state = XdgBase(environment.xdgStateHome, environment.home, ".local/state");
  // Both bases are needed: without a home folder, one absolute XDG variable is not enough, but two
  // are.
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
