// app/system_paths.h — what the system tells of where the program's files may live, with one
// shape on both systems: POSIX in app/posix/, Windows in app/win32/.
#pragma once

#include <filesystem>
#include <optional>

namespace umbra::system_paths {

// Whether the program runs on Windows, where its files lie beside the executable.
bool OnWindows();
// An environment variable as a path; nullopt when it is unset or empty. Windows reads it as
// UTF-16, so that a folder named outside the code page arrives whole.
std::optional<std::filesystem::path> EnvironmentPath(const char* name);
// The account's home folder from the user database; nullopt when there is none, and always on
// Windows, which looks for no home folder.
std::optional<std::filesystem::path> AccountHome();
// The running executable's own path; nullopt when the system cannot tell it, and always on
// POSIX systems, which keep the program's files apart from it.
std::optional<std::filesystem::path> ExecutablePath();

}  // namespace umbra::system_paths
