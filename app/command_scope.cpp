// app/command_scope.cpp — the window around a command, and a computation's hooks.
#include "app/command_scope.h"

#include <algorithm>
#include <string>

#include "app/study_list.h"
#include "app/ui.h"
#include "cadlink/picking.h"

namespace umbra {

namespace {

// Locks the window around a command, passes a computation's progress to the bar and its label, and
// runs picks with the window minimised. The run flag joins the parts: CommandScope sets it only
// when given a stop button, and ModelRunHooks reads a cleared flag as a request to stop. A run
// without a stop button therefore needs hooks that ignore the flag.
void AddOnce(std::vector<ControlId>& to, ControlId id) {
  if (std::find(to.begin(), to.end(), id) == to.end()) to.push_back(id);
}

}  // namespace

std::vector<ControlId> CommandStarters() {
  std::vector<ControlId> starters;
  ForEachPart([&](const Study& study) {
    for (const StudyButton& b : study.buttons) AddOnce(starters, b.button);
  });
  return starters;
}

std::vector<ControlId> StopButtons() {
  std::vector<ControlId> stops;
  ForEachPart([&](const Study& study) {
    for (ControlId stop : study.stopButtons) AddOnce(stops, stop);
  });
  return stops;
}

// A running command disables every starter, so that the person sees that nothing else can
// start, and gives each its state back at the end.
CommandScope::CommandScope(StudyContext& context, std::optional<ControlId> stopButton)
    : context_(context) {
  ControlTable& controls = context_.controls;
  for (ControlId name : CommandStarters()) {
    // The state is saved before the starter is disabled, and each starter must be listed once: a
    // second entry would save "disabled", and the destructor, restoring in order, would leave the
    // button disabled.
    saved_.emplace_back(name, controls[name].enabled);
    controls.setEnabled(name, false);
  }
  context_.run.busy = true;
  context_.run.runFlag = stopButton.has_value();
  if (stopButton) controls.setEnabled(*stopButton, true);
}

CommandScope::~CommandScope() {
  ControlTable& controls = context_.controls;
  for (auto [name, enabled] : saved_) controls.setEnabled(name, enabled);
  for (ControlId name : StopButtons()) controls.setEnabled(name, false);
  controls.setPosition(ControlId::Progress, 0);
  context_.run.runFlag = false;
  context_.run.busy = false;
}

void ModelRunHooks::setMaximum(int maximum) {
  context_.controls.change(ControlId::Progress, [&](Control& c) {
    c.maximum = maximum;
    c.position = 0;
  });
}

void ModelRunHooks::setPosition(int position) {
  context_.controls.setPosition(ControlId::Progress, position);
}

void ModelRunHooks::step() {
  const Control& bar = context_.controls[ControlId::Progress];
  // The bar stops at its maximum: with a maximum of 3, a step at position 3 changes nothing.
  if (bar.position < bar.maximum)
    context_.controls.setPosition(ControlId::Progress, bar.position + 1);
}

void ModelRunHooks::pump() { context_.ui.pumpEvents(); }

bool ModelRunHooks::stopRequested() { return !context_.run.runFlag; }

void LabelRunHooks::status(std::string_view text) {
  context_.controls.setCaption(label_, std::string(text));
}

long SelectWhileMinimised(StudyContext& c, DxfTables& tables) {
  MinimisedWindow minimised(c.ui);
  c.channel.Pause(kMinimisePause);
  const SelectionExport target{c.files.exchange, tables, c.ui};
  const long selected = SelectAndExport(c.channel, target, kExportPause);
  // This pause runs while the window is still minimised; the guard gives it back on return, after
  // an empty selection too.
  if (selected > 0) c.channel.Pause(kMinimisePause);
  return selected;
}

}  // namespace umbra
