// support/file_saving.cpp — atomic saving over the system's file calls (support/file_calls.h).
#include "support/file_saving.h"

#include <atomic>
#include <cerrno>
#include <system_error>

#include "support/file_calls.h"

namespace umbra {
namespace fs = std::filesystem;

using namespace file_calls;

namespace {

// Saves by writing a temporary file beside the target, flushing it and renaming it over the
// target, so that the target is not seen half written. CreateTemporary picks the name, WriteAll
// fills the file, and the two saving functions order the steps and clean up. Errors travel as
// errno numbers and become text in FailureText, so errno has to be read before another call can
// change it.
constexpr int kTemporaryNameTries = 100;

std::string ErrnoText(int error) { return std::generic_category().message(error); }


std::string FailureText(const char* what, const fs::path& path, int error) {
  return std::string(what) + " " + PathText(path) + ": " + ErrnoText(error);
}

// A new, empty file in folder whose name no other save uses at the same time.
int CreateTemporary(const fs::path& folder, const fs::path& target, fs::path& created) {
  static std::atomic<unsigned> counter{0};
  int error = 0;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    fs::path leaf = ".";
    leaf += target.filename();
    // "plan.dxf" becomes ".plan.dxf.tmp-1234-0": the process id keeps programs apart, the shared
    // atomic counter the saves within one program, threads included.
    leaf += ".tmp-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
    const fs::path name = folder / leaf;
    const int fd = OpenNew(name);
    if (fd >= 0) {
      created = name;
      return fd;
    }
    error = errno;
    // Only a name already taken is worth another try; a missing folder or a refused permission
    // would fail the same way each time.
    if (error != EEXIST) break;
  }
  errno = error;
  return -1;
}

int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes nothing would otherwise repeat forever.
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::string PathText(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path Utf8Path(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

FileResult SaveFileAtomically(const fs::path& path, std::string_view bytes) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!path.has_filename()) return {"no file name in " + PathText(path)};
  fs::path temporary;
  const int fd = CreateTemporary(folder, path, temporary);
  if (fd < 0) return {FailureText("cannot create a file in", folder, errno)};

  int error = WriteAll(fd, bytes);
  if (error == 0 && SyncFile(fd) != 0) error = errno;
  // Closed even after a failed write, so the descriptor is not lost; the first error is the one
  // kept.
  if (CloseFile(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = RenameOver(temporary, path);
  if (error != 0) {
    RemoveFile(temporary);
    return {FailureText("cannot save", path, error)};
  }
  SyncFolder(folder);
  return {};
}

FileResult SaveFilesTogether(const std::vector<FileToSave>& files, std::size_t& failed) {
  std::vector<fs::path> written;  // the new file of each path, in order
  const auto removeWritten = [&written] {
    for (const fs::path& temporary : written) RemoveFile(temporary);
  };
  for (failed = 0; failed < files.size(); ++failed) {
    const fs::path& path = files[failed].path;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!path.has_filename()) {
      removeWritten();
      return {"no file name in " + PathText(path)};
    }
    fs::path temporary;
    const int fd = CreateTemporary(folder, path, temporary);
    if (fd < 0) {
      // Copied before the clean-up, whose file calls may set errno again.
      const int error = errno;
      removeWritten();
      return {FailureText("cannot create a file in", folder, error)};
    }
    int error = WriteAll(fd, files[failed].bytes);
    if (error == 0 && SyncFile(fd) != 0) error = errno;
    if (CloseFile(fd) != 0 && error == 0) error = errno;
    // Recorded before the error is looked at, so that removeWritten also takes away the file that
    // has just failed.
    written.push_back(temporary);
    if (error != 0) {
      removeWritten();
      return {FailureText("cannot save", path, error)};
    }
  }
  // A folder standing where a file goes is the one failure of a rename to be foreseen: found
  // before anything is renamed, every path keeps what it held.
  for (failed = 0; failed < files.size(); ++failed) {
    std::error_code ec;
    if (fs::is_directory(files[failed].path, ec)) {
      removeWritten();
      return {FailureText("cannot save", files[failed].path, EISDIR)};
    }
  }
  for (failed = 0; failed < files.size(); ++failed) {
    const int error = RenameOver(written[failed], files[failed].path);
    if (error != 0) {
      for (std::size_t i = 0; i < failed; ++i) RemoveFile(files[i].path);
      // Below failed the new files stand under their final names, from there on still under their
      // temporary ones: with three files and a failure at index 1, files[0], written[1] and
      // written[2] are removed.
      for (std::size_t i = failed; i < written.size(); ++i) RemoveFile(written[i]);
      return {FailureText("cannot save", files[failed].path, error)};
    }
  }
  for (const FileToSave& file : files)
    SyncFolder(file.path.has_parent_path() ? file.path.parent_path() : fs::path("."));
  return {};
}

}  // namespace umbra
