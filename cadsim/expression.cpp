// cadsim/expression.cpp — the simulated CAD's expression interpreter: the few functions the
// tool's expressions call (setq, getvar, setvar, getpoint, command).
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cadsim/cad.h"
#include "cadsim/text_case.h"
#include "dxf/number_format.h"
#include "geom/text.h"

namespace umbra::sim {

namespace {

struct Node {
  enum Kind { List, Symbol, String, Number } kind = Symbol;
  std::string text{};
  long double number = 0.0L;
  std::vector<Node> items{};
};

// Reads one expression at pos; nullopt on a syntax error.
std::optional<Node> Parse(const std::string& s, std::size_t& pos) {
  while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  if (pos >= s.size()) return std::nullopt;
  if (s[pos] == '(') {
    Node list{Node::List};
    ++pos;
    for (;;) {
      while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
      if (pos >= s.size()) return std::nullopt;
      if (s[pos] == ')') {
        ++pos;
        return list;
      }
      auto item = Parse(s, pos);
      if (!item) return std::nullopt;
      list.items.push_back(std::move(*item));
    }
  }
  if (s[pos] == '"') {
    Node text{Node::String};
    for (++pos; pos < s.size() && s[pos] != '"'; ++pos) {
      if (s[pos] == '\\' && pos + 1 < s.size()) {
        const char next = s[++pos];
        text.text += next == 'n' ? '\n' : next;
      } else {
        text.text += s[pos];
      }
    }
    if (pos >= s.size()) return std::nullopt;
    ++pos;
    return text;
  }
  if (s[pos] == ')') return std::nullopt;
  Node atom;
  while (pos < s.size() && !std::isspace(static_cast<unsigned char>(s[pos])) && s[pos] != '(' &&
         s[pos] != ')' && s[pos] != '"') {
    atom.text += s[pos++];
  }
  if (const auto number = ParseReal(atom.text)) {
    atom.kind = Node::Number;
    atom.number = *number;
  }
  return atom;
}

// Every expression of text, in order; nullopt on a syntax error.
std::optional<std::vector<Node>> ParseAll(const std::string& text) {
  std::vector<Node> expressions;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos >= text.size()) break;
    auto node = Parse(text, pos);
    if (!node) return std::nullopt;
    expressions.push_back(std::move(*node));
  }
  return expressions;
}

// Thrown where getpoint needs a pick that has not been made yet.
struct NeedPick {
  std::string prompt;
};
// Thrown for a call the interpreter does not know.
struct NotUnderstood {
  std::string what;
};

// A value as the command function hands it to the CAD's command line.
std::string CommandToken(const LispValue& v) {
  switch (v.kind) {
    case LispValue::Nil:
      return {};
    case LispValue::Text:
      return v.text;
    case LispValue::Number:
      return FormatGeneral(v.number);
    case LispValue::Point:
      return FormatGeneral(v.point.x) + "," + FormatGeneral(v.point.y) + "," +
             FormatGeneral(v.point.z);
  }
  return {};
}

}  // namespace

// One expression of a sequence evaluated against the CAD, with one member per function the
// tool's expressions call. Its getpoint calls take the points picked so far for it in order.
class Cad::Evaluation {
 public:
  explicit Evaluation(Cad& cad) : cad_(cad) {}

  // False when the sequence stops at this expression: it waits for a pick (asked here), or
  // a call was not understood.
  bool run(const Node& expression);

 private:
  using Builtin = LispValue (Evaluation::*)(const Node& call);

  LispValue eval(const Node& n);
  LispValue argument(const Node& call, std::size_t i);
  LispValue setq(const Node& call);
  LispValue getvar(const Node& call);
  LispValue setvar(const Node& call);
  LispValue getpoint(const Node& call);
  LispValue command(const Node& call);

  Cad& cad_;
  std::size_t pickIndex_ = 0;
};

bool Cad::Evaluation::run(const Node& expression) {
  try {
    eval(expression);
    return true;
  } catch (const NeedPick& need) {
    cad_.ask({need.prompt, PromptKind::Point, false, nullptr, [cad = &cad_](const TAcadPoint& p) {
                if (!cad->suspended_) return;
                cad->suspended_->picks.push_back(p);
                cad->resumeExpressions();
              }});
  } catch (const NotUnderstood& what) {
    cad_.unknownWord(what.what);
  }
  return false;
}

LispValue Cad::Evaluation::eval(const Node& n) {
  switch (n.kind) {
    case Node::Number:
      return {LispValue::Number, n.number, {}, {}};
    case Node::String:
      return {LispValue::Text, 0.0L, n.text, {}};
    case Node::Symbol: {
      const auto it = cad_.symbols_.find(Lower(n.text));
      return it == cad_.symbols_.end() ? LispValue{} : it->second;
    }
    case Node::List:
      break;
  }
  if (n.items.empty() || n.items[0].kind != Node::Symbol) throw NotUnderstood{"("};
  static constexpr std::pair<std::string_view, Builtin> kBuiltins[] = {
      {"setq", &Evaluation::setq},         {"getvar", &Evaluation::getvar},
      {"setvar", &Evaluation::setvar},     {"getpoint", &Evaluation::getpoint},
      {"command", &Evaluation::command},
  };
  const std::string f = Lower(n.items[0].text);
  for (const auto& [name, builtin] : kBuiltins) {
    if (name == f) return (this->*builtin)(n);
  }
  throw NotUnderstood{"(" + f};
}

LispValue Cad::Evaluation::argument(const Node& call, std::size_t i) {
  return i < call.items.size() ? eval(call.items[i]) : LispValue{};
}

LispValue Cad::Evaluation::setq(const Node& call) {
  LispValue last;
  for (std::size_t i = 1; i + 1 < call.items.size(); i += 2) {
    last = eval(call.items[i + 1]);
    cad_.symbols_[Lower(call.items[i].text)] = last;
  }
  return last;
}

LispValue Cad::Evaluation::getvar(const Node& call) {
  return cad_.variableValue(Upper(argument(call, 1).text));
}

LispValue Cad::Evaluation::setvar(const Node& call) {
  const std::string upper = Upper(argument(call, 1).text);
  const LispValue value = argument(call, 2);
  if (!cad_.setVariableValue(upper, value)) throw NotUnderstood{"(setvar \"" + upper + "\""};
  return value;
}

LispValue Cad::Evaluation::getpoint(const Node& call) {
  std::string prompt;
  for (std::size_t i = 1; i < call.items.size(); ++i) {
    const LispValue v = eval(call.items[i]);
    if (v.kind == LispValue::Text) prompt = v.text;
  }
  if (pickIndex_ < cad_.suspended_->picks.size()) {
    return {LispValue::Point, 0.0L, {}, cad_.suspended_->picks[pickIndex_++]};
  }
  // The command line shows the prompt's last line.
  const std::size_t lineFeed = prompt.rfind('\n');
  throw NeedPick{prompt.substr(lineFeed == std::string::npos ? 0 : lineFeed + 1)};
}

// Every argument is evaluated first, then each is answered in turn as if typed and ended.
LispValue Cad::Evaluation::command(const Node& call) {
  std::vector<std::string> tokens;
  for (std::size_t i = 1; i < call.items.size(); ++i) {
    tokens.push_back(CommandToken(eval(call.items[i])));
  }
  for (const std::string& token : tokens) {
    cad_.history(cad_.promptText() + token);
    cad_.submit(token);
    if (cad_.closed_) break;
  }
  return {};
}

void Cad::evaluateExpressions(const std::string& text) {
  suspended_ = Suspended{text, 0, {}};
  resumeExpressions();
}

void Cad::resumeExpressions() {
  const std::string text = suspended_->text;
  const std::optional<std::vector<Node>> expressions = ParseAll(text);
  if (!expressions) {
    unknownWord(text);
    return;
  }
  while (suspended_ && suspended_->next < expressions->size()) {
    if (!Evaluation(*this).run((*expressions)[suspended_->next])) return;
    if (!suspended_) return;  // a command inside cancelled everything
    ++suspended_->next;
    suspended_->picks.clear();
  }
  suspended_.reset();
}

}  // namespace umbra::sim
