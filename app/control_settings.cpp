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
      std::pair{"Edit3", &v.ido1},         std::pair{"Edit5", &v.ido2},
      std::pair{"Edit23", &v.ido3},        std::pair{"Edit12", &v.makita},
      std::pair{"Edit4", &v.takasa},       std::pair{"Edit6", &v.tokuteiTakasa},
      std::pair{"Edit38", &v.takasa2},     std::pair{"Edit2", &v.kaishi},
      std::pair{"Edit7", &v.owari},        std::pair{"Edit11", &v.jikokuKankaku},
      std::pair{"Edit17", &v.tenkuTakasa}, std::pair{"Edit15", &v.hankei},
      std::pair{"Edit19", &v.syakudo},     std::pair{"Edit20", &v.moji},
      std::pair{"Edit21", &v.hankeiB},     std::pair{"Edit24", &v.memoriB},
      std::pair{"Edit25", &v.hatchB},      std::pair{"Edit13", &v.memori},
      std::pair{"Edit18", &v.hatch},       std::pair{"Edit22", &v.mojiB},
      std::pair{"Edit8", &v.ikkatsuA},     std::pair{"Edit40", &v.ikkatsuB},
      std::pair{"Edit27", &v.layer.jikoku},  std::pair{"Edit28", &v.layer.touji},
      std::pair{"Edit29", &v.layer.hekimen}, std::pair{"Edit30", &v.layer.hwaku},
      std::pair{"Edit31", &v.layer.htouji},  std::pair{"Edit32", &v.layer.nini},
      std::pair{"Edit33", &v.layer.tenku},   std::pair{"Edit34", &v.layer.tmemori},
      std::pair{"Edit35", &v.layer.thatch},  std::pair{"Edit36", &v.layer.tsansya},
      std::pair{"Edit37", &v.layer.ttateiti},
  };
}

template <class Values>
auto CheckFields(Values& v) {
  return std::array{
      std::pair{"CheckBox8", &v.tyokuchk},  std::pair{"CheckBox4", &v.senjou},
      std::pair{"CheckBox3", &v.kyuseki},   std::pair{"CheckBox5", &v.tateiti},
      std::pair{"CheckBox9", &v.nextRow},   std::pair{"CheckBox6", &v.kyusekiB},
      std::pair{"CheckBox7", &v.tateitiB},  std::pair{"CheckBox10", &v.kaiten},
      std::pair{"CheckBox11", &v.jikokunomi},
  };
}

template <class Values>
auto ChoiceFields(Values& v) {
  return std::array{
      std::pair{"RadioGroup1", &v.kisetsu},     std::pair{"RadioGroup3", &v.toujiKankaku},
      std::pair{"RadioGroup5", &v.kankaku2},    std::pair{"RadioGroup6", &v.kankaku3},
      std::pair{"RadioGroup2", &v.menseki},
  };
}

}  // namespace

void SettingsToControls(const SettingsValues& values, ControlTable& controls) {
  for (auto [name, field] : EditFields(values)) controls.setText(name, *field);
  for (auto [name, field] : CheckFields(values)) controls.setChecked(name, *field);
  for (auto [name, field] : ChoiceFields(values)) controls.setItemIndex(name, *field);
  controls.setItemIndex("RadioGroup4", values.menseki);
  controls.change("CheckListBox1", [&](Control& c) {
    c.itemChecks.assign(values.chk.begin(), values.chk.end());
  });
  controls.setPosition("UpDown5", values.tyokusen);
  controls.setText("Edit9", std::to_string(values.tyokusen));
}

SettingsValues SettingsFromControls(const ControlTable& controls) {
  SettingsValues values;
  for (auto [name, field] : EditFields(values)) *field = controls[name].text;
  for (auto [name, field] : CheckFields(values)) *field = controls[name].checked;
  for (auto [name, field] : ChoiceFields(values)) *field = controls[name].itemIndex;
  const std::vector<bool>& checks = controls["CheckListBox1"].itemChecks;
  for (std::size_t i = 0; i < values.chk.size() && i < checks.size(); ++i) values.chk[i] = checks[i];
  values.tyokusen = controls["UpDown5"].position;
  return values;
}

}  // namespace umbra
