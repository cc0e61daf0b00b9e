// cadsim/win32/main.cpp — cadsim.exe DRAWING.dxf [USER-SCRIPT]: the simulated CAD with that
// drawing open, its windows real, its person acting out the script (or doing nothing).
// On exit, beside the drawing: NAME.saved.dxf (the drawing as it is then), NAME.received.txt
// (every character the CAD received, UTF-8) and NAME.unknown.txt (what it did not understand,
// one per line); the exit status is 1 when that list is not empty.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "cadlink/win32/wide_text.h"
#include "cadsim/cad.h"
#include "cadsim/desktop.h"
#include "cadsim/user_script.h"
#include "cadsim/win32/real_windows.h"

namespace {

using namespace umbra;

// How often simulated time catches up with the real clock.
constexpr UINT kStepMs = 10;

int Refuse(const std::wstring& text) {
  // UTF-8, as the terminal of the tests shows it.
  std::fputs(("cadsim: " + win32::Narrow(text) + "\n").c_str(), stderr);
  return 2;
}

std::optional<std::string> FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::filesystem::path Beside(const std::filesystem::path& drawing, const wchar_t* suffix) {
  return drawing.parent_path() / (drawing.stem().wstring() + suffix);
}

int SaveOnExit(const std::filesystem::path& drawing, sim::Cad& cad) {
  std::vector<std::string> handles;
  for (const sim::Entity& e : cad.drawing().entities()) handles.push_back(e.handle);
  bool ok = cad.drawing().Export(Beside(drawing, L".saved.dxf"), handles);
  ok = WriteText(Beside(drawing, L".received.txt"), cad.received()) && ok;
  std::string unknown;
  for (const std::string& word : cad.unknown()) unknown += word + "\n";
  ok = WriteText(Beside(drawing, L".unknown.txt"), unknown) && ok;
  if (!ok) return Refuse(L"cannot write the files beside " + drawing.wstring());
  return cad.unknown().empty() ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) return Refuse(L"usage: cadsim DRAWING.dxf [USER-SCRIPT]");
  const std::filesystem::path drawing = argv[1];
  sim::UserScript script;
  if (argc == 3) {
    const auto text = FileText(argv[2]);
    if (!text) return Refuse(std::wstring(L"cannot read the script ") + argv[2]);
    auto parsed = sim::ParseUserScript(*text);
    if (const auto* error = std::get_if<sim::ScriptError>(&parsed)) {
      return Refuse(L"script line " + std::to_wstring(error->line) + L" is not understood: " +
                    win32::Wide(error->text));
    }
    script = std::get<sim::UserScript>(std::move(parsed));
  }
  sim::Desktop desktop;
  sim::Cad& cad = desktop.AddCad(script.options);
  if (!cad.drawing().Load(drawing)) return Refuse(L"cannot read the drawing " + drawing.wstring());
  sim::ApplyUserScript(script, cad);

  sim::win32::RealWindows windows(desktop, GetModuleHandleW(nullptr));
  windows.Sync();
  SetTimer(nullptr, 0, kStepMs, nullptr);
  ULONGLONG last = GetTickCount64();
  MSG msg;
  while (!cad.closed() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
      const ULONGLONG now = GetTickCount64();
      desktop.sleep(static_cast<int>(now - last));
      last = now;
      windows.Sync();
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return SaveOnExit(drawing, cad);
}
