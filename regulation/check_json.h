// regulation/check_json.h — a check's verdict as one JSON document, for programs that read the
// result rather than a person.
#pragma once

#include <string>
#include <string_view>

#include "regulation/check.h"

namespace umbra {

// A text as a JSON string: quoted, with quotes, backslashes and control characters escaped
// (UTF-8 passes through as it is).
std::string JsonString(std::string_view text);
// A number as JSON writes it (shortest round trip, never the locale); null when not finite.
std::string JsonNumber(double value);

// The document, as README.md's check section shows it: the verdict, the site's zone, option
// and plane (raised), the relaxations and zones applied, the notes, and a row per line and
// zone. Durations are seconds, exact as read (not rounded); areas square metres; places in
// drawing units, null where no shadow reaches the line.
std::string CheckJson(const CheckResult& result, const CheckSetup& setup, const SiteConditions& conditions);

}  // namespace umbra
