// app/window_commands.cpp — the commands the window's buttons start: each reads the
// controls, checks them, runs the computation, saves the result and has the CAD insert it.
#include <array>
#include <utility>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/result_insertion.h"
#include "app/run_inputs.h"
#include "app/typed_names.h"
#include "app/window_model.h"
#include "cadlink/cad_values.h"
#include "shadow/time_shadow.h"

namespace umbra {

// The buttons that start a command, each with its handler. A handler reads the controls,
// refuses what it cannot use with a message, runs inside a CommandScope, and hands its
// result to SaveAndInsert; the buttons of the other pages join this table the same way.
std::optional<WindowModel::Handler> WindowModel::CommandOf(ControlId name) {
  static constexpr std::pair<ControlId, Handler> kCommands[] = {
      {ControlId::Acquire, &WindowModel::acquire},
      {ControlId::DrawTimeShadows, &WindowModel::timeShadow},
      {ControlId::StopTimeShadows, &WindowModel::stop},
      {ControlId::StopEqualTime, &WindowModel::stop},
      {ControlId::PickTrueNorth, &WindowModel::trueNorth},
      {ControlId::ReadDrawingScale, &WindowModel::drawingScale},
      {ControlId::PreviewDraw, &WindowModel::previewDraw},
      {ControlId::DrawEqualTime, &WindowModel::equalTime},
      {ControlId::DrawWalls, &WindowModel::wallShadows},
      {ControlId::RecalculateSky, &WindowModel::recalculateSky},
      {ControlId::PickSkyPoints, &WindowModel::pickSkyPoints},
      {ControlId::TakeSkyMarks, &WindowModel::takeSkyMarks},
      {ControlId::SkyBatchA, &WindowModel::skyBatchA},
      {ControlId::SkyBatchB, &WindowModel::skyBatchB},
      {ControlId::PickSkyMapA, &WindowModel::pickSkyMapA},
      {ControlId::PickSkyMapB, &WindowModel::pickSkyMapB},
      {ControlId::DrawSkyRowA, &WindowModel::drawSkyRowA},
      {ControlId::DrawSkyRowB, &WindowModel::drawSkyRowB},
      {ControlId::PickPoints, &WindowModel::pickPoints},
      {ControlId::TakeMarkedPoints, &WindowModel::takeMarkedPoints},
      {ControlId::RecomputePoints, &WindowModel::recomputePoints},
      {ControlId::WritePointTexts, &WindowModel::writePointTexts},
      {ControlId::BoundaryLines, &WindowModel::boundaryLines},
  };
  for (const auto& [control, handler] : kCommands) {
    if (control == name) return handler;
  }
  return std::nullopt;
}

void WindowModel::stop() { runFlag_ = false; }

void WindowModel::acquire() {
  clearForAcquisition();
  AcquireOutcome outcome;
  {
    CommandScope scope(*this);
    const AcquisitionFiles files{files_.exchange, files_.currentAcquisition,
                                 files_.previousAcquisition};
    const AcquisitionWindow window{[this] { ui_.minimise(); }, [this] { ui_.restore(); }};
    outcome = AcquireBuildings(channel_, files, tables_, buildings_, ui_, window);
  }
  if (outcome == AcquireOutcome::Taken) afterAcquisition();
  ui_.pumpEvents();
}

void WindowModel::timeShadow() {
  outlineProgress_ = false;
  if (!channel_.ActivateCad() || buildings_.BuildingLines.empty()) return;
  const SettingsValues values = SettingsFromControls(controls_);
  if (const auto refused = RefuseUnwritableName(kTimeLayerBox, values.layer.jikoku)) {
    ShowFailure(*refused, &ui_);
    return;
  }
  const TimeShadowReading reading = ReadTimeShadow(TimeShadowTextsFrom(values));
  if (reading.failure) {
    ShowFailure(*reading.failure, &ui_);
    return;
  }
  const TimeShadowSetup& setup = *reading.setup;
  keepRunInputs(setup.sun, setup.planeHeight, setup.start, setup.end);

  CommandScope scope(*this, ControlId::StopTimeShadows);
  ModelRunHooks hooks(*this);
  const TimeShadowResult result = DrawKageLine(buildings_.BuildingLines, setup, hooks, &ui_);
  if (result.stopped || !runFlag_) return;  // nothing saved, nothing inserted
  hooks.setPosition(controls_[ControlId::Progress].maximum);
  SaveAndInsert(channel_, files_.exchange, result.items, InsertFeature::TimeShadow, {}, ui_);
}

// The inputs a run has read, kept in the window's fields for the commands after it.
void WindowModel::keepRunInputs(const SunSetup& sun, double planeHeight, double start,
                                double end) {
  fields_.GB_kita = sun.GB_kita;
  fields_.GB_idodo = sun.GB_idodo;
  fields_.GB_idohun = sun.GB_idohun;
  fields_.GB_idobyou = sun.GB_idobyou;
  fields_.GB_takasa = planeHeight;
  fields_.GB_kaisi = start;
  fields_.GB_owari = end;
}

void WindowModel::trueNorth() {
  if (!channel_.ActivateCad()) {
    ui_.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  {
    CommandScope scope(*this);
    ui_.minimise();
    channel_.Pause(kMinimisePause);
    const std::optional<TrueNorthPick> pick = PickTrueNorth(channel_);
    if (pick && pick->result == kWaitIdle) {
      fields_.IDPOINT1 = pick->base;
      fields_.IDPOINT2 = pick->north;
      controls_.setText(ControlId::TrueNorth, pick->degrees);
    }
    ui_.restore();
  }
  ui_.pumpEvents();
}

void WindowModel::drawingScale() {
  std::optional<std::string> scale;
  {
    CommandScope scope(*this);  // the CAD is asked, and the window waits for its answer
    scale = ReadDrawingScale(channel_);
  }
  if (!scale) {
    ui_.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  if (!scale->empty()) controls_.setText(ControlId::DrawingScale, *scale);
}

}  // namespace umbra
