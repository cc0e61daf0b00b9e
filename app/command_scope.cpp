// app/command_scope.cpp — the window around a command, and a computation's hooks.
#include "app/command_scope.h"

namespace umbra {

namespace {

// Every control that starts a command. A running command disables them all, so that the
// person sees that nothing else can start, and gives each its state back at the end.
constexpr std::string_view kCommandStarters[] = {
    "Button2",  "Button3",  "Button5",  "Button6",      "Button8",      "Button9",
    "Button11", "Button12", "Button13", "Button14",     "Button15",     "Button16",
    "Button18", "Button20", "Button21", "Button22",     "Button23",     "Button24",
    "SpeedButton1", "SpeedButton2", "SpeedButton8"};
constexpr std::string_view kStopButtons[] = {"Button10", "Button7"};

}  // namespace

CommandScope::CommandScope(WindowModel& model, std::string_view stopButton) : model_(model) {
  ControlTable& controls = model_.controls_;
  for (std::string_view name : kCommandStarters) {
    saved_.emplace_back(name, controls[name].enabled);
    controls.setEnabled(name, false);
  }
  model_.busy_ = true;
  model_.runFlag_ = !stopButton.empty();
  if (!stopButton.empty()) controls.setEnabled(stopButton, true);
}

CommandScope::~CommandScope() {
  ControlTable& controls = model_.controls_;
  for (auto [name, enabled] : saved_) controls.setEnabled(name, enabled);
  for (std::string_view name : kStopButtons) controls.setEnabled(name, false);
  controls.setPosition("ProgressBar1", 0);
  model_.runFlag_ = false;
  model_.busy_ = false;
}

void ModelRunHooks::setMaximum(int maximum) {
  model_.controls_.change("ProgressBar1", [&](Control& c) {
    c.maximum = maximum;
    c.position = 0;
  });
}

void ModelRunHooks::setPosition(int position) {
  model_.controls_.setPosition("ProgressBar1", position);
}

void ModelRunHooks::step() {
  const Control& bar = model_.controls_["ProgressBar1"];
  if (bar.position < bar.maximum) model_.controls_.setPosition("ProgressBar1", bar.position + 1);
}

void ModelRunHooks::pump() { model_.ui_.pumpEvents(); }

bool ModelRunHooks::stopRequested() { return !model_.runFlag_; }

}  // namespace umbra
