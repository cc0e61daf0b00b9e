// app/studies/equal_time_study.cpp — the equal-time page: the equal-time shadow diagram
// ("等時間日影") and the mesh-size preview shown under its check list before a run.
#include <string>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/equal_inputs.h"
#include "app/result_insertion.h"
#include "app/study_list.h"
#include "app/typed_names.h"
#include "duration/equal_time.h"
#include "support/two_threads.h"

namespace umbra {

namespace {

constexpr InputField kEqualLayerBox{"画層 (等時間)", "equal-time layer"};
// This page words the missing CAD with its own spelling; the person has always seen it so.
constexpr const char* kNoCadOnEqualPage = "有効な IJCADT が見つかりません．";

// The check list's first checked item, -2 when none is checked: what the preview depends on.
int FirstCheckedDuration(const Control& list) {
  for (std::size_t i = 0; i < list.itemChecks.size(); ++i)
    if (list.itemChecks[i]) return static_cast<int>(i);
  return -2;
}

// The page's inputs as a run reads them; "評価時間を 1/10 に" is the box as it stands now.
EqualTimeTexts EqualTimeTextsOf(const ControlTable& controls) {
  EqualTimeTexts texts = EqualTimeTextsFrom(SettingsFromControls(controls));
  texts.tenth = controls[ControlId::TenthEvaluation].checked;
  return texts;
}

void DrawEqualTime(StudyContext& c) {
  c.controls.setCaption(ControlId::EqualStatus, "");
  if (c.buildings.BuildingLines.empty()) {
    c.ui.message(kNoBaseDataMessage, kApplicationTitle);
    return;
  }
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadOnEqualPage, kApplicationTitle);
    return;
  }
  const EqualTimeTexts texts = EqualTimeTextsOf(c.controls);
  if (const auto refused = RefuseUnwritableName(kEqualLayerBox, texts.layer)) {
    ShowFailure(*refused, &c.ui);
    return;
  }
  const EqualTimeReading reading = ReadEqualTime(texts);
  if (reading.failure) {
    ShowFailure(*reading.failure, &c.ui);
    return;
  }
  const EqualTimeSetup& setup = *reading.setup;
  KeepRunInputs(c.fields, setup.sun, setup.planeHeight, setup.start, setup.end);

  CommandScope scope(c, ControlId::StopEqualTime);
  LabelRunHooks hooks(c, ControlId::EqualStatus);
  const EqualTimeResult result =
      DrawToujikan5A(c.buildings.BuildingLines, setup, c.buildings.exportedText, c.pages.mesh.get(),
                     hooks, &c.ui, TwoThreadCount(0));
  // Stopped, or nothing traced: nothing saved, nothing inserted.
  if (result.stopped || !c.run.runFlag || result.items.empty()) return;
  c.controls.setCaption(ControlId::EqualMeshSize, MeshSizeLabel(result.mesh.c));
  SaveAndInsert(c.channel, c.files.exchange, result.items, InsertFeature::EqualTime, {}, c.ui);
}

// Recomputed only when the first checked duration or the evaluation choice changed since
// the last preview, or buildings were taken anew (which sets both remembered indices to -1).
void MeshPreview(StudyContext& c) {
  if (!c.controls[ControlId::DrawEqualTime].enabled) return;
  const int first = FirstCheckedDuration(c.controls[ControlId::Durations]);
  const int evaluation = c.controls[ControlId::EqualEvaluation].itemIndex;
  if (first == c.fields.GB_toujiidx && evaluation == c.fields.GB_hyoukaidx) return;
  c.controls.setCaption(ControlId::EqualMeshSize, "");
  c.controls.setCaption(ControlId::EqualStatus, "");
  EqualTimeTexts texts = EqualTimeTextsOf(c.controls);
  texts.tenth = false;  // the step does not enter the cell size
  const EqualTimeReading reading = ReadEqualTime(texts);
  if (reading.failure) {
    // Not remembered: the next change tries again once the text is mended.
    ShowFailure(*reading.failure, &c.ui);
    return;
  }
  c.fields.GB_toujiidx = first;
  c.fields.GB_hyoukaidx = evaluation;
  const EqualTimeSetup& setup = *reading.setup;
  KeepRunInputs(c.fields, setup.sun, setup.planeHeight, setup.start, setup.end);
  std::optional<double> cell;
  {
    // The coarse pass lets the window process events: no command may start meanwhile and
    // count into the same mesh.
    CommandScope scope(c);
    ModelRunHooks hooks(c);
    cell = MeshSizePreview(c.buildings.BuildingLines, setup, c.pages.mesh.get(), hooks,
                           TwoThreadCount(0));
  }
  if (cell) c.controls.setCaption(ControlId::EqualMeshSize, MeshSizeLabel(*cell));
}

void Chosen(StudyContext& c, ControlId control) {
  switch (control) {
    case ControlId::EqualEvaluation:
    case ControlId::Durations:
      MeshPreview(c);
      return;
    case ControlId::Pages:  // the page shown
      if (c.controls[ControlId::Pages].itemIndex != kEqualTimePage) return;
      c.run.outlineProgress = false;
      MeshPreview(c);
      return;
    case ControlId::SmoothingFactor:
      c.controls.setText(ControlId::SmoothingText,
                         std::to_string(c.controls[ControlId::SmoothingFactor].position));
      return;
    default:
      return;
  }
}

constexpr StudyButton kButtons[] = {{ControlId::DrawEqualTime, DrawEqualTime}};
constexpr ControlId kStop[] = {ControlId::StopEqualTime};
constexpr ControlId kDisabledAtStart[] = {ControlId::DrawEqualTime, ControlId::StopEqualTime};
constexpr ControlId kEnabledByBuildings[] = {ControlId::DrawEqualTime};
constexpr SettingRow kSettings[] = {
    {ControlId::Durations, {.checks = &SettingsValues::chk}},
    ChoiceRow(ControlId::EqualEvaluation, &SettingsValues::kankaku2),
    CheckRow(ControlId::Smoothing, &SettingsValues::tyokuchk),
    {ControlId::SmoothingFactor,
     {.position = &SettingsValues::tyokusen},
     false,
     ControlId::SmoothingText},
    LayerRow(ControlId::EqualTimeLayer, &LayerNames::touji),
};
constexpr InsertFeature kInsertions[] = {InsertFeature::EqualTime};

}  // namespace

const Study kEqualTimeStudy{
    .name = "equal-time shadows",
    .page = kEqualTimePage,
    .buttons = kButtons,
    .stopButtons = kStop,
    .disabledAtStart = kDisabledAtStart,
    .enabledByBuildings = kEnabledByBuildings,
    .settings = kSettings,
    .insertions = kInsertions,
    .handlers = {.chosen = Chosen},
};

}  // namespace umbra
