// app/studies/preview_study.h — the time page's wire-frame preview, painted after every
// acquisition.
#pragma once

#include "app/study_context.h"
#include "shadow/preview3d.h"

namespace umbra {

// Paints the acquired buildings at the view's angles into the preview's raster; the scale
// and centre are the window's, so that a turn keeps the zoom. Returns what was painted.
PreviewProjection PaintPreview(StudyContext& context);

}  // namespace umbra
