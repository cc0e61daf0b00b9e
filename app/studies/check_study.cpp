// app/studies/check_study.cpp — the regulation check's page ("日影規制"): the zone, its option
// and plane, Hokkaido, the site and the strips beside it picked in the CAD, a lower site, and
// the check of the acquired buildings, its study inserted at the origin and its verdict shown.
#include <string>

#include "app/boundary_inputs.h"
#include "app/check_page_inputs.h"
#include "app/check_run.h"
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

constexpr const char* kNotInsertedNote = "検討図は作図されていません：";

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

// "判定": the check of the acquired buildings; the study inserted, the verdict shown.
void RunRegulationCheck(StudyContext& c) {
  c.controls.setCaption(ControlId::CheckStatus, "");
  if (c.buildings.BuildingLines.empty()) {
    c.ui.message(kNoBuildingsMessage, kApplicationTitle);
    return;
  }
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
  std::string text = CheckVerdictText(result, run->setup);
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
