// gui/win32/win32_ui.h — the model's person-facing services on the real window.
#pragma once

#include <windows.h>

#include <string>

#include "app/ui.h"

namespace umbra::gui {

class Win32Ui : public Ui {
 public:
  void attach(HWND window) { window_ = window; }

  void message(std::string_view text, std::string_view caption) override;
  void minimise() override;
  void restore() override;
  void setClipboardText(std::string_view text) override;
  // Dispatches what is waiting; a quit request is put back for the main loop.
  void pumpEvents() override;
  void pause(int milliseconds) override;
  void stayOnTop(bool onTop) override;

 protected:
  // The message box itself, owned by the window attached (none before): a test records it.
  virtual void showMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption);

 private:
  HWND window_ = nullptr;
};

}  // namespace umbra::gui
