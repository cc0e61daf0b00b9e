// gui/win32/control_kinds.h — the kinds of native control, each made from the model's control
// and its place: buttons (button_controls.cpp), boxes that hold a text or a number
// (text_controls.cpp), the grid and the preview (view_controls.cpp).
#pragma once

#include "gui/win32/controls.h"

namespace umbra::gui {

inline constexpr const wchar_t* kPanelClass = L"UmbrafellPage";
inline constexpr const wchar_t* kPreviewClass = L"UmbrafellPreview";

// A button or a speed button: a click runs the model's command.
class PushButton final : public NativeControl {
 public:
  PushButton(ControlHost& host, const Control& c, const Placement& place, const Surface& s);
  void command(int item, int code) override;

 private:
  void refresh(const Control& c) override;
};

class CheckBox final : public NativeControl {
 public:
  CheckBox(ControlHost& host, const Control& c, const Placement& place, const Surface& s);
  void command(int item, int code) override;

 private:
  void refresh(const Control& c) override;
};

// A frame holding one radio button per item, side by side.
class RadioGroup final : public NativeControl {
 public:
  RadioGroup(ControlHost& host, const Control& c, const Placement& place, const Surface& s);
  void command(int item, int code) override;

 private:
  void refresh(const Control& c) override;
};

// A sunken frame holding one check box per item, in two columns.
class CheckListBox final : public NativeControl {
 public:
  CheckListBox(ControlHost& host, const Control& c, const Placement& place, const Surface& s);
  void command(int item, int code) override;

 private:
  void refresh(const Control& c) override;
};

// An edit box, with its caption beside it where the layout has room for one. Every key goes
// through the model's filter; Enter is the box's and moves the focus where the model says.
class Edit final : public NativeControl {
 public:
  Edit(ControlHost& host, const Control& c, const Placement& place, const Surface& s);
  ~Edit() override;
  void command(int item, int code) override;

 private:
  static LRESULT CALLBACK KeyProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR, DWORD_PTR self);
  LRESULT key(UINT message, WPARAM wparam, LPARAM lparam);
  void refresh(const Control& c) override;
};

// A drop-down list whose first line is the prompt shown before a place is chosen.
class ComboBox final : public NativeControl {
 public:
  ComboBox(ControlHost& host, const Control& c, const Placement& place, const Surface& s);
  void command(int item, int code) override;

 private:
  void refresh(const Control& c) override;
  // The prompt and the items the list holds: a list whose items the model replaces by as
  // many others (a zone's planes by another zone's) is filled again.
  std::vector<std::string> lines_;
};

// Two arrows; the model keeps the position.
class UpDown final : public NativeControl {
 public:
  UpDown(ControlHost& host, const Control& c, const Placement& place, const Surface& s);
  LRESULT notify(const NMHDR& header) override;

 private:
  void refresh(const Control& c) override;
};

class Label final : public NativeControl {
 public:
  Label(ControlHost& host, const Control& c, const Placement& place, const Surface& s);

 private:
  void refresh(const Control& c) override;
};

class ProgressBar final : public NativeControl {
 public:
  ProgressBar(ControlHost& host, const Control& c, const Placement& place, const Surface& s);

 private:
  void refresh(const Control& c) override;
};

// The string grid as a list view: row 0 of the cells are the column headers.
class Grid final : public NativeControl {
 public:
  Grid(ControlHost& host, const Control& c, const Placement& place, const Surface& s);
  LRESULT notify(const NMHDR& header) override;

 private:
  void refresh(const Control& c) override;
  void addColumns(const Control& c);
  int dpi_;
};

// The model's preview raster, stretched over the box.
class PreviewImage final : public NativeControl {
 public:
  PreviewImage(ControlHost& host, const Control& c, const Placement& place, const Surface& s);
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  void refresh(const Control& c) override;
  void paint();
};

}  // namespace umbra::gui
