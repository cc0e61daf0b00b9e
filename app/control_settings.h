// app/control_settings.h — which control holds which value of the settings file.
#pragma once

#include "app/controls.h"
#include "app/settings.h"

namespace umbra {

// The values into their controls. The window position is the view's, not a control's.
void SettingsToControls(const SettingsValues& values, ControlTable& controls);
// The controls' values as the settings file keeps them; left and top stay unset.
SettingsValues SettingsFromControls(const ControlTable& controls);

}  // namespace umbra
