// cadsim/user_script.cpp — reading the person's script.
#include "cadsim/user_script.h"

#include <algorithm>
#include <sstream>

#include "geom/text.h"

namespace umbra::sim {

namespace {

// Runs of whitespace count as one separator, so no word is ever empty, and a line of blanks alone
// would give an empty list.
std::vector<std::string> Words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Cuts the text at its commas, taking the end of the text where no comma is left; start then
// passes the end and the loop stops. "10,20" puts start at 3, then 6, and leaves count at 2 with z
// still 0.
std::optional<TAcadPoint> PointText(std::string_view text) {
  long double v[3] = {0.0L, 0.0L, 0.0L};
  int count = 0;
  for (std::size_t start = 0; start <= text.size(); ++count) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const auto value = ParseReal(text.substr(start, comma - start));
    // Testing count before the store keeps v in bounds: a fourth number rejects the whole point.
    if (!value || count == 3) return std::nullopt;
    v[count] = *value;
    start = comma + 1;
  }
  if (count < 2) return std::nullopt;
  return TAcadPoint{v[0], v[1], v[2]};
}

std::optional<int> Milliseconds(const std::string& text) {
  const auto value = ParseReal(text);
  // The range is tested before the cast because converting a number too large for int is
  // undefined. The last test rejects fractions: 1.5 casts to 1 and differs.
  if (!value || *value < 0 || *value > 3600000 || *value != static_cast<int>(*value)) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

// One statement into the script; false when it is not one.
bool Statement(const std::vector<std::string>& w, const std::string& rest, UserScript& script) {
  // Needs at least one word, which holds because ParseUserScript skips lines with no code.
  const std::string& verb = w[0];
  const std::size_t n = w.size();
  // Returns true so that "p && step(…)" below is the statement's result: when the argument does
  // not parse, nothing is added and the line is refused.
  auto step = [&](ScriptStep s) { script.steps.push_back(std::move(s)); return true; };
  if (verb == "palette" && n == 2) {
    if (w[1] == "docked") script.options.palette = PaletteMode::Docked;
    else if (w[1] == "floating") script.options.palette = PaletteMode::Floating;
    else if (w[1] == "none") script.options.palette = PaletteMode::None;
    else return false;
    return true;
  }
  if (verb == "commandline" && n == 2 && (w[1] == "docked" || w[1] == "text-window")) {
    script.options.dockedCommandLine = w[1] == "docked";
    return true;
  }
  // Takes rest rather than the words, so the spacing inside the title survives.
  if (verb == "title" && !rest.empty()) return script.options.title = rest, true;
  if (verb == "select" && n >= 2) {
    return step({.kind = ScriptStep::Select, .handles = {w.begin() + 1, w.end()}});
  }
  if (verb == "select-at" && n >= 3) {
    const auto p = PointText(w[1]);
    return p && step({.kind = ScriptStep::Select, .handles = {w.begin() + 2, w.end()}, .point = p});
  }
  if ((verb == "pick" || verb == "place") && n == 2) {
    const auto p = PointText(w[1]);
    return p && step({.kind = verb == "pick" ? ScriptStep::Pick : ScriptStep::Place, .point = p});
  }
  if (verb == "escape" && n <= 2) {
    // Without a number the key is held for 150 ms; a number that does not parse fails the line
    // instead of falling back to 150.
    const auto ms = n == 2 ? Milliseconds(w[1]) : std::optional<int>(150);
    return ms && step({.kind = ScriptStep::Escape, .ms = *ms});
  }
  if ((verb == "idle" || verb == "busy") && n == 2) {
    const auto ms = Milliseconds(w[1]);
    return ms && step({.kind = verb == "idle" ? ScriptStep::Idle : ScriptStep::Busy, .ms = *ms});
  }
  if (verb == "close-on" && n == 2) return step({.kind = ScriptStep::CloseOn, .word = w[1]});
  static constexpr std::pair<std::string_view, ScriptStep::Kind> kBare[] = {
      {"enter", ScriptStep::Enter}, {"close", ScriptStep::Close},   {"hide", ScriptStep::Hide},
      {"modal", ScriptStep::Modal}, {"endmodal", ScriptStep::EndModal}};
  for (const auto& [name, kind] : kBare) {
    // These verbs take no argument, so "enter 5" falls through to the refusal below.
    if (verb == name && n == 1) return step({.kind = kind});
  }
  return false;
}

}  // namespace

// Stops at the first line that is not a statement and returns only the error, so a caller never
// gets half a script.
std::variant<UserScript, ScriptError> ParseUserScript(std::string_view text) {
  UserScript script;
  int number = 0;
  std::size_t start = 0;
  // For "a\nb", start goes 0, 2, 4 and the loop ends. A trailing line feed gives one more empty
  // line, which is skipped but counted.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    const std::string_view written = Trim(line);
    // A "#" anywhere starts the comment, even inside a title; with none, find gives npos and
    // substr keeps the whole line.
    const std::string_view code = Trim(written.substr(0, written.find('#')));
    if (code.empty()) continue;
    const std::vector<std::string> words = Words(code);
    const std::string rest(Trim(code.substr(words[0].size())));
    if (!Statement(words, rest, script)) return ScriptError{number, std::string(written)};
  }
  return script;
}

void ApplyUserScript(const UserScript& script, Cad& cad) {
  for (const ScriptStep& s : script.steps) {
    switch (s.kind) {
      case ScriptStep::Select: cad.Select(s.handles, s.point); break;
      // Statement adds Pick and Place only with a parsed point, so the dereference relies on that;
      // a script built by hand must keep to it. Select passes its point on even when it is empty.
      case ScriptStep::Pick: cad.Pick(*s.point); break;
      case ScriptStep::Place: cad.Place(*s.point); break;
      case ScriptStep::Escape: cad.PressEscape(s.ms); break;
      case ScriptStep::Enter: cad.PressEnter(); break;
      case ScriptStep::Idle: cad.Idle(s.ms); break;
      case ScriptStep::Close: cad.CloseCad(); break;
      case ScriptStep::Hide: cad.Hide(); break;
      case ScriptStep::Modal: cad.ShowModalDialog(); break;
      case ScriptStep::EndModal: cad.CloseModalDialog(); break;
      case ScriptStep::Busy: cad.SetBusy(s.ms); break;
      case ScriptStep::CloseOn: cad.CloseOnWord(s.word); break;
    }
  }
}

}  // namespace umbra::sim
