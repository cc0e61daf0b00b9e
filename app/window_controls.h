// app/window_controls.h — the controls of the main window's pages as they are created,
// before the settings file fills them.
#pragma once

#include <vector>

#include "app/controls.h"

namespace umbra {

inline constexpr const char* kWindowCaption = "Umbrafell ver.2020.12.06 Beta";

// Page indexes of the page control, ControlId::Pages: each is its page's place in the list of
// pages (kPages, app/page_list.h).
enum WindowPage : int {
  kTimePage = 0,
  kEqualTimePage = 1,
  kPointsPage = 2,
  kSky1Page = 3,
  kSky2Page = 4,
  kSettings1Page = 5,
  kSettings2Page = 6,
  kCheckPage = 7,
  kSkyCheckPage = 8,
};

// Side of the preview image's raster, in pixels, and its bytes (RGB, rows from the top).
inline constexpr int kPreviewSide = 148;
inline constexpr int kPreviewBytes = kPreviewSide * kPreviewSide * 3;

// Every control with its name, kind, page, caption, items, hint, initial enabled and visible
// state, and the text or choice of the controls that the settings file does not keep.
std::vector<Control> MainWindowControls();
// The controls as a first run shows them: the values the settings file keeps are the
// settings' first-run values (SettingsValues), written once there.
ControlTable FirstRunControls();

}  // namespace umbra
