// tests/cadlink_channel_test.cpp — finding the CAD, typing, reading variables and waiting,
// against the simulated CAD.
#include <gtest/gtest.h>

#include "cadlink/window_channel.h"
#include "cadsim_fixture.h"
#include "fixture_path.h"
#include "geom/text.h"

namespace umbra {
namespace {

using test::CadSetup;

// Checks the channel that finds a CAD window, types into it, reads the answers and waits for its
// prompt, all on a simulated desktop with its own clock. ActivateCad has to succeed before the
// other calls can do anything. Typed strings are compared character by character, because a
// missing return or Escape would leave the CAD inside a command. The last tests turn to the
// simulated CAD itself, whose answers the others rely on.
TEST(CadChannel, VariablesAreReadWithTheStringsTheCadExpects) {
  struct Case {
    const char* name;
    const char* variable;
    std::function<void(CadSetup&)> before;
    const char* typed;
    const char* value;
  };
  // A literal is broken after \x1b where the next letter is a hex digit: "\x1bC" would be read as
  // one longer escape, not as Escape followed by C.
  const Case cases[] = {
      {"idle: the transparent SETVAR, the bracketed value, Escape", "OSMODE", nullptr,
       "'SETVAR OSMODE\r\x1b", "37"},
      {"a real shown with the unit precision", "DIMSCALE",
       [](CadSetup& s) { s.cad.setVariable("DIMSCALE", "100"); }, "'SETVAR DIMSCALE\r\x1b",
       "100.0000"},
      {"read-only: typed as a command, found in the history", "ACADVER", nullptr,
       "ACADVER\r\x1b\x1b"
       "COPYHIST\r",
       "\"AC1015\""},
      {"a choice: the last bracket pair", "LAYERPMODE", nullptr, "LAYERPMODE\r\x1b", "オン"},
      {"while the CAD asks for objects", "OSMODE",
       [](CadSetup& s) { s.channel.TypeCommand("SELECT "); }, "'SETVAR OSMODE\r\x1b", "37"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CadSetup s;
    ASSERT_TRUE(s.channel.ActivateCad());
    if (c.before) c.before(s);
    // Marked after the row's preparation, so that what the preparation typed is not counted as
    // part of the reading.
    const std::size_t from = s.mark();
    EXPECT_EQ(s.channel.GetCadVariable(c.variable), c.value);
    EXPECT_EQ(s.typedSince(from), c.typed);
    EXPECT_TRUE(s.cad.unknown().empty());
  }
}

// Both halves leave the CAD untouched: first it is open but has not been looked for, then it has
// closed. An unknown variable comes back as an empty string, which callers must not take for a
// value.
TEST(CadChannel, NothingIsTypedWithoutACad) {
  CadSetup s;
  EXPECT_EQ(s.channel.GetCadVariable("OSMODE"), "");  // not found yet: not known
  s.cad.CloseCad();
  s.desktop.sleep(10);
  EXPECT_FALSE(s.channel.ActivateCad());
  EXPECT_FALSE(s.channel.TypeCommand("SELECT "));
  EXPECT_EQ(s.cad.received(), "");
}

TEST(CadChannel, TypingReachesTheCommandLineOrTheTextWindow) {
  for (bool docked : {true, false}) {
    SCOPED_TRACE(docked ? "docked command line" : "text window only");
    CadSetup s({.dockedCommandLine = docked});
    ASSERT_TRUE(s.channel.ActivateCad());
    // An empty text succeeds without sending anything and without a pump, so it adds nothing to
    // the count below.
    EXPECT_TRUE(s.channel.TypeCommand(""));
    EXPECT_EQ(s.cad.received(), "");
    EXPECT_TRUE(s.channel.TypeCommand("SELECT "));
    EXPECT_EQ(s.channel.ReadCommandLine(), "オブジェクトを選択: ");
    // "SELECT " is six letters and a blank, hence 7.
    EXPECT_EQ(s.hooks.pumps, 7);  // one pump after each character
  }
}

TEST(CadChannel, TwoCadsTheFirstWithItsOwnTextWindow) {
  CadSetup s({.dockedCommandLine = false});
  sim::Cad& second = s.desktop.AddCad({.title = "IJCAD 2026 - [Other.dwg]"});
  // The second CAD's text window comes first in enumeration order.
  s.desktop.Raise(second.textWindow());
  // Raised last, the first CAD's main window is on top when ActivateCad looks, while the other
  // CAD's text window is still ahead of its own. The channel must therefore match a text window to
  // the CAD it belongs to; taking the first one found would type into the second CAD.
  s.desktop.Raise(s.cad.mainWindow());
  ASSERT_TRUE(s.channel.ActivateCad());
  EXPECT_EQ(s.channel.cadWindow(), s.cad.mainWindow());
  s.channel.TypeCommand("SELECT ");
  EXPECT_EQ(s.cad.received(), "SELECT ");
  EXPECT_EQ(second.received(), "");
  EXPECT_EQ(s.channel.ReadCommandLine(), "オブジェクトを選択: ");
}

TEST(CadChannel, HistoryComesThroughTheClipboardInPieces) {
  CadSetup s;
  ASSERT_TRUE(s.channel.ActivateCad());
  s.channel.TypeCommand("ACADVER\r");
  std::vector<std::string> lines;
  const int count = s.channel.ReadCommandHistory(lines);
  ASSERT_EQ(count, static_cast<int>(lines.size()));
  ASSERT_GE(count, 2);
  // The pieces keep their carriage return, so a caller comparing whole lines has to include it.
  EXPECT_EQ(lines[0], "コマンド: ACADVER\r");
  EXPECT_EQ(lines[1], "ACADVER = \"AC1015\" (読み込み専用)\r");
  EXPECT_EQ(s.channel.ReadHistoryLine(), s.cad.historyText());
}

// The three results are told apart by who ended the wait: the CAD became idle, the person pressed
// Escape, or no prompt can be expected any more. The last covers closing, hiding, a modal dialog,
// an empty command line and the time limit.
TEST(CadChannel, WaitingEndsOnIdleEscapeOrTheCadGoing) {
  struct Case {
    const char* name;
    bool askPoint;  // the CAD is asked for a point first
    std::function<void(sim::Cad&)> person;
    int want;
    long atMostMs;
  };
  // The limits are simulated milliseconds and leave a few polling rounds after the event: a pick
  // after 1000 must be noticed by 1300. The last row is 601 rounds of 100 ms, which makes 60100.
  const Case cases[] = {
      {"idle from the start: two idle readings", false, [](sim::Cad&) {}, kWaitIdle, 200},
      {"the person picks after a while", true,
       [](sim::Cad& c) {
         c.Idle(1000).Pick({1, 2, 0});
       },
       kWaitIdle, 1300},
      {"Escape while waiting", true, [](sim::Cad& c) { c.Idle(300).PressEscape(); }, kWaitCancelled,
       400},
      {"the CAD closes", true, [](sim::Cad& c) { c.Idle(500).CloseCad(); }, kWaitFailed, 600},
      {"a modal dialog", true, [](sim::Cad& c) { c.Idle(500).ShowModalDialog(); }, kWaitFailed,
       600},
      {"the CAD is hidden", true, [](sim::Cad& c) { c.Idle(500).Hide(); }, kWaitFailed, 600},
      {"an empty command line twice", true, [](sim::Cad& c) { c.SetBusy(250); }, kWaitFailed, 200},
      {"no answer within a minute: 601 rounds", true, [](sim::Cad&) {}, kWaitFailed, 60100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CadSetup s;
    ASSERT_TRUE(s.channel.ActivateCad());
    if (c.askPoint) s.id();
    c.person(s.cad);
    const long start = s.desktop.now();
    const int pumpsBefore = s.hooks.pumps;
    EXPECT_EQ(s.channel.WaitForPrompt(kPollInterval, kPickSeconds), c.want);
    const long waited = s.desktop.now() - start;
    EXPECT_LE(waited, c.atMostMs);
    // A wait that skipped its pumps would freeze the program's own window while the person works
    // in the CAD.
    EXPECT_GE(s.hooks.pumps - pumpsBefore, waited / kPollInterval);  // every round pumps
  }
}

TEST(CadChannel, ASecondCommandWhileOneRunsIsRefused) {
  CadSetup s;
  ASSERT_TRUE(s.channel.ActivateCad());
  s.cad.Idle(300).Pick({5, 5, 0});
  int refusedTyping = 0, refusedWaits = 0;
  // The hook runs from inside the channel's own typing and waiting, so these calls re-enter a
  // channel that is busy. They must fail at once; if they were let through, "LINE " would land in
  // the middle of the running command.
  s.hooks.onPump = [&] {
    if (!s.channel.TypeCommand("LINE ")) ++refusedTyping;
    if (s.channel.WaitForPrompt(kPollInterval, 60) == kWaitFailed) ++refusedWaits;
  };
  s.channel.TypeCommand("_iD\r");
  EXPECT_EQ(s.channel.WaitForPrompt(kPollInterval, 60), kWaitIdle);
  EXPECT_GT(refusedTyping, 0);
  EXPECT_EQ(refusedWaits, refusedTyping);
  EXPECT_EQ(s.cad.received(), "_iD\r");
  EXPECT_TRUE(s.cad.unknown().empty());
  // A pump makes two attempts, one to type and one to wait, and both are counted as refusals.
  EXPECT_EQ(s.channel.refusals(), 2 * refusedTyping);
}

TEST(CadChannel, AZeroIntervalStillEnds) {
  CadSetup s;
  ASSERT_TRUE(s.channel.ActivateCad());
  s.channel.TypeCommand("_iD\r");
  // With a zero interval the elapsed time would never grow if it were added up from the interval
  // alone. The wait still has to reach its limit of one second, and the check below allows one
  // millisecond more.
  EXPECT_EQ(s.channel.WaitForPrompt(0, 1), kWaitFailed);
  EXPECT_LE(s.desktop.now(), 1001);
}

// The simulator must not swallow a mistake in a typed command, or the empty unknown() checked
// elsewhere would prove nothing. After the unknown word it returns to the idle prompt, so one
// mistake gives one entry and does not spoil the commands after it.
TEST(CadSim, WordsItDoesNotKnowAreKeptApart) {
  struct Case {
    const char* typed;
    const char* unknown;
  };
  const Case cases[] = {
      {"FOO\r", "FOO"},
      {"INSERT\r", "INSERT"},  // only the hyphenated form takes its answers typed
      {"DXFOUT out.dxf\r", "DXFOUT with FILEDIA 1"},
      {"OSMODE x ", "x"},
      {"(frobnicate 1)\r", "(frobnicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CadSetup s;
    ASSERT_TRUE(s.channel.ActivateCad());
    s.channel.TypeCommand(c.typed);
    ASSERT_EQ(s.cad.unknown().size(), 1u);
    EXPECT_EQ(s.cad.unknown()[0], c.unknown);
    EXPECT_EQ(s.channel.ReadCommandLine(), kIdlePrompt);
  }
}

// \003 is Ctrl+C. An octal escape ends after three digits, so the U that follows is not drawn into
// it. The marks are kept in the order in which they were typed.
TEST(CadSim, UndoMarksAndCancelKeys) {
  CadSetup s;
  ASSERT_TRUE(s.channel.ActivateCad());
  s.channel.TypeCommand("\003\003UNDO BE ");
  s.channel.TypeCommand("\003\003UNDO E ");
  EXPECT_EQ(s.cad.undoMarks(), (std::vector<std::string>{"BE", "E"}));
  EXPECT_TRUE(s.cad.unknown().empty());
}

TEST(CadSim, AreaOfTheLastObjectInTheHistory) {
  const std::filesystem::path dir = test::ScratchDir("sim_area");
  DxfItems items;
  BeginDxfWithHidden2(items);
  AddPolyline(items, {.layer = "KAGE_TENKU", .closed = true});
  for (auto [x, y] : {std::pair{0, 0}, {300, 0}, {300, 200}, {0, 200}}) {
    // The casts are needed because x and y are int variables, and braces do not allow a narrowing
    // conversion from int to long double.
    AddVertex(items, VertexAt("KAGE_TENKU",
                              {static_cast<long double>(x), static_cast<long double>(y), 0}));
  }
  AddSeqend(items);
  EndDxf(items);
  test::WriteItems(dir / "map.dxf", items);
  CadSetup s;
  ASSERT_TRUE(s.cad.drawing().Load(dir / "map.dxf"));
  ASSERT_TRUE(s.channel.ActivateCad());
  s.channel.TypeCommand(
      "\x1b"
      "aREa O LAST ");
  // The odd spelling "aREa" serves as the search mark: the text is cut after its last occurrence,
  // so an older area in the history is not picked up. The rectangle of 300 by 200 gives 60000.
  EXPECT_EQ(TextBetweenLast("面積 =", ",", TextAfterLast("aREa", s.channel.ReadHistoryLine())),
            "60000.0000");
  EXPECT_TRUE(s.cad.unknown().empty());
}

}  // namespace
}  // namespace umbra
