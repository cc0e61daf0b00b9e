// tests/win32/channel_wine_test.cpp — the channel's Windows realisation driving cadsim.exe in
// another process, as it will drive the host CAD: finding it, typing, reading, variables, the
// history through the clipboard, a wait ended by a real Escape key, an acquisition with its
// export, and insertions.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/acquisition.h"
#include "cadlink/insertion.h"
#include "cadlink/win32/win32_window_system.h"
#include "cadsim_fixture.h"
#include "cadsim_process.h"
#include "dxf/reader.h"

namespace umbra {
namespace {

// Wine starts a program's first window slowly on a fresh prefix.
constexpr int kStartMs = 30000;

struct Session {
  std::filesystem::path dir;
  test::CadsimProcess cad;
  win32::Win32WindowSystem windows;
  test::PumpHooks hooks;
  test::Messages messages;
  WindowCadChannel channel{windows, hooks};

  Session(const std::wstring& name, std::string_view script)
      : dir(test::WineScratchDir(name)), cad(test::WriteTown(dir), script) {}

  // Started, found by the channel as the CAD of that process, and ready: its windows are
  // made one after another, and the command line shows the idle prompt once all are there.
  void find() {
    ASSERT_TRUE(cad.started());
    ASSERT_TRUE(cad.WaitForWindows(kStartMs));
    for (int waited = 0; waited < kStartMs; waited += 50) {
      channel.FindCadWindow();
      if (channel.cadWindow() != kNoWindow && channel.ReadCommandLine() == kIdlePrompt) break;
      Sleep(50);
    }
    ASSERT_NE(channel.cadWindow(), kNoWindow);
    ASSERT_EQ(channel.cadProcess(), cad.id());
  }
};

void PressEscape(bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = VK_ESCAPE;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

// The lines of a layer in the drawing the CAD saved on exit.
std::vector<TAcadLineBlk> SavedLines(const test::CadsimProcess& cad, const std::string& layer) {
  DxfTables tables;
  ReadDxf(cad.saved(), tables);
  std::vector<TAcadLineBlk> lines;
  for (const auto& line : tables.EntityLines) {
    if (line.layer == layer) lines.push_back(line);
  }
  return lines;
}

TEST(WineChannel, FindsTheCadTypesAndReadsItsVariablesAndHistory) {
  Session s(L"variables", "");
  s.find();
  ASSERT_TRUE(s.channel.ActivateCad());
  EXPECT_TRUE(s.channel.CadAlive());
  EXPECT_EQ(s.channel.ReadCommandLine(), kIdlePrompt);
  EXPECT_EQ(s.channel.GetCadVariable("OSMODE"), "37");
  EXPECT_EQ(s.channel.GetCadVariable("DIMSCALE"), "1.0000");
  // Read-only: the CAD prints it into its history, which comes back through the clipboard.
  EXPECT_EQ(s.channel.GetCadVariable("ACADVER"), "\"AC1015\"");
  std::vector<std::string> history;
  ASSERT_GT(s.channel.ReadCommandHistory(history), 1);
  EXPECT_EQ(history.front().back(), '\r');  // the pieces keep their carriage returns
  // A prompt with a Japanese text, then Escape back to idle.
  EXPECT_TRUE(s.channel.TypeCommand("_iD\r"));
  EXPECT_NE(s.channel.ReadCommandLine(), kIdlePrompt);
  EXPECT_TRUE(s.channel.TypeCommand("\x1b"));
  EXPECT_EQ(s.channel.WaitForPrompt(50, 5), kWaitIdle);
  EXPECT_EQ(s.cad.Close(), 0);
  EXPECT_EQ(s.cad.unknown(), "");
  EXPECT_EQ(s.cad.received(),
            "'SETVAR OSMODE\r\x1b'SETVAR DIMSCALE\r\x1b"
            "ACADVER\r\x1b\x1b"
            "COPYHIST\r\x1b\x1b"
            "COPYHIST\r_iD\r\x1b");
}

TEST(WineChannel, AWaitEndsAtARealEscapeKeyAndWhenTheCadCloses) {
  {
    Session s(L"escape", "");
    s.find();
    ASSERT_TRUE(s.channel.TypeCommand("_iD\r"));  // the CAD asks for a point
    std::jthread person([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      PressEscape(true);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.channel.WaitForPrompt(50, 20), kWaitCancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    person.join();
    PressEscape(false);
    EXPECT_EQ(s.cad.Close(), 0);
  }
  {
    Session s(L"closing", "idle 1500\nclose\n");
    s.find();
    ASSERT_TRUE(s.channel.TypeCommand("_iD\r"));
    EXPECT_EQ(s.channel.WaitForPrompt(50, 20), kWaitFailed);
    EXPECT_EQ(s.cad.WaitForExit(10000), 0);
    EXPECT_FALSE(s.channel.CadAlive());
  }
}

TEST(WineChannel, AnAcquisitionExportsTheSelectionAndResultsAreInserted) {
  Session s(L"acquire", "select-at 1,1 100 103\nplace 5000,5000\n");
  s.find();
  const AcquisitionFiles files{s.dir / "Umbrafell.dxf", s.dir / "dxfnow.dxf",
                               s.dir / "dxfpre.dxf"};
  DxfTables tables;
  AcquiredBuildings buildings;
  ASSERT_EQ(AcquireBuildings(s.channel, files, tables, buildings, s.messages),
            AcquireOutcome::Taken);
  // A thick line gives its foot, its top and two vertical edges; the square's sides stay.
  EXPECT_EQ(buildings.BuildingLines.size(), 4u + 4u);
  EXPECT_TRUE(std::filesystem::exists(files.current));

  // Exploded at a point and turned; then a block the person places.
  test::WriteResult(files.exchange);
  EXPECT_EQ(InsertResult(s.channel, InsertFeature::BatchResults, files.exchange,
                         {{20000, 30000, 0}, 180.0L}, s.messages),
            kWaitIdle);
  EXPECT_EQ(InsertResult(s.channel, InsertFeature::PositionTable, files.exchange, {}, s.messages),
            kWaitIdle);
  EXPECT_TRUE(s.messages.shown.empty());
  EXPECT_EQ(s.cad.Close(), 0);
  EXPECT_EQ(s.cad.unknown(), "");
  // The exchange path was typed in full, Japanese folder name and all.
  const auto typedPath = files.exchange.u8string();
  EXPECT_NE(s.cad.received().find(std::string(typedPath.begin(), typedPath.end())),
            std::string::npos);

  const auto lines = SavedLines(s.cad, "KAGE_JIKOKU");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].ed.x, 19000.0L, 1e-9L);
  EXPECT_NEAR(lines[0].ed.y, 30000.0L, 1e-9L);
  EXPECT_NEAR(lines[1].st.x, 5000.0L, 1e-9L);
  EXPECT_NEAR(lines[1].ed.x, 6000.0L, 1e-9L);
  EXPECT_NEAR(lines[1].ed.y, 5000.0L, 1e-9L);
}

}  // namespace
}  // namespace umbra
