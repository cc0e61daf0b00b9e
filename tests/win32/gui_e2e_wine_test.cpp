// tests/win32/gui_e2e_wine_test.cpp — the tool as the architect runs it: umbrafell-gui.exe and
// cadsim.exe, two processes, and a person clicking the window's buttons ("取得", "時刻",
// "等時間日影", then "測定点指示" with a point picked and the map placed in the CAD; and on the
// regulation check's page the zone chosen, "敷地指示", "道路等指示" and "判定"). Each diagram
// is the one the command line draws for the same buildings, and the drawing the CAD saves
// afterwards holds them on their layers.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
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

// The regulation check's end to end.
#include <atomic>
#include <thread>

// The sky-factor comparison's end to end.
#include "app/sky_check_drawings.h"
#include "app/sky_check_inputs.h"
#include "regulation/sky_study.h"

#include "app/boundary_inputs.h"
#include "app/check_inputs.h"
#include "dxf/selection.h"
#include "regulation/check.h"
#include "regulation/study.h"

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

// The page that holds the push button so captioned (the panel it lies on): the check page's
// and the sky-factor comparison's buttons share captions ("敷地指示", "判定"), so each is looked
// for on its own page.
HWND PageOf(HWND window, const wchar_t* caption) {
  const HWND button = PushButton(window, caption);
  return button ? GetParent(button) : nullptr;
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

// The CAD is ready once its command line shows the idle prompt.
void WaitForIdlePrompt() {
  win32::Win32WindowSystem windows;
  test::PumpHooks hooks;
  WindowCadChannel channel(windows, hooks);
  for (int waited = 0; waited < kStartMs && channel.ReadCommandLine() != kIdlePrompt; waited += 50) {
    channel.FindCadWindow();
    Sleep(50);
  }
}

TEST(WineEndToEnd, TheWindowsButtonsAcquireAndDrawTheTimeEqualTimeAndSkyDiagrams) {
  const std::filesystem::path dir = test::WineScratchDir(L"end to end");
  const std::filesystem::path home = dir / L"home";
  std::filesystem::create_directories(home);
  // The person selects the buildings, then picks the measurement point beside the town's
  // label and places its map.
  test::CadsimProcess cad(test::WriteTown(dir),
                          "select-at 1,1 100 101 103\npick 5000,5000\nplace 60000,0\n");
  ASSERT_TRUE(cad.WaitForWindows(kStartMs));
  WaitForIdlePrompt();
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


// The check page's drawing: a tower 10 m square and 25 m high of four thick lines on 建物
// (handles 100 to 103), the site 20 m square round it on 敷地 (104), a road 6 m wide along its
// north edge on 道路 (105).
std::filesystem::path WriteCheckTown(const std::filesystem::path& dir) {
  DxfItems items;
  BeginDxfWithHidden2(items);
  const TAcadPoint tower[] = {
      {5000, 5000, 0}, {15000, 5000, 0}, {15000, 15000, 0}, {5000, 15000, 0}};
  for (int i = 0; i < 4; ++i) {
    AddLine(items, LineBetween("建物", tower[i], tower[(i + 1) % 4]));
    items.push_back(Pair(39, "25000.0"));
  }
  auto outline = [&](const char* layer, std::initializer_list<std::pair<int, int>> corners) {
    AddPolyline(items, {.layer = layer, .closed = true});
    for (auto [x, y] : corners) {
      const TAcadPoint at{static_cast<long double>(x), static_cast<long double>(y), 0};
      AddVertex(items, VertexAt(layer, at));
    }
    AddSeqend(items);
  };
  outline("敷地", {{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
  outline("道路", {{-6000, 20000}, {26000, 20000}, {26000, 26000}, {-6000, 26000}});
  EndDxf(items);
  const std::filesystem::path path = dir / L"check.dxf";
  EXPECT_TRUE(SaveDxf(path, items).ok());
  return path;
}

// A drop-down list of the window whose first line (its prompt, or its first item) reads so.
struct FoundList {
  std::wstring line;
  int index = 0;
  HWND hwnd = nullptr;
};

BOOL CALLBACK FindList(HWND hwnd, LPARAM lparam) {
  auto* found = reinterpret_cast<FoundList*>(lparam);
  wchar_t cls[64], line[256];
  GetClassNameW(hwnd, cls, 64);
  if (std::wstring_view(cls) != L"ComboBox") return TRUE;
  const auto got = SendMessageW(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(found->index),
                                reinterpret_cast<LPARAM>(line));
  if (got < 0 || found->line != std::wstring_view(line, static_cast<std::size_t>(got))) return TRUE;
  found->hwnd = hwnd;
  return FALSE;
}

// The person opens the list whose line `index` reads `line` and takes the line `chosen`.
bool ChooseLine(HWND window, int index, const wchar_t* line, const wchar_t* chosen) {
  FoundList found{line, index};
  EnumChildWindows(window, FindList, reinterpret_cast<LPARAM>(&found));
  if (!found.hwnd) return false;
  const auto at = SendMessageW(found.hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(chosen));
  if (at == CB_ERR) return false;
  SendMessageW(found.hwnd, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(GetParent(found.hwnd), WM_COMMAND,
                             MAKEWPARAM(GetDlgCtrlID(found.hwnd), CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(found.hwnd), SMTO_NORMAL, kClickBoundMs,
                             &ignored) != 0;
}

// The person reads the verdict's message box (captioned so) when it comes and presses OK.
class VerdictReader {
 public:
  explicit VerdictReader(const wchar_t* caption = L"日影規制")
      : caption_(caption), thread_([this] { read(); }) {}
  ~VerdictReader() { text(); }
  std::string text() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return text_;
  }

 private:
  void read() {
    while (!done_) {
      if (HWND box = FindWindowW(L"#32770", caption_)) {
        wchar_t text[4096];
        const UINT got = GetDlgItemTextW(box, 0xFFFF, text, 4096);
        text_ = win32::Narrow(std::wstring_view(text, got));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(50);
    }
  }
  const wchar_t* caption_;
  std::atomic<bool> done_ = false;
  std::string text_;
  std::thread thread_;
};

std::vector<TLineEnt> LayerSegments(const std::filesystem::path& drawing,
                                    const std::string& layer) {
  DxfTables tables;
  EXPECT_TRUE(ReadDxf(drawing, tables).ok());
  KeepEntitiesOnLayers(tables, {layer});
  return SiteSegments(tables);
}

TEST(WineEndToEnd, TheCheckPageChecksTheBuildingsAndInsertsTheCommandLinesStudy) {
  const std::filesystem::path dir = test::WineScratchDir(L"check end to end");
  const std::filesystem::path home = dir / L"home";
  std::filesystem::create_directories(home);
  const std::filesystem::path drawing = WriteCheckTown(dir);
  // The person selects the tower, then the site, then the road.
  test::CadsimProcess cad(drawing,
                          "select-at 1,1 100 101 102 103\nselect-at 1,1 104\nselect-at 1,1 105\n");
  ASSERT_TRUE(cad.WaitForWindows(kStartMs));
  WaitForIdlePrompt();
  GuiProcess gui(home);
  const HWND window = gui.window(kStartMs);
  ASSERT_NE(window, nullptr);
  const HWND page = PageOf(window, L"道路等指示");
  ASSERT_NE(page, nullptr);
  const HWND run = PushButton(page, L"判定");
  ASSERT_NE(run, nullptr);
  EXPECT_FALSE(IsWindowEnabled(run));  // nothing acquired yet
  ASSERT_TRUE(Click(PushButton(window, L"取得")));
  EXPECT_TRUE(IsWindowEnabled(run));
  ASSERT_TRUE(ChooseLine(page, 0, L"用途地域を選択", L"第一種中高層住居専用地域"));
  ASSERT_TRUE(ChooseLine(page, 1, L"（一）", L"（二）"));
  ASSERT_TRUE(Click(PushButton(page, L"敷地指示")));
  ASSERT_TRUE(Click(PushButton(page, L"道路等指示")));
  std::string verdict;
  {
    VerdictReader reader;
    ASSERT_TRUE(Click(run));
    verdict = reader.text();
  }
  EXPECT_TRUE(verdict.starts_with("判定：")) << verdict;
  EXPECT_NE(verdict.find("5mライン 最大 "), std::string::npos) << verdict;

  // What the command line's check draws for the same inputs, with a first run's settings.
  const SettingsValues firstRun{};
  const RegulationReading regulation =
      ChooseRegulation(*BuiltInZoneTable().table, {"mid-high-1", 2, "", false});
  ASSERT_TRUE(regulation.regulation);
  const CheckReading reading = ReadCheck(CheckTextsFrom(firstRun), *regulation.regulation);
  ASSERT_TRUE(reading.setup);
  DxfTables tables;
  AcquiredBuildings buildings;
  ASSERT_TRUE(ReuseAcquisition(home / L"dxfnow.dxf", tables, buildings));
  const SiteConditions conditions{{LayerSegments(drawing, "道路")}, 0.0, {}};
  auto counts = std::make_unique<ShadowCounts>();
  RunHooks quiet;
  const CheckResult result =
      CheckRegulation(buildings.BuildingLines, LayerSegments(drawing, "敷地"), *reading.setup,
                      *counts, quiet, TwoThreadCount(0), conditions);
  ASSERT_TRUE(result.checked());
  DxfItems study{NorthComment(90.0)};
  const DxfItems drawn = DrawCheckStudy(result, *reading.setup, buildings.exportedText);
  study.insert(study.end(), drawn.begin(), drawn.end());
  EXPECT_EQ(Bytes(home / L"Umbrafell.dxf"), DxfFileBytes(study));
  EXPECT_NE(verdict.find(result.pass() ? "判定：適合" : "判定：不適合"), std::string::npos);

  EXPECT_TRUE(gui.closed(window));
  EXPECT_EQ(cad.Close(), 0);
  EXPECT_EQ(cad.unknown(), "");
  DxfTables saved;
  ASSERT_TRUE(ReadDxf(cad.saved(), saved).ok());
  std::size_t marks = 0;
  for (const auto& text : saved.EntityTexts) marks += text.layer == kCheckLayer;
  EXPECT_GT(marks, 0u);
}

TEST(WineEndToEnd, TheSkyFactorPageComparesTheBuildingsAndInsertsTheCommandLinesDrawings) {
  const std::filesystem::path dir = test::WineScratchDir(L"sky check end to end");
  const std::filesystem::path home = dir / L"home";
  std::filesystem::create_directories(home);
  const std::filesystem::path drawing = WriteCheckTown(dir);
  // The person selects the tower, then the site, then the road.
  test::CadsimProcess cad(drawing,
                          "select-at 1,1 100 101 102 103\nselect-at 1,1 104\nselect-at 1,1 105\n");
  ASSERT_TRUE(cad.WaitForWindows(kStartMs));
  WaitForIdlePrompt();
  GuiProcess gui(home);
  const HWND window = gui.window(kStartMs);
  ASSERT_NE(window, nullptr);
  const HWND page = PageOf(window, L"道路指示");
  ASSERT_NE(page, nullptr);
  const HWND run = PushButton(page, L"判定");
  ASSERT_NE(run, nullptr);
  EXPECT_FALSE(IsWindowEnabled(run));  // nothing acquired yet
  ASSERT_TRUE(Click(PushButton(window, L"取得")));
  EXPECT_TRUE(IsWindowEnabled(run));
  // Only the comparison's zone list holds the commercial zone, which the shadow regulation's
  // table does not limit.
  const std::vector<std::string> zones = SlantZoneItems();
  const auto commercial = std::find(zones.begin(), zones.end(), "商業地域");
  ASSERT_NE(commercial, zones.end());
  ASSERT_TRUE(ChooseLine(page, static_cast<int>(commercial - zones.begin()) + 1, L"商業地域",
                         L"第一種中高層住居専用地域"));
  ASSERT_TRUE(Click(PushButton(page, L"敷地指示")));
  ASSERT_TRUE(Click(PushButton(page, L"道路指示")));
  const std::string picked = Bytes(home / L"Umbrafell.dxf");  // the export of the last pick
  std::string verdict;
  {
    VerdictReader reader(L"天空率");
    ASSERT_TRUE(Click(run));
    verdict = reader.text();
  }

  // What the command line's comparison gives for the same inputs, with a first run's settings.
  DxfTables tables;
  AcquiredBuildings buildings;
  ASSERT_TRUE(ReuseAcquisition(home / L"dxfnow.dxf", tables, buildings));
  SkyCheckOptions options;
  options.zone = "mid-high-1";
  options.farPercent = 200;
  options.shadowRegulated = true;  // ticked with the mid-high zone
  RunHooks quiet;
  const SkyCheckResult result =
      SkyCheck(SlantSiteOf(LayerSegments(drawing, "敷地"), {LayerSegments(drawing, "道路")},
                           buildings.BuildingLines),
               options, quiet, 2);
  ASSERT_TRUE(result.checked());
  const std::string want = SkyCheckVerdictText(result);
  EXPECT_TRUE(verdict.starts_with(want.substr(0, want.find('\n')))) << verdict;
  const SettingsValues firstRun{};
  const DxfItems study = DrawSkyCheckStudy(result, 300.0, buildings.exportedText);
  const std::vector<DxfItems> maps = SkyCheckWorstMaps(
      result, *SkyMapStyleFrom(firstRun, kSkyTypeA).style, buildings.exportedText);
  // The last file inserted is the last comparison's maps, or the study; without them the
  // exchange file is as the last pick left it.
  if (!maps.empty()) {
    EXPECT_EQ(Bytes(home / L"Umbrafell.dxf"), DxfFileBytes(maps.back()));
  } else if (!study.empty()) {
    DxfItems file{NorthComment(90.0)};
    file.insert(file.end(), study.begin(), study.end());
    EXPECT_EQ(Bytes(home / L"Umbrafell.dxf"), DxfFileBytes(file));
  } else {
    EXPECT_EQ(Bytes(home / L"Umbrafell.dxf"), picked);
  }
  EXPECT_TRUE(gui.closed(window));
  EXPECT_EQ(cad.Close(), 0);
  EXPECT_EQ(cad.unknown(), "");
  // The settings file keeps the page's zone by its key.
  EXPECT_NE(Bytes(home / L"Umbrafell.ini").find("youto=mid-high-1"), std::string::npos);
}

}  // namespace
}  // namespace umbra
