// app/settings.h — the values of the window's controls kept between runs in the settings file.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "app/ini_file.h"
#include "support/file_saving.h"
#include "support/first_run.h"

namespace umbra {

// Names of the layers the results are drawn on ([Layer], boxes Edit27 to Edit37).
struct LayerNames {
  std::string jikoku = first_run::kJikokuLayer;  // Jikoku, Edit27: time shadows
  std::string touji = first_run::kToujiLayer;  // Touji, Edit28: equal-time shadows
  std::string hekimen = first_run::kHekimenLayer;  // Hekimen, Edit29: wall shadows
  std::string hwaku = first_run::kHwakuLayer;  // Hwaku, Edit30: wall frame
  // Htouji, Edit31: named for the wall equal-time diagram (the default has no U), but only
  // kept in the settings file: that diagram is drawn on the wall layer (hekimen).
  std::string htouji = first_run::kHtoujiLayer;
  std::string nini = first_run::kNiniLayer;  // Nini, Edit32: specific points
  std::string tenku = first_run::kTenkuLayer;  // Tenku, Edit33: sky map
  std::string tmemori = first_run::kTmemoriLayer;  // Tmemori, Edit34: sky map scale
  std::string thatch = first_run::kThatchLayer;  // Thatch, Edit35: sky map hatch
  std::string tsansya = first_run::kTsansyaLayer;  // Tsansya, Edit36: triangle table
  std::string ttateiti = first_run::kTtateitiLayer;  // Ttateiti, Edit37: building position table

  bool operator==(const LayerNames&) const = default;
};

// Number of duration items "1.5Hr" to "8.0Hr" in the equal-time check list (keys chk0..chk13).
inline constexpr int kDurationItems = 14;
// Item count of every three-choice group (season, evaluation times, area target).
inline constexpr int kChoiceItems = 3;
// Items of the envelope's grid choice: 1 m, 0.5 m.
inline constexpr int kEnvelopeGridItems = 2;
// Range of the smoothing factor's up-down control.
inline constexpr int kSmoothingMin = 2;
inline constexpr int kSmoothingMax = 20;

// What the window's controls hold, as the settings file stores them: edit boxes as the text
// typed, choices as item indexes, check boxes as bools. A default-constructed value is what a
// first run shows. Fields are named after their keys; the comment gives [Section], key and
// control.
struct SettingsValues {
  std::optional<int> left;                  // [Form] Left: window left; absent → centred
  std::optional<int> top;                   // [Form] Top: window top; absent → centred
  std::string ido1 = "36";                  // [Common] ido1, Edit3: latitude degrees
  std::string ido2 = "0";                   // [Common] ido2, Edit5: latitude minutes
  std::string ido3 = "0";                   // [Common] ido3, Edit23: latitude seconds
  std::string makita = "90.0";              // [Common] makita, Edit12: true north, degrees
  std::string takasa = first_run::kPlane;  // [Common] takasa, Edit4: measurement plane, m
  std::string tokuteiTakasa = "0.0";        // [Tokutei] takasa, Edit6: specific points, m
  std::string takasa2 = first_run::kTextHeight;  // [Common] takasa2, Edit38: text height
  int kisetsu = 0;                          // [Common] kisetsu, RadioGroup1: season
  std::string kaishi = first_run::kStart;  // [Jikoku] kaishi, Edit2: start time, h
  std::string owari = first_run::kEnd;  // [Jikoku] owari, Edit7: end time, h
  std::string jikokuKankaku = first_run::kInterval;  // [Jikoku] kankaku, Edit11: time step, h
  std::array<bool, kDurationItems> chk{true, true, true, true, true, true, true,
                                       true, true, true, true, true, true, true};
                                            // [Touji] chk0..chk13, CheckListBox1
  int toujiKankaku = 1;                     // [Touji] kankaku, RadioGroup3: sampling interval;
                                            // also written as [Nini] kankaku, never read
  int kankaku2 = 1;                         // [Touji] kankaku2, RadioGroup5: evaluation time
  int kankaku3 = 1;                         // [Touji] kankaku3, RadioGroup6: wall evaluation
  int tyokusen = 4;                         // [Touji] tyokusen, UpDown5/Edit9: smoothing factor
  bool tyokuchk = true;                     // [Touji] tyokuchk, CheckBox8: smoothing on
  bool senjou = true;                       // [Hekimen] senjou, CheckBox4: draw on wall line
  std::string tenkuTakasa = "0";            // [Tenku] Takasa, Edit17: sky measurement height
  int menseki = 0;                          // [Tenku] Menseki: area target; RadioGroup2 and,
                                            // on loading, RadioGroup4 too (saved from 2)
  std::string hankei = "25";                // [Tenku] Hankei, Edit15: sky map radius, A
  bool kyuseki = true;                      // [Tenku] Kyuseki, CheckBox3: area table, A
  std::string syakudo = "200";              // [Tenku] Syakudo, Edit19: drawing scale
  std::string moji = "3.0";                 // [Tenku] Moji, Edit20: text height, A
  bool tateiti = true;                      // [Tenku] tateiti, CheckBox5: position table, A
  std::string hankeiB = "100";              // [Tenku] HankeiB, Edit21: sky map radius, B
  bool nextRow = false;                     // [Tenku] NextRow, CheckBox9: next row
  std::string memoriB = "10";               // [Tenku] MemoriB, Edit24: scale interval, B
  std::string hatchB = "2";                 // [Tenku] HatchB, Edit25: hatch interval, B
  std::string memori = "0";                 // [Tenku] Memori, Edit13: scale interval, A
  std::string hatch = "0";                  // [Tenku] Hatch, Edit18: hatch interval, A
  bool kyusekiB = true;                     // [Tenku] KyusekiB, CheckBox6: area table, B
  std::string mojiB = "10.0";               // [Tenku] MojiB, Edit22: text height, B
  bool tateitiB = true;                     // [Tenku] tateitiB, CheckBox7: position table, B
  LayerNames layer;                         // [Layer] Jikoku..Ttateiti, Edit27..Edit37
  std::string ikkatsuA = "75";              // [Tenku] IkkatsuA, Edit8: batch pitch, A
  std::string ikkatsuB = "300";             // [Tenku] IkkatsuB, Edit40: batch pitch, B
  bool kaiten = true;                       // [Tenku] Kaiten, CheckBox10: rotate sky map
  bool jikokunomi = true;                   // [Hikagezu] Jikokunomi, CheckBox11: time only
  // The regulation check's page. The zone is an index into the built-in zone table's zones
  // (-1: none chosen yet; a check refuses to run until one is), the option and the plane are
  // indexes into the zone's own, brought into range when the zone's items are filled.
  int kiseiYouto = -1;                      // [Kisei] youto, ComboBox2: zone (kept by its key)
  int kiseiGou = 0;                         // [Kisei] gou, ComboBox3: option (一), (二), (三)
  int kiseiTakasa = 0;                      // [Kisei] takasa, ComboBox4: measurement plane
  bool kiseiHokkaido = false;               // [Kisei] hokkaido, CheckBox12: in Hokkaido
  std::string kiseiHikusa = "0";            // [Kisei] hikusa, Edit42: site lower, m
  int kiseiKoushi = 0;                      // [Kisei] koushi, ComboBox6: envelope grid 1, 0.5 m
  // The sky-factor comparison's page. The zone is an index into the slant-plane zones
  // (SlantZones(), -1: none chosen yet), kept by its key as the check's zone is.
  int tenkuritsuYouto = -1;                 // [Tenkuritsu] youto, ComboBox5: zone (by its key)
  std::string tenkuritsuYouseki = "200";    // [Tenkuritsu] youseki, Edit43: floor-area ratio, %
  bool tenkuritsuNichiei = true;            // [Tenkuritsu] nichiei, CheckBox13: shadow regulated
  std::string tenkuritsuHikusa = "0";       // [Tenkuritsu] hikusa, Edit44: site lower, m
  std::string tenkuritsuDouro = "0";        // [Tenkuritsu] douro, Edit45: site above road, m

  bool operator==(const SettingsValues&) const = default;
};

// Values from a document: every key in turn, its default when it is missing or unusable.
// Integers are decimal; an integer key whose text is not one keeps its default, and so does
// a choice index or smoothing factor outside its control's range. Booleans: 0 is false, any
// other integer true. Texts are taken as they are.
SettingsValues ReadSettings(const IniFile& file);

// Writes every key into the document (other keys and sections stay), plus [Nini] kankaku.
// A window position that is absent is not written.
void WriteSettings(IniFile& file, const SettingsValues& values);

struct SettingsLoadResult {
  SettingsValues values;
  bool existed = false;  // false: no file, the defaults of a first run
  std::string error;  // the file exists but cannot be read; values are then the defaults
  bool ok() const { return error.empty(); }
};

// Reads the settings file; a missing file gives the defaults without error.
SettingsLoadResult LoadSettings(const std::filesystem::path& path);

// Writes the values into the settings file, keeping whatever else it holds, atomically.
// A file that exists but cannot be read is left alone (error), so that what it holds is not
// replaced by a file with only these keys.
FileResult SaveSettings(const std::filesystem::path& path, const SettingsValues& values);

}  // namespace umbra
