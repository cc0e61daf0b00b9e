// app/equal_inputs.h — the inputs of the equal-time shadow diagram taken from the window's
// values, the same for the window and for the command line.
#pragma once

#include "app/settings.h"
#include "duration/equal_time.h"

namespace umbra {

// Time page, common text height, the equal-time layer, the check list chk0..chk13, the
// evaluation choice (kankaku2), and the smoothing option (tyokuchk) with its factor
// (tyokusen). "評価時間を 1/10 に" is not kept between runs: it starts cleared.
EqualTimeTexts EqualTimeTextsFrom(const SettingsValues& values);

}  // namespace umbra
