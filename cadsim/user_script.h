// cadsim/user_script.h — the simulated CAD's set-up and its person, read from a text file, for
// the simulated CAD run as a program of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cadsim/cad.h"

namespace umbra::sim {

// One line of the script. The person acts in the order of the lines; a selection, a pick or a
// placement waits until the CAD asks for it.
struct ScriptStep {
  enum Kind { Select, Pick, Place, Escape, Enter, Idle, Close, Hide, Modal, EndModal, Busy, CloseOn };
  Kind kind = Idle;
  std::vector<std::string> handles{};
  std::optional<TAcadPoint> point{};
  int ms = 0;
  std::string word{};
};

struct UserScript {
  CadOptions options{};
  std::vector<ScriptStep> steps{};
};

struct ScriptError {
  int line = 0;
  std::string text;  // the line as written
};

// The script's language, one statement per line, "#" starting a comment:
//   palette docked|floating|none     commandline docked|text-window     title TEXT
//   select H…   select-at X,Y[,Z] H…   pick X,Y[,Z]   place X,Y[,Z]   escape [MS]   enter
//   idle MS   close   hide   modal   endmodal   close-on WORD
//   busy MS    (the CAD works for that long from its start: its command line shows nothing)
std::variant<UserScript, ScriptError> ParseUserScript(std::string_view text);

// Hands the steps to the CAD: its person's actions, its busy time, its crash word.
void ApplyUserScript(const UserScript& script, Cad& cad);

}  // namespace umbra::sim
