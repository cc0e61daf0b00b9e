// app/command_scope.cpp — the window around a command, and a computation's hooks.
#include "app/command_scope.h"

namespace umbra {

namespace {

// Every control that starts a command. A running command disables them all, so that the
// person sees that nothing else can start, and gives each its state back at the end.
constexpr ControlId kCommandStarters[] = {
    ControlId::Acquire,          ControlId::DrawTimeShadows, ControlId::DrawWalls,
    ControlId::DrawEqualTime,    ControlId::PickSkyMapA,     ControlId::RecalculateSky,
    ControlId::PickSkyMapB,      ControlId::PickSkyPoints,   ControlId::DrawSkyRowA,
    ControlId::DrawSkyRowB,      ControlId::WritePointTexts, ControlId::TakeSkyMarks,
    ControlId::SkyBatchA,        ControlId::BoundaryLines,   ControlId::PickPoints,
    ControlId::TakeMarkedPoints, ControlId::RecomputePoints, ControlId::SkyBatchB,
    ControlId::PickTrueNorth,    ControlId::PreviewDraw,     ControlId::ReadDrawingScale};
constexpr ControlId kStopButtons[] = {ControlId::StopTimeShadows, ControlId::StopEqualTime};

}  // namespace

CommandScope::CommandScope(WindowModel& model, std::optional<ControlId> stopButton)
    : model_(model) {
  ControlTable& controls = model_.controls_;
  for (ControlId name : kCommandStarters) {
    saved_.emplace_back(name, controls[name].enabled);
    controls.setEnabled(name, false);
  }
  model_.busy_ = true;
  model_.runFlag_ = stopButton.has_value();
  if (stopButton) controls.setEnabled(*stopButton, true);
}

CommandScope::~CommandScope() {
  ControlTable& controls = model_.controls_;
  for (auto [name, enabled] : saved_) controls.setEnabled(name, enabled);
  for (ControlId name : kStopButtons) controls.setEnabled(name, false);
  controls.setPosition(ControlId::Progress, 0);
  model_.runFlag_ = false;
  model_.busy_ = false;
}

void ModelRunHooks::setMaximum(int maximum) {
  model_.controls_.change(ControlId::Progress, [&](Control& c) {
    c.maximum = maximum;
    c.position = 0;
  });
}

void ModelRunHooks::setPosition(int position) {
  model_.controls_.setPosition(ControlId::Progress, position);
}

void ModelRunHooks::step() {
  const Control& bar = model_.controls_[ControlId::Progress];
  if (bar.position < bar.maximum)
    model_.controls_.setPosition(ControlId::Progress, bar.position + 1);
}

void ModelRunHooks::pump() { model_.ui_.pumpEvents(); }

bool ModelRunHooks::stopRequested() { return !model_.runFlag_; }

}  // namespace umbra
