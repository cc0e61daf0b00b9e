// tests/win32/cadsim_process.cpp — starting, closing and reading back cadsim.exe.
#include "cadsim_process.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace umbra::test {

namespace {

std::filesystem::path ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD got = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // Built from the count returned, so the path is that of the running test program and cadsim.exe
  // is looked for beside it, whatever the current directory.
  return std::filesystem::path(std::wstring(path, got)).parent_path();
}

std::string FileText(const std::filesystem::path& path) {
  // Binary keeps carriage returns as they were written; a file that cannot be opened reads as an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

BOOL CALLBACK CloseIfOfProcess(HWND hwnd, LPARAM process) {
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  // Posted rather than sent, so a window that is slow to answer does not hold up the enumeration.
  if (owner == static_cast<DWORD>(process)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
  return TRUE;
}

BOOL CALLBACK FindOfProcess(HWND hwnd, LPARAM found) {
  auto* wanted = reinterpret_cast<std::pair<DWORD, bool>*>(found);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == wanted->first) wanted->second = true;
  // FALSE stops EnumWindows at the first window owned by the process.
  return !wanted->second;
}

}  // namespace

std::filesystem::path WineScratchDir(const std::wstring& name) {
  wchar_t temp[MAX_PATH];
  const DWORD got = GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path dir =
      std::filesystem::path(std::wstring(temp, got)) / L"umbrafell 日影" / name;
  // Clears what an earlier run left under the same name; a folder that does not exist is no error
  // here.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

CadsimProcess::CadsimProcess(const std::filesystem::path& drawing, std::string_view script)
    : drawing_(drawing) {
  const std::filesystem::path scriptPath = beside(L".script.txt");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the process starts.
  std::ofstream(scriptPath, std::ios::binary) << script;
  // The quotes keep each path one argument, since the scratch folder's name holds a space.
  // CreateProcessW may write into the command line, hence a modifiable string.
  std::wstring command = L"\"" + (ProgramFolder() / L"cadsim.exe").wstring() + L"\" \"" +
                         drawing.wstring() + L"\" \"" + scriptPath.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    // process_ stays null, which started() reports and the waits and Close() answer with false or
    // -1.
    return;
  }
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  id_ = info.dwProcessId;
}

CadsimProcess::~CadsimProcess() {
  if (!process_) return;
  // A timeout of 0 only asks whether it still runs; closing the handle alone would not end it.
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
  CloseHandle(process_);
}

bool CadsimProcess::WaitForWindows(int timeoutMs) const {
  for (int waited = 0; process_ && waited <= timeoutMs; waited += 50) {
    std::pair<DWORD, bool> found{id_, false};
    EnumWindows(FindOfProcess, reinterpret_cast<LPARAM>(&found));
    if (found.second) return true;
    // Serves as the pause between looks and ends the wait early if the process exits. With
    // timeoutMs 100 it looks at 0, 50 and 100.
    if (WaitForSingleObject(process_, 50) != WAIT_TIMEOUT) return false;
  }
  return false;
}

int CadsimProcess::WaitForExit(int timeoutMs) {
  if (!process_) return -1;
  if (WaitForSingleObject(process_, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return -1;
  DWORD status = 0;
  GetExitCodeProcess(process_, &status);
  return static_cast<int>(status);
}

int CadsimProcess::Close() {
  if (!process_) return -1;
  EnumWindows(CloseIfOfProcess, static_cast<LPARAM>(id_));
  const int status = WaitForExit(10000);
  // Ended by force after ten seconds; the caller still gets -1, not 99.
  if (status == -1) TerminateProcess(process_, 99);
  return status;
}

std::filesystem::path CadsimProcess::beside(const wchar_t* suffix) const {
  // For town.dxf and ".saved.dxf" this gives town.saved.dxf in the same folder.
  return drawing_.parent_path() / (drawing_.stem().wstring() + suffix);
}

std::string CadsimProcess::received() const { return FileText(beside(L".received.txt")); }
std::string CadsimProcess::unknown() const { return FileText(beside(L".unknown.txt")); }

}  // namespace umbra::test
