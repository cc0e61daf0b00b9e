// cadsim/cad.cpp — the simulated CAD's windows, its keyboard, its variables and its person.
#include "cadsim/cad.h"

#include <algorithm>
#include <memory>

#include "cadlink/utf8.h"
#include "cadsim/text_case.h"
#include "dxf/number_format.h"
#include "geom/text.h"

namespace umbra::sim {

namespace {

// Simulates a CAD as windows on a Desktop, together with the person sitting at it. Characters sent
// to a command edit reach receive, which gathers them in input_ and hands each finished token to
// submit; submit starts a command or answers the top of prompts_, a stack of questions with
// callbacks. Tick plays the person's scripted actions against the same stack. Window texts come
// from callbacks over prompts_, input_, history_ and gripped_, so a change in that state needs no
// separate window update.
constexpr std::string_view kIdle = "コマンド: ";
// The channel tells these windows apart by class: "Afx:" with ":8:" is the main frame and with
// ":b:" the text window. The pane class must contain neither mark.
constexpr const char* kMainClass = "Afx:00400000:8:00010003:00000000:0A3D0541";
constexpr const char* kTextClass = "Afx:00400000:b:00010003:00000006:00000000";
constexpr const char* kPaneClass = "Afx:00400000:0:00010003:00000010:00000000";
constexpr const char* kBarClass = "AfxControlBar140u";

// The variables the CAD answers for, and the kind of value each takes.
enum class VarType { Integer, Real, Point, OnOff, ReadOnly };
struct VarRule {
  std::string_view name;
  VarType type;
  long low = 0, high = 0;  // the range of an integer
};
// Names are upper case because FindVariable compares exactly. LASTPOINT has a rule here but no
// text in variables_; its value lives in lastPoint_.
constexpr VarRule kVariables[] = {
    {"OSMODE", VarType::Integer, 0, 16383}, {"FILEDIA", VarType::Integer, 0, 1},
    {"LUPREC", VarType::Integer, 0, 8},     {"DIMSCALE", VarType::Real},
    {"LASTPOINT", VarType::Point},          {"LAYERPMODE", VarType::OnOff},
    {"ACADVER", VarType::ReadOnly},
};

// The result points into the constant table, so a prompt callback may keep it after the asking
// method has returned. Callers pass the name already in upper case.
const VarRule* FindVariable(std::string_view upper) {
  for (const VarRule& v : kVariables) {
    if (v.name == upper) return &v;
  }
  return nullptr;
}

// The table is indexed by the active alternative of geometry, so its entries must keep the order
// of those alternatives, and a new alternative needs a name here.
std::string JapaneseKind(const Entity& e) {
  static constexpr const char* kNames[] = {"線分", "円",   "円弧",          "ポリライン",
                                           "文字", "ブロック参照", "楕円", "3D 面"};
  return kNames[e.geometry.index()];
}

}  // namespace

Cad::Cad(Desktop& desktop, std::uint32_t process, const CadOptions& options)
    : desktop_(desktop), process_(process), options_(options) {
  variables_ = {{"OSMODE", "37"},  {"FILEDIA", "1"},     {"LUPREC", "4"},
                {"DIMSCALE", "1"}, {"LAYERPMODE", "ON"}, {"ACADVER", options.version}};
  buildWindows(options);
}

// The channel finds the edits by their place in the tree, not by name, so the nesting and the
// order of siblings are part of the contract. The callbacks capture this, so the object must stay
// at its address as long as the desktop can call them.
void Cad::buildWindows(const CadOptions& options) {
  // Both command edits take the keys and show the command line; what the tool sends is
  // logged, the person's own keys are not.
  auto addCommandEdit = [this](WindowHandle pane) {
    desktop_.AddWindow(pane, {.title = "",
                              .className = "Edit",
                              .process = process_,
                              .onChar =
                                  [this](char32_t c) {
                                    // Stamped on every character the tool sends; runAction uses it
                                    // to hold the person back until the typing has paused.
                                    lastTyped_ = desktop_.now();
                                    AppendUtf8(received_, c);
                                    receive(c);
                                  },
                              .textSource = [this] { return commandLine(); }});
  };
  main_ = desktop_.AddWindow(
      kNoWindow, {.title = options.title, .className = kMainClass, .process = process_});
  desktop_.AddWindow(main_, {.title = "", .className = "MDIClient", .process = process_});
  if (options.dockedCommandLine) {
    const WindowHandle bar = desktop_.AddWindow(
        main_, {.title = "コマンド ライン", .className = kBarClass, .process = process_});
    // An empty pane that has to come first: the channel skips the bar's first child and looks for
    // the edit under the next one.
    desktop_.AddWindow(bar, {.title = "", .className = kPaneClass, .process = process_});
    const WindowHandle pane =
        desktop_.AddWindow(bar, {.title = "", .className = kPaneClass, .process = process_});
    addCommandEdit(pane);
  }
  // A docked palette holds the combo box directly, a floating one inside an extra pane, matching
  // the two paths the channel searches.
  auto paletteCombo = [this](WindowHandle parent) {
    desktop_.AddWindow(
        parent, {.title = "", .className = "ComboBox", .process = process_, .textSource = [this] {
                   return paletteText();
                 }});
  };
  if (options.palette == PaletteMode::Docked) {
    const WindowHandle palette = desktop_.AddWindow(
        main_, {.title = "プロパティ", .className = kBarClass, .process = process_});
    paletteCombo(palette);
  }
  // The title needs both the "IJCAD " prefix and the text window's name to be recognised. Being
  // hidden does not matter, since the channel does not check this window's visibility.
  textWindow_ = desktop_.AddWindow(kNoWindow, {.title = "IJCAD テキスト ウィンドウ - Drawing1.dwg",
                                               .className = kTextClass,
                                               .process = process_,
                                               .visible = false});
  const WindowHandle pane =
      desktop_.AddWindow(textWindow_, {.title = "", .className = kPaneClass, .process = process_});
  addCommandEdit(pane);
  // Keeps the history edit the second sibling after the command edit, which is where the channel
  // looks for it.
  desktop_.AddWindow(pane, {.title = "", .className = "Splitter", .process = process_});
  desktop_.AddWindow(pane,
                     {.title = "", .className = "Edit", .process = process_, .textSource = [this] {
                        return historyText();
                      }});
  if (options.palette == PaletteMode::Floating) {
    palette_ = desktop_.AddWindow(
        kNoWindow, {.title = "プロパティ", .className = kPaneClass, .process = process_});
    paletteCombo(
        desktop_.AddWindow(palette_, {.title = "", .className = kPaneClass, .process = process_}));
  }
}

// The person's script.

Cad& Cad::Select(std::vector<std::string> handles, std::optional<TAcadPoint> pickedAt) {
  // Only queues the action; it takes effect in a later Tick, once an object selection is being
  // asked for. The optional point becomes the last point.
  script_.push_back({Action::Select, std::move(handles), pickedAt});
  return *this;
}
// Pick waits for a Point prompt and Place for an InsertPoint prompt; neither answers the other's
// kind.
Cad& Cad::Pick(const TAcadPoint& p) { return script_.push_back({Action::Pick, {}, p}), *this; }
Cad& Cad::Place(const TAcadPoint& p) { return script_.push_back({Action::Place, {}, p}), *this; }
Cad& Cad::PressEscape(int holdMs) {
  return script_.push_back({Action::Escape, {}, {}, holdMs}), *this;
}
Cad& Cad::PressEnter() { return script_.push_back({Action::Enter}), *this; }
Cad& Cad::Idle(int ms) { return script_.push_back({Action::Idle, {}, {}, ms}), *this; }
Cad& Cad::CloseCad() { return script_.push_back({Action::Close}), *this; }
Cad& Cad::Hide() { return script_.push_back({Action::Hide}), *this; }
Cad& Cad::ShowModalDialog() { return script_.push_back({Action::Modal}), *this; }
Cad& Cad::CloseModalDialog() { return script_.push_back({Action::EndModal}), *this; }
// Not part of the script: the word is compared with each submitted token, ignoring case, and an
// empty word turns the check off.
Cad& Cad::CloseOnWord(std::string word) {
  crashWord_ = Upper(word);
  return *this;
}

// While busy the command line reads as empty, though keys are still accepted. With the clock at
// 1000, SetBusy(200) gives empty readings up to 1199 and the prompt again at 1200.
void Cad::SetBusy(int milliseconds) { busyUntil_ = desktop_.now() + milliseconds; }

void Cad::Tick() {
  while (!closed_ && !script_.empty()) {
    // Taken off the queue before it runs, because an action may close the CAD, which clears
    // script_.
    Action action = std::move(script_.front());
    script_.pop_front();
    if (!runAction(action)) {  // not asked for yet: the person waits
      script_.push_front(std::move(action));
      return;
    }
    // Idle is measured from the moment the previous action finished. If that was at 130, Idle(50)
    // is over at the first Tick from 180 on.
    actionStart_ = desktop_.now();
  }
}

bool Cad::runAction(Action& a) {
  // The person answers prompts only after the tool has been silent for kPersonReactionMs; the
  // other actions do not wait for this.
  const bool reading = desktop_.now() - lastTyped_ < kPersonReactionMs;
  if (reading && (a.kind == Action::Select || a.kind == Action::Pick || a.kind == Action::Place)) {
    return false;
  }
  switch (a.kind) {
    case Action::Idle:
      return desktop_.now() - actionStart_ >= a.ms;
    case Action::Select:
      return personSelects(a);
    case Action::Pick:
    case Action::Place:
      return personPicks(a);
    case Action::Escape:
      // Escape works in two places: the held key is what a waiting channel polls, while cancel
      // ends the CAD's own command.
      desktop_.HoldEscape(a.ms);
      cancel();
      return true;
    case Action::Enter:
      // Goes straight to receive, so it is neither logged in received_ nor counted as the tool's
      // typing. Under a modal dialog the key is dropped, yet the action counts as done.
      receive('\r');
      return true;
    case Action::Close:
      close();
      return true;
    case Action::Hide:
      desktop_.window(main_)->visible = false;
      return true;
    case Action::Modal:
    case Action::EndModal:
      setDialogShown(a.kind == Action::Modal);
      return true;
  }
  return true;
}

bool Cad::personSelects(const Action& a) {
  // Returning false keeps the action queued until the CAD asks for objects.
  if (prompts_.empty() || prompts_.back().kind != PromptKind::Objects || !selecting_) return false;
  prompts_.pop_back();
  std::vector<std::string> found;
  // Handles absent from the drawing are skipped: three handles of which one is missing report "2
  // 個を検出".
  for (const std::string& h : a.handles) {
    if (drawing_.find(h)) found.push_back(h);
  }
  addToSelection(found);
  history(std::to_string(found.size()) + " 個を検出");
  // Set before endSelection so that whatever runs on the finished selection already sees the new
  // last point.
  if (a.point) setPoint(*a.point);
  endSelection();  // the person ends the selection with Enter
  return true;
}

bool Cad::personPicks(const Action& a) {
  const PromptKind wanted = a.kind == Action::Pick ? PromptKind::Point : PromptKind::InsertPoint;
  if (prompts_.empty() || prompts_.back().kind != wanted) return false;
  // Moved out and popped before its callback runs, since the callback may ask the next question
  // and push onto the same stack.
  Prompt p = std::move(prompts_.back());
  prompts_.pop_back();
  history(p.text + formatPoint(*a.point));
  setPoint(*a.point);
  p.point(*a.point);
  return true;
}

// A modal dialog disables the main window until it closes.
void Cad::setDialogShown(bool shown) {
  if (shown) {
    // A disabled main window makes receive drop keys and makes the channel's CadAlive return
    // false.
    desktop_.window(main_)->enabled = false;
    // Neither this title, which lacks the trailing space, nor this class matches what the channel
    // accepts as the CAD's main window.
    dialog_ = desktop_.AddWindow(kNoWindow,
                                 {.title = "IJCAD", .className = "#32770", .process = process_});
    desktop_.Raise(dialog_);
  } else {
    desktop_.DestroyWindow(dialog_);
    dialog_ = kNoWindow;
    desktop_.window(main_)->enabled = true;
  }
}

void Cad::close() {
  // From here on receive ignores keys and Tick runs nothing.
  closed_ = true;
  for (WindowHandle w : {main_, textWindow_, palette_, dialog_}) desktop_.DestroyWindow(w);
  script_.clear();
}

// What the windows show.

std::string Cad::promptText() const {
  return prompts_.empty() ? std::string(kIdle) : prompts_.back().text;
}

std::string Cad::commandLine() const {
  if (desktop_.now() < busyUntil_) return {};
  // Half-typed input follows the prompt, so the line equals the bare idle prompt only when nothing
  // is pending.
  return promptText() + input_;
}

std::string Cad::historyText() const {
  std::string text;
  for (std::size_t i = 0; i < history_.size(); ++i) {
    if (i) text += "\r\n";
    text += history_[i];
  }
  return text;
}

std::string Cad::paletteText() const {
  // The three forms are those SelectionCount tells apart: this opening means 0, a text without a
  // parenthesis means 1, and "すべて (3)" means 3. Entity names must therefore contain no "(".
  if (gripped_.empty()) return "何も選択されていません";
  if (gripped_.size() == 1) {
    const Entity* e = drawing_.find(gripped_.front());
    return e ? JapaneseKind(*e) : "何も選択されていません";
  }
  return "すべて (" + std::to_string(gripped_.size()) + ")";
}

std::string Cad::formatReal(long double v) const {
  return FormatFixed(v, static_cast<int>(ParseInteger(variables_.at("LUPREC")).value_or(4)));
}

std::string Cad::formatPoint(const TAcadPoint& p) const {
  return formatReal(p.x) + "," + formatReal(p.y) + "," + formatReal(p.z);
}

std::string Cad::variable(const std::string& name) const {
  const std::string upper = Upper(name);
  if (upper == "LASTPOINT") return formatPoint(lastPoint_);
  // Stored in general form but shown with the LUPREC setting. The stored text must parse as a
  // number, because the result is dereferenced unchecked.
  if (upper == "DIMSCALE") return formatReal(*ParseReal(variables_.at(upper)));
  const auto it = variables_.find(upper);
  return it == variables_.end() ? std::string() : it->second;
}

void Cad::setVariable(const std::string& name, const std::string& value) {
  // Stores the text as given, without the type and range checks of setVariableValue.
  variables_[Upper(name)] = value;
}

void Cad::setPoint(const TAcadPoint& p) { lastPoint_ = p; }

void Cad::history(const std::string& line) { history_.push_back(line); }

// The keyboard.

bool Cad::wholeLineInput() const {
  // With no prompt pending, an opening parenthesis starts an expression, in which spaces belong to
  // the text: "(+ 1 2)" stays one token, while "LINE " is submitted at the space.
  if (prompts_.empty()) return !input_.empty() && input_.front() == '(';
  return prompts_.back().wholeLine;
}

void Cad::receive(char32_t c) {
  if (closed_ || !desktop_.window(main_)->enabled) return;  // a modal dialog takes no keys
  if (c == 27 || c == 3) {
    cancel();
  } else if (c == '\r' || (c == ' ' && !wholeLineInput())) {
    const std::string token = std::move(input_);
    input_.clear();
    // Recorded before submit, which pops or replaces the prompt that the token answers.
    history(promptText() + token);
    submit(token);
  } else if (c == '\b') {
    if (!input_.empty()) input_.pop_back();
  } else {
    AppendUtf8(input_, c);
  }
}

void Cad::cancel() {
  // Of two Escapes in a row, the second finds nothing pending and adds no line.
  if (!prompts_.empty() || !input_.empty()) history("*キャンセル*");
  prompts_.clear();
  input_.clear();
  selecting_.reset();
  suspended_.reset();
  gripped_.clear();
}

// Ends the whole command, including a prompt that a transparent 'SETVAR had interrupted. Unlike
// cancel, it leaves gripped_ as it is.
void Cad::unknownWord(const std::string& token) {
  unknown_.push_back(token);
  history("「" + token + "」は不明です。");
  prompts_.clear();
  selecting_.reset();
  suspended_.reset();
}

void Cad::ask(Prompt prompt) { prompts_.push_back(std::move(prompt)); }

void Cad::submit(const std::string& token) {
  if (!crashWord_.empty() && Upper(token) == crashWord_) {
    close();
    return;
  }
  if (!token.empty() && token.front() == '\'' && Upper(token) == "'SETVAR") {
    // Must be read before ask pushes its own prompt. A transparent question lies above the
    // interrupted one, which shows again once the question is answered.
    const bool transparent = !prompts_.empty();
    ask({transparent ? ">>変数名を入力 または [?]: " : "変数名を入力 または [?]: ",
         PromptKind::Name, false,
         [this, transparent](const std::string& name) { askVariable(name, transparent); }});
    return;
  }
  if (prompts_.empty()) {
    if (!token.empty() && token.front() == '(') {
      evaluateExpressions(token);
    } else {
      runCommand(token);
    }
    return;
  }
  // Popped before the callback, so that a follow-up question it asks stays on the stack.
  Prompt p = std::move(prompts_.back());
  prompts_.pop_back();
  if (p.point) {
    TAcadPoint point;
    if (token.empty() && !p.answer) return;  // Enter instead of a point ends the command
    if (ParseAcadPoint(token, point)) {
      setPoint(point);
      p.point(point);
      return;
    }
    // A point prompt that also has an answer callback passes words that are not points to it, such
    // as a keyword; without one, the word is unknown.
    if (!p.answer) {
      unknownWord(token);
      return;
    }
  }
  p.answer(token);
}

// Variables.

void Cad::askVariable(const std::string& name, bool transparent) {
  // Typing "'SETVAR OSMODE" and Enter first submits "'SETVAR" at the space, then the name arrives
  // here. With the initial value the prompt ends in "<37>: ", from which the channel takes the 37.
  const std::string upper = Upper(name);
  const VarRule* rule = FindVariable(upper);
  if (!rule) {
    unknownWord(name);
    return;
  }
  if (rule->type == VarType::ReadOnly) {
    // No prompt follows, so the line returns to what it was before and the value can be read only
    // from the history. The channel cuts the remark off at "(".
    history(upper + " = \"" + variable(upper) + "\" (読み込み専用)");
    return;
  }
  const std::string shown =
      rule->type == VarType::OnOff
          ? std::string(variable(upper) == "ON" ? "[オン(ON)/オフ(OFF)] <オン>"
                                                : "[オン(ON)/オフ(OFF)] <オフ>")
          : "<" + variable(upper) + ">";
  ask({std::string(transparent ? ">>" : "") + upper + " の新しい値を入力 " + shown + ": ",
       PromptKind::Value, false, [this, rule, upper](const std::string& token) {
         if (token.empty()) return;  // Enter keeps the value
         // Only turns the token into a candidate value; setVariableValue checks type and range,
         // and its refusal ends the command as an unknown word.
         LispValue value;
         TAcadPoint point;
         if (rule->type == VarType::Point && ParseAcadPoint(token, point)) {
           value = {LispValue::Point, 0.0L, {}, point};
         } else if (rule->type == VarType::OnOff) {
           value = {LispValue::Text, 0.0L, Upper(token), {}};
         } else if (const auto number = ParseReal(token)) {
           value = {LispValue::Number, *number, {}, {}};
         }
         if (!setVariableValue(upper, value)) unknownWord(token);
       }});
}

bool Cad::knowsVariable(const std::string& upper) const { return FindVariable(upper) != nullptr; }

LispValue Cad::variableValue(const std::string& upper) const {
  const VarRule* rule = FindVariable(upper);
  if (!rule) return {};
  if (rule->type == VarType::Point) return {LispValue::Point, 0.0L, {}, lastPoint_};
  if (rule->type == VarType::Integer || rule->type == VarType::Real) {
    return {LispValue::Number, ParseReal(variables_.at(upper)).value_or(0.0L), {}, {}};
  }
  return {LispValue::Text, 0.0L, variables_.at(upper), {}};
}

bool Cad::setVariableValue(const std::string& upper, const LispValue& value) {
  const VarRule* rule = FindVariable(upper);
  if (!rule) return false;
  switch (rule->type) {
    case VarType::Point:
      if (value.kind != LispValue::Point) return false;
      lastPoint_ = value.point;
      return true;
    case VarType::Integer: {
      const long v = static_cast<long>(value.number);
      // The comparison with the truncated v rejects fractions: 37.5 becomes 37 and differs. For
      // OSMODE, 16383 is accepted and 16384 is not.
      if (value.kind != LispValue::Number || v != value.number || v < rule->low || v > rule->high) {
        return false;
      }
      variables_[upper] = std::to_string(v);
      return true;
    }
    case VarType::Real:
      if (value.kind != LispValue::Number || value.number <= 0.0L) return false;
      variables_[upper] = FormatGeneral(value.number);
      return true;
    case VarType::OnOff:
      // The comparison is exact, so the caller supplies upper case, as askVariable does.
      if (value.kind != LispValue::Text || (value.text != "ON" && value.text != "OFF"))
        return false;
      variables_[upper] = value.text;
      return true;
    case VarType::ReadOnly:
      return false;
  }
  return false;
}

}  // namespace umbra::sim
