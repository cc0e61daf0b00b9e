// app/control_settings.cpp — one table of edit boxes and their values, the other kinds
// one by one.
#include "app/control_settings.h"

#include <array>
#include <utility>

namespace umbra {

namespace {

// The edit boxes whose texts the settings file keeps.
template <class Values>
auto EditFields(Values& v) {
  return std::array{
      std::pair{ControlId::LatitudeDegrees, &v.ido1},
      std::pair{ControlId::LatitudeMinutes, &v.ido2},
      std::pair{ControlId::LatitudeSeconds, &v.ido3},
      std::pair{ControlId::TrueNorth, &v.makita},
      std::pair{ControlId::PlaneHeight, &v.takasa},
      std::pair{ControlId::PointsPlane, &v.tokuteiTakasa},
      std::pair{ControlId::TextHeight, &v.takasa2},
      std::pair{ControlId::StartTime, &v.kaishi},
      std::pair{ControlId::EndTime, &v.owari},
      std::pair{ControlId::TimeStep, &v.jikokuKankaku},
      std::pair{ControlId::SkyHeight, &v.tenkuTakasa},
      std::pair{ControlId::RadiusA, &v.hankei},
      std::pair{ControlId::DrawingScale, &v.syakudo},
      std::pair{ControlId::TextHeightA, &v.moji},
      std::pair{ControlId::RadiusB, &v.hankeiB},
      std::pair{ControlId::ScaleStepB, &v.memoriB},
      std::pair{ControlId::HatchB, &v.hatchB},
      std::pair{ControlId::ScaleStepA, &v.memori},
      std::pair{ControlId::HatchA, &v.hatch},
      std::pair{ControlId::TextHeightB, &v.mojiB},
      std::pair{ControlId::BatchA, &v.ikkatsuA},
      std::pair{ControlId::BatchB, &v.ikkatsuB},
      std::pair{ControlId::TimeLayer, &v.layer.jikoku},
      std::pair{ControlId::EqualTimeLayer, &v.layer.touji},
      std::pair{ControlId::WallLayer, &v.layer.hekimen},
      std::pair{ControlId::WallFrameLayer, &v.layer.hwaku},
      std::pair{ControlId::WallEqualTimeLayer, &v.layer.htouji},
      std::pair{ControlId::PointsLayer, &v.layer.nini},
      std::pair{ControlId::SkyMapLayer, &v.layer.tenku},
      std::pair{ControlId::SkyScaleLayer, &v.layer.tmemori},
      std::pair{ControlId::SkyHatchLayer, &v.layer.thatch},
      std::pair{ControlId::TriangleLayer, &v.layer.tsansya},
      std::pair{ControlId::PositionLayer, &v.layer.ttateiti},
  };
}

template <class Values>
auto CheckFields(Values& v) {
  return std::array{
      std::pair{ControlId::Smoothing, &v.tyokuchk},
      std::pair{ControlId::DrawOnWallLine, &v.senjou},
      std::pair{ControlId::AreaTableA, &v.kyuseki},
      std::pair{ControlId::PositionTableA, &v.tateiti},
      std::pair{ControlId::NextRow, &v.nextRow},
      std::pair{ControlId::AreaTableB, &v.kyusekiB},
      std::pair{ControlId::PositionTableB, &v.tateitiB},
      std::pair{ControlId::RotateSkyMap, &v.kaiten},
      std::pair{ControlId::TimesOnly, &v.jikokunomi},
  };
}

template <class Values>
auto ChoiceFields(Values& v) {
  return std::array{
      std::pair{ControlId::Season, &v.kisetsu},
      std::pair{ControlId::PointsSampling, &v.toujiKankaku},
      std::pair{ControlId::EqualEvaluation, &v.kankaku2},
      std::pair{ControlId::WallEvaluation, &v.kankaku3},
      std::pair{ControlId::AreaTarget, &v.menseki},
  };
}

}  // namespace

void SettingsToControls(const SettingsValues& values, ControlTable& controls) {
  for (auto [name, field] : EditFields(values)) controls.setText(name, *field);
  for (auto [name, field] : CheckFields(values)) controls.setChecked(name, *field);
  for (auto [name, field] : ChoiceFields(values)) controls.setItemIndex(name, *field);
  controls.setItemIndex(ControlId::SkyAreaTarget, values.menseki);
  controls.change(ControlId::Durations,
                  [&](Control& c) { c.itemChecks.assign(values.chk.begin(), values.chk.end()); });
  controls.setPosition(ControlId::SmoothingFactor, values.tyokusen);
  controls.setText(ControlId::SmoothingText, std::to_string(values.tyokusen));
}

SettingsValues SettingsFromControls(const ControlTable& controls) {
  SettingsValues values;
  for (auto [name, field] : EditFields(values)) *field = controls[name].text;
  for (auto [name, field] : CheckFields(values)) *field = controls[name].checked;
  for (auto [name, field] : ChoiceFields(values)) *field = controls[name].itemIndex;
  const std::vector<bool>& checks = controls[ControlId::Durations].itemChecks;
  for (std::size_t i = 0; i < values.chk.size() && i < checks.size(); ++i) values.chk[i] = checks[i];
  values.tyokusen = controls[ControlId::SmoothingFactor].position;
  return values;
}

}  // namespace umbra
