// The simulator's command line and script: accepted forms and every refusal.
#include <gtest/gtest.h>

#include "app/sim/sim_options.h"
#include "platform/input.h"

namespace {
// Feeds command lines and script text to the simulator's two parsers and checks the values, order
// and messages that come back. Parse() puts a program name in front, so a test lists only what
// follows it; it takes its vector by value, so the caller's list stays unchanged. Accepted input
// is compared field by field. Refused input must return false and leave a message that fits on one
// line. The script tests also check that commands are ordered by time and that quoted text reads
// back byte for byte.
bool Parse(std::vector<const char*> args, sim::Options& o, std::string& err) {
  args.insert(args.begin(), "goldshaft-sim");
  return sim::ParseOptions(static_cast<int>(args.size()), args.data(), o, err);
}
}  // namespace

TEST(SimOptions, AcceptsEveryOption) {
  sim::Options o;
  std::string err;
  // Values come both as a separate argument and joined with "=", as in "--fps=30". ASSERT ends the
  // test here on a refusal, since the checks below would only read half-filled options.
  ASSERT_TRUE(Parse(
      {"--data-dir", "d",     "--seconds", "12.5",          "--fps=30", "--seed",    "7",
       "--script",   "s.txt", "--pref",    "shaftIndex=50", "--pref",   "Marker=-3", "--autopilot",
       "--ads",      "none",  "--report",  "r.json",        "--size",   "720x1280"},
      o, err))
      << err;
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_DOUBLE_EQ(o.seconds, 12.5);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.seed, 7u);
  // --pref may be repeated, and the entries keep their command-line order. The size is asserted
  // because the next lines index both entries.
  ASSERT_EQ(o.prefs.size(), 2u);
  EXPECT_EQ(o.prefs[0].key, "shaftIndex");
  EXPECT_EQ(o.prefs[0].number, 50);
  EXPECT_EQ(o.prefs[1].key, "Marker");  // a key the game does not keep takes any number
  EXPECT_EQ(o.prefs[1].number, -3);
  EXPECT_TRUE(o.autopilot);
  EXPECT_EQ(o.ads, "none");
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  // An untouched Options holds 540 by 960, so the 720 by 1280 above can only have come from
  // --size.
  sim::Options defaults;
  EXPECT_EQ(defaults.width, 540);
  EXPECT_EQ(defaults.height, 960);
}

TEST(SimOptions, RefusesBadInput) {
  // Only the first entry spells out its type: the loop deduces the element type from it, and the
  // bare braces then convert. Each entry is one whole command line, so {"--fps"} alone is an
  // option with its value missing. 99999999999 is too large for a 32-bit int, while 2147483647
  // fits one and is refused for the key it is given to.
  for (std::vector<const char*> bad : {std::vector<const char*>{"--bogus"},
                                       {"--fps"},
                                       {"--fps", "0"},
                                       {"--fps", "abc"},
                                       {"--seconds", "-1"},
                                       {"--seconds", "nan"},
                                       {"--pref", "noequals"},
                                       {"--pref", "k=1.5"},
                                       {"--pref", "k=99999999999"},
                                       {"--pref", "=3"},
                                       // Outside what the game keeps under the key.
                                       {"--pref", "shaftIndex=2147483647"},
                                       {"--pref", "shaftIndex=-1"},
                                       {"--pref", "WorkerAbility0=2147483647"},
                                       {"--pref", "VIRTUAL_CURRENCY=-3"},
                                       {"--pref", "Axe=2"},
                                       // Empty values are refused, never ignored.
                                       {"--script="},
                                       {"--report="},
                                       {"--data-dir", ""},
                                       {"--version=1"},
                                       {"--ads", "elsewhere"},
                                       {"--size", "540"},
                                       {"--size", "540x"},
                                       {"--size", "8x960"},
                                       {"--size", "540x960x2"},
                                       {"extra"}}) {
    // Options and message are new for each case, so an earlier message cannot satisfy the check
    // that err is filled.
    sim::Options o;
    std::string err;
    EXPECT_FALSE(Parse(bad, o, err)) << bad[0];
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

TEST(SimScript, ParsesCommandsInTimeOrderAndNamesBadLines) {
  std::vector<sim::Command> cmds;
  std::string err;
  // The lines are out of order on purpose: 2 s is written before 0.5 s. A comment may fill a line
  // or follow a command, and blank lines are skipped, so seven lines give five commands.
  ASSERT_TRUE(
      sim::ParseScript("# walk right\n2 release\n0.5 stick 1 0  # go\n\n3 tap 0.5 0.9\n"
                       "4 key K\n4 key f3\n",
                       cmds, err))
      << err;
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(cmds[0].kind, sim::CommandKind::Stick);
  EXPECT_FLOAT_EQ(cmds[0].x, 1.0f);
  EXPECT_EQ(cmds[1].kind, sim::CommandKind::Release);
  // An upper-case K is stored as 'k'. Both keys are due at 4 s and keep the order in which they
  // were written.
  EXPECT_EQ(cmds[3].key, 'k');
  EXPECT_EQ(cmds[4].key, eng::Key::F3);

  for (const char* bad :
       {"1 jump", "x stick 0 1", "1 stick 1 1", "1 tap 2 0", "1 key nosuch", "1 release now",
        "-1 release", "1", "1 seed 3", "0 seed -1", "0 pref shaftIndex 2147483647", "0 pref Axe 2",
        "0 pref k \"open", "0 pref k \"\\q\"", "0 frames 0 5", "0 frames 0.5 5", "0 frames 0.01 0",
        "2 pref k 1"}) {
    cmds.clear();
    err.clear();
    std::string text = std::string("0 release\n") + bad + "\n";
    EXPECT_FALSE(sim::ParseScript(text, cmds, err)) << bad;
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_NE(err.find(bad), std::string::npos) << err;
  }
}

TEST(SimScript, ReadsRecordedFramesSeedAndPreferencesBackExactly) {
  // The zero byte is added separately because building a string from a literal stops at the first
  // zero.
  const std::string hostile = std::string("a \"quoted\" # not a comment\\\n\t\x01\xff") + '\0';
  // The second run of frames starts where the first ends: 40 frames of 0.016666668 s take about
  // 0.6666667 s.
  const std::string text =
      "0 seed 123456789012\n0 pref " + sim::Quoted("odd key") + " " + sim::Quoted(hostile) +
      "\n0 pref shaftIndex 3\n0 frames 0.016666668 40\n" + "0.6666667 frames 0.02 3 # slower\n";
  std::vector<sim::Command> cmds;
  std::string err;
  ASSERT_TRUE(sim::ParseScript(text, cmds, err)) << err;
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(cmds[0].kind, sim::CommandKind::Seed);
  // This seed is above 4294967295, so it would be cut short in 32 bits.
  EXPECT_EQ(cmds[0].seed, 123456789012u);
  EXPECT_EQ(cmds[1].pref.key, "odd key");
  EXPECT_TRUE(cmds[1].pref.text);
  EXPECT_EQ(cmds[1].pref.textValue, hostile);
  // Quotes decide the kind of a preference: the bare 3 is a number, while a quoted value is text.
  EXPECT_FALSE(cmds[2].pref.text);
  EXPECT_EQ(cmds[2].pref.number, 3);
  EXPECT_EQ(cmds[3].kind, sim::CommandKind::Frames);
  EXPECT_EQ(static_cast<float>(cmds[3].frameSeconds), 0.016666668f);
  EXPECT_EQ(cmds[3].frameCount, 40);
  EXPECT_EQ(cmds[4].frameCount, 3);
}

// Whatever bytes the input holds, a message shows them escaped on one line.
TEST(SimScript, MessagesNeverCarryControlBytes) {
  struct Case {
    std::string in, shown;
  };
  const Case cases[] = {{"plain", "plain"},
                        {"tab\there", "tab\\x09here"},
                        {"\x1b[2Jclear", "\\x1b[2Jclear"},
                        {"del\x7f", "del\\x7f"},
                        {"caf\xc3\xa9", "caf\xc3\xa9"},    // UTF-8 stays readable
                        {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},  // but a C1 control does not
                        {"bad \xff", "bad \\xff"}};
  for (const Case& c : cases) EXPECT_EQ(sim::Shown(c.in), c.shown) << c.in;
  // Long input is shortened: 500 bytes come back as 123.
  EXPECT_EQ(sim::Shown(std::string(500, 'x')).size(), 123u);

  std::vector<sim::Command> cmds;
  std::string err;
  EXPECT_FALSE(sim::ParseScript("0 \x1b[31mstick\r 1 0\n", cmds, err));
  // The loop reads unsigned char because a byte such as 0xc3 would be negative in a signed char
  // and fail the lower bound.
  for (unsigned char ch : err) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << err;
  sim::Options o;
  const char* argv[] = {"goldshaft-sim", "--\x1b]0;title\x07"};
  EXPECT_FALSE(sim::ParseOptions(2, argv, o, err));
  for (unsigned char ch : err) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << err;
}
