// Command line and input script of the headless simulator.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sim {

struct Options {
  std::string dataDir;  // empty: the default data directory
  double seconds = 60.0;
  int fps = 60;
  unsigned long long seed = 1;
  std::string scriptPath;
  std::vector<std::pair<std::string, int>> prefs;  // --pref KEY=INT, in order
  std::string reportPath;                          // empty: stdout
  int width = 540, height = 960;                   // --size WxH: the screen, in pixels
  bool help = false;
};

// False with a one-line `error` for an unknown option, a missing or malformed value.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* Usage();

enum class CommandKind { Stick, Release, Tap, Key };

struct Command {
  double time = 0.0;  // seconds of game time from the start
  CommandKind kind = CommandKind::Release;
  float x = 0.0f, y = 0.0f;  // stick (x, z) or tap (fractions of width and height)
  int key = 0;               // eng::Input key code
  int line = 0;
};

// One command per line: `<seconds> stick <x> <z>`, `<seconds> release`, `<seconds> tap <x> <y>`,
// `<seconds> key <name>`; `#` starts a comment. Commands come out sorted by time (stable).
// False with `error` naming the line number and its text.
bool ParseScript(const std::string& text, std::vector<Command>& out, std::string& error);
// Key names: a letter or digit, space, escape, return, tab, f1..f12, left, right, up, down.
int KeyCode(const std::string& name);

}  // namespace sim
