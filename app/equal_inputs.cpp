// app/equal_inputs.cpp — which control feeds which input of the equal-time diagram.
#include "app/equal_inputs.h"

#include "app/run_inputs.h"

namespace umbra {

// Fills the equal-time diagram's inputs from the window's settings, field by field. The assertion
// stops the build when the number of check boxes and of duration items differ, since the check
// list is handed over whole.
static_assert(kDurationItems == kDurationItemCount, "one check box per duration item");

EqualTimeTexts EqualTimeTextsFrom(const SettingsValues& values) {
  EqualTimeTexts texts;
  texts.sun = SunInputFrom(values);
  texts.start = values.kaishi;
  texts.end = values.owari;
  texts.plane = values.takasa;
  texts.textHeight = values.takasa2;
  texts.layer = values.layer.touji;
  texts.checked = values.chk;
  texts.evaluation = values.kankaku2;
  texts.tenth = false;
  texts.smoothing = values.tyokuchk;
  texts.smoothingFactor = values.tyokusen;
  return texts;
}

}  // namespace umbra
