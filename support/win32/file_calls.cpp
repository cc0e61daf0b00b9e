// support/win32/file_calls.cpp — the file calls of saving a file whole, on Windows.
#include "support/file_calls.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

namespace umbra::file_calls {
namespace fs = std::filesystem;

int OpenNew(const fs::path& p) {
  return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long WriteSome(int fd, const char* data, std::size_t size) {
  const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  return _write(fd, data, chunk);
}
int SyncFile(int fd) { return _commit(fd); }
int CloseFile(int fd) { return _close(fd); }
void RemoveFile(const fs::path& p) { _wunlink(p.c_str()); }
int ProcessId() { return _getpid(); }
// Replaces target even when it exists; fails (target kept) when the host holds it open.
int RenameOver(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return EACCES;
}
void SyncFolder(const fs::path&) {}

}  // namespace umbra::file_calls
