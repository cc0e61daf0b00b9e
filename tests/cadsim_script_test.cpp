// tests/cadsim_script_test.cpp — the simulated CAD's script file: what each statement becomes,
// the lines it refuses, and a script acted out against the channel.
#include <gtest/gtest.h>

#include "cadlink/picking.h"
#include "cadsim/user_script.h"
#include "cadsim_fixture.h"

namespace umbra {
namespace {

using sim::ScriptStep;

// The palette, commandline and title lines set options and add no step, and neither do the comment
// and the blank line. The other eight lines become steps in file order.
TEST(UserScript, StatementsBecomeOptionsAndStepsInOrder) {
  // The line endings are mixed: the first line ends in \r\n, the rest in \n and the last in
  // nothing. The remark after the handles must be dropped too, or its words would be read as
  // further handles.
  const auto parsed = sim::ParseUserScript(
      "# the person of one test\r\n"
      "palette floating\n"
      "commandline text-window\n"
      "title IJCAD 2026 - [敷地.dwg]\n"
      "select-at 1,2 100 103   # two objects, picked near the origin\n"
      "pick 10.5,-20\n"
      "place 1,2,3\n"
      "\n"
      "escape\n"
      "idle 250\n"
      "close-on DXFOUT\n"
      "busy 40\n"
      "endmodal");
  ASSERT_TRUE(std::holds_alternative<sim::UserScript>(parsed));
  const auto& script = std::get<sim::UserScript>(parsed);
  EXPECT_EQ(script.options.palette, sim::PaletteMode::Floating);
  EXPECT_FALSE(script.options.dockedCommandLine);
  EXPECT_EQ(script.options.title, "IJCAD 2026 - [敷地.dwg]");
  const std::vector<ScriptStep::Kind> kinds = {
      ScriptStep::Select, ScriptStep::Pick, ScriptStep::Place, ScriptStep::Escape,
      ScriptStep::Idle,   ScriptStep::CloseOn, ScriptStep::Busy, ScriptStep::EndModal};
  // A wrong count ends the test here, because the loop and the checks below index into steps.
  ASSERT_EQ(script.steps.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(script.steps[i].kind, kinds[i]) << i;
  EXPECT_EQ(script.steps[0].handles, (std::vector<std::string>{"100", "103"}));
  // A point written with two numbers gets z = 0, while the three numbers of the place line keep
  // their own z.
  EXPECT_EQ(script.steps[0].point, (TAcadPoint{1, 2, 0}));
  EXPECT_EQ(script.steps[1].point, (TAcadPoint{10.5L, -20, 0}));
  EXPECT_EQ(script.steps[2].point, (TAcadPoint{1, 2, 3}));
  EXPECT_EQ(script.steps[3].ms, 150);  // a key press as long as a person's
  EXPECT_EQ(script.steps[4].ms, 250);
  EXPECT_EQ(script.steps[5].word, "DXFOUT");
}

TEST(UserScript, ALineItCannotReadIsNamedWithItsNumber) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"jump 1,2", 1},           {"pick 1", 1},       {"pick 1,2,3,4", 1},
      {"pick x,2", 1},           {"select", 1},       {"select-at 1,2", 1},
      {"idle\n", 1},             {"idle -5", 1},      {"idle 2.5", 1},
      {"escape 10 20", 1},       {"palette left", 1}, {"enter\nclose now", 2},
      {"# ok\n\nhide extra", 3}, {"title", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = sim::ParseUserScript(c.text);
    ASSERT_TRUE(std::holds_alternative<sim::ScriptError>(parsed));
    EXPECT_EQ(std::get<sim::ScriptError>(parsed).line, c.line);
  }
}

// One script serves two requests in turn. The first PickPoint uses up the 200 ms idle and the
// pick. The second carries on from there, with the 2000 ms idle and the escape, and so comes back
// cancelled.
TEST(UserScript, APersonActsItOutWhenTheCadAsks) {
  test::CadSetup s;
  const auto parsed = sim::ParseUserScript("idle 200\npick 30,40\nidle 2000\nescape\n");
  ApplyUserScript(std::get<sim::UserScript>(parsed), s.cad);
  TAcadPoint picked;
  EXPECT_EQ(PickPoint(s.channel, "", picked), kWaitIdle);
  EXPECT_EQ(picked, (TAcadPoint{30, 40, 0}));
  EXPECT_EQ(PickPoint(s.channel, "", picked), kWaitCancelled);
  EXPECT_TRUE(s.cad.unknown().empty());
}

}  // namespace
}  // namespace umbra
