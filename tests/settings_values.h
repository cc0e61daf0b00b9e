// tests/settings_values.h — settings that differ from a first run's in every key.
#pragma once

#include "app/settings.h"

namespace umbra::test {

// Every field away from its default, texts that reading could change included.
inline SettingsValues ChangedSettingsValues() {
  SettingsValues v;
  v.left = -1200;  // a second screen on the left
  v.top = 0;
  v.ido1 = "34";
  v.ido2 = "41";
  v.ido3 = "";
  v.makita = "87.25";
  v.takasa = " 1.5 ";
  v.tokuteiTakasa = "\"4\"";
  v.takasa2 = "450";
  v.kisetsu = 2;
  v.kaishi = "9";
  v.owari = "15";
  v.jikokuKankaku = "0.25";
  for (std::size_t i = 0; i < v.chk.size(); i += 2) v.chk[i] = false;
  v.toujiKankaku = 2;
  v.kankaku2 = 0;
  v.kankaku3 = 2;
  v.tyokusen = 20;
  v.tyokuchk = false;
  v.senjou = false;
  v.tenkuTakasa = "-1.5";
  v.menseki = 2;
  v.hankei = "30";
  v.kyuseki = false;
  v.syakudo = "500";
  v.moji = "2.5";
  v.tateiti = false;
  v.hankeiB = "120";
  v.nextRow = true;
  v.memoriB = "5";
  v.hatchB = "3";
  v.memori = "1";
  v.hatch = "4";
  v.kyusekiB = false;
  v.mojiB = "12";
  v.tateitiB = false;
  v.layer = {"時刻日影", "等時間", "壁面", "壁面枠", "壁面等時", "特定点",
             "天空図", "目盛", "ハッチ", "三斜", "位置表"};
  v.ikkatsuA = "80";
  v.ikkatsuB = "310";
  v.kaiten = false;
  v.jikokunomi = false;
  v.kiseiYouto = 4;  // 第二種中高層住居専用地域: three options, two planes
  v.kiseiGou = 2;
  v.kiseiTakasa = 1;
  v.kiseiHokkaido = true;
  v.kiseiHikusa = "1.5";
  v.kiseiKoushi = 1;
  v.tenkuritsuYouto = 9;  // 商業地域: none of the shadow regulation's zones
  v.tenkuritsuYouseki = "600";
  v.tenkuritsuNichiei = false;
  v.tenkuritsuHikusa = "2";
  v.tenkuritsuDouro = "1.5";
  return v;
}

}  // namespace umbra::test
