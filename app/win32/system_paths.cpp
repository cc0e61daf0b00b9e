// app/win32/system_paths.cpp — where the program's files may live, as Windows tells it.
#include "app/system_paths.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace umbra::system_paths {
namespace fs = std::filesystem;

bool OnWindows() { return true; }

std::optional<fs::path> EnvironmentPath(const char* name) {
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = _wgetenv(wide.c_str());
  if (value == nullptr || *value == 0) return std::nullopt;
  return fs::path(value);
}

std::optional<fs::path> AccountHome() { return std::nullopt; }

// Grows the buffer until the whole path fits: a path longer than MAX_PATH comes back cut.
std::optional<fs::path> ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) {
      buffer.resize(n);
      return fs::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace umbra::system_paths
