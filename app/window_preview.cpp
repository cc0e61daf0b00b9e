// app/window_preview.cpp — the time page's wire-frame preview: painted into the window's
// image after every acquisition, turned and tilted by its arrows, and drawn into the CAD as
// a flat figure the person places.
#include "app/command_scope.h"
#include "app/result_insertion.h"
#include "app/window_model.h"
#include "shadow/preview3d.h"

namespace umbra {

namespace {

// From minimising the window to typing the insertion, so that the CAD is in front.
constexpr int kPlacementPause = 100;

}  // namespace

// Paints the acquired buildings at the view's angles into preview(); the scale and centre
// are the window's, so that a turn keeps the zoom. Returns what was painted.
PreviewProjection WindowModel::paintPreview() {
  const Control& under = controls_[ControlId::PreviewBelow];
  const PreviewAngles angles{fields_.GB_Draw3dHdeg, fields_.GB_Draw3dVdeg};
  PreviewScale scale{fields_.GB_cvsc, fields_.GB_xcen, fields_.GB_ycen};
  PreviewRaster image;
  image.bytes = std::move(preview_);
  PreviewProjection shown =
      DrawWaku3D(buildings_.BuildingLines, under.checked && under.enabled, angles, scale, image);
  preview_ = std::move(image.bytes);
  fields_.GB_cvsc = scale.cvsc;
  fields_.GB_xcen = scale.xcen;
  fields_.GB_ycen = scale.ycen;
  if (hooks.previewPainted) hooks.previewPainted();
  return shown;
}

void WindowModel::turnPreview(ControlId upDown, bool next) {
  const PreviewArrow arrow = next ? PreviewArrow::kNext : PreviewArrow::kPrevious;
  int& angle = upDown == ControlId::PreviewAzimuth ? fields_.GB_Draw3dHdeg : fields_.GB_Draw3dVdeg;
  angle = TurnPreviewAngle(angle, arrow);
  if (!buildings_.BuildingLines.empty()) paintPreview();
}

// ControlId::PreviewDraw: the view as shown, placed by the person as a block and exploded there.
void WindowModel::previewDraw() {
  if (buildings_.BuildingLines.empty()) return;
  if (!channel_.ActivateCad()) {
    ui_.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  CommandScope scope(*this);
  const DxfItems figure = PreviewFigure(paintPreview(), buildings_.exportedText);
  if (figure.empty()) return;
  ui_.minimise();
  channel_.Pause(kPlacementPause);
  SaveAndInsert(channel_, files_.exchange, figure, InsertFeature::PreviewDrawing, {}, ui_);
  ui_.restore();
}

}  // namespace umbra
