// app/command_scope.h — what every command of the window does around its work: the
// window busy and its starters disabled, the window given back after picks in the CAD, and
// a computation's hooks on the progress bar, the person's events and the stop buttons.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/study_context.h"
#include "dxf/tables.h"
#include "support/run_hooks.h"

namespace umbra {

// A command from its start to its end: the window busy, the starters disabled, and for a
// run that can be stopped the run flag set and its stop button enabled. The end gives
// every starter its state back, disables the stop buttons and empties the progress bar;
// what the command enables for the next one it does after its scope.
class CommandScope {
 public:
  explicit CommandScope(StudyContext& context, std::optional<ControlId> stopButton = {});
  ~CommandScope();
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

 private:
  StudyContext& context_;
  std::vector<std::pair<ControlId, bool>> saved_;
};

// The window minimised while the person works in the CAD, and given back when the scope
// ends however it ends (a command that throws included). restore() gives it back earlier;
// minimise() again after that.
class MinimisedWindow {
 public:
  explicit MinimisedWindow(Ui& ui, bool now = true) : ui_(ui) {
    if (now) minimise();
  }
  ~MinimisedWindow() { restore(); }
  MinimisedWindow(const MinimisedWindow&) = delete;
  MinimisedWindow& operator=(const MinimisedWindow&) = delete;
  void minimise() {
    if (minimised_) return;
    minimised_ = true;
    ui_.minimise();
  }
  void restore() {
    if (!minimised_) return;
    minimised_ = false;
    ui_.restore();
  }

 private:
  Ui& ui_;
  bool minimised_ = false;
};

// A computation's progress on the window's bar, its events through the Ui, and the stop
// buttons through the run flag.
class ModelRunHooks : public RunHooks {
 public:
  explicit ModelRunHooks(StudyContext& context) : context_(context) {}
  void setMaximum(int maximum) override;
  void setPosition(int position) override;
  void step() override;
  void pump() override;
  bool stopRequested() override;

 protected:
  StudyContext& context_;
};

// A run's hooks whose status texts go into a label of its page (the equal-time and wall
// equal-time runs report there, not on the bar).
class LabelRunHooks : public ModelRunHooks {
 public:
  LabelRunHooks(StudyContext& context, ControlId label) : ModelRunHooks(context), label_(label) {}
  void status(std::string_view text) override;

 private:
  ControlId label_;
};

// The sky pages have no stop button: their runs go to the end, with the progress bar and the
// window's events, and never see the flag the other pages' stop buttons clear.
class UnstoppableRunHooks : public ModelRunHooks {
 public:
  using ModelRunHooks::ModelRunHooks;
  bool stopRequested() override { return false; }
};

// Every button that starts a command, and every stop button, read from the studies.
std::vector<ControlId> CommandStarters();
std::vector<ControlId> StopButtons();

// The person selects in the CAD with the window minimised, and the selection is exported into
// tables; the window comes back when this returns. The count of entities selected: below 1
// when nothing was (Escape, or an empty selection).
long SelectWhileMinimised(StudyContext& c, DxfTables& tables);

}  // namespace umbra
