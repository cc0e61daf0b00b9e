// tests/win32/gui_wine_test.cpp — the window over a model, in this process: each control of the
// model has its native control, and what the person does to the native controls reaches the
// model, which the controls then show.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/window_controls.h"
#include "app/window_layout.h"
#include "app/window_model.h"
#include "cadlink/win32/wide_text.h"
#include "cadlink/win32/win32_window_system.h"
#include "cadsim_fixture.h"
#include "cadsim_process.h"
#include "gui/win32/main_window.h"
#include "gui/win32/win32_ui.h"

namespace umbra {
namespace {

// The person's screen over the real window, recorded: no message box may stop a test, and
// each records the window that owns it. Staying on top is the real window's.
struct RecordingUi : gui::Win32Ui {
  std::vector<std::string> shown;
  std::vector<HWND> owners;
  std::string clipboard;
  void showMessageBox(HWND owner, const std::wstring& text, const std::wstring&) override {
    shown.push_back(win32::Narrow(text));
    owners.push_back(owner);
  }
  void minimise() override {}
  void restore() override {}
  void setClipboardText(std::string_view text) override { clipboard = text; }
  void pumpEvents() override {}
  void pause(int) override {}
};

ProgramFiles FilesIn(const std::filesystem::path& dir) {
  return {dir, dir, dir / "Umbrafell.ini", dir / "kage_ido.txt", dir / "Umbrafell.dxf",
          dir / "dxfnow.dxf", dir / "dxfpre.dxf"};
}

std::string Text(HWND hwnd) {
  wchar_t text[512];
  const int got = GetWindowTextW(hwnd, text, 512);
  return win32::Narrow(std::wstring_view(text, static_cast<std::size_t>(got)));
}

struct GuiSetup {
  RecordingUi ui;
  win32::Win32WindowSystem windows;
  UiPumpHooks pumping{ui};
  WindowCadChannel channel{windows, pumping};
  std::filesystem::path dir = test::WineScratchDir(L"gui");
  WindowModel model{ui, channel, FilesIn(dir)};
  gui::MainWindow window{GetModuleHandleW(nullptr), model};

  // The window opens as the program opens it: the model once the view is there.
  explicit GuiSetup(bool opened = true) {
    ui.attach(window.hwnd());
    if (opened) open();
  }
  void open() {
    model.open();
    ShowWindow(window.hwnd(), SW_SHOWNORMAL);
  }

  HWND operator()(ControlId id, int item = -1) const { return window.native(id, item); }
  void type(ControlId box, wchar_t key) { SendMessageW((*this)(box), WM_CHAR, key, 1); }
};

TEST(WineWindow, EveryControlOfTheModelHasItsNativeControl) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  GuiSetup s;
  EXPECT_EQ(Text(s.window.hwnd()), "Umbrafell ver.2020.12.06 Beta");
  EXPECT_TRUE(GetWindowLongW(s.window.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  for (const Control& c : s.model.controls().all()) {
    SCOPED_TRACE(FormName(c.id));
    if (c.kind == ControlKind::PopupMenu) continue;
    ASSERT_NE(PlacementOf(c.id), nullptr);  // every control has its place
    HWND hwnd = s(c.id);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(IsWindowEnabled(hwnd) != 0, c.enabled);
    // Every caption shown is the model's, "作図" of the preview's button too.
    if (c.kind == ControlKind::Button || c.kind == ControlKind::SpeedButton ||
        c.kind == ControlKind::Label) {
      EXPECT_EQ(Text(hwnd), c.caption);
    }
    if (c.kind == ControlKind::Edit) {
      EXPECT_EQ(Text(hwnd), c.text);
    }
  }
  EXPECT_FALSE(IsWindowVisible(s(ControlId::HiddenPointsButton)));  // never shown
}

bool Topmost(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The view keeps nothing on top of its own accord: opening, the model asks for it, and the
// window is there to take it; a file it cannot read is told in a box the window owns.
TEST(WineWindow, OpeningPutsTheWindowOnTopAndOwnsItsMessages) {
  GuiSetup s(false);
  std::filesystem::create_directory(s.dir / L"kage_ido.txt");  // a folder: not a place list
  EXPECT_FALSE(Topmost(s.window.hwnd()));
  EXPECT_FALSE(s.model.onTop());
  s.open();
  EXPECT_TRUE(s.model.onTop());
  EXPECT_TRUE(Topmost(s.window.hwnd()));
  ASSERT_EQ(s.ui.owners.size(), 1u);
  EXPECT_EQ(s.ui.owners[0], s.window.hwnd());
  EXPECT_NE(s.ui.shown[0].find("kage_ido.txt"), std::string::npos) << s.ui.shown[0];
}

// The lines a drop-down list shows: its prompt, then its items.
std::vector<std::string> ComboLines(HWND combo) {
  std::vector<std::string> lines;
  const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t line[256];
    const auto got = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                  reinterpret_cast<LPARAM>(line));
    const std::wstring_view text(line, got < 0 ? 0 : static_cast<std::size_t>(got));
    lines.push_back(win32::Narrow(text));
  }
  return lines;
}

// The check page's option and plane lists follow the zone chosen, also when the next zone has
// as many items as the last (one plane of 1.5 m, then one of 4 m).
TEST(WineWindow, TheCheckPagesListsFollowTheZone) {
  GuiSetup s;
  const std::vector<std::string>& zones = s.model[ControlId::CheckZone].items;
  auto zone = [&](const char* name) {
    return static_cast<int>(std::find(zones.begin(), zones.end(), name) - zones.begin());
  };
  struct Case {
    const char* zone;
    std::vector<std::string> options, planes;
  };
  const Case cases[] = {
      {"第一種低層住居専用地域", {"", "（一）", "（二）", "（三）"}, {"", "1.5"}},
      {"用途地域の指定のない区域（ロ）", {"", "（一）", "（二）", "（三）"}, {"", "4"}},
      {"第一種住居地域", {"", "（一）", "（二）"}, {"", "4", "6.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const HWND list = s(ControlId::CheckZone);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(zone(c.zone) + 1), 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(s.model[ControlId::CheckZone].itemIndex, zone(c.zone));
    EXPECT_EQ(ComboLines(s(ControlId::CheckOption)), c.options);
    EXPECT_EQ(ComboLines(s(ControlId::CheckPlane)), c.planes);
    EXPECT_EQ(SendMessageW(s(ControlId::CheckPlane), CB_GETCURSEL, 0, 0), 1);
  }
}

TEST(WineWindow, KeysClicksAndChoicesReachTheModel) {
  GuiSetup s;
  // Keys: "-" is refused by the plane height and taken by true north.
  s.type(ControlId::PlaneHeight, L'-');
  EXPECT_EQ(Text(s(ControlId::PlaneHeight)), s.model[ControlId::PlaneHeight].text);
  EXPECT_EQ(s.model[ControlId::PlaneHeight].text.find('-'), std::string::npos);
  SendMessageW(s(ControlId::TrueNorth), EM_SETSEL, 0, -1);
  s.type(ControlId::TrueNorth, L'-');
  s.type(ControlId::TrueNorth, L'5');
  EXPECT_EQ(s.model[ControlId::TrueNorth].text, "-5");
  EXPECT_EQ(Text(s(ControlId::TrueNorth)), "-5");
  // Enter moves the focus as the model says.
  SetFocus(s(ControlId::LatitudeDegrees));
  s.type(ControlId::LatitudeDegrees, L'\r');
  EXPECT_EQ(s.model.focus(), ControlId::LatitudeMinutes);
  EXPECT_EQ(GetFocus(), s(ControlId::LatitudeMinutes));

  // A radio item, a check box, a duration of the check list.
  SendMessageW(s(ControlId::Season, 2), BM_CLICK, 0, 0);
  EXPECT_EQ(s.model[ControlId::Season].itemIndex, 2);
  EXPECT_EQ(SendMessageW(s(ControlId::Season, 2), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(s(ControlId::Season, 0), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  const bool wasChecked = s.model[ControlId::PreviewBelow].checked;
  SendMessageW(s(ControlId::PreviewBelow), BM_CLICK, 0, 0);
  EXPECT_NE(s.model[ControlId::PreviewBelow].checked, wasChecked);
  const bool durationWas = s.model[ControlId::Durations].itemChecks[3];
  SendMessageW(s(ControlId::Durations, 3), BM_CLICK, 0, 0);
  EXPECT_NE(s.model[ControlId::Durations].itemChecks[3], durationWas);
  EXPECT_EQ(SendMessageW(s(ControlId::Durations, 3), BM_GETCHECK, 0, 0) == BST_CHECKED,
            !durationWas);

  // A disabled button does nothing; the model's page is the page shown.
  SendMessageW(s(ControlId::DrawTimeShadows), BM_CLICK, 0, 0);
  EXPECT_TRUE(s.ui.shown.empty());
  ASSERT_TRUE(s.model.choose(ControlId::Pages, 2));
  EXPECT_TRUE(IsWindowVisible(s(ControlId::PointsGrid)));
  EXPECT_FALSE(IsWindowVisible(s(ControlId::Acquire)));
  EXPECT_EQ(SendMessageW(s(ControlId::Pages), TCM_GETCURSEL, 0, 0), 2);
}

TEST(WineWindow, TheGridShowsTheModelsCellsAndItsHeaders) {
  GuiSetup s;
  HWND grid = s(ControlId::SkyGrid);
  HWND header = reinterpret_cast<HWND>(SendMessageW(grid, LVM_GETHEADER, 0, 0));
  const TextGrid& cells = s.model[ControlId::SkyGrid].cells;
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(cells[0].size()));
  EXPECT_EQ(SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0),
            static_cast<LRESULT>(cells.size() - 1));
}

// An item of a control's pop-up menu chosen as the person does with the keys: they wait in
// the window's queue, and the menu's own loop takes them once it has opened.
void ChooseFromMenu(HWND owner, HWND control, int downs) {
  for (int i = 0; i < downs; ++i) PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(owner, WM_KEYDOWN, VK_RETURN, 0);
  RECT r{};
  GetWindowRect(control, &r);
  SendMessageW(GetParent(control), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control),
               MAKELPARAM(r.left + 5, r.top + 5));
}

std::wstring ListCell(HWND list, int item, int column) {
  wchar_t text[128] = L"";
  LVITEMW cell{};
  cell.iSubItem = column;
  cell.pszText = text;
  cell.cchTextMax = 128;
  SendMessageW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&cell));
  return text;
}

TEST(WineWindow, ThePopUpMenusReachTheModelAndThePreviewShowsItsImage) {
  GuiSetup s;
  // The grid's menu: its rows reversed, then all cells copied.
  s.model.controls().change(ControlId::SkyGrid, [](Control& c) {
    c.cells.resize(3, std::vector<std::string>(c.cells[0].size()));
    c.cells[1] = {"1", "10", "20", "P1", "0", "", ""};
    c.cells[2] = {"2", "30", "40", "P2", "0", "", ""};
  });
  ChooseFromMenu(s.window.hwnd(), s(ControlId::SkyGrid), 1);
  EXPECT_EQ(s.model[ControlId::SkyGrid].cells[1][3], "P2");
  EXPECT_EQ(ListCell(s(ControlId::SkyGrid), 0, 3), L"P2");
  ChooseFromMenu(s.window.hwnd(), s(ControlId::SkyGrid), 2);  // the separator is stepped over
  EXPECT_NE(s.ui.clipboard.find("P2"), std::string::npos) << s.ui.clipboard;
  EXPECT_LT(s.ui.clipboard.find("P2"), s.ui.clipboard.find("P1"));

  // The menu of "取得": the acquisition kept from an earlier run is taken again.
  std::filesystem::copy_file(test::WriteTown(s.dir), s.dir / L"dxfnow.dxf",
                             std::filesystem::copy_options::overwrite_existing);
  ChooseFromMenu(s.window.hwnd(), s(ControlId::Acquire), 1);
  ASSERT_FALSE(s.model.buildings().BuildingLines.empty());
  EXPECT_TRUE(IsWindowEnabled(s(ControlId::DrawTimeShadows)));

  // The preview shows the model's image pixel for pixel (stretched when the DPI scales it).
  HWND image = s(ControlId::Preview);
  ASSERT_TRUE(s.model.choose(ControlId::Pages, 0));
  RedrawWindow(image, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::vector<std::uint8_t>& rgb = s.model.preview();
  RECT r{};
  GetClientRect(image, &r);
  HDC dc = GetDC(image);
  int lit = 0, differing = 0;
  for (int y = 0; y < kPreviewSide; y += 3) {
    for (int x = 0; x < kPreviewSide; x += 3) {
      const std::size_t at = (static_cast<std::size_t>(y) * kPreviewSide + x) * 3;
      const COLORREF want = RGB(rgb[at], rgb[at + 1], rgb[at + 2]);
      const COLORREF shown =
          GetPixel(dc, x * r.right / kPreviewSide, y * r.bottom / kPreviewSide);
      lit += want != RGB(0, 0, 0);
      differing += shown != want;
    }
  }
  ReleaseDC(image, dc);
  EXPECT_GT(lit, 0);  // the buildings are drawn
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace umbra
