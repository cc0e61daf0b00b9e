// app/studies/preview_study.cpp — the time page's wire-frame preview: painted into the
// window's image after every acquisition, turned and tilted by its arrows, and drawn into
// the CAD as a flat figure the person places.
#include "app/studies/preview_study.h"

#include "app/command_scope.h"
#include "app/result_insertion.h"
#include "app/study_list.h"

namespace umbra {

namespace {

// From minimising the window to typing the insertion, so that the CAD is in front.
constexpr int kPlacementPause = 100;

// The view as shown, placed by the person as a block and exploded there.
void DrawPreview(StudyContext& c) {
  if (c.buildings.BuildingLines.empty()) return;
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  CommandScope scope(c);
  const DxfItems figure = PreviewFigure(PaintPreview(c), c.buildings.exportedText);
  if (figure.empty()) return;
  MinimisedWindow minimised(c.ui);
  c.channel.Pause(kPlacementPause);
  SaveAndInsert(c.channel, c.files.exchange, figure, InsertFeature::PreviewDrawing, {}, c.ui);
}

// "直下" changes the figure: its scale is worked out again.
void Chosen(StudyContext& c, ControlId control) {
  if (control != ControlId::PreviewBelow) return;
  c.fields.GB_cvsc = 0.0;
  if (!c.buildings.BuildingLines.empty()) PaintPreview(c);
}

// The preview's arrows turn the view; their position means nothing.
bool Turn(StudyContext& c, ControlId upDown, bool next) {
  if (upDown != ControlId::PreviewAzimuth && upDown != ControlId::PreviewElevation) return false;
  const PreviewArrow arrow = next ? PreviewArrow::kNext : PreviewArrow::kPrevious;
  int& angle =
      upDown == ControlId::PreviewAzimuth ? c.fields.GB_Draw3dHdeg : c.fields.GB_Draw3dVdeg;
  angle = TurnPreviewAngle(angle, arrow);
  if (!c.buildings.BuildingLines.empty()) PaintPreview(c);
  return true;
}

constexpr StudyButton kButtons[] = {{ControlId::PreviewDraw, DrawPreview}};
constexpr InsertFeature kInsertions[] = {InsertFeature::PreviewDrawing};

}  // namespace

PreviewProjection PaintPreview(StudyContext& c) {
  const Control& under = c.controls[ControlId::PreviewBelow];
  const PreviewAngles angles{c.fields.GB_Draw3dHdeg, c.fields.GB_Draw3dVdeg};
  PreviewScale scale{c.fields.GB_cvsc, c.fields.GB_xcen, c.fields.GB_ycen};
  PreviewRaster image;
  PreviewModel& preview = c.pages.preview;
  image.bytes = std::move(preview.raster);
  PreviewProjection shown =
      DrawWaku3D(c.buildings.BuildingLines, under.checked && under.enabled, angles, scale, image);
  preview.raster = std::move(image.bytes);
  c.fields.GB_cvsc = scale.cvsc;
  c.fields.GB_xcen = scale.xcen;
  c.fields.GB_ycen = scale.ycen;
  if (preview.hooks && preview.hooks->previewPainted) preview.hooks->previewPainted();
  return shown;
}

const Study kPreviewStudy{
    .name = "3-D preview",
    .page = kTimePage,
    .buttons = kButtons,
    .insertions = kInsertions,
    .handlers = {.chosen = Chosen, .arrow = Turn},
};

}  // namespace umbra
