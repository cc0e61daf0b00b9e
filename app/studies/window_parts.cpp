// app/studies/window_parts.cpp — the window's shared parts: "取得" and its menu, true north
// picked in the CAD, the drawing scale read from it, the place list and the season, and the
// inputs every run reads (latitude, true north, times, plane and text heights).
#include "app/studies/window_parts.h"

#include <optional>
#include <string>

#include "app/command_scope.h"
#include "app/study_list.h"
#include "app/studies/preview_study.h"
#include "cadlink/cad_values.h"
#include "shadow/cities.h"

namespace umbra {

namespace {

// Runs before the buildings are replaced, both in Acquire and in TakeAgain, so an acquisition that
// is not completed still leaves these captions blank and both indices at -1.
void ClearForAcquisition(StudyContext& c) {
  c.run.outlineProgress = false;
  c.controls.setCaption(ControlId::EqualMeshSize, "");
  c.controls.setCaption(ControlId::EqualStatus, "");
  c.fields.GB_hyoukaidx = -1;
  c.fields.GB_toujiidx = -1;
}

// Buildings are there: the preview shows them and the studies' buttons can be clicked.
void AfterAcquisition(StudyContext& c) {
  // The view fields are reset ahead of PaintPreview, so the call never starts from values left by
  // the previous buildings.
  c.fields.GB_cvsc = 0.0;
  c.fields.GB_Draw3dVdeg = 60;
  c.fields.GB_Draw3dHdeg = 315;
  PaintPreview(c);
  ForEachPart([&](const Study& study) {
    for (ControlId button : study.enabledByBuildings) c.controls.setEnabled(button, true);
  });
}

void Acquire(StudyContext& c) {
  ClearForAcquisition(c);
  // Declared outside the block because it is read after the scope and the minimised window have
  // ended.
  AcquireOutcome outcome;
  {
    CommandScope scope(c);
    MinimisedWindow minimised(c.ui, false);
    const AcquisitionFiles files{c.files.exchange, c.files.currentAcquisition,
                                 c.files.previousAcquisition};
    // Both lambdas hold minimised by reference, so this object must not outlive the block. They
    // let AcquireBuildings choose when the window goes down and comes back.
    const AcquisitionWindow window{[&] { minimised.minimise(); }, [&] { minimised.restore(); }};
    outcome = AcquireBuildings(c.channel, files, c.tables, c.buildings, c.ui, window);
  }
  // Any other outcome skips the preview and leaves the studies' buttons in the state they had.
  if (outcome == AcquireOutcome::Taken) AfterAcquisition(c);
  c.ui.pumpEvents();
}

void TrueNorthCommand(StudyContext& c) {
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  {
    CommandScope scope(c);
    MinimisedWindow minimised(c.ui);
    c.channel.Pause(kMinimisePause);
    const std::optional<TrueNorthPick> pick = PickTrueNorth(c.channel);
    // Both points and the angle text change together, or not at all when the pick is missing or
    // did not end idle.
    if (pick && pick->result == kWaitIdle) {
      c.fields.IDPOINT1 = pick->base;
      // IDPOINT2 is shared: DrawWall overwrites it with the CAD's LASTPOINT and the sky maps
      // insert at it, so it holds the north point only until another command writes it.
      c.fields.IDPOINT2 = pick->north;
      c.controls.setText(ControlId::TrueNorth, pick->degrees);
    }
  }
  c.ui.pumpEvents();
}

void DrawingScaleCommand(StudyContext& c) {
  // Three results are told apart: no value shows the no-CAD message, an empty text leaves the box
  // as it is, and any other text is written to it.
  std::optional<std::string> scale;
  {
    CommandScope scope(c);  // the CAD is asked, and the window waits for its answer
    scale = ReadDrawingScale(c.channel);
  }
  if (!scale) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  if (!scale->empty()) c.controls.setText(ControlId::DrawingScale, *scale);
}

void PlaceChosen(StudyContext& c) {
  const Control& places = c.controls[ControlId::PlaceList];
  // A copy, not a reference into the list, so the setText calls below cannot change the text being
  // used.
  const std::string entry = places.items[static_cast<std::size_t>(places.itemIndex)];
  const LatitudeTexts latitude = ParseCityEntry(entry);
  c.controls.setText(ControlId::PlaceList, entry);
  c.controls.setText(ControlId::LatitudeDegrees, latitude.degrees);
  c.controls.setText(ControlId::LatitudeMinutes, latitude.minutes);
  c.controls.setText(ControlId::LatitudeSeconds, latitude.seconds);
}

void Chosen(StudyContext& c, ControlId control) {
  if (control == ControlId::Season) c.fields.GB_kisetu = c.controls[ControlId::Season].itemIndex;
  if (control == ControlId::PlaceList) PlaceChosen(c);
}

constexpr StudyButton kButtons[] = {
    {ControlId::Acquire, Acquire},
    {ControlId::PickTrueNorth, TrueNorthCommand},
    {ControlId::ReadDrawingScale, DrawingScaleCommand},
};

// The place list has no row here: a chosen place reaches the settings through the three latitude
// boxes that PlaceChosen fills.
constexpr SettingRow kSettings[] = {
    TextRow(ControlId::LatitudeDegrees, &SettingsValues::ido1),
    TextRow(ControlId::LatitudeMinutes, &SettingsValues::ido2),
    TextRow(ControlId::LatitudeSeconds, &SettingsValues::ido3),
    TextRow(ControlId::TrueNorth, &SettingsValues::makita),
    TextRow(ControlId::PlaneHeight, &SettingsValues::takasa),
    TextRow(ControlId::TextHeight, &SettingsValues::takasa2),
    ChoiceRow(ControlId::Season, &SettingsValues::kisetsu),
    TextRow(ControlId::StartTime, &SettingsValues::kaishi),
    TextRow(ControlId::EndTime, &SettingsValues::owari),
    TextRow(ControlId::TimeStep, &SettingsValues::jikokuKankaku),
    TextRow(ControlId::DrawingScale, &SettingsValues::syakudo),
};

}  // namespace

void TakeAgain(StudyContext& c, int item) {
  ClearForAcquisition(c);
  c.controls.setEnabled(ControlId::DrawEqualTime, false);
  // Only kUsePrevious (1) selects the previous file; 0, and any other item number, reads the
  // current one.
  ReuseAcquisition(item == kUsePrevious ? c.files.previousAcquisition : c.files.currentAcquisition,
                   c.tables, c.buildings, &c.ui);
  AfterAcquisition(c);
  c.ui.pumpEvents();
}

const Study kWindowParts{
    .name = "window",
    .page = kNoPage,
    .buttons = kButtons,
    .settings = kSettings,
    .handlers = {.chosen = Chosen},
};

}  // namespace umbra
