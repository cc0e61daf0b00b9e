// tests/win32/gui_e2e_wine_test.cpp — the tool as the architect runs it: umbrafell-gui.exe and
// cadsim.exe, two processes, and a person clicking the window's buttons ("取得", "時刻",
// "等時間日影", then "測定点指示" with a point picked and the map placed in the CAD). Each
// diagram is the one the command line draws for the same buildings, and the drawing the CAD
// saves afterwards holds them on their layers.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include <memory>

#include "app/acquisition.h"
#include "app/equal_inputs.h"
#include "app/sky_batch.h"
#include "app/sky_grid.h"
#include "app/sky_inputs.h"
#include "duration/equal_time.h"
#include "duration/shadow_counts.h"
#include "support/two_threads.h"
#include "app/run_inputs.h"
#include "app/settings.h"
#include "cadlink/win32/wide_text.h"
#include "cadlink/win32/win32_window_system.h"
#include "cadsim_fixture.h"
#include "cadsim_process.h"
#include "dxf/save_dxf.h"
#include "dxf/reader.h"
#include "dxf/writer.h"
#include "gui/win32/main_window.h"
#include "shadow/time_shadow.h"

namespace umbra {
namespace {

constexpr int kStartMs = 30000;
constexpr UINT kClickBoundMs = 120000;

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD got = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(std::wstring(path, got)).parent_path();
}

struct Found {
  std::wstring caption;
  HWND hwnd = nullptr;
};

BOOL CALLBACK FindPushButton(HWND hwnd, LPARAM lparam) {
  auto* found = reinterpret_cast<Found*>(lparam);
  wchar_t cls[64], text[64];
  GetClassNameW(hwnd, cls, 64);
  GetWindowTextW(hwnd, text, 64);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
  if (std::wstring_view(cls) == L"Button" && style == BS_PUSHBUTTON && found->caption == text) {
    found->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND PushButton(HWND window, const wchar_t* caption) {
  Found found{caption};
  EnumChildWindows(window, FindPushButton, reinterpret_cast<LPARAM>(&found));
  return found.hwnd;
}

// A click as the person makes it; the window answers once the command it starts has ended.
bool Click(HWND button) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kClickBoundMs, &ignored) != 0;
}

class GuiProcess {
 public:
  explicit GuiProcess(const std::filesystem::path& home) {
    SetEnvironmentVariableW(L"UMBRAFELL_HOME", home.c_str());  // inherited by the window
    std::wstring command = L"\"" + (ProgramFolder() / L"umbrafell-gui.exe").wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
      CloseHandle(info.hThread);
      process_ = info.hProcess;
      id_ = info.dwProcessId;
    }
    SetEnvironmentVariableW(L"UMBRAFELL_HOME", nullptr);
  }
  ~GuiProcess() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
    CloseHandle(process_);
  }
  HWND window(int timeoutMs) const {
    for (int waited = 0; process_ && waited < timeoutMs; waited += 50) {
      for (HWND hwnd = FindWindowExW(nullptr, nullptr, gui::kWindowClass, nullptr); hwnd;
           hwnd = FindWindowExW(nullptr, hwnd, gui::kWindowClass, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == id_ && IsWindowVisible(hwnd)) return hwnd;
      }
      Sleep(50);
    }
    return nullptr;
  }
  bool closed(HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return process_ && WaitForSingleObject(process_, 10000) == WAIT_OBJECT_0;
  }

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

TEST(WineEndToEnd, TheWindowsButtonsAcquireAndDrawTheTimeEqualTimeAndSkyDiagrams) {
  const std::filesystem::path dir = test::WineScratchDir(L"end to end");
  const std::filesystem::path home = dir / L"home";
  std::filesystem::create_directories(home);
  // The person selects the buildings, then picks the measurement point beside the town's
  // label and places its map.
  test::CadsimProcess cad(test::WriteTown(dir),
                          "select-at 1,1 100 101 103\npick 5000,5000\nplace 60000,0\n");
  ASSERT_TRUE(cad.WaitForWindows(kStartMs));
  {
    // The CAD is ready once its command line shows the idle prompt.
    win32::Win32WindowSystem windows;
    test::PumpHooks hooks;
    WindowCadChannel channel(windows, hooks);
    for (int waited = 0; waited < kStartMs && channel.ReadCommandLine() != kIdlePrompt;
         waited += 50) {
      channel.FindCadWindow();
      Sleep(50);
    }
  }
  GuiProcess gui(home);
  const HWND window = gui.window(kStartMs);
  ASSERT_NE(window, nullptr);
  const HWND acquire = PushButton(window, L"取得");
  const HWND time = PushButton(window, L"時刻");
  ASSERT_NE(acquire, nullptr);
  ASSERT_NE(time, nullptr);
  EXPECT_FALSE(IsWindowEnabled(time));  // nothing acquired yet
  ASSERT_TRUE(Click(acquire));
  EXPECT_TRUE(IsWindowEnabled(time));
  ASSERT_TRUE(Click(time));

  // What the command line draws for the buildings acquired, with a first run's settings.
  DxfTables tables;
  AcquiredBuildings buildings;
  ASSERT_TRUE(ReuseAcquisition(home / L"dxfnow.dxf", tables, buildings));
  const SettingsValues firstRun{};
  RunHooks quiet;
  const TimeShadowReading reading = ReadTimeShadow(TimeShadowTextsFrom(firstRun));
  ASSERT_TRUE(reading.setup);
  const TimeShadowResult times = DrawKageLine(buildings.BuildingLines, *reading.setup, quiet);
  EXPECT_EQ(Bytes(home / L"Umbrafell.dxf"), DxfFileBytes(times.items));

  const HWND equal = PushButton(window, L"等時間日影");
  ASSERT_NE(equal, nullptr);
  ASSERT_TRUE(Click(equal));
  const EqualTimeReading equalReading = ReadEqualTime(EqualTimeTextsFrom(firstRun));
  ASSERT_TRUE(equalReading.setup);
  auto counts = std::make_unique<ShadowCounts>();
  const EqualTimeResult contours =
      DrawToujikan5A(buildings.BuildingLines, *equalReading.setup, buildings.exportedText,
                     *counts, quiet, nullptr, TwoThreadCount(0));
  ASSERT_FALSE(contours.items.empty());
  EXPECT_EQ(Bytes(home / L"Umbrafell.dxf"), DxfFileBytes(contours.items));

  // Type A's "測定点指示" comes first; its map is placed at (60000, 0).
  const HWND skyMap = PushButton(window, L"測定点指示");
  ASSERT_NE(skyMap, nullptr);
  ASSERT_TRUE(Click(skyMap));
  EXPECT_TRUE(gui.closed(window));
  EXPECT_EQ(cad.Close(), 0);
  EXPECT_EQ(cad.unknown(), "");

  // The CAD's drawing holds each diagram on its layer.
  DxfTables saved;
  ASSERT_TRUE(ReadDxf(cad.saved(), saved).ok());
  for (const std::string& layer : {firstRun.layer.jikoku, firstRun.layer.touji}) {
    SCOPED_TRACE(layer);
    std::size_t onLayer = 0;
    for (const auto& line : saved.EntityLines) onLayer += line.layer == layer;
    for (const auto& polyline : saved.EntityPolylines) onLayer += polyline.layer == layer;
    EXPECT_GT(onLayer, 0u);
  }
  // The sky map's values, named by the label beside the point, are those the command line
  // writes for that point with its map at the same place.
  SkyGrid grid(2, std::vector<std::string>(kSkyGridColumns));
  grid[1] = {"1", "5000", "5000", "A棟", "0", "1", "1"};
  const SkyBatchResult sky = SkyBatchFiles(buildings.BuildingLines, grid, firstRun, kSkyTypeA,
                                           {60000, 0, 0}, buildings.exportedText, quiet);
  const std::filesystem::path skyFile = dir / L"sky.dxf";
  ASSERT_TRUE(SaveDxf(skyFile, sky.items).ok());
  DxfTables want;
  ASSERT_TRUE(ReadDxf(skyFile, want).ok());
  std::vector<std::string> wantTexts, drawnTexts;
  for (const TTextBlk& t : want.EntityTexts)
    if (t.layer == firstRun.layer.tenku && t.str.starts_with("天空率")) wantTexts.push_back(t.str);
  for (const TTextBlk& t : saved.EntityTexts)
    if (t.layer == firstRun.layer.tenku && (t.str.starts_with("天空率") || t.str == "測定点 A棟"))
      drawnTexts.push_back(t.str);
  ASSERT_EQ(wantTexts.size(), 1u);
  EXPECT_EQ(drawnTexts, (std::vector<std::string>{wantTexts[0], "測定点 A棟"}));
}

}  // namespace
}  // namespace umbra
