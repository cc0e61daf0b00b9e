// app/run_inputs.h — the inputs of a computation taken from the window's values, the same
// for the window and for the command line.
#pragma once

#include "app/settings.h"
#include "shadow/sun.h"
#include "shadow/time_shadow.h"

namespace umbra {

SunInput SunInputFrom(const SettingsValues& values);
TimeShadowTexts TimeShadowTextsFrom(const SettingsValues& values);

}  // namespace umbra
