// support/file_calls.h — the system's file calls that saving a file whole is written over,
// with one shape on both systems: POSIX in support/posix/, Windows in support/win32/.
#pragma once

#include <cstddef>
#include <filesystem>

namespace umbra::file_calls {

// Creates and opens path for writing, failing when it exists: a descriptor, or -1 with errno.
int OpenNew(const std::filesystem::path& path);
// Writes up to size bytes: the count written, or -1 with errno.
long WriteSome(int fd, const char* data, std::size_t size);
// Flushes the file's data to the disk: 0, or -1 with errno.
int SyncFile(int fd);
// 0, or -1 with errno.
int CloseFile(int fd);
void RemoveFile(const std::filesystem::path& path);
int ProcessId();
// Renames from over to, replacing to when it exists: 0, or the error number (to kept).
int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the renames in folder durable, where the system needs it; never fails the save.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace umbra::file_calls
