// cadsim/expression.cpp — the simulated CAD's expression interpreter: the few functions the
// tool's expressions call (setq, getvar, setvar, getpoint, command).
#include <cctype>
#include <optional>
#include <string>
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

// Thrown where getpoint needs a pick that has not been made yet.
struct NeedPick {
  std::string prompt;
};
// Thrown for a call the interpreter does not know.
struct NotUnderstood {
  std::string what;
};

}  // namespace

void Cad::evaluateExpressions(const std::string& text) {
  suspended_ = Suspended{text, 0, {}};
  resumeExpressions();
}

void Cad::resumeExpressions() {
  std::vector<Node> expressions;
  std::size_t pos = 0;
  const std::string text = suspended_->text;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos >= text.size()) break;
    auto node = Parse(text, pos);
    if (!node) {
      unknownWord(text);
      return;
    }
    expressions.push_back(std::move(*node));
  }
  std::size_t pickIndex = 0;
  std::function<LispValue(const Node&)> eval = [&](const Node& n) -> LispValue {
    switch (n.kind) {
      case Node::Number:
        return {LispValue::Number, n.number, {}, {}};
      case Node::String:
        return {LispValue::Text, 0.0L, n.text, {}};
      case Node::Symbol: {
        const auto it = symbols_.find(Lower(n.text));
        return it == symbols_.end() ? LispValue{} : it->second;
      }
      case Node::List:
        break;
    }
    if (n.items.empty() || n.items[0].kind != Node::Symbol) throw NotUnderstood{"("};
    const std::string f = Lower(n.items[0].text);
    const auto arg = [&](std::size_t i) {
      return i < n.items.size() ? eval(n.items[i]) : LispValue{};
    };
    if (f == "setq") {
      LispValue last;
      for (std::size_t i = 1; i + 1 < n.items.size(); i += 2) {
        last = eval(n.items[i + 1]);
        symbols_[Lower(n.items[i].text)] = last;
      }
      return last;
    }
    if (f == "getvar") {
      return variableValue(Upper(arg(1).text));
    }
    if (f == "setvar") {
      const std::string upper = Upper(arg(1).text);
      const LispValue value = arg(2);
      if (!setVariableValue(upper, value)) throw NotUnderstood{"(setvar \"" + upper + "\""};
      return value;
    }
    if (f == "getpoint") {
      std::string prompt;
      for (std::size_t i = 1; i < n.items.size(); ++i) {
        const LispValue v = eval(n.items[i]);
        if (v.kind == LispValue::Text) prompt = v.text;
      }
      if (pickIndex < suspended_->picks.size()) {
        return {LispValue::Point, 0.0L, {}, suspended_->picks[pickIndex++]};
      }
      throw NeedPick{
          prompt.substr(prompt.rfind('\n') == std::string::npos ? 0 : prompt.rfind('\n') + 1)};
    }
    if (f == "command") {
      std::vector<std::string> tokens;
      for (std::size_t i = 1; i < n.items.size(); ++i) {
        const LispValue v = eval(n.items[i]);
        switch (v.kind) {
          case LispValue::Nil:
            tokens.emplace_back();
            break;
          case LispValue::Text:
            tokens.push_back(v.text);
            break;
          case LispValue::Number:
            tokens.push_back(FormatGeneral(v.number));
            break;
          case LispValue::Point:
            tokens.push_back(FormatGeneral(v.point.x) + "," + FormatGeneral(v.point.y) + "," +
                             FormatGeneral(v.point.z));
            break;
        }
      }
      for (const std::string& token : tokens) {
        history(promptText() + token);
        submit(token);
        if (closed_) break;
      }
      return {};
    }
    throw NotUnderstood{"(" + f};
  };
  while (suspended_ && suspended_->next < expressions.size()) {
    pickIndex = 0;
    try {
      eval(expressions[suspended_->next]);
    } catch (const NeedPick& need) {
      ask({need.prompt, PromptKind::Point, false, nullptr, [this](const TAcadPoint& p) {
             if (!suspended_) return;
             suspended_->picks.push_back(p);
             resumeExpressions();
           }});
      return;
    } catch (const NotUnderstood& what) {
      unknownWord(what.what);
      return;
    }
    if (!suspended_) return;  // a command inside cancelled everything
    ++suspended_->next;
    suspended_->picks.clear();
  }
  suspended_.reset();
}

}  // namespace umbra::sim
