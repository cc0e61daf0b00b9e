// app/window_equal_commands.cpp — the equal-time page: the equal-time shadow diagram
// ("等時間日影") and the mesh-size preview shown under its check list before a run.
#include <string>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/equal_inputs.h"
#include "app/label_run_hooks.h"
#include "app/result_insertion.h"
#include "app/typed_names.h"
#include "app/window_model.h"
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

}  // namespace

void WindowModel::equalTime() {
  controls_.setCaption(ControlId::EqualStatus, "");
  if (buildings_.BuildingLines.empty()) {
    ui_.message(kNoBaseDataMessage, kApplicationTitle);
    return;
  }
  if (!channel_.ActivateCad()) {
    ui_.message(kNoCadOnEqualPage, kApplicationTitle);
    return;
  }
  const EqualTimeTexts texts = EqualTimeTextsOf(controls_);
  if (const auto refused = RefuseUnwritableName(kEqualLayerBox, texts.layer)) {
    ShowFailure(*refused, &ui_);
    return;
  }
  const EqualTimeReading reading = ReadEqualTime(texts);
  if (reading.failure) {
    ShowFailure(*reading.failure, &ui_);
    return;
  }
  const EqualTimeSetup& setup = *reading.setup;
  keepRunInputs(setup.sun, setup.planeHeight, setup.start, setup.end);

  CommandScope scope(*this, ControlId::StopEqualTime);
  LabelRunHooks hooks(*this, ControlId::EqualStatus);
  const EqualTimeResult result =
      DrawToujikan5A(buildings_.BuildingLines, setup, buildings_.exportedText, shadowCounts(),
                     hooks, &ui_, TwoThreadCount(0));
  // Stopped, or nothing traced: nothing saved, nothing inserted.
  if (result.stopped || !runFlag_ || result.items.empty()) return;
  controls_.setCaption(ControlId::EqualMeshSize, MeshSizeLabel(result.mesh.c));
  SaveAndInsert(channel_, files_.exchange, result.items, InsertFeature::EqualTime, {}, ui_);
}

// Recomputed only when the first checked duration or the evaluation choice changed since
// the last preview, or buildings were taken anew (which sets both remembered indices to -1).
void WindowModel::meshPreview() {
  if (!controls_[ControlId::DrawEqualTime].enabled) return;
  const int first = FirstCheckedDuration(controls_[ControlId::Durations]);
  const int evaluation = controls_[ControlId::EqualEvaluation].itemIndex;
  if (first == fields_.GB_toujiidx && evaluation == fields_.GB_hyoukaidx) return;
  controls_.setCaption(ControlId::EqualMeshSize, "");
  controls_.setCaption(ControlId::EqualStatus, "");
  EqualTimeTexts texts = EqualTimeTextsOf(controls_);
  texts.tenth = false;  // the step does not enter the cell size
  const EqualTimeReading reading = ReadEqualTime(texts);
  if (reading.failure) {
    // Not remembered: the next change tries again once the text is mended.
    ShowFailure(*reading.failure, &ui_);
    return;
  }
  fields_.GB_toujiidx = first;
  fields_.GB_hyoukaidx = evaluation;
  keepRunInputs(reading.setup->sun, reading.setup->planeHeight, reading.setup->start,
                reading.setup->end);
  std::optional<double> cell;
  {
    // The coarse pass lets the window process events: no command may start meanwhile and
    // count into the same mesh.
    CommandScope scope(*this);
    ModelRunHooks hooks(*this);
    cell = MeshSizePreview(buildings_.BuildingLines, *reading.setup, shadowCounts(), hooks,
                           TwoThreadCount(0));
  }
  if (cell) controls_.setCaption(ControlId::EqualMeshSize, MeshSizeLabel(*cell));
}

}  // namespace umbra
