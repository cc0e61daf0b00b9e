// app/ui.h — the services of the person's screen the window's model needs: message boxes,
// minimising around picks in the CAD, the clipboard, and keeping the window alive.
#pragma once

#include <string_view>

#include "support/message_sink.h"
#include "support/run_hooks.h"

namespace umbra {

// From minimising the window to the first pick in the CAD, so that the CAD is in front.
inline constexpr int kMinimisePause = 100;

// A message box (MessageSink) with an OK button and the window's other services. The
// Windows view realises it over the real window; tests record the calls.
class Ui : public MessageSink {
 public:
  virtual void minimise() = 0;  // out of the person's way while they pick in the CAD
  virtual void restore() = 0;   // back to normal size
  virtual void setClipboardText(std::string_view text) = 0;
  // Lets the window process pending events: clicks on the stop buttons, page changes.
  virtual void pumpEvents() = 0;
  virtual void pause(int milliseconds) = 0;
  virtual void stayOnTop(bool onTop) = 0;
};

// The hooks of the channel to the CAD that a view builds for its model: while the channel
// types and waits, the window processes its events.
class UiPumpHooks : public RunHooks {
 public:
  explicit UiPumpHooks(Ui& ui) : ui_(ui) {}
  void pump() override { ui_.pumpEvents(); }

 private:
  Ui& ui_;
};

}  // namespace umbra
