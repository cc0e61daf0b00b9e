// tests/recorded_run.h — the progress hooks and message boxes of a run, recorded, with a
// stop request after so many positions or once a status text has been shown.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geom/run_hooks.h"

namespace umbra::test {

struct Recorded : RunHooks {
  int positions = 0, stopAt = -1;
  std::string stopOn;  // stop once a status starting with this has been shown
  bool statusSeen = false;
  void setPosition(int) override { ++positions; }
  void status(std::string_view s) override {
    if (!stopOn.empty() && s.substr(0, stopOn.size()) == stopOn) statusSeen = true;
  }
  bool stopRequested() override { return (stopAt >= 0 && positions >= stopAt) || statusSeen; }
};

struct Messages : MessageSink {
  std::vector<std::pair<std::string, std::string>> shown;
  void message(std::string_view text, std::string_view caption) override {
    shown.emplace_back(text, caption);
  }
};

}  // namespace umbra::test
