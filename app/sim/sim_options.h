// Command line and input script of the headless simulator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// A value to write to the store before the scene loads (--pref, or a script's `pref`).
struct PrefValue {
  std::string key;
  bool text = false;
  int32_t number = 0;
  std::string textValue;
};

struct Options {
  std::string dataDir;  // empty: the default data directory
  double seconds = 60.0;
  bool secondsGiven = false;
  int fps = 60;
  unsigned long long seed = 1;
  bool seedGiven = false;
  std::string scriptPath;
  std::vector<PrefValue> prefs;   // --pref KEY=INT, in order
  std::string reportPath;         // empty: stdout
  std::string ads = "house";      // the ad network: house or none
  int width = 540, height = 960;  // --size WxH: the screen, in pixels
  bool sizeGiven = false;
  bool autopilot = false;
  bool help = false;
  bool version = false;
};

// False with a one-line `error` for an unknown option, a missing, empty or malformed value, or a
// --pref outside what the game keeps under that key.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* Usage();
// One --pref value, KEY=INT, checked as ParseOptions checks it.
bool ParsePrefOption(const std::string& value, PrefValue& out, std::string& error);
// Every option with what it does, for --help.
const char* Help();

enum class CommandKind { Stick, Release, Tap, Key, Frames, Seed, Screen, Pref };

struct Command {
  double time = 0.0;  // seconds of game time from the start
  CommandKind kind = CommandKind::Release;
  float x = 0.0f, y = 0.0f;   // stick (x, z) or tap (fractions of width and height)
  int key = 0;                // eng::Input key code
  double frameSeconds = 0.0;  // frames: the length of each
  int64_t frameCount = 0;     // frames: how many
  unsigned long long seed = 0;
  int width = 0, height = 0;  // screen
  PrefValue pref;
  int line = 0;
};

// One command per line, `#` starting a comment:
//   <seconds> stick <x> <z>      hold the joystick at (x, z), |(x, z)| <= 1
//   <seconds> release            let go of it
//   <seconds> tap <x> <y>        tap the screen at fractions of its width and height
//   <seconds> key <name>         press a key for one frame
//   <seconds> frames <dt> <n>    the next n frames last dt seconds each (a recorded game's pace)
//   0 seed <n>                   the run's seed (--seed overrides it)
//   0 screen <w> <h>             the screen in pixels (--size overrides it)
//   0 pref <key> <int>           store a number before the scene loads
//   0 pref <key> "<text>"        store text ("..." with \" \\ \n \t \xNN escapes; a key may be
//                                quoted the same way)
// Commands come out sorted by time (stable). False with `error` naming the line and its text.
bool ParseScript(const std::string& text, std::vector<Command>& out, std::string& error);
// Reads and parses a script file; `error` names the file (a directory is refused, not read as an
// empty script).
bool ReadScriptFile(const std::string& path, std::vector<Command>& out, std::string& error);
// Key names: a letter or digit, space, escape, return, tab, f1..f12, left, right, up, down.
int KeyCode(const std::string& name);
// The name KeyCode reads as `code`; empty for a key without one.
std::string KeyName(int code);
// Quoted for a script line, so that ParseScript reads back exactly `text`.
std::string Quoted(std::string_view text);

// `text` safe to print in a one-line message: control bytes and bytes that are not UTF-8 as
// \xNN, cut to about maxBytes with "..." after.
std::string Shown(std::string_view text, size_t maxBytes = 120);

}  // namespace sim
