// app/wall_inputs.cpp — which control feeds which input of the wall shadow lines and of the
// wall equal-time diagram.
#include "app/wall_inputs.h"

#include "app/run_inputs.h"

namespace umbra {

TimeShadowTexts WallTimeTextsFrom(const SettingsValues& values) {
  TimeShadowTexts texts = TimeShadowTextsFrom(values);
  // Must follow the shared reading, since it overwrites that result's layer with the wall page's.
  texts.layer = values.layer.hekimen;
  return texts;
}

WallShadowSetup WallShadowSetupFrom(const SettingsValues& values, const TimeShadowSetup& time) {
  WallShadowSetup setup;
  setup.time = time;
  setup.wallLayer = values.layer.hekimen;
  setup.frameLayer = values.layer.hwaku;
  setup.onWall = values.senjou;
  return setup;
}

WallEqualTimeSetup WallEqualTimeSetupFrom(const SettingsValues& values, const TimeShadowSetup& time) {
  WallEqualTimeSetup setup;
  setup.time = time;
  setup.layer = values.layer.hekimen;
  setup.evaluation = values.kankaku3;
  // Fixed here, not taken from values; a caller that wants the finer step sets it on the returned
  // setup.
  setup.tenth = false;
  setup.smoothingFactor = values.tyokusen;
  return setup;
}

WallLine WallLineAsPicked(TAcadPoint p1, TAcadPoint p2) {
  // The pointers reach the by-value parameters, so the caller's points keep their z. Each end is
  // judged alone: with z of 0 and 3000 only the first is raised.
  for (TAcadPoint* p : {&p1, &p2})
    if (p->z == 0) p->z = kWallHeightForZero;
  return WallLine{p1, p2};
}

}  // namespace umbra
