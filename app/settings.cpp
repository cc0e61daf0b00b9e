// app/settings.cpp — the keys of the settings file, read into and written from SettingsValues.
#include "app/settings.h"

#include <string>
#include <vector>

#include "geom/text.h"
#include "regulation/slant_zones.h"
#include "regulation/zone_table.h"

namespace umbra {
namespace {

// An item index or up-down position: a value read outside min..max keeps the default.
struct Ranged {
  // A reference into the SettingsValues being visited, so a Ranged passed by value still changes
  // the field itself. Both bounds are inclusive.
  int& value;
  int min;
  int max;
};

// A zone of a table, chosen by its index in the table and kept in the file by its key
// ("mid-high-1"): a file stays right when the table gains zones or changes its order. A key
// the table does not hold keeps the default, no zone chosen; so does no zone. keys: the
// table's keys in its order (the shadow regulation's zones, or the slant-plane zones).
struct ZoneByKey {
  int& index;
  // A function and not a list, so the keys are gathered only when a visitor handles the zone.
  std::vector<std::string> (*keys)();
};

// Without a table the list is empty, and a stored zone key then matches nothing.
std::vector<std::string> RegulatedZoneKeys() {
  std::vector<std::string> keys;
  if (const ZoneTableReading& table = BuiltInZoneTable(); table.table)
    for (const RegulatedZone& zone : table.table->zones) keys.push_back(zone.key);
  return keys;
}

std::vector<std::string> SlantZoneKeys() {
  std::vector<std::string> keys;
  for (const SlantZone& zone : SlantZones()) keys.push_back(zone.key);
  return keys;
}

// The keys of the regulation pages: the shadow regulation's check, the sky-factor comparison.
template <typename Visit>
void ForEachCheckKey(SettingsValues& v, Visit&& visit) {
  visit("Kisei", "youto", ZoneByKey{v.kiseiYouto, RegulatedZoneKeys});
  visit("Kisei", "gou", Ranged{v.kiseiGou, 0, kChoiceItems - 1});
  visit("Kisei", "takasa", Ranged{v.kiseiTakasa, 0, kChoiceItems - 1});
  visit("Kisei", "hokkaido", v.kiseiHokkaido);
  visit("Kisei", "hikusa", v.kiseiHikusa);
  visit("Kisei", "koushi", Ranged{v.kiseiKoushi, 0, kEnvelopeGridItems - 1});
  visit("Tenkuritsu", "youto", ZoneByKey{v.tenkuritsuYouto, SlantZoneKeys});
  visit("Tenkuritsu", "youseki", v.tenkuritsuYouseki);
  visit("Tenkuritsu", "nichiei", v.tenkuritsuNichiei);
  visit("Tenkuritsu", "hikusa", v.tenkuritsuHikusa);
  visit("Tenkuritsu", "douro", v.tenkuritsuDouro);
}

// Every key of the settings file with the field it fills, in the order they are read.
template <typename Visit>
void ForEachKey(SettingsValues& v, Visit&& visit) {
  // One list serves reading and writing, so the two cannot drift apart. The type of the third
  // argument picks the visitor's overload: text, optional integer, bool, Ranged or ZoneByKey. A
  // choice passed as a plain int would miss its range check.
  visit("Form", "Left", v.left);
  visit("Form", "Top", v.top);
  visit("Common", "ido1", v.ido1);
  visit("Common", "ido2", v.ido2);
  visit("Common", "ido3", v.ido3);
  visit("Common", "makita", v.makita);
  visit("Common", "takasa", v.takasa);
  // The key takasa also stands under [Common] and [Kisei]; the section tells the three apart.
  visit("Tokutei", "takasa", v.tokuteiTakasa);
  visit("Common", "takasa2", v.takasa2);
  visit("Common", "kisetsu", Ranged{v.kisetsu, 0, kChoiceItems - 1});
  visit("Jikoku", "kaishi", v.kaishi);
  visit("Jikoku", "owari", v.owari);
  visit("Jikoku", "kankaku", v.jikokuKankaku);
  // Gives the keys chk0 to chk13, one for each of the 14 duration items.
  for (int i = 0; i < kDurationItems; ++i)
    visit("Touji", "chk" + std::to_string(i), v.chk[static_cast<std::size_t>(i)]);
  visit("Touji", "kankaku", Ranged{v.toujiKankaku, 0, kChoiceItems - 1});
  visit("Touji", "kankaku2", Ranged{v.kankaku2, 0, kChoiceItems - 1});
  visit("Touji", "kankaku3", Ranged{v.kankaku3, 0, kChoiceItems - 1});
  visit("Touji", "tyokusen", Ranged{v.tyokusen, kSmoothingMin, kSmoothingMax});
  visit("Touji", "tyokuchk", v.tyokuchk);
  visit("Hekimen", "senjou", v.senjou);
  visit("Tenku", "Takasa", v.tenkuTakasa);
  visit("Tenku", "Menseki", Ranged{v.menseki, 0, kChoiceItems - 1});
  visit("Tenku", "Hankei", v.hankei);
  visit("Tenku", "Kyuseki", v.kyuseki);
  visit("Tenku", "Syakudo", v.syakudo);
  visit("Tenku", "Moji", v.moji);
  visit("Tenku", "tateiti", v.tateiti);
  visit("Tenku", "HankeiB", v.hankeiB);
  visit("Tenku", "NextRow", v.nextRow);
  visit("Tenku", "MemoriB", v.memoriB);
  visit("Tenku", "HatchB", v.hatchB);
  visit("Tenku", "Memori", v.memori);
  visit("Tenku", "Hatch", v.hatch);
  visit("Tenku", "KyusekiB", v.kyusekiB);
  visit("Tenku", "MojiB", v.mojiB);
  visit("Tenku", "tateitiB", v.tateitiB);
  visit("Layer", "Jikoku", v.layer.jikoku);
  visit("Layer", "Touji", v.layer.touji);
  visit("Layer", "Hekimen", v.layer.hekimen);
  visit("Layer", "Hwaku", v.layer.hwaku);
  visit("Layer", "Htouji", v.layer.htouji);
  visit("Layer", "Nini", v.layer.nini);
  visit("Layer", "Tenku", v.layer.tenku);
  visit("Layer", "Tmemori", v.layer.tmemori);
  visit("Layer", "Thatch", v.layer.thatch);
  visit("Layer", "Tsansya", v.layer.tsansya);
  visit("Layer", "Ttateiti", v.layer.ttateiti);
  visit("Tenku", "IkkatsuA", v.ikkatsuA);
  visit("Tenku", "IkkatsuB", v.ikkatsuB);
  visit("Tenku", "Kaiten", v.kaiten);
  visit("Hikagezu", "Jikokunomi", v.jikokunomi);
  ForEachCheckKey(v, visit);
}

// Visitor that changes a field only when its key is present and usable, so the fields must hold
// their defaults before the visit starts.
class KeyReader {
 public:
  explicit KeyReader(const IniFile& file) : file_(file) {}

  void operator()(std::string_view section, std::string_view key, std::string& text) const {
    // Text is not examined here: a latitude of "abc" is kept as typed.
    if (auto value = file_.value(section, key)) text = std::move(*value);
  }
  void operator()(std::string_view section, std::string_view key,
                  std::optional<int>& number) const {
    // Without a usable number the position stays absent, which stands for a centred window.
    if (auto read = integer(section, key)) number = *read;
  }
  void operator()(std::string_view section, std::string_view key, bool& state) const {
    if (auto read = integer(section, key)) state = *read != 0;
  }
  void operator()(std::string_view section, std::string_view key, Ranged ranged) const {
    // A value out of range is dropped, not clamped: a smoothing factor of 21 against 2 to 20
    // leaves the default 4, not 20.
    if (auto read = integer(section, key); read && *read >= ranged.min && *read <= ranged.max)
      ranged.value = *read;
  }
  void operator()(std::string_view section, std::string_view key, ZoneByKey zone) const {
    const auto text = file_.value(section, key);
    if (!text) return;
    const std::vector<std::string> keys = zone.keys();
    // The comparison is exact, and the index becomes the position of the match: the table's second
    // key gives 1. Without a match the index is left alone.
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == *text) zone.index = static_cast<int>(i);
  }

 private:
  // A missing key and a text that is no integer both give nullopt, so the overloads above treat
  // them alike and keep the default.
  std::optional<int> integer(std::string_view section, std::string_view key) const {
    const auto text = file_.value(section, key);
    if (!text) return std::nullopt;
    const auto number = ParseInteger(*text);  // within 32 bits or nullopt
    if (!number) return std::nullopt;
    return static_cast<int>(*number);
  }

  // Only a reference is held, so the document must outlive the reader; ReadSettings uses the
  // reader within a single call.
  const IniFile& file_;
};

// Counterpart of KeyReader: puts the fields into the document in the form that KeyReader takes
// back.
class KeyWriter {
 public:
  explicit KeyWriter(IniFile& file) : file_(file) {}

  void operator()(std::string_view section, std::string_view key, const std::string& text) {
    file_.setValue(section, key, text);
  }
  void operator()(std::string_view section, std::string_view key,
                  const std::optional<int>& number) {
    // An absent position writes nothing, so a Left or Top already in the document stays as it was.
    if (number) file_.setValue(section, key, std::to_string(*number));
  }
  void operator()(std::string_view section, std::string_view key, bool state) {
    file_.setValue(section, key, state ? "1" : "0");
  }
  void operator()(std::string_view section, std::string_view key, Ranged ranged) {
    // The range is not checked on writing; an index outside it would be written and then ignored
    // at the next reading.
    file_.setValue(section, key, std::to_string(ranged.value));
  }
  void operator()(std::string_view section, std::string_view key, ZoneByKey zone) {
    const std::vector<std::string> keys = zone.keys();
    // With five keys, indexes 0 to 4 write their key, while -1 and 5 write an empty text instead
    // of reaching outside the list.
    const bool held = zone.index >= 0 && static_cast<std::size_t>(zone.index) < keys.size();
    file_.setValue(section, key, held ? keys[static_cast<std::size_t>(zone.index)] : "");
  }

 private:
  IniFile& file_;
};

}  // namespace

// Starts from a default-constructed value, which is what gives every missing or unusable key its
// default.
SettingsValues ReadSettings(const IniFile& file) {
  SettingsValues values;
  ForEachKey(values, KeyReader(file));
  return values;
}

void WriteSettings(IniFile& file, const SettingsValues& values) {
  SettingsValues copy = values;  // the key list hands out references to modifiable fields
  ForEachKey(copy, KeyWriter(file));
  // Set apart from the key list because that list is also used for reading: there, this second key
  // would overwrite what [Touji] kankaku had filled in.
  file.setValue("Nini", "kankaku", std::to_string(values.toujiKankaku));
}

// The values are built whether or not the reading succeeded, so a caller has to look at existed
// and error to tell stored values from defaults.
SettingsLoadResult LoadSettings(const std::filesystem::path& path) {
  const IniReadResult read = ReadIniFile(path);
  return {ReadSettings(read.file), read.existed, read.error};
}

FileResult SaveSettings(const std::filesystem::path& path, const SettingsValues& values) {
  // The file is read again just before writing, so entries outside the key list are carried over
  // as they are now, not as they were when the settings were loaded.
  IniReadResult read = ReadIniFile(path);
  if (!read.ok()) return {read.error + "; settings not saved"};
  WriteSettings(read.file, values);
  return SaveIniFile(path, read.file);
}

}  // namespace umbra
