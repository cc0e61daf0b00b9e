// tests/failure_text.h — the words of an outcome that may have failed, for expectations and
// for the trace of an assertion that expected no failure.
#pragma once

#include <optional>
#include <string>

#include "support/failure.h"

namespace umbra::test {

// The command line's line of the failure; empty when there is none.
inline std::string LineOf(const std::optional<Failure>& failure) {
  return failure ? failure->commandLine : std::string();
}

// The message box's text of the failure; empty when there is none.
inline std::string MessageOf(const std::optional<Failure>& failure) {
  return failure ? failure->message : std::string();
}

}  // namespace umbra::test
