// The simulator's command line and script: accepted forms and every refusal.
#include <gtest/gtest.h>

#include "app/sim/sim_options.h"
#include "platform/input.h"

namespace {
bool Parse(std::vector<const char*> args, sim::Options& o, std::string& err) {
  args.insert(args.begin(), "goldshaft-sim");
  return sim::ParseOptions(static_cast<int>(args.size()), args.data(), o, err);
}
}  // namespace

TEST(SimOptions, AcceptsEveryOption) {
  sim::Options o;
  std::string err;
  ASSERT_TRUE(Parse({"--data-dir", "d", "--seconds", "12.5", "--fps=30", "--seed", "7", "--script",
                     "s.txt", "--pref", "shaftIndex=50", "--pref", "VIRTUAL_CURRENCY=-3",
                     "--report", "r.json", "--size", "720x1280"},
                    o, err))
      << err;
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_DOUBLE_EQ(o.seconds, 12.5);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.seed, 7u);
  ASSERT_EQ(o.prefs.size(), 2u);
  EXPECT_EQ(o.prefs[0], (std::pair<std::string, int>{"shaftIndex", 50}));
  EXPECT_EQ(o.prefs[1].second, -3);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  sim::Options defaults;
  EXPECT_EQ(defaults.width, 540);
  EXPECT_EQ(defaults.height, 960);
}

TEST(SimOptions, RefusesBadInput) {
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
                                       {"--size", "540"},
                                       {"--size", "540x"},
                                       {"--size", "8x960"},
                                       {"--size", "540x960x2"},
                                       {"extra"}}) {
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
  ASSERT_TRUE(
      sim::ParseScript("# walk right\n2 release\n0.5 stick 1 0  # go\n\n3 tap 0.5 0.9\n"
                       "4 key K\n4 key f3\n",
                       cmds, err))
      << err;
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(cmds[0].kind, sim::CommandKind::Stick);
  EXPECT_FLOAT_EQ(cmds[0].x, 1.0f);
  EXPECT_EQ(cmds[1].kind, sim::CommandKind::Release);
  EXPECT_EQ(cmds[3].key, 'k');
  EXPECT_EQ(cmds[4].key, eng::Key::F3);

  for (const char* bad : {"1 jump", "x stick 0 1", "1 stick 1 1", "1 tap 2 0", "1 key nosuch",
                          "1 release now", "-1 release", "1"}) {
    cmds.clear();
    err.clear();
    std::string text = std::string("0 release\n") + bad + "\n";
    EXPECT_FALSE(sim::ParseScript(text, cmds, err)) << bad;
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_NE(err.find(bad), std::string::npos) << err;
  }
}
