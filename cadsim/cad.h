// cadsim/cad.h — a simulated host CAD: its windows, the interpreter of the command strings
// the tool types, its variables and history, its drawing, and the person at its keyboard.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cadsim/desktop.h"
#include "cadsim/drawing.h"
#include "geom/point.h"

namespace umbra::sim {

enum class PaletteMode { Docked, Floating, None };

// A person answers a prompt only once the tool has stopped typing for this long: a point the
// tool types right after its command is never taken for the person's.
inline constexpr long kPersonReactionMs = 200;

struct CadOptions {
  std::string title = "IJCAD 2026 - [Drawing1.dwg]";
  bool dockedCommandLine = true;  // else only the text window takes commands
  PaletteMode palette = PaletteMode::Docked;
  std::string version = "AC1015";  // ACADVER
};

// A value of the expression interpreter.
struct LispValue {
  enum Kind { Nil, Number, Text, Point } kind = Nil;
  long double number = 0.0L;
  std::string text{};
  TAcadPoint point{};
};

// What the CAD is waiting for; the person acts only when asked.
enum class PromptKind { Value, Point, Objects, InsertPoint, Name, Path };

class Cad {
 public:
  Cad(Desktop& desktop, std::uint32_t process, const CadOptions& options);

  // The person's script, acted out in order while simulated time passes. A selection, a
  // pick or a placement waits until the CAD asks for one.
  Cad& Select(std::vector<std::string> handles, std::optional<TAcadPoint> pickedAt = {});
  Cad& Pick(const TAcadPoint& point);
  Cad& Place(const TAcadPoint& point);
  Cad& PressEscape(int holdMs = 150);
  Cad& PressEnter();
  Cad& Idle(int milliseconds);
  Cad& CloseCad();
  Cad& Hide();
  Cad& ShowModalDialog();
  Cad& CloseModalDialog();
  // The CAD ends at once (as a crash) when it receives this word as a command or answer.
  Cad& CloseOnWord(std::string word);

  // The CAD works for that long from now: its command line shows nothing meanwhile.
  void SetBusy(int milliseconds);

  // Called by the desktop as time passes.
  void Tick();

  Drawing& drawing() { return drawing_; }
  bool closed() const { return closed_; }
  std::uint32_t process() const { return process_; }
  WindowHandle mainWindow() const { return main_; }
  WindowHandle textWindow() const { return textWindow_; }
  const std::string& received() const { return received_; }  // every character, in order
  // Words and answers the interpreter did not understand; empty while all was understood.
  const std::vector<std::string>& unknown() const { return unknown_; }
  std::string commandLine() const;
  std::string historyText() const;
  std::string paletteText() const;
  bool idle() const { return prompts_.empty() && input_.empty(); }
  std::string variable(const std::string& name) const;
  void setVariable(const std::string& name, const std::string& value);
  TAcadPoint lastPoint() const { return lastPoint_; }
  // The undo marks typed, "BE" and "E", in order.
  const std::vector<std::string>& undoMarks() const { return undoMarks_; }
  bool scriptDone() const { return script_.empty(); }

 private:
  struct Prompt {
    std::string text{};
    PromptKind kind = PromptKind::Value;
    bool wholeLine = false;  // only Enter ends the answer (paths, names), not a blank
    std::function<void(const std::string&)> answer{};
    std::function<void(const TAcadPoint&)> point{};  // for point prompts
  };
  struct Action {
    enum Kind { Select, Pick, Place, Escape, Enter, Idle, Close, Hide, Modal, EndModal } kind;
    std::vector<std::string> handles{};
    std::optional<TAcadPoint> point{};
    int ms = 0;
  };
  struct Selecting {
    std::vector<std::string> handles;
    bool single = false;
    std::function<void(std::vector<std::string>)> done;
  };

  void buildWindows(const CadOptions& options);
  std::string promptText() const;
  void receive(char32_t c);
  void submit(const std::string& token);
  void cancel();
  void unknownWord(const std::string& token);
  void ask(Prompt prompt);
  void finish();  // the current prompt is answered: back to the one below, or idle
  void history(const std::string& line);
  void close();
  bool wholeLineInput() const;
  bool runAction(Action& action);
  bool personSelects(const Action& action);  // false: no selection is asked for yet
  bool personPicks(const Action& action);    // a point or a placement
  void setDialogShown(bool shown);

  void runCommand(const std::string& word);
  void askVariable(const std::string& name, bool transparent);
  void askObjects(std::function<void(std::vector<std::string>)> done);
  void addToSelection(const std::vector<std::string>& handles);
  void objectsAnswer(const std::string& token);
  void endSelection();
  void askCorner(const std::string& text, std::function<void(const TAcadPoint&)> then);
  void insertCommand();
  void askInsertPoint();
  void askInsertScale();
  void askInsertRotation();
  void placeInsert();
  void exportCommand();
  void exportOptions();
  void purgeCommand();
  void explodeCommand();
  void areaCommand();
  void undoCommand();
  void idCommand();
  void setPoint(const TAcadPoint& p);
  std::string formatPoint(const TAcadPoint& p) const;
  std::string formatReal(long double v) const;

  // The expression interpreter (expression.cpp).
  class Evaluation;
  void evaluateExpressions(const std::string& text);
  void resumeExpressions();
  bool knowsVariable(const std::string& upper) const;
  LispValue variableValue(const std::string& name) const;
  bool setVariableValue(const std::string& name, const LispValue& value);

  Desktop& desktop_;
  std::uint32_t process_;
  CadOptions options_;
  Drawing drawing_;
  WindowHandle main_ = kNoWindow, textWindow_ = kNoWindow, dialog_ = kNoWindow;
  WindowHandle palette_ = kNoWindow;
  bool closed_ = false;

  std::vector<Prompt> prompts_;  // the top one is asking; empty: the idle prompt
  std::string input_;
  std::vector<std::string> history_;
  std::string received_;
  std::vector<std::string> unknown_;
  std::vector<std::string> undoMarks_;
  std::string crashWord_;

  std::map<std::string, std::string> variables_;
  TAcadPoint lastPoint_{};
  std::optional<Selecting> selecting_;
  std::vector<std::string> previous_;  // the previous selection set
  std::vector<std::string> gripped_;   // what the palette shows

  // The answers of the running DXFOUT and INSERT.
  struct ExportAnswers {
    std::string path;
    std::vector<std::string> objects;
    bool version2000 = false;
  } export_;
  struct InsertAnswers {
    std::string file;
    bool exploded = false;
    std::optional<long double> scale, rotation;
    TAcadPoint point{};
  } insert_;

  std::deque<Action> script_;
  long actionStart_ = 0;
  long lastTyped_ = -kPersonReactionMs;  // when the tool's last character arrived
  long busyUntil_ = 0;

  // An expression sequence waiting for a pick: its text, the expression it stopped in,
  // the points picked so far for that expression, and the interpreter's symbols.
  struct Suspended {
    std::string text;
    std::size_t next = 0;
    std::vector<TAcadPoint> picks;
  };
  std::optional<Suspended> suspended_;
  std::map<std::string, LispValue> symbols_;
};

}  // namespace umbra::sim
