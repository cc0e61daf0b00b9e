// app/studies/sky_check_study.cpp — the sky-factor comparison's page ("天空率"): the zone, the
// floor-area ratio, the shadow regulation, the site and the roads beside it picked in the CAD,
// a site lower than its neighbours or above the road, and the comparison of the acquired
// buildings with the conforming buildings: its study inserted at the origin, the worst point's
// maps of each comparison beside it, and the verdict shown.
#include <string>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/result_insertion.h"
#include "app/run_messages.h"
#include "app/site_picks.h"
#include "app/sky_check_drawings.h"
#include "app/sky_check_inputs.h"
#include "app/sky_inputs.h"
#include "app/study_list.h"
#include "regulation/sky_study.h"
#include "support/two_threads.h"

namespace umbra {

namespace {

// The study and the maps go in exploded at the origin, as the other studies' results do: the
// maps are drawn where they belong.
constexpr InsertCommand kInsertion{InsertFeature::StudyOwn, InsertForm::Exploded, "\x1b-INSERT *",
                                   "\r0,0 1 0\r"};

constexpr const char* kSkyCheckTitle = "天空率";
constexpr const char* kNoSiteMessage =
    "敷地が指示されていません．「敷地指示」で敷地の外形を選択してください．";
constexpr const char* kNotInsertedNote = "検討図は作図されていません：";

constexpr SitePickPage kPicks{ControlId::SkyCheckSiteState, ControlId::SkyCheckRoadCount,
                              kSkyCheckTitle, "道路は閉じた外形で選択してください．"};

// "日影規制あり" follows the zone whenever a zone is chosen; the person may change it after.
void Chosen(StudyContext& c, ControlId control) {
  if (control != ControlId::SkyCheckZone) return;
  if (const SlantZone* zone = SlantZoneAt(c.controls[ControlId::SkyCheckZone].itemIndex))
    c.controls.setChecked(ControlId::SkyCheckShadowRegulated, ShadowRegulatedByDefault(*zone));
}

// "敷地指示": one closed outline.
void PickSite(StudyContext& c) { PickSiteOutline(c, c.pages.skyCheck, kPicks); }

// "道路指示": any number of closed outlines, each a road beside the site.
void PickRoads(StudyContext& c) { PickStripOutlines(c, c.pages.skyCheck, kPicks); }

// The comparison's options as the page's values give them, or nothing, told.
std::optional<SkyCheckReading> ReadRun(StudyContext& c) {
  if (c.buildings.BuildingLines.empty()) {
    c.ui.message(kNoBuildingsMessage, kApplicationTitle);
    return std::nullopt;
  }
  if (c.pages.skyCheck.site.empty()) {
    c.ui.message(kNoSiteMessage, kSkyCheckTitle);
    return std::nullopt;
  }
  SkyCheckReading reading = ReadSkyCheckOptions(SettingsFromControls(c.controls));
  if (reading.failure) {
    if (reading.failure->caption.empty()) reading.failure->caption = kSkyCheckTitle;
    ShowFailure(*reading.failure, &c.ui);
    return std::nullopt;
  }
  return reading;
}

// The study, then each comparison's worst point's maps; false when the CAD did not take one.
bool InsertDrawings(StudyContext& c, const SkyCheckResult& result, const SkyCheckReading& run) {
  const DxfItems drawn = DrawSkyCheckStudy(result, run.textHeight, c.buildings.exportedText);
  if (!drawn.empty()) {
    DxfItems study{NorthComment(run.options->trueNorth)};
    study.insert(study.end(), drawn.begin(), drawn.end());
    if (SaveAndInsert(c.channel, c.files.exchange, study, kInsertion, {}, c.ui) != kWaitIdle)
      return false;
  }
  const SkyStyleReading style = SkyMapStyleFrom(SettingsFromControls(c.controls), kSkyTypeA);
  if (!style.style) {  // the maps' style is the first sky page's type A, which may not read
    if (style.failure) ShowFailure(*style.failure, &c.ui);
    return true;
  }
  for (const DxfItems& maps : SkyCheckWorstMaps(result, *style.style, c.buildings.exportedText))
    if (SaveAndInsert(c.channel, c.files.exchange, maps, kInsertion, {}, c.ui) != kWaitIdle)
      return false;
  return true;
}

// "判定": the comparison of the acquired buildings; the study and maps inserted, the verdict
// shown.
void RunComparison(StudyContext& c) {
  c.controls.setCaption(ControlId::SkyCheckStatus, "");
  const std::optional<SkyCheckReading> run = ReadRun(c);
  if (!run) return;
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  SkyCheckResult result;
  {
    CommandScope scope(c, ControlId::StopSkyCheck);
    LabelRunHooks hooks(c, ControlId::SkyCheckStatus);
    const CheckPicks& picks = c.pages.skyCheck;
    result = SkyCheck(SlantSiteOf(picks.site, picks.strips, c.buildings.BuildingLines),
                      *run->options, hooks, TwoThreadCount(0));
    if (!c.run.runFlag) result.stopped = true;
  }
  if (result.stopped) {
    c.controls.setCaption(ControlId::SkyCheckStatus, "中止しました．");
    return;
  }
  if (result.failure) {
    if (result.failure->caption.empty())
      c.ui.message("判定できません．\n" + result.failure->commandLine, kSkyCheckTitle);
    else
      ShowFailure(*result.failure, &c.ui);
    return;
  }
  const bool inserted = InsertDrawings(c, result, *run);
  c.controls.setCaption(ControlId::SkyCheckStatus, SkyCheckStatusText(result));
  std::string text = SkyCheckVerdictText(result);
  if (!inserted && !c.channel.ActivateCad())
    text = std::string(kNotInsertedNote) + std::string(kNoCadMessage) + "\n\n" + text;
  c.ui.message(text, kSkyCheckTitle);
}

constexpr StudyButton kButtons[] = {{ControlId::PickSkyCheckSite, PickSite},
                                    {ControlId::PickSkyCheckRoads, PickRoads},
                                    {ControlId::RunSkyCheck, RunComparison}};
constexpr ControlId kStop[] = {ControlId::StopSkyCheck};
constexpr ControlId kDisabledAtStart[] = {ControlId::RunSkyCheck, ControlId::StopSkyCheck};
constexpr ControlId kEnabledByBuildings[] = {ControlId::RunSkyCheck};
constexpr SettingRow kSettings[] = {
    ChoiceRow(ControlId::SkyCheckZone, &SettingsValues::tenkuritsuYouto),
    TextRow(ControlId::SkyCheckFar, &SettingsValues::tenkuritsuYouseki),
    CheckRow(ControlId::SkyCheckShadowRegulated, &SettingsValues::tenkuritsuNichiei),
    TextRow(ControlId::SkyCheckSiteLower, &SettingsValues::tenkuritsuHikusa),
    TextRow(ControlId::SkyCheckSiteAboveRoad, &SettingsValues::tenkuritsuDouro),
};

}  // namespace

const Study kSkyCheckStudy{
    .name = "sky-factor comparison",
    .page = kSkyCheckPage,
    .buttons = kButtons,
    .stopButtons = kStop,
    .disabledAtStart = kDisabledAtStart,
    .enabledByBuildings = kEnabledByBuildings,
    .settings = kSettings,
    .handlers = {.chosen = Chosen},
};

}  // namespace umbra
