// app/program_files.h — where the running program keeps its files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace umbra {

// What decides where the files live, read from the process by CurrentProgramEnvironment.
// An environment variable that is unset or empty is nullopt.
struct ProgramEnvironment {
  bool windows = false;
  std::filesystem::path executable{};  // used on Windows only
  std::optional<std::filesystem::path> umbrafellHome{};
  std::optional<std::filesystem::path> xdgConfigHome{};
  std::optional<std::filesystem::path> xdgStateHome{};
  std::optional<std::filesystem::path> home{};  // HOME, else the account's home folder
};

// The files of the running program. On Windows they lie beside the executable and take its
// name (settings "<exe>.ini", exchange file "<exe>.dxf"). Elsewhere the settings and the
// place list live in $XDG_CONFIG_HOME/umbrafell (default ~/.config/umbrafell) and the
// exchange file and the last two acquisitions in $XDG_STATE_HOME/umbrafell (default
// ~/.local/state/umbrafell); relative XDG paths are ignored as the XDG rules ask.
// UMBRAFELL_HOME, when set, holds them all, on every system.
struct ProgramFiles {
  std::filesystem::path configDir;
  std::filesystem::path stateDir;
  std::filesystem::path settings;             // "Umbrafell.ini"
  std::filesystem::path placeList;            // "kage_ido.txt"
  std::filesystem::path exchange;             // "Umbrafell.dxf"
  std::filesystem::path currentAcquisition;   // "dxfnow.dxf"
  std::filesystem::path previousAcquisition;  // "dxfpre.dxf"
};

ProgramEnvironment CurrentProgramEnvironment();
// Only works the paths out; nullopt when no home folder can be found.
std::optional<ProgramFiles> ResolveProgramFiles(const ProgramEnvironment& environment);

// A path of the running program with its folder created; error when it cannot be.
struct PathResult {
  std::filesystem::path path;
  std::string error;
  bool ok() const { return error.empty(); }
};

PathResult ConfigDir();
PathResult StateDir();
PathResult SettingsFilePath();
PathResult PlaceListPath();
PathResult ExchangeFilePath();
PathResult CurrentAcquisitionPath();
PathResult PreviousAcquisitionPath();

}  // namespace umbra
