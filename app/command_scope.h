// app/command_scope.h — what every command of the window does around its work: the
// window busy and its starters disabled, and a computation's hooks on the progress bar,
// the person's events and the stop buttons.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "app/window_model.h"
#include "support/run_hooks.h"

namespace umbra {

// A command from its start to its end: the window busy, the starters disabled, and for a
// run that can be stopped the run flag set and its stop button enabled. The end gives
// every starter its state back, disables the stop buttons and empties the progress bar;
// what the command enables for the next one it does after its scope.
class CommandScope {
 public:
  explicit CommandScope(WindowModel& model, std::optional<ControlId> stopButton = {});
  ~CommandScope();
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

 private:
  WindowModel& model_;
  std::vector<std::pair<ControlId, bool>> saved_;
};

// A computation's progress on the window's bar, its events through the Ui, and the stop
// buttons through the run flag.
class ModelRunHooks : public RunHooks {
 public:
  explicit ModelRunHooks(WindowModel& model) : model_(model) {}
  void setMaximum(int maximum) override;
  void setPosition(int position) override;
  void step() override;
  void pump() override;
  bool stopRequested() override;

 private:
  WindowModel& model_;
};

}  // namespace umbra
