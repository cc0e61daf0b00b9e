// support/failure.h — a run that could not do what was asked, told once for both front ends:
// the window shows its message box, the command line prints its line and ends with the
// status of its kind.
#pragma once

#include <string>

#include "support/message_sink.h"

namespace umbra {

enum class FailureKind {
  kBadInput,  // an input that cannot be used or read
  kNothing,   // the run had nothing to work on or found nothing
};

struct Failure {
  FailureKind kind = FailureKind::kBadInput;
  std::string caption;      // the message box's caption; empty: the window shows no box
  std::string message;      // the box's text, as the window shows it
  std::string commandLine;  // the same in words, for the command line's one line
};

// The failure's message box, when it has one.
inline void ShowFailure(const Failure& failure, MessageSink* window) {
  if (window && !failure.caption.empty()) window->message(failure.message, failure.caption);
}

}  // namespace umbra
