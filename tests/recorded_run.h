// tests/recorded_run.h — the progress hooks and message boxes of a run, recorded, with a
// stop request on the condition a test sets.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/message_sink.h"
#include "support/run_hooks.h"

namespace umbra::test {

// Every call a run makes on its hooks, in order. A stop is requested once any condition
// set is met; by default none is set and the run goes to its end.
struct Recorded : RunHooks {
  std::vector<int> maxima;     // each setMaximum
  std::vector<int> positions;  // each setPosition
  std::vector<std::string> statuses;
  int steps = 0;

  int stopAtCalls = -1;     // stop after this many setPosition calls
  int stopAtPosition = -1;  // stop once a position of at least this has been set
  int stopAfterSteps = -1;  // stop once more steps than this have been made
  std::string stopOn;       // stop once a status starting with this has been shown

  int maximum() const { return maxima.empty() ? -1 : maxima.back(); }
  int lastPosition() const { return positions.empty() ? -1 : positions.back(); }

  void setMaximum(int m) override { maxima.push_back(m); }
  void setPosition(int p) override { positions.push_back(p); }
  void step() override { ++steps; }
  void status(std::string_view s) override {
    statuses.emplace_back(s);
    if (!stopOn.empty() && s.substr(0, stopOn.size()) == stopOn) statusSeen_ = true;
  }
  bool stopRequested() override {
    return (stopAtCalls >= 0 && static_cast<int>(positions.size()) >= stopAtCalls) ||
           (stopAtPosition >= 0 && lastPosition() >= stopAtPosition) ||
           (stopAfterSteps >= 0 && steps > stopAfterSteps) || statusSeen_;
  }

 private:
  bool statusSeen_ = false;
};

// Each message box shown: its text and its caption.
struct Messages : MessageSink {
  std::vector<std::pair<std::string, std::string>> shown;
  void message(std::string_view text, std::string_view caption) override {
    shown.emplace_back(text, caption);
  }
};

}  // namespace umbra::test
