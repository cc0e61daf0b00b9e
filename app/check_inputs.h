// app/check_inputs.h — the inputs of the regulation check taken from the window's values,
// the same for the window and for the command line.
#pragma once

#include "app/settings.h"
#include "regulation/check.h"

namespace umbra {

// Latitude and true north, the common text height, the equal-time layer, the evaluation
// choice (kankaku2) and the smoothing option (tyokuchk) with its factor (tyokusen). The
// day, the hours and the plane are the regulation's, not these values'.
CheckTexts CheckTextsFrom(const SettingsValues& values);

}  // namespace umbra
