// app/check_run.h — what a run of the regulation check's page reads: the zone chosen, the
// regulation its choices name, the check's setup and the conditions beside the site picked;
// and the closing words of a check as the page's message box shows them. The check and the
// envelope of the page read their inputs alike.
#pragma once

#include <optional>
#include <string>

#include "app/settings.h"
#include "app/study_context.h"
#include "regulation/check.h"
#include "regulation/zone_table.h"

namespace umbra {

inline constexpr const char* kCheckTitle = "日影規制";

// The zone chosen in the built-in table, or nothing.
const RegulatedZone* ChosenZone(const ControlTable& controls);

// The setup and the conditions of a run as the page's values give them.
struct CheckRun {
  CheckSetup setup;
  SiteConditions conditions;
  SettingsValues values;
};

// The page's run, or nothing when the site is not picked, no zone is chosen or a value does
// not read: told in the page's message box.
std::optional<CheckRun> ReadCheckRun(StudyContext& c);

// What the message box says of a check: the verdict in words, each line's worst point, the
// notes and warnings, then the table.
std::string CheckVerdictText(const CheckResult& result, const CheckSetup& setup);

}  // namespace umbra
