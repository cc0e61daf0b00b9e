// app/wall_inputs.h — the inputs of the wall shadow lines and of the wall equal-time diagram
// taken from the window's values, the same for the window and for the command line.
#pragma once

#include <string>

#include "app/settings.h"
#include "duration/wall_equal_time.h"
#include "shadow/time_shadow.h"
#include "shadow/wall_shadow.h"

namespace umbra {

// The time page's texts as the wall run reads them (the time layer is not used).
TimeShadowTexts WallTimeTextsFrom(const SettingsValues& values);

// The wall page's choices around a read time setup: layers and "壁線上に描く".
WallShadowSetup WallShadowSetupFrom(const SettingsValues& values, const TimeShadowSetup& time);

// The wall equal-time diagram's choices around a read time setup: the wall layer, the wall
// group's evaluation choice (kankaku3) and the smoothing factor (tyokusen), which applies
// whether or not its check box is ticked. "評価時間を 1/10 に" is not kept between runs: it
// starts cleared.
WallEqualTimeSetup WallEqualTimeSetupFrom(const SettingsValues& values, const TimeShadowSetup& time);

// The wall line as picked, not turned towards the buildings, each end's z of exactly 0
// raised as OrientWall raises it: what a run is handed when the picked ends coincide, for
// the computation to refuse.
WallLine WallLineAsPicked(TAcadPoint p1, TAcadPoint p2);

}  // namespace umbra
