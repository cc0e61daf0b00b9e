// dxf/files.cpp — program file locations and atomic saving (POSIX, and Windows where marked).
#include "dxf/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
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
constexpr int kTemporaryNameTries = 100;

// Takes an errno value on both systems, so the file calls below report their failures in that
// form.
std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Paths in messages are UTF-8, as all text inside the program.
std::string PathText(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string Failure(const char* what, const fs::path& path, int error) {
  return std::string(what) + " " + PathText(path) + ": " + ErrnoText(error);
}

// Low-level file calls of the two systems, with the same shape.
#ifdef _WIN32
int OpenNew(const fs::path& p) {
  // _O_EXCL fails when the name exists, which CreateTemporary relies on; without _O_BINARY each LF
  // would become CR LF.
  return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long WriteSome(int fd, const char* data, std::size_t size) {
  // _write takes an unsigned size and returns an int, so one call gets at most 1 GiB and WriteAll
  // loops over the rest.
  const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  return _write(fd, data, chunk);
}
int SyncFile(int fd) { return _commit(fd); }
int CloseFile(int fd) { return _close(fd); }
void RemoveFile(const fs::path& p) { _wunlink(p.c_str()); }
int ProcessId() { return _getpid(); }
// Replaces target even when it exists; fails (target kept) when the host holds it open.
int ReplaceFile(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  // A Windows error code is no errno value, so a failed move is reported as EACCES whatever its
  // cause.
  return EACCES;
}
// Nothing to do: MOVEFILE_WRITE_THROUGH already makes ReplaceFile wait for the move to reach the
// disk.
void SyncFolder(const fs::path&) {}
#else
int OpenNew(const fs::path& p) {
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int SyncFile(int fd) { return ::fsync(fd); }
int CloseFile(int fd) { return ::close(fd); }
void RemoveFile(const fs::path& p) { ::unlink(p.c_str()); }
int ProcessId() { return static_cast<int>(::getpid()); }
int ReplaceFile(const fs::path& from, const fs::path& to) {
  // rename replaces the target in one step, but only within one file system; the temporary file
  // must therefore lie in the target's folder.
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
// Makes the rename itself durable; a folder that cannot be opened or synced is no failure
// of the save, whose data are already on the disk.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
#endif

// A new, empty file in folder whose name no other save uses at the same time.
int CreateTemporary(const fs::path& folder, const fs::path& target, fs::path& created) {
  // The process number keeps running programs apart, the counter the saves of one program, its
  // threads included. Saving a.dxf in process 123 first tries .a.dxf.tmp-123-0. The caller must
  // close the descriptor returned; -1 means failure, with errno set.
  static std::atomic<unsigned> counter{0};
  int error = 0;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    fs::path leaf = ".";
    leaf += target.filename();
    leaf += ".tmp-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
    const fs::path name = folder / leaf;
    const int fd = OpenNew(name);
    if (fd >= 0) {
      created = name;
      return fd;
    }
    error = errno;
    // A taken name may be left from an earlier run with the same process number, so the next count
    // is tried. Other errors end the loop at once.
    if (error != EEXIST) break;
  }
  // Destroying the path objects may have changed errno since the failed open, and
  // SaveFileAtomically reads it.
  errno = error;
  return -1;
}

// Gives 0 or an errno value. A call may take fewer bytes than asked: if the first of 10 bytes'
// writes takes 6, the next starts at offset 6. Empty input succeeds without a call.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // No progress without an error would loop for ever, so it counts as an I/O error.
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::optional<fs::path> EnvironmentPath(const char* name) {
#ifdef _WIN32
  // Widening char by char is right only for ASCII names, which the callers here pass.
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = _wgetenv(wide.c_str());
#else
  const char* value = std::getenv(name);
#endif
  // A variable that is set but empty counts as not set.
  if (value == nullptr || *value == 0) return std::nullopt;
  return fs::path(value);
}

#ifndef _WIN32
std::optional<fs::path> AccountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit to tell; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || *found->pw_dir == 0)
    return std::nullopt;
  // pw_dir points into buffer, so it is copied into a path before the buffer goes.
  return fs::path(found->pw_dir);
}
#endif

#ifdef _WIN32
fs::path ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // n equal to the buffer size means the path was cut off; the buffer then doubles, 260 to 520
    // and so on, until it fits.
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
  // Catches a path that exists but is no folder, in case creating it reported no error.
  if (!fs::is_directory(dir, ec)) return {{}, "not a folder: " + PathText(dir)};
  return {(*files).*member, ""};
}

}  // namespace

// The old file stays whole until the replace: the bytes go to a temporary file beside it, which
// takes over the name only once written, synced and closed. An error up to then leaves path as it
// was.
FileResult SaveFileAtomically(const fs::path& path, std::string_view bytes) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!path.has_filename()) return {"no file name in " + PathText(path)};
  fs::path temporary;
  const int fd = CreateTemporary(folder, path, temporary);
  if (fd < 0) return {Failure("cannot create a file in", folder, errno)};

  int error = WriteAll(fd, bytes);
  // Synced before the replace, or a power cut could leave the name on incomplete data.
  if (error == 0 && SyncFile(fd) != 0) error = errno;
  // Closed even after an error, so the descriptor is not leaked, and the first error is the one
  // reported. Windows would refuse to move the file while it is open here.
  if (CloseFile(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = ReplaceFile(temporary, path);
  if (error != 0) {
    RemoveFile(temporary);
    return {Failure("cannot save", path, error)};
  }
  SyncFolder(folder);
  return {};
}

FileResult SaveDxf(const fs::path& path, const DxfItems& items) {
  return SaveFileAtomically(path, DxfFileBytes(items));
}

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

// Works from the values passed in and creates no folder. UMBRAFELL_HOME comes first and holds
// settings and state together, then the executable's folder on Windows, then the two XDG folders.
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
    // These two follow the executable's name: shade.exe gives shade.ini and shade.dxf beside it,
    // while the other files keep the names FilesIn gave.
    f.settings = fs::path(exe).replace_extension(".ini");
    f.exchange = fs::path(exe).replace_extension(".dxf");
    return f;
  }
  const auto config = XdgBase(environment.xdgConfigHome, environment.home, ".config");
  const auto state = XdgBase(environment.xdgStateHome, environment.home, ".local/state");
  // Without a home folder both variables must hold absolute paths.
  if (!config || !state) return std::nullopt;
  return FilesIn(*config / kAppFolder, *state / kAppFolder);
}

// The Folder argument must be the one FilesIn puts the member in, since ProgramPath creates and
// checks only that folder.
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
