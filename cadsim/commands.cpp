// cadsim/commands.cpp — the commands the simulated CAD understands, each a chain of prompts.
#include <algorithm>
#include <filesystem>

#include "cadsim/cad.h"
#include "cadsim/text_case.h"
#include "geom/text.h"

namespace umbra::sim {

// Runs each typed command as a chain of prompts: runCommand picks a handler, the handler calls
// ask, and each callback checks its answer before it asks the next question, acts on the drawing
// or passes the word to unknownWord. Answers that must outlast one prompt wait in shared state:
// export_ for DXFOUT, insert_ for -INSERT and selecting_ for object selection. SELECT, DXFOUT,
// EXPLODE and AREA all select through askObjects, and endSelection hands the handles on to
// whatever the command left as the done callback. Loops such as the option lists work by asking
// the same prompt again.
void Cad::runCommand(const std::string& word) {
  std::string name = Upper(word);
  // Just one underscore goes, so "_AREA" and "AREA" are the same command. A hyphen is part of the
  // name: "-INSERT" is known here, "INSERT" is not.
  if (name.starts_with("_")) name.erase(0, 1);
  if (name.empty()) return;
  // Variables are looked up before the commands, so a variable with the name of a command would
  // hide that command.
  if (knowsVariable(name) || name == "SETVAR") {
    if (name == "SETVAR") {
      ask({"変数名を入力 または [?]: ", PromptKind::Name, false,
           [this](const std::string& n) { askVariable(n, false); }});
    } else {
      askVariable(name, false);
    }
  } else if (name == "SELECT") {
    askObjects([this](std::vector<std::string> handles) {
      // An empty selection leaves previous_ as it was, so a later "P" still finds the last set
      // that had objects. The palette's set is replaced even by an empty one.
      if (!handles.empty()) previous_ = handles;
      gripped_ = handles;
    });
  } else if (name == "DXFOUT") {
    exportCommand();
  } else if (name == "-INSERT") {
    insertCommand();
  } else if (name == "EXPLODE") {
    explodeCommand();
  } else if (name == "-PURGE") {
    purgeCommand();
  } else if (name == "AREA") {
    areaCommand();
  } else if (name == "UNDO") {
    undoCommand();
  } else if (name == "ID") {
    idCommand();
  } else if (name == "COPYHIST") {
    desktop_.SetClipboard(historyText());
  } else {
    unknownWord(word);
  }
}

void Cad::addToSelection(const std::vector<std::string>& handles) {
  for (const std::string& h : handles) {
    // Keeps the handles in the order they were first chosen and drops repeats: 2A, 2B plus 2B, 2C
    // gives 2A, 2B, 2C. A selection must be running, since selecting_ is used unchecked.
    if (std::ranges::find(selecting_->handles, h) == selecting_->handles.end()) {
      selecting_->handles.push_back(h);
    }
  }
}

void Cad::askObjects(std::function<void(std::vector<std::string>)> done) {
  // Set before the prompt is asked, so a caller can still change the running selection as soon as
  // this method returns; areaCommand does.
  selecting_ = Selecting{{}, false, std::move(done)};
  ask({"オブジェクトを選択: ", PromptKind::Objects, false,
       [this](const std::string& token) { objectsAnswer(token); }});
}

void Cad::objectsAnswer(const std::string& token) {
  const std::string word = Upper(token);
  // Decides what follows each addition: a single selection ends at once, even when nothing was
  // added, while an ordinary one asks for more until an empty answer.
  auto again = [this] {
    if (selecting_->single) {
      endSelection();
    } else {
      ask({"オブジェクトを選択: ", PromptKind::Objects, false,
           [this](const std::string& t) { objectsAnswer(t); }});
    }
  };
  if (word.empty()) {
    endSelection();
  } else if (word == "P") {
    addToSelection(previous_);
    again();
  } else if (word == "L" || word == "LAST") {
    if (const auto last = drawing_.lastHandle()) addToSelection({*last});
    again();
  } else if (word == "SINGLE" || word == "SI") {
    // Only switches the mode. The next answer that adds objects is the one that ends the
    // selection.
    selecting_->single = true;
    ask({"オブジェクトを選択: ", PromptKind::Objects, false,
         [this](const std::string& t) { objectsAnswer(t); }});
  } else if (word == "CROSS" || word == "C") {
    // Both corner callbacks run after this method has returned, so they hold copies of the first
    // corner and of again, not references.
    askCorner("最初のコーナーを指定: ", [this, again](const TAcadPoint& a) {
      askCorner("もう一方のコーナーを指定: ", [this, a, again](const TAcadPoint& b) {
        addToSelection(drawing_.Crossing(a, b));
        again();
      });
    });
  } else {
    unknownWord(token);
  }
}

void Cad::endSelection() {
  if (!selecting_) return;
  // The selection is moved out and cleared before done runs, because done may start another
  // selection. That would overwrite selecting_ and destroy the callback while it was still
  // running.
  Selecting s = std::move(*selecting_);
  selecting_.reset();
  s.done(std::move(s.handles));
}

void Cad::askCorner(const std::string& text, std::function<void(const TAcadPoint&)> then) {
  // The handler for words is null: a corner can only be answered by a point.
  ask({text, PromptKind::Point, false, nullptr, std::move(then)});
}

void Cad::idCommand() {
  ask({"点を指定: ", PromptKind::Point, false, nullptr, [this](const TAcadPoint& p) {
         setPoint(p);
         history("X = " + formatReal(p.x) + "     Y = " + formatReal(p.y) +
                 "     Z = " + formatReal(p.z));
       }});
}

void Cad::exportCommand() {
  ask({"ファイル名を入力 <Drawing1.dxf>: ", PromptKind::Path, true,
       [this](const std::string& path) {
         // With file dialogs on, DXFOUT would open a dialog instead of reading the name.
         if (variables_.at("FILEDIA") != "0") {
           unknownWord("DXFOUT with FILEDIA 1");
           return;
         }
         // Starts from clean answers, so neither the objects nor the version of an earlier DXFOUT
         // carry over into this one.
         export_ = {path, {}, false};
         exportOptions();
       }});
}

void Cad::exportOptions() {
  // O and V store their answer and return to this prompt, in either order and as often as wanted;
  // 16 writes the file and ends the chain. A full run is O, the selection, V, 2000, 16.
  ask({"精度を入力 [オブジェクト(O)/バージョン(V)/バイナリ(B)] <16>: ", PromptKind::Value, false,
       [this](const std::string& token) {
         const std::string word = Upper(token);
         if (word == "O") {
           askObjects([this](std::vector<std::string> handles) {
             export_.objects = std::move(handles);
             exportOptions();
           });
         } else if (word == "V") {
           ask({"バージョンを入力 [R12/2000/2004/2007/2010/2013/2018] <2018>: ", PromptKind::Value,
                false, [this](const std::string& v) {
                  if (v != "2000") return unknownWord(v);
                  export_.version2000 = true;
                  exportOptions();
                }});
         } else if (word == "16" && export_.version2000) {
           // Reached only once version 2000 was chosen; a 16 before that counts as unknown. With
           // no objects selected, the whole drawing is exported.
           std::vector<std::string> handles = export_.objects;
           if (handles.empty()) {
             for (const Entity& e : drawing_.entities()) handles.push_back(e.handle);
           }
           const std::string& path = export_.path;
           // The typed bytes are taken as UTF-8 through u8string, so a Japanese path doesn't
           // depend on the system's code page.
           drawing_.Export(std::filesystem::path(std::u8string(path.begin(), path.end())), handles);
         } else {
           unknownWord(token);
         }
       }});
}

void Cad::insertCommand() {
  ask({"ブロック名を入力 または [?]: ", PromptKind::Path, true, [this](const std::string& name) {
         // A leading asterisk asks for loose entities instead of a block: "*out/part.dxf" reads
         // out/part.dxf and defines no block.
         const bool exploded = name.starts_with("*");
         const std::string file = exploded ? name.substr(1) : name;
         const std::filesystem::path path(std::u8string(file.begin(), file.end()));
         // A file that isn't there ends the command with a line in the history. It isn't recorded
         // as an unknown word.
         if (!std::filesystem::exists(path)) {
           history("ファイル \"" + file + "\" が見つかりません。");
           return;
         }
         if (!exploded) {
           const std::u8string stem = path.stem().u8string();
           // The block is defined before the insertion point is known and is named after the file
           // without folder or extension: out/part.dxf becomes "part".
           drawing_.DefineBlock(std::string(stem.begin(), stem.end()), path);
         }
         // The empty scale and rotation mean "not given yet"; the later steps ask for whichever is
         // still empty.
         insert_ = {file, exploded, std::nullopt, std::nullopt, {}};
         askInsertPoint();
       }});
}

void Cad::askInsertPoint() {
  ask({"挿入基点を指定 または [尺度(S)/回転(R)]: ", PromptKind::InsertPoint, false,
       [this](const std::string& t) {
         const std::string word = Upper(t);
         const bool scale = word == "S";
         if (!scale && word != "R") return unknownWord(t);
         ask({scale ? "尺度を入力 <1>: " : "回転角度を指定 <0>: ", PromptKind::Value, false,
              [this, scale](const std::string& v) {
                const auto value = ParseReal(v);
                // Zero is refused as a scale but accepted as a rotation. A refused answer stores
                // nothing and doesn't ask again.
                if (!value || (scale && *value == 0.0L)) return unknownWord(v);
                (scale ? insert_.scale : insert_.rotation) = *value;
                askInsertPoint();
              }});
       },
       [this](const TAcadPoint& p) {
         insert_.point = p;
         askInsertScale();
       }});
}

// After the point: the scale and the rotation not given before it.
void Cad::askInsertScale() {
  if (insert_.scale) return askInsertRotation();
  ask({"尺度を入力 <1>: ", PromptKind::Value, false, [this](const std::string& t) {
         // A bare Enter takes the default that the prompt shows, 1 here and 0 for the rotation.
         const auto s = t.empty() ? std::optional<long double>(1.0L) : ParseReal(t);
         if (!s || *s == 0.0L) return unknownWord(t);
         insert_.scale = *s;
         askInsertRotation();
       }});
}

void Cad::askInsertRotation() {
  if (insert_.rotation) return placeInsert();
  ask({"回転角度を指定 <0>: ", PromptKind::Value, false, [this](const std::string& t) {
         const auto r = t.empty() ? std::optional<long double>(0.0L) : ParseReal(t);
         if (!r) return unknownWord(t);
         insert_.rotation = *r;
         placeInsert();
       }});
}

void Cad::placeInsert() {
  const std::filesystem::path path(std::u8string(insert_.file.begin(), insert_.file.end()));
  // Scale and rotation must both hold a value by now. askInsertScale and askInsertRotation see to
  // that, so this must not be called ahead of them.
  const Placement at{insert_.point, *insert_.scale, *insert_.rotation};
  if (insert_.exploded) {
    drawing_.InsertExploded(path, at);
  } else {
    // The name has to be derived just as insertCommand derives it, or the reference would point to
    // a block that was never defined.
    const std::u8string stem = path.stem().u8string();
    drawing_.AddReference(std::string(stem.begin(), stem.end()), at);
  }
}

void Cad::explodeCommand() {
  askObjects([this](std::vector<std::string> handles) {
    // The list of handles is fixed before the loop, so parts that come out of an explosion aren't
    // exploded in turn. An object that can't be exploded is reported and the rest go on.
    for (const std::string& h : handles) {
      if (!drawing_.Explode(h)) history("1 個のオブジェクトは分解できません。");
    }
  });
}

void Cad::purgeCommand() {
  ask({"未使用の名前を削除 [ブロック(B)/画層(LA)/線種(LT)/すべて(A)]: ", PromptKind::Value, false,
       [this](const std::string& t) {
         if (Upper(t) != "B") return unknownWord(t);
         ask({"削除するブロック名を入力 <*>: ", PromptKind::Name, true,
              [this](const std::string& name) {
                ask({"各名前を確認しますか? [はい(Y)/いいえ(N)] <Y>: ", PromptKind::Value, false,
                     [this, name](const std::string& answer) {
                       if (Upper(answer) != "N") return unknownWord(answer);
                       history(drawing_.PurgeBlock(name)
                                   ? "ブロック \"" + name + "\" を削除しました。"
                                   : "削除する未使用のブロックはありません。");
                     }});
              }});
       }});
}

void Cad::areaCommand() {
  ask(
      {"最初のコーナーを指定 または [オブジェクト(O)/面積を加算(A)/面積を減算(S)] "
       "<オブジェクト(O)>: ",
       PromptKind::Point, false,
       [this](const std::string& t) {
         if (Upper(t) != "O") return unknownWord(t);
         askObjects([this](std::vector<std::string> handles) {
           // A single selection can still bring several handles, for example from a crossing
           // window; only the first is measured.
           const auto area = handles.empty() ? std::nullopt : drawing_.AreaOf(handles.front());
           if (!area) {
             history("選択したオブジェクトには面積がありません。");
             return;
           }
           history("面積 = " + formatReal(area->first) + ", 周長 = " + formatReal(area->second));
         });
         // Must come after askObjects, which creates selecting_ with single off. Set earlier, the
         // flag would be overwritten.
         selecting_->single = true;
       },
       [this](const TAcadPoint&) { unknownWord("AREA by corners"); }});
}

void Cad::undoCommand() {
  ask({"[自動(A)/コントロール(C)/開始(BE)/終了(E)/マーク(M)/後退(B)] <1>: ", PromptKind::Value,
       false, [this](const std::string& t) {
         const std::string word = Upper(t);
         if (word != "BE" && word != "E") return unknownWord(t);
         // The marks are only recorded, in the order typed; the drawing itself is not touched.
         undoMarks_.push_back(word);
       }});
}

}  // namespace umbra::sim
