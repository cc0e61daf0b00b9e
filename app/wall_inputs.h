// app/wall_inputs.h — the inputs of the wall shadow lines taken from the window's values,
// the same for the window and for the command line.
#pragma once

#include <string>

#include "app/settings.h"
#include "shadow/time_shadow.h"
#include "shadow/wall_shadow.h"

namespace umbra {

// The time page's texts as the wall run reads them (the time layer is not used).
TimeShadowTexts WallTimeTextsFrom(const SettingsValues& values);

// The wall page's choices around a read time setup: layers and "壁線上に描く".
WallShadowSetup WallShadowSetupFrom(const SettingsValues& values, const TimeShadowSetup& time);

}  // namespace umbra
