// app/studies/time_study.cpp — "時刻": the time shadow diagram of the acquired buildings,
// stopped by its own button and inserted at the origin.
#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/result_insertion.h"
#include "app/run_inputs.h"
#include "app/study_list.h"
#include "app/typed_names.h"
#include "shadow/time_shadow.h"

namespace umbra {

namespace {

// Refusals return before KeepRunInputs, so a refused run leaves the kept inputs as they were. An
// inactive CAD or an empty building list ends the command without a message.
void DrawTimeShadows(StudyContext& c) {
  c.run.outlineProgress = false;
  if (!c.channel.ActivateCad() || c.buildings.BuildingLines.empty()) return;
  const SettingsValues values = SettingsFromControls(c.controls);
  if (const auto refused = RefuseUnwritableName(kTimeLayerBox, values.layer.jikoku)) {
    ShowFailure(*refused, &c.ui);
    return;
  }
  const TimeShadowReading reading = ReadTimeShadow(TimeShadowTextsFrom(values));
  if (reading.failure) {
    ShowFailure(*reading.failure, &c.ui);
    return;
  }
  // Dereferenced only after the failure return above. The reference points into the local reading,
  // which lives until the function ends.
  const TimeShadowSetup& setup = *reading.setup;
  KeepRunInputs(c.fields, setup.sun, setup.planeHeight, setup.start, setup.end);

  // Built before hooks and so destroyed after them; it spans both the calculation and the
  // insertion.
  CommandScope scope(c, ControlId::StopTimeShadows);
  ModelRunHooks hooks(c);
  const TimeShadowResult result = DrawKageLine(c.buildings.BuildingLines, setup, hooks, &c.ui);
  // Either sign of a stop is enough: the result's own flag, or runFlag found cleared once the
  // calculation has returned.
  if (result.stopped || !c.run.runFlag) return;  // nothing saved, nothing inserted
  hooks.setPosition(c.controls[ControlId::Progress].maximum);
  SaveAndInsert(c.channel, c.files.exchange, result.items, InsertFeature::TimeShadow, {}, c.ui);
}

constexpr StudyButton kButtons[] = {{ControlId::DrawTimeShadows, DrawTimeShadows}};
constexpr ControlId kStop[] = {ControlId::StopTimeShadows};
// "ｱﾆﾒ" is never enabled.
constexpr ControlId kDisabledAtStart[] = {ControlId::DrawTimeShadows, ControlId::Animate,
                                          ControlId::StopTimeShadows};
// AfterAcquisition in window_parts.cpp goes through this list to switch the button on once
// buildings have been taken.
constexpr ControlId kEnabledByBuildings[] = {ControlId::DrawTimeShadows};
constexpr SettingRow kSettings[] = {
    LayerRow(ControlId::TimeLayer, &LayerNames::jikoku),
    CheckRow(ControlId::TimesOnly, &SettingsValues::jikokunomi),
};
constexpr InsertFeature kInsertions[] = {InsertFeature::TimeShadow};

}  // namespace

const Study kTimeStudy{
    .name = "time shadows",
    .page = kTimePage,
    .buttons = kButtons,
    .stopButtons = kStop,
    .disabledAtStart = kDisabledAtStart,
    .enabledByBuildings = kEnabledByBuildings,
    .settings = kSettings,
    .insertions = kInsertions,
};

}  // namespace umbra
