// tests/win32/cadsim_process.h — cadsim.exe started as a process of its own beside the test, on
// a drawing and a script, and what it leaves when it ends.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace umbra::test {

// A fresh empty folder for one test, under the temporary folder; its name holds Japanese
// characters, as an architect's folders do.
std::filesystem::path WineScratchDir(const std::wstring& name);

class CadsimProcess {
 public:
  // Writes the script beside the drawing and starts cadsim.exe on both.
  CadsimProcess(const std::filesystem::path& drawing, std::string_view script);
  ~CadsimProcess();
  CadsimProcess(const CadsimProcess&) = delete;
  CadsimProcess& operator=(const CadsimProcess&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }
  // Waits until the process shows a window; false after timeoutMs.
  bool WaitForWindows(int timeoutMs) const;
  // Asks its windows to close and waits for the exit status (-1: it had to be ended).
  int Close();
  // Waits for the process to end by itself; its exit status, or -1 after timeoutMs.
  int WaitForExit(int timeoutMs);

  // The files it leaves beside the drawing.
  std::filesystem::path saved() const { return beside(L".saved.dxf"); }
  std::string received() const;
  std::string unknown() const;

 private:
  std::filesystem::path beside(const wchar_t* suffix) const;

  std::filesystem::path drawing_;
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

}  // namespace umbra::test
