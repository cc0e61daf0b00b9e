// app/check_inputs.cpp — which control feeds which input of the regulation check.
#include "app/check_inputs.h"

#include "app/run_inputs.h"

namespace umbra {

CheckTexts CheckTextsFrom(const SettingsValues& values) {
  CheckTexts texts;
  texts.sun = SunInputFrom(values);
  texts.textHeight = values.takasa2;
  texts.contourLayer = values.layer.touji;
  texts.evaluation = values.kankaku2;
  texts.tenth = false;
  texts.smoothing = values.tyokuchk;
  texts.smoothingFactor = values.tyokusen;
  return texts;
}

}  // namespace umbra
