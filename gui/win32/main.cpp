// gui/win32/main.cpp — umbrafell-gui.exe: the window over the model, driving the host CAD.
#include <windows.h>

#include <commctrl.h>

#include "app/program_files.h"
#include "app/window_model.h"
#include "cadlink/window_channel.h"
#include "cadlink/win32/win32_window_system.h"
#include "support/message_sink.h"
#include "gui/win32/main_window.h"
#include "gui/win32/win32_ui.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace umbra;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES |
                                                     ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                     ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const std::optional<ProgramFiles> files = ResolveProgramFiles(CurrentProgramEnvironment());
  if (!files) {
    MessageBoxW(nullptr, L"The program's folder cannot be found.", L"Penumbrix", MB_OK);
    return 2;
  }
  gui::Win32Ui ui;
  win32::Win32WindowSystem windows;
  UiPumpHooks pumping(ui);
  WindowCadChannel channel(windows, pumping);
  WindowModel model(ui, channel, *files);
  gui::MainWindow window(instance, model);
  ui.attach(window.hwnd());
  model.open();  // what it asks of the screen, on top and any message, is the window's
  return window.run();
}
