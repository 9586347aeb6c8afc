// The runner's script reader: every command, comments and blank lines, and the bad lines that
// stop a script before it runs.
#include <gtest/gtest.h>

#include "platform/runner/Script.h"

namespace {

using runner::CommandKind;
using runner::parseScript;

// Parses one script and checks the commands by index, so the order of the checks follows the order
// of the script's lines. Each group looks only at the fields its command fills.
TEST(Script, ReadsEveryCommandWithItsArguments) {
  // Harmless layout is mixed in between the commands: a whole-line comment, an empty line, a
  // comment after arguments, a carriage return before one line end and a tab before a command.
  // Fifteen lines therefore give thirteen commands.
  const auto parsed = parseScript(
      "# the tour\n"
      "wait 6.5\n"
      "\n"
      "tap 521 515   # Play\n"
      "down 10 20\n"
      "move 11.5 -20 2\n"
      "up 12 22 10\r\n"
      "drag 800 400 200 400 1.5\n"
      "key back\n"
      "\tbackground\n"
      "foreground\n"
      "video watched\n"
      "shot map-1_intro.v2\n"
      "dump map-1\n"
      "photo tractor-photo\n");
  // The streamed text is evaluated only when the assertion fails, so the error is read only when
  // there is one.
  ASSERT_FALSE(parsed.error) << parsed.error->text();
  const auto& c = parsed.commands;
  // Has to be an ASSERT: the checks below index up to c[12], which a shorter list would not hold.
  ASSERT_EQ(c.size(), 13u);
  EXPECT_EQ(c[0].kind, CommandKind::Wait);
  EXPECT_EQ(c[0].seconds, 6.5);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, CommandKind::Tap);
  EXPECT_EQ(c[1].at, acre::Vec2(521, 515));
  EXPECT_EQ(c[1].line, 4);
  EXPECT_EQ(c[2].kind, CommandKind::Down);
  EXPECT_EQ(c[2].finger, 1);  // unnamed: the first finger
  EXPECT_EQ(c[3].kind, CommandKind::Move);
  // Negative coordinates are accepted; only the distance from zero is limited.
  EXPECT_EQ(c[3].at, acre::Vec2(11.5f, -20));
  EXPECT_EQ(c[3].finger, 2);
  EXPECT_EQ(c[4].kind, CommandKind::Up);
  EXPECT_EQ(c[4].at, acre::Vec2(12, 22));
  // Ten is the highest finger number allowed. This line ends in \r\n, so the carriage return must
  // not stick to the last argument.
  EXPECT_EQ(c[4].finger, 10);
  EXPECT_EQ(c[5].kind, CommandKind::Drag);
  EXPECT_EQ(c[5].at, acre::Vec2(800, 400));
  EXPECT_EQ(c[5].to, acre::Vec2(200, 400));
  EXPECT_EQ(c[5].seconds, 1.5);
  EXPECT_EQ(c[6].kind, CommandKind::KeyBack);
  EXPECT_EQ(c[7].kind, CommandKind::Background);
  EXPECT_EQ(c[8].kind, CommandKind::Foreground);
  EXPECT_EQ(c[9].kind, CommandKind::VideoWatched);
  EXPECT_EQ(c[10].kind, CommandKind::Shot);
  // Uses every kind of character a name may hold. A dot is fine inside a name, but not at its
  // start.
  EXPECT_EQ(c[10].name, "map-1_intro.v2");
  EXPECT_EQ(c[11].kind, CommandKind::Dump);
  EXPECT_EQ(c[11].name, "map-1");
  EXPECT_EQ(c[12].kind, CommandKind::Photo);
  EXPECT_EQ(c[12].name, "tractor-photo");
}

TEST(Script, AnEmptyScriptHasNoCommands) {
  // The third line holds only spaces and counts as blank too.
  const auto parsed = parseScript("# nothing\n\n   \n");
  // The error tells this result from a failed parse, which also leaves the commands empty.
  EXPECT_FALSE(parsed.error);
  EXPECT_TRUE(parsed.commands.empty());
}

struct BadLine {
  const char* script;
  // The whole text, with the "script:N: " prefix, since it is compared exactly.
  const char* message;
};

TEST(Script, ABadLineIsReportedWithItsNumberAndNothingIsKept) {
  // Some cases also fix which complaint wins. "up 1,2" has a single argument, so the missing one
  // is reported before "1,2" is tried as a number; "../etc/x" breaks two name rules and the
  // leading dot is named.
  const BadLine cases[] = {
      {"wait 1\njump 3\n", "script:2: unknown command 'jump'"},
      {"wait\n", "script:1: wait: expected S (seconds)"},
      {"wait 1 2\n", "script:1: wait: expected S (seconds)"},
      {"wait soon\n", "script:1: wait: 'soon' is not a number"},
      {"wait -1\n", "script:1: wait: seconds may not be negative"},
      {"wait 1e9\n", "script:1: wait: at most 3600 seconds"},
      {"frame 0\n", "script:1: frame: a frame lasts from 0.001 to 5 seconds"},
      {"frame 6\n", "script:1: frame: a frame lasts from 0.001 to 5 seconds"},
      {"frame\n", "script:1: frame: expected S (seconds a frame)"},
      // Found by the script fuzz target: a coordinate that a float cannot hold became infinity.
      {"tap 521 5111111111111111111111111111111111111111111\n",
       "script:1: tap: coordinates lie within -100000 and 100000"},
      {"drag 0 0 -100001 0 1\n", "script:1: drag: coordinates lie within -100000 and 100000"},
      {"wait nan\n", "script:1: wait: 'nan' is not a number"},
      {"wait inf\n", "script:1: wait: 'inf' is not a number"},
      {"wait 1s\n", "script:1: wait: '1s' is not a number"},
      {"\n\ntap 1\n", "script:3: tap: expected X Y"},
      {"tap 1 2 3\n", "script:1: tap: expected X Y"},
      {"down 1 2 3 4\n", "script:1: down: expected X Y [FINGER]"},
      {"down 1 2 0\n", "script:1: down: FINGER is a whole number from 1 to 10"},
      {"move 1 2 11\n", "script:1: move: FINGER is a whole number from 1 to 10"},
      {"up 1 2 1.5\n", "script:1: up: FINGER is a whole number from 1 to 10"},
      {"up 1 2 one\n", "script:1: up: 'one' is not a number"},
      {"move x 2\n", "script:1: move: 'x' is not a number"},
      {"up 1,2\n", "script:1: up: expected X Y [FINGER]"},
      {"drag 1 2 3 4\n", "script:1: drag: expected X1 Y1 X2 Y2 S"},
      {"drag 1 2 3 4 -1\n", "script:1: drag: seconds may not be negative"},
      {"key home\n", "script:1: key: the only key is 'back'"},
      {"key\n", "script:1: key: the only key is 'back'"},
      {"background now\n", "script:1: background: takes nothing after it"},
      {"foreground 1\n", "script:1: foreground: takes nothing after it"},
      {"video\n", "script:1: video: expected 'video watched'"},
      {"video skipped\n", "script:1: video: expected 'video watched'"},
      {"shot\n", "script:1: shot: expected NAME"},
      {"shot a b\n", "script:1: shot: expected NAME"},
      {"shot ../etc/x\n", "script:1: shot: a name may not start with '.'"},
      {"shot a/b\n", "script:1: shot: NAME may hold only letters, digits, '-', '_' and '.'"},
      {"shot /tmp/x\n", "script:1: shot: NAME may hold only letters, digits, '-', '_' and '.'"},
      {"shot contact-sheet\n",
       "script:1: shot: the name contact-sheet is taken by the contact sheet"},
      {"dump\n", "script:1: dump: expected NAME"},
      {"dump ../x\n", "script:1: dump: a name may not start with '.'"},
      {"dump a/b\n", "script:1: dump: NAME may hold only letters, digits, '-', '_' and '.'"},
      {"photo\n", "script:1: photo: expected NAME"},
      {"photo ../ImageSave\n", "script:1: photo: a name may not start with '.'"},
      {"photo contact-sheet\n",
       "script:1: photo: the name contact-sheet is taken by the contact sheet"},
      {"WAIT 1\n", "script:1: unknown command 'WAIT'"},
  };
  for (const BadLine& c : cases) {
    const auto parsed = parseScript(c.script);
    // Ends the test at the first script that parses, because the next line reads the error. A
    // wrong message only fails its own case and the loop goes on.
    ASSERT_TRUE(parsed.error) << c.script;
    EXPECT_EQ(parsed.error->text(), c.message) << c.script;
    // The first case gives this its weight: its valid "wait 1" comes before the bad line and must
    // be dropped as well.
    EXPECT_TRUE(parsed.commands.empty()) << c.script;
  }
}

}  // namespace
