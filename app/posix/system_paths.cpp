// app/posix/system_paths.cpp — where the program's files may live, as a POSIX system tells it.
#include "app/system_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace umbra::system_paths {
namespace fs = std::filesystem;

// Answers what the path resolution asks of a POSIX process, giving nullopt where there is no
// usable answer.
bool OnWindows() { return false; }

std::optional<fs::path> EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset.
  if (value == nullptr || *value == 0) return std::nullopt;
  return fs::path(value);
}

std::optional<fs::path> AccountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it names no size; 16384 bytes are then used.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with found null, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || *found->pw_dir == 0)
    return std::nullopt;
  return fs::path(found->pw_dir);
}

std::optional<fs::path> ExecutablePath() { return std::nullopt; }

}  // namespace umbra::system_paths
