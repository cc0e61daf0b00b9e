// cli/progress.h — the progress bar that long commands draw on stderr.
#pragma once

#include <string>

#include "support/run_hooks.h"

namespace umbra::cli {

// From now on Ctrl-C asks the running computation to stop (it then writes nothing) instead
// of killing the program halfway through a file.
// A second Ctrl-C ends the program at once, as without this.
void StopOnInterrupt();

// Whether Ctrl-C has been pressed since StopOnInterrupt.
bool InterruptRequested();

// Draws "[#####.....]  50% status" on one stderr line, only when stderr is a terminal
// and the person did not ask for quiet; reports Ctrl-C as a stop request.
class TerminalProgress : public RunHooks {
 public:
  explicit TerminalProgress(bool quiet);
  ~TerminalProgress() override;
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void setMaximum(int maximum) override;
  void setPosition(int position) override;
  void step() override;
  void status(std::string_view text) override;
  bool stopRequested() override;

 private:
  void draw();

  bool enabled_;
  bool drawn_ = false;
  int maximum_ = 0;
  int position_ = 0;
  int lastPercent_ = -1;
  std::string status_;
};

}  // namespace umbra::cli
