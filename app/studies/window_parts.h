// app/studies/window_parts.h — the window's parts every study shares: taking the buildings
// and taking an earlier acquisition again.
#pragma once

#include "app/study_context.h"

namespace umbra {

// The items of the pop-up menu of "取得".
enum AcquisitionMenuItem : int { kUseCurrent = 0, kUsePrevious = 1, kMenu2Separator = 2 };

// An earlier acquisition (kUseCurrent or kUsePrevious) taken again, without the CAD.
void TakeAgain(StudyContext& context, int item);

}  // namespace umbra
