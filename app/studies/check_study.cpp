// app/studies/check_study.cpp — the regulation check's page ("日影規制"): the zone, its option
// and plane, Hokkaido, the site and the strips beside it picked in the CAD, a lower site, and
// the check of the acquired buildings, its study inserted at the origin and its verdict shown.
#include <string>

#include "app/boundary_inputs.h"
#include "app/check_inputs.h"
#include "app/check_page_inputs.h"
#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/result_insertion.h"
#include "app/run_inputs.h"
#include "app/run_messages.h"
#include "app/site_picks.h"
#include "app/study_list.h"
#include "dxf/number_format.h"
#include "regulation/check_table.h"
#include "regulation/deemed_boundary.h"
#include "regulation/study.h"
#include "shadow/input_field.h"
#include "support/two_threads.h"

namespace umbra {

namespace {

// The study goes in exploded at the origin, as the other studies' results do.
constexpr InsertCommand kStudyInsertion{InsertFeature::StudyOwn, InsertForm::Exploded,
                                        "\x1b-INSERT *", "\r0,0 1 0\r"};

constexpr const char* kCheckTitle = "日影規制";
constexpr const char* kNoSiteMessage =
    "敷地が指示されていません．「敷地指示」で敷地の外形を選択してください．";
constexpr const char* kNoZoneMessage = "用途地域を選択してください．";
constexpr const char* kNotInsertedNote = "検討図は作図されていません：";

// The zone chosen in the built-in table, or nothing.
const RegulatedZone* ChosenZone(const ControlTable& controls) {
  const ZoneTableReading& table = BuiltInZoneTable();
  const int index = controls[ControlId::CheckZone].itemIndex;
  if (!table.table || index < 0 || index >= static_cast<int>(table.table->zones.size()))
    return nullptr;
  return &table.table->zones[static_cast<std::size_t>(index)];
}

// A combo's items replaced; its choice kept where it still names an item, else the first.
// Without a zone there are no items, and the choice kept waits for one.
void FillItems(ControlTable& controls, ControlId combo, std::vector<std::string> items) {
  controls.change(combo, [&](Control& c) {
    const int count = static_cast<int>(items.size());
    c.items = std::move(items);
    if (count > 0 && (c.itemIndex < 0 || c.itemIndex >= count)) c.itemIndex = 0;
  });
}

// The option's and the plane's items follow the zone.
void ZoneChosen(StudyContext& c) {
  const RegulatedZone* zone = ChosenZone(c.controls);
  FillItems(c.controls, ControlId::CheckOption,
            zone ? OptionItems(*zone) : std::vector<std::string>{});
  FillItems(c.controls, ControlId::CheckPlane,
            zone ? PlaneItems(*zone) : std::vector<std::string>{});
}

// "北海道" follows the latitude whenever the latitude changes; the person may change it after.
void LatitudeChanged(StudyContext& c) {
  const SettingsValues values = SettingsFromControls(c.controls);
  if (const std::optional<bool> north = HokkaidoByLatitude(SunInputFrom(values)))
    c.controls.setChecked(ControlId::CheckHokkaido, *north);
}

void Chosen(StudyContext& c, ControlId control) {
  if (control == ControlId::CheckZone) ZoneChosen(c);
  if (control == ControlId::PlaceList) LatitudeChanged(c);
}

void TextChanged(StudyContext& c, ControlId box) {
  if (box == ControlId::LatitudeDegrees || box == ControlId::LatitudeMinutes ||
      box == ControlId::LatitudeSeconds)
    LatitudeChanged(c);
}

constexpr SitePickPage kPicks{ControlId::CheckSiteState, ControlId::CheckStripCount,
                              kCheckTitle,
                              "道路・水面・線路は閉じた外形で選択してください．"};

// "敷地指示": one closed outline.
void PickSite(StudyContext& c) { PickSiteOutline(c, c.pages.check, kPicks); }

// "道路等指示": any number of closed outlines, each a strip beside the site.
void PickStrips(StudyContext& c) { PickStripOutlines(c, c.pages.check, kPicks); }

// The regulation the page's choices name, or nothing, told.
std::optional<Regulation> ChosenRegulation(StudyContext& c) {
  const RegulatedZone* zone = ChosenZone(c.controls);
  if (!zone) {
    c.ui.message(kNoZoneMessage, kCheckTitle);
    return std::nullopt;
  }
  const RegulationReading reading = ChooseRegulation(
      *BuiltInZoneTable().table, CheckChoiceOf(*zone, c.controls[ControlId::CheckOption].itemIndex,
                                               c.controls[ControlId::CheckPlane].itemIndex,
                                               c.controls[ControlId::CheckHokkaido].checked));
  if (reading.failure) {
    ShowFailure(*reading.failure, &c.ui);
    return std::nullopt;
  }
  return reading.regulation;
}

// The setup and the conditions of a check as the page's values give them, or nothing, told.
struct CheckRun {
  CheckSetup setup;
  SiteConditions conditions;
  SettingsValues values;
};
std::optional<CheckRun> ReadCheckRun(StudyContext& c) {
  if (c.buildings.BuildingLines.empty()) {
    c.ui.message(kNoBuildingsMessage, kApplicationTitle);
    return std::nullopt;
  }
  if (c.pages.check.site.empty()) {
    c.ui.message(kNoSiteMessage, kCheckTitle);
    return std::nullopt;
  }
  const std::optional<Regulation> regulation = ChosenRegulation(c);
  if (!regulation) return std::nullopt;
  CheckRun run;
  run.values = SettingsFromControls(c.controls);
  const SiteLowerReading lower = ReadSiteLower(run.values.kiseiHikusa);
  if (lower.failure) {
    ShowFailure(*lower.failure, &c.ui);
    return std::nullopt;
  }
  CheckTexts texts = CheckTextsFrom(run.values);
  texts.tenth = c.controls[ControlId::TenthEvaluation].checked;
  const CheckReading reading = ReadCheck(texts, *regulation);
  if (reading.failure) {
    ShowFailure(*reading.failure, &c.ui);
    return std::nullopt;
  }
  run.setup = *reading.setup;
  run.conditions = SiteConditions{c.pages.check.strips, lower.metres, {}, {}};
  return run;
}

// What the message box says: the verdict in words, each line's worst point, then the table.
std::string VerdictText(const CheckResult& result, const CheckSetup& setup) {
  std::string text = result.pass() ? "判定：適合\n" : "判定：不適合\n";
  for (const LineVerdict& v : result.verdicts)
    text += WorstPointLabel(v, result.stepSeconds) + "\n";
  for (const std::string& note : result.notes) text += note + "\n";
  for (const std::string& warning : result.warnings) text += warning + "\n";
  text += "\n";
  for (const std::string& line : CheckTableLines(result, setup)) text += line + "\n";
  return text;
}

// "判定": the check of the acquired buildings; the study inserted, the verdict shown.
void RunRegulationCheck(StudyContext& c) {
  c.controls.setCaption(ControlId::CheckStatus, "");
  const std::optional<CheckRun> run = ReadCheckRun(c);
  if (!run) return;
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  CheckResult result;
  {
    CommandScope scope(c, ControlId::StopCheck);
    LabelRunHooks hooks(c, ControlId::CheckStatus);
    result = CheckRegulation(c.buildings.BuildingLines, c.pages.check.site, run->setup,
                             c.pages.mesh.get(), hooks, TwoThreadCount(0), run->conditions);
    if (!c.run.runFlag) result.stopped = true;
  }
  if (result.stopped) {
    c.controls.setCaption(ControlId::CheckStatus, "中止しました．");
    return;
  }
  if (result.failure) {
    c.controls.setCaption(ControlId::CheckStatus, "");
    if (result.failure->caption.empty())
      c.ui.message("判定できません．\n" + result.failure->commandLine, kCheckTitle);
    ShowFailure(*result.failure, &c.ui);
    return;
  }
  DxfItems study;
  if (const std::optional<double> north = FiniteNumber(run->values.makita))
    study.push_back(NorthComment(*north));
  const DxfItems drawn = DrawCheckStudy(result, run->setup, c.buildings.exportedText);
  study.insert(study.end(), drawn.begin(), drawn.end());
  const int inserted = SaveAndInsert(c.channel, c.files.exchange, study, kStudyInsertion, {}, c.ui);
  c.controls.setCaption(ControlId::CheckStatus, result.pass() ? "適合" : "不適合");
  std::string text = VerdictText(result, run->setup);
  if (inserted == kWaitFailed && !c.channel.ActivateCad())
    text = std::string(kNotInsertedNote) + std::string(kNoCadMessage) + "\n\n" + text;
  c.ui.message(text, kCheckTitle);
}

constexpr StudyButton kButtons[] = {{ControlId::PickCheckSite, PickSite},
                                    {ControlId::PickCheckStrips, PickStrips},
                                    {ControlId::RunCheck, RunRegulationCheck}};
constexpr ControlId kStop[] = {ControlId::StopCheck};
constexpr ControlId kDisabledAtStart[] = {ControlId::RunCheck, ControlId::StopCheck};
constexpr ControlId kEnabledByBuildings[] = {ControlId::RunCheck};
constexpr SettingRow kSettings[] = {
    ChoiceRow(ControlId::CheckZone, &SettingsValues::kiseiYouto),
    ChoiceRow(ControlId::CheckOption, &SettingsValues::kiseiGou),
    ChoiceRow(ControlId::CheckPlane, &SettingsValues::kiseiTakasa),
    CheckRow(ControlId::CheckHokkaido, &SettingsValues::kiseiHokkaido),
    TextRow(ControlId::CheckSiteLower, &SettingsValues::kiseiHikusa),
};

}  // namespace

const Study kCheckStudy{
    .name = "regulation check",
    .page = kCheckPage,
    .buttons = kButtons,
    .stopButtons = kStop,
    .disabledAtStart = kDisabledAtStart,
    .enabledByBuildings = kEnabledByBuildings,
    .settings = kSettings,
    .handlers = {.textChanged = TextChanged, .chosen = Chosen},
};

}  // namespace umbra
