// gui/win32/gui_page.cpp — gui-page.exe PAGE: the window over a fresh model with that
// page shown, for the screenshots of the documentation (make screenshots).
#include <windows.h>

#include <commctrl.h>

#include <cwchar>

#include "app/program_files.h"
#include "app/window_model.h"
#include "cadlink/window_channel.h"
#include "cadlink/win32/win32_window_system.h"
#include "gui/win32/main_window.h"
#include "gui/win32/win32_ui.h"

// Reads a page number from the command line, builds the UI services, the CAD channel and the
// model, puts the window over them and runs it on that page. The window is attached to ui before
// model.open(), so that what the model asks of the screen reaches it. The position is set to 0, 0
// after open() because run() places the window from the model once more.
int wmain(int argc, wchar_t** argv) {
  using namespace umbra;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // With no argument, or one that does not begin with a number, this is 0, the first tab.
  const int page = argc > 1 ? static_cast<int>(std::wcstol(argv[1], nullptr, 10)) : 0;
  const std::optional<ProgramFiles> files = ResolveProgramFiles(CurrentProgramEnvironment());
  if (!files) return 2;
  gui::Win32Ui ui;
  win32::Win32WindowSystem windows;
  UiPumpHooks pumping(ui);
  WindowCadChannel channel(windows, pumping);
  WindowModel model(ui, channel, *files);
  gui::MainWindow window(GetModuleHandleW(nullptr), model);
  ui.attach(window.hwnd());
  model.open();
  model.left = 0;
  model.top = 0;
  model.choose(ControlId::Pages, page);
  return window.run();
}
