// gui/win32/main_window.h — the tool's window: one native control per control of the model,
// refreshed whenever the model changes one, and every click, key and choice handed back to
// the model. No decision lives here: what is enabled, what a key does, what a button starts
// are the model's.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_model.h"

namespace umbra::gui {

inline constexpr const wchar_t* kWindowClass = L"TForm1";
inline constexpr const wchar_t* kWindowCaption = L"Umbrafell ver.2020.12.06 Beta";

class MainWindow {
 public:
  MainWindow(HINSTANCE instance, WindowModel& model);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The native window of a model control (item: a radio group's button); nullptr if none.
  HWND native(ControlId id, int item = -1) const;
  // Shows the window and runs the message loop until it is closed (Tab moves between the
  // controls as in a dialog); the loop's exit code.
  int run();

 private:
  struct Native {
    ControlId id;
    HWND main = nullptr;
    std::vector<HWND> items;  // a radio group's buttons
    HWND label = nullptr;     // an edit box's caption
  };
  struct Target {
    ControlId id;
    int item = -1;
  };

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK EditProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR self);
  static LRESULT CALLBACK PreviewProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // A page's panel: the parent of its controls; what they tell their parent goes to handle().
  static LRESULT CALLBACK PanelProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT editKey(ControlId id, HWND edit, UINT message, WPARAM wparam, LPARAM lparam);
  void command(int id, int code, HWND from);
  LRESULT notify(const NMHDR& header);
  void contextMenu(HWND from, POINT at);
  void openMenu(ControlId menu, POINT at);

  void createFont();
  void createPanels();
  void createControls();
  void createDecorations();
  // A control at a box of the layout (client pixels at 96 DPI) on its page's panel, or on the
  // window itself for page -1.
  HWND child(int page, const wchar_t* cls, const std::wstring& text, DWORD style,
             const struct Box& box, int id, DWORD exStyle = 0);
  int newId(ControlId id, int item = -1);
  void refresh(ControlId id);
  void refreshGrid(const Control& c, HWND list);
  int scaled(int pixels) const;

  HINSTANCE instance_;
  WindowModel& model_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH pageBrush_ = nullptr;
  std::vector<HWND> panels_;  // one per page
  POINT panelOrigin_{};       // the pages' area in the window, at 96 DPI
  int dpi_ = 96;
  std::map<ControlId, Native> natives_;
  std::map<int, Target> targets_;
  std::vector<std::pair<int, HWND>> decorations_;  // page, window
  int nextId_ = 1000;
  bool refreshing_ = false;  // changes made by refresh() are not the person's
};

}  // namespace umbra::gui
