// tests/recording_channel.h — a host CAD that is no tree of windows: it records what the tool
// types and answers from tables, as a drawing embedded in a view or another CAD program would
// stand behind the channel.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cadlink/cad_channel.h"

namespace umbra::test {

struct RecordingChannel : CadChannel {
  bool present = true;                // a CAD is there to be activated
  bool known = false;                 // found by an earlier activation
  std::vector<std::string> typed;     // each string typed, in order
  std::map<std::string, std::deque<std::string>, std::less<>> variables;  // answers in turn
  std::deque<int> waits;              // the outcomes of the waits in turn; then kWaitIdle
  std::string history;
  int selection = 0;
  int paused = 0;  // milliseconds, all pauses together
  std::function<void(std::string_view)> onType;  // the CAD acts on a string typed

  bool ActivateCad() override { return known = present; }
  bool CadKnown() override { return known && present; }
  bool TypeCommand(std::string_view text) override {
    if (!present) return false;
    typed.emplace_back(text);
    if (onType) onType(text);
    return true;
  }
  int WaitForPrompt(int, int) override {
    if (waits.empty()) return kWaitIdle;
    const int outcome = waits.front();
    waits.pop_front();
    return outcome;
  }
  std::string ReadCommandLine() override { return std::string(kIdlePrompt); }
  std::string ReadHistoryLine() override { return history; }
  int ReadCommandHistory(std::vector<std::string>& lines) override {
    lines = {history};
    return 1;
  }
  // Each answer of a variable is given once, its last one from then on.
  std::string GetCadVariable(std::string_view name) override {
    const auto it = variables.find(name);
    if (it == variables.end() || it->second.empty()) return {};
    const std::string answer = it->second.front();
    if (it->second.size() > 1) it->second.pop_front();
    return answer;
  }
  int SelectionCount() override { return selection; }
  void Pause(int milliseconds) override { paused += milliseconds; }
};

}  // namespace umbra::test
