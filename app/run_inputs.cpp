// app/run_inputs.cpp — which control feeds which input.
#include "app/run_inputs.h"

namespace umbra {

// Copies the window's values into the inputs of a computation as they stand, leaving texts
// unparsed.
SunInput SunInputFrom(const SettingsValues& values) {
  SunInput sun;
  sun.latitudeDegrees = values.ido1;
  sun.latitudeMinutes = values.ido2;
  sun.latitudeSeconds = values.ido3;
  sun.trueNorth = values.makita;
  sun.season = values.kisetsu;
  return sun;
}

TimeShadowTexts TimeShadowTextsFrom(const SettingsValues& values) {
  TimeShadowTexts texts;
  texts.sun = SunInputFrom(values);
  texts.start = values.kaishi;
  texts.end = values.owari;
  texts.interval = values.jikokuKankaku;
  // takasa is the measurement plane and takasa2 the text height; both are strings, so the compiler
  // would not notice a swap.
  texts.plane = values.takasa;
  texts.textHeight = values.takasa2;
  texts.layer = values.layer.jikoku;
  texts.timeOnly = values.jikokunomi;
  return texts;
}

}  // namespace umbra
