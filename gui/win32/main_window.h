// gui/win32/main_window.h — the tool's window: the pages and one native control per control of
// the model, at its place of the layout, refreshed whenever the model changes one; what a
// child reports goes to the control it belongs to. No decision lives here: what is enabled,
// what a key does, what a button starts are the model's.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "app/window_model.h"
#include "gui/win32/controls.h"

namespace umbra::gui {

inline constexpr const wchar_t* kWindowClass = L"TForm1";

class MainWindow final : private ControlHost {
 public:
  MainWindow(HINSTANCE instance, WindowModel& model);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The native window of a model control (item: a group's button); nullptr if none.
  HWND native(ControlId id, int item = -1) const;
  // Shows the window where the model keeps it (centred if nowhere) and runs the message loop
  // until it is closed (Tab moves between the controls as in a dialog); the loop's exit code.
  int run();

 private:
  struct Route {
    NativeControl* control;
    int item;
  };

  // ControlHost
  WindowModel& model() override { return model_; }
  int route(NativeControl& control, int item) override;
  HWND windowOf(ControlId id) const override { return native(id); }
  void refresh(ControlId id) override;

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  const Route* routeOf(int id) const;
  void place();
  void createFont();
  void createControls();
  void createDecorations();

  WindowModel& model_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH pageBrush_ = nullptr;
  int dpi_ = kLayoutDpi;
  PageControl* pages_ = nullptr;
  std::map<ControlId, std::unique_ptr<NativeControl>> controls_;
  std::map<int, Route> routes_;  // a child's id -> the control it belongs to
  int nextId_ = 1000;
  bool refreshing_ = false;  // what the children report during a refresh is not the person's
};

}  // namespace umbra::gui
