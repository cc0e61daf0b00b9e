// app/points_inputs.h — the inputs of the specific-points page taken from the window's values,
// the same for the window and for the command line.
#pragma once

#include "app/settings.h"
#include "duration/points.h"

namespace umbra {

// The time page's sun and window, this page's height and the evaluation choice. The option
// "評価時間を 1/10 に" is not kept in the settings: tenth says whether it is ticked.
PointsTexts PointsTextsFrom(const SettingsValues& values, bool tenth = false);

// The layer, the common text height and this page's height as typed; exported is the text
// of the last acquisition's export.
NiniTextInput NiniTextInputFrom(const SettingsValues& values, std::vector<std::string> exported);

}  // namespace umbra
