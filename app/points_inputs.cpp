// app/points_inputs.cpp — which control feeds which input of the specific-points page.
#include "app/points_inputs.h"

#include "app/run_inputs.h"

namespace umbra {

// Copies fields of the settings values into the inputs of the specific-points computation and of
// its texts, without parsing or checking them here.
PointsTexts PointsTextsFrom(const SettingsValues& values, bool tenth) {
  PointsTexts texts;
  texts.sun = SunInputFrom(values);
  texts.start = values.kaishi;
  texts.end = values.owari;
  texts.height = values.tokuteiTakasa;
  // The evaluation choice is the stored [Touji] kankaku index, so this page and the equal-time
  // page share one value.
  texts.evaluation = values.toujiKankaku;
  texts.tenth = tenth;
  return texts;
}

NiniTextInput NiniTextInputFrom(const SettingsValues& values, std::vector<std::string> exported) {
  NiniTextInput input;
  input.layer = values.layer.nini;
  input.textHeight = values.takasa2;
  input.heightText = values.tokuteiTakasa;
  input.exported = std::move(exported);
  return input;
}

}  // namespace umbra
