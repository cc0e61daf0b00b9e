// support/run_hooks.h — how a long computation talks to whoever runs it.
#pragma once

#include <string_view>

namespace umbra {

// Progress, status and cancellation for long loops. The command line prints a bar,
// the window moves its progress bar and processes events, tests record the calls.
class RunHooks {
 public:
  virtual ~RunHooks() = default;
  virtual void setMaximum(int) {}
  virtual void setPosition(int) {}
  virtual void step() {}
  virtual void status(std::string_view) {}
  virtual void pump() {}  // let the window process pending events
  virtual bool stopRequested() { return false; }
  // The cell size of the mesh a counting run has chosen, drawing units, once it is known.
  virtual void meshChosen(double) {}
};

}  // namespace umbra
