// app/check_run.cpp — the regulation check page's run read from its controls and picks.
#include "app/check_run.h"

#include "app/check_inputs.h"
#include "app/check_page_inputs.h"
#include "app/control_settings.h"
#include "app/run_inputs.h"
#include "regulation/check_table.h"
#include "regulation/study.h"

namespace umbra {

namespace {

// Collects a check's inputs from the page's controls and picks into one CheckRun, and puts a
// finished check into words. ReadCheckRun goes through the site, the regulation, the lower site
// and the check's own values in that order, and stops at the first that fails once the person has
// been told, so one attempt shows one refusal. ChosenRegulation builds on ChosenZone, which finds
// the zone from the combo's index.
constexpr const char* kNoSiteMessage =
    "敷地が指示されていません．「敷地指示」で敷地の外形を選択してください．";
constexpr const char* kNoZoneMessage = "用途地域を選択してください．";

// The regulation the page's choices name, or nothing, told.
std::optional<Regulation> ChosenRegulation(StudyContext& c) {
  const RegulatedZone* zone = ChosenZone(c.controls);
  if (!zone) {
    c.ui.message(kNoZoneMessage, kCheckTitle);
    return std::nullopt;
  }
  // The table is dereferenced without a test because ChosenZone gives a zone only when the table
  // was read.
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

}  // namespace

const RegulatedZone* ChosenZone(const ControlTable& controls) {
  const ZoneTableReading& table = BuiltInZoneTable();
  const int index = controls[ControlId::CheckZone].itemIndex;
  // A negative index, as when nothing is chosen, gives no zone, as does one past the last zone.
  if (!table.table || index < 0 || index >= static_cast<int>(table.table->zones.size()))
    return nullptr;
  return &table.table->zones[static_cast<std::size_t>(index)];
}

std::optional<CheckRun> ReadCheckRun(StudyContext& c) {
  if (c.pages.check.site.empty()) {
    c.ui.message(kNoSiteMessage, kCheckTitle);
    return std::nullopt;
  }
  const std::optional<Regulation> regulation = ChosenRegulation(c);
  if (!regulation) return std::nullopt;
  CheckRun run;
  run.values = SettingsFromControls(c.controls);
  // The text comes from the settings just stored in the run, so the metres and run.values stem
  // from one reading of the controls.
  const SiteLowerReading lower = ReadSiteLower(run.values.kiseiHikusa);
  if (lower.failure) {
    ShowFailure(*lower.failure, &c.ui);
    return std::nullopt;
  }
  CheckTexts texts = CheckTextsFrom(run.values);
  // CheckTextsFrom sets tenth to false, so the box must be read after that call and before
  // ReadCheck.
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

std::string CheckVerdictText(const CheckResult& result, const CheckSetup& setup) {
  std::string text = result.pass() ? "判定：適合\n" : "判定：不適合\n";
  for (const LineVerdict& v : result.verdicts)
    text += WorstPointLabel(v, result.stepSeconds) + "\n";
  for (const std::string& note : result.notes) text += note + "\n";
  for (const std::string& warning : result.warnings) text += warning + "\n";
  text += "\n";
  for (const std::string& line : CheckTableLines(result, setup)) text += line + "\n";
  return text;
}

}  // namespace umbra
