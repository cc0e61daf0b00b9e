// gui/win32/controls.h — the native controls: one small type per kind of control of the model,
// each made at its place of the layout, showing what the model holds and handing what the
// person does to it back to the model. The window reflects the notifications its children
// send to the control that sent them.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/window_layout.h"
#include "app/window_model.h"

namespace umbra::gui {

// One native window, as CreateWindowEx makes it.
struct ControlArgs {
  HWND parent = nullptr;
  const wchar_t* cls = nullptr;
  DWORD style = 0;  // WS_CHILD is always added
  RECT box{};       // in the parent's client pixels
  int id = -1;      // what its notifications carry; -1: nothing anyone reads
  HFONT font = nullptr;
  std::wstring text{};
  DWORD exStyle = 0;
};
HWND Create(const ControlArgs& args);

// Where the controls of a page are made: its panel (the window itself below the pages), the
// panel's top-left in the layout, the screen's DPI and the window's font.
struct Surface {
  HWND parent = nullptr;
  POINT origin{};  // at 96 DPI
  int dpi = kLayoutDpi;
  HFONT font = nullptr;

  int scaled(int pixels) const { return MulDiv(pixels, dpi, kLayoutDpi); }
  // A window at a box of the layout (at 96 DPI in the window's client area), with no id.
  ControlArgs at(const LayoutBox& box, const wchar_t* cls, DWORD style,
                 std::wstring text = {}) const;
};

class NativeControl;

// What a control needs of the window it lives in.
class ControlHost {
 public:
  virtual WindowModel& model() = 0;
  // A fresh id for one of the control's windows: what that window tells its parent goes to
  // the control, with item (which button of a group; -1 the control's own window).
  virtual int route(NativeControl& control, int item = -1) = 0;
  virtual HWND windowOf(ControlId id) const = 0;  // another control's window
  // Shows the model's state of a control again; what the native windows report meanwhile is
  // not the person's doing.
  virtual void refresh(ControlId id) = 0;

 protected:
  ~ControlHost() = default;
};

// A control of the model over its native windows.
class NativeControl {
 public:
  NativeControl(ControlHost& host, ControlId id) : host_(host), id_(id) {}
  virtual ~NativeControl() = default;
  NativeControl(const NativeControl&) = delete;
  NativeControl& operator=(const NativeControl&) = delete;

  ControlId id() const { return id_; }
  // Its window, or a button of a group (item); nullptr if none.
  HWND hwnd(int item = -1) const;
  // The model's state: shown or hidden, enabled or not, then what the kind shows.
  void show(const Control& c);
  // What one of its windows told the parent (item as given to route()).
  virtual void command(int /*item*/, int /*code*/) {}
  virtual LRESULT notify(const NMHDR& /*header*/) { return 0; }
  // A right click on it, at a point of the screen: the model's pop-up menu if it has one.
  void contextMenu(POINT at);

 protected:
  virtual void refresh(const Control& c) = 0;
  WindowModel& model() const { return host_.model(); }
  const Control& state() const { return host_.model()[id_]; }

  ControlHost& host_;
  const ControlId id_;
  HWND main_ = nullptr;
  std::vector<HWND> items_;  // a group's buttons
  HWND label_ = nullptr;     // an edit box's caption
};

// The pages and their panels, each panel the parent of its page's controls.
class PageControl final : public NativeControl {
 public:
  PageControl(ControlHost& host, const Control& c, const Placement& place, const Surface& window);
  // Where the controls of a page are made.
  Surface surface(int page) const;
  LRESULT notify(const NMHDR& header) override;

 private:
  void refresh(const Control& c) override;
  Surface window_;
  std::vector<HWND> panels_;
  POINT origin_{};  // the pages' area in the window, at 96 DPI
};

// The window classes the controls use (the pages' panels, the preview), once per process.
void RegisterControlClasses(HINSTANCE instance);

// The native control of a control of the model at its place; nullptr for the page control
// (a PageControl of its own) and a pop-up menu (made when it opens).
std::unique_ptr<NativeControl> MakeControl(ControlHost& host, const Control& c,
                                           const Placement& place, const Surface& surface);

}  // namespace umbra::gui
