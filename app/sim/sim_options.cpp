/*
 * Turns command-line arguments and script text into typed, range-checked values, stopping at the
 * first problem with a message in `error`. ParseOptions records the script's path without opening
 * it; ReadScriptFile loads a script and hands its text to ParseScript, which splits each line with
 * Words and sorts the commands by time. Preferences from either source pass the same CheckPref
 * test. When parsing fails, the output may already hold the entries read before the error, so
 * callers should use it only after a true result.
 */
#include "app/sim/sim_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "content/pref_ranges.h"
#include "platform/charconv.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace sim {

namespace {

// The whole string must be the number: "5s", " 5" and "+5" all fail, while "1e3" gives 1000. "inf"
// and "nan" do parse, and the isfinite test turns them away. `v` can be changed even when the
// result is false.
bool ParseDouble(const std::string& s, double& v) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, v);
  return ec == std::errc() && p == e && std::isfinite(v);
}

// Accepts lo and hi themselves. A number too big for long long fails through `ec`, and one merely
// out of range is already in `v` when false is returned.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& v) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, v);
  return ec == std::errc() && p == e && v >= lo && v <= hi;
}

bool ValidKey(const std::string& k) {
  if (k.empty() || k.size() > 256) return false;
  // Read as unsigned char so that the bytes of UTF-8 text, 0x80 and up, do not turn negative and
  // pass for control characters.
  for (unsigned char c : k)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// Checks a value for a key the game keeps against what it keeps there; keys it does not keep
// take anything. Empty when fine, else why not.
std::string CheckPref(const PrefValue& v) {
  // The type is compared before the range, because `number` means nothing for a text value. Text
  // has no limit here beyond being text.
  const std::optional<content::PrefKey> known = content::FindStoredKey(v.key);
  if (!known) return {};
  if (known->text != v.text)
    return "the game keeps " + std::string(known->text ? "text" : "a number") + " under '" +
           Shown(v.key) + "'";
  if (!v.text && (v.number < known->min || v.number > known->max))
    return "'" + Shown(v.key) + "' holds " + std::to_string(known->min) + " to " +
           std::to_string(known->max) + ", not " + std::to_string(v.number);
  return {};
}

// The length of the UTF-8 sequence starting at s[i] that encodes a printable character, or 0.
size_t PrintableUtf8(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // Keeps the lead byte's payload bits; each following byte adds six more. For c3 a9, 0xc3 & 0x1f
  // is 3, and (3 << 6) | 0x29 is 0xe9.
  uint32_t cp = c & (n == 2 ? 0x1f : n == 3 ? 0x0f : 0x07);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3f);
  }
  // The smallest code point that needs n bytes, indexed by n. It refuses overlong forms: e0 80 af
  // decodes to 0x2f, below the 0x800 a three-byte sequence must reach. Surrogate halves are
  // refused too.
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  if (cp < 0xa0) return 0;  // the C1 controls
  return n;
}

// Splits a script line into words; "..." is one word (its escapes decoded), and `#` outside quotes
// ends the line. False with `why` for an unfinished quote or a bad escape.
bool Words(const std::string& line, std::vector<std::string>& out, std::vector<bool>& quoted,
           std::string& why) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '#') break;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    std::string w;
    // A bare word runs to the next space or '#', and a quote inside it is an ordinary character.
    // `quoted` grows in step with `out`, so the caller can tell 5 from "5".
    if (c != '"') {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
             line[i] != '#')
        w += line[i++];
      out.push_back(std::move(w));
      quoted.push_back(false);
      continue;
    }
    ++i;
    bool closed = false;
    while (i < line.size()) {
      const char d = line[i++];
      if (d == '"') {
        closed = true;
        break;
      }
      if (d != '\\') {
        w += d;
        continue;
      }
      // A backslash as the line's last character leaves the quotes open, so it is reported as
      // unfinished quotes and not as a bad escape.
      if (i >= line.size()) break;
      const char e = line[i++];
      if (e == '"' || e == '\\') {
        w += e;
      } else if (e == 'n') {
        w += '\n';
      } else if (e == 't') {
        w += '\t';
      } else if (e == 'x' && i + 2 <= line.size() &&
                 std::isxdigit(static_cast<unsigned char>(line[i])) &&
                 std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
        // Exactly two hex digits are taken, so \x414 is 'A' followed by '4'. They were checked
        // above, so stoi cannot throw here.
        w += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
        i += 2;
      } else {
        why = "unknown escape in quotes";
        return false;
      }
    }
    if (!closed) {
      why = "unfinished quotes";
      return false;
    }
    out.push_back(std::move(w));
    quoted.push_back(true);
  }
  return true;
}

}  // namespace

// Makes text fit for a one-line message: control bytes and undecodable bytes become \xNN.
// Backslashes stay as they are, so the result cannot be turned back into the input; Quoted is the
// form for that.
std::string Shown(std::string_view s, size_t maxBytes) {
  std::string out;
  static const char* kHex = "0123456789abcdef";
  for (size_t i = 0; i < s.size();) {
    // Tested before each piece, so a character or escape is never cut in half. The result can
    // therefore pass maxBytes by up to three bytes, plus the dots.
    if (out.size() >= maxBytes) {
      out += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
    } else if (const size_t n = c >= 0x80 ? PrintableUtf8(s, i) : 0) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
    }
  }
  return out;
}

// Writes the quoted form that Words decodes back to the same bytes. A newline comes out as \x0a,
// so the result always stays on one script line.
std::string Quoted(std::string_view s) {
  std::string out = "\"";
  static const char* kHex = "0123456789abcdef";
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7f) {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out + "\"";
}

const char* Usage() {
  return "usage: goldshaft-sim [--data-dir DIR] [--seconds S] [--fps N] [--seed N] "
         "[--script FILE] [--autopilot] [--pref KEY=INT]... [--size WxH] [--report FILE] "
         "[--ads house|none] [--help] [--version]";
}

const char* Help() {
  return "Plays the game headless and prints a JSON report of the mine.\n"
         "\n"
         "  --data-dir DIR   the player's data (default $XDG_DATA_HOME/goldshaft)\n"
         "  --seconds S      seconds of game time to play (default 60; a script of recorded\n"
         "                   frames plays to its end)\n"
         "  --fps N          frames per second of game time, 1 to 1000 (default 60)\n"
         "  --seed N         the run's random seed (default 1, or the script's)\n"
         "  --script FILE    input to play: stick, release, tap, key, frames, seed, pref lines\n"
         "  --autopilot      play by itself as a sensible player, through the same input\n"
         "  --pref KEY=INT   store a number before the scene loads (checked against what the\n"
         "                   game keeps under KEY); may be repeated\n"
         "  --size WxH       the screen in pixels (default 540x960)\n"
         "  --report FILE    write the report there instead of to the standard output\n"
         "  --ads NETWORK    the ad network: house (the game's own cards, default) or none\n"
         "  --help           this text\n"
         "  --version        the program's version\n"
         "\n"
         "Bad input ends the program with one line on stderr and exit status 2, before anything\n"
         "is stored.\n";
}

bool ParsePrefOption(const std::string& value, PrefValue& out, std::string& error) {
  // Splits at the first '=', so "a=b=3" is key "a" with the value "b=3", which fails as an
  // integer. A key containing '=' can only be given by a script's pref line.
  const size_t eq = value.find('=');
  long long v;
  if (eq == std::string::npos || !ValidKey(value.substr(0, eq)) ||
      !ParseInt(value.substr(eq + 1), std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max(), v)) {
    error = "--pref takes KEY=INT with a 32-bit integer, not '" + Shown(value) + "'";
    return false;
  }
  out = PrefValue{};
  out.key = value.substr(0, eq);
  out.number = static_cast<int32_t>(v);
  if (std::string why = CheckPref(out); !why.empty()) {
    error = "--pref " + why;
    return false;
  }
  return true;
}

bool ReadScriptFile(const std::string& path, std::vector<Command>& out, std::string& error) {
  std::error_code ec;
  const char* why = nullptr;
  std::string text;
  // The error_code overload does not throw. For a missing path it returns false, and the failed
  // open below then reports the reason.
  if (std::filesystem::is_directory(path, ec)) {
    why = "is a directory";  // would read as nothing at all
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      why = std::strerror(errno);
    } else {
      std::ostringstream s;
      s << in.rdbuf();
      if (in.bad()) why = "cannot be read";
      text = s.str();
    }
  }
  if (why) {
    error = "cannot read the script '" + Shown(path) + "': " + why;
    return false;
  }
  // ParseScript's message already names the line; the path goes in front of it. An empty file is a
  // valid script with no commands.
  if (!ParseScript(text, out, error)) {
    error = Shown(path) + ": " + error;
    return false;
  }
  return true;
}

// Arguments are taken left to right from argv[1]. A repeated option replaces its earlier value,
// except --pref, which adds to the list.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      // Only the first '=' separates name and value, so "--pref=gold=5" leaves "gold=5" for
      // ParsePrefOption to split again.
      size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    static const char* kFlags[] = {"--help", "-h", "--version", "--autopilot"};
    if (std::find_if(std::begin(kFlags), std::end(kFlags),
                     [&](const char* o) { return arg == o; }) != std::end(kFlags)) {
      if (inlineValue) {
        error = "option " + arg + " takes no value";
        return false;
      }
      if (arg == "--version") {
        out.version = true;
      } else if (arg == "--autopilot") {
        out.autopilot = true;
      } else {
        out.help = true;
      }
      continue;
    }
    static const char* kWithValue[] = {"--data-dir", "--seconds", "--fps",  "--seed", "--script",
                                       "--pref",     "--report",  "--size", "--ads"};
    // The name is checked before a value is fetched, so a misspelt last option is called unknown
    // and not short of a value. A name added to this list needs its own branch below, or it would
    // be accepted and ignored.
    if (std::find_if(std::begin(kWithValue), std::end(kWithValue),
                     [&](const char* o) { return arg == o; }) == std::end(kWithValue)) {
      error = "unknown option '" + Shown(arg) + "'";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= argc) {
        error = "option " + arg + " needs a value";
        return false;
      }
      // Steps the loop past the value. The next argument is taken even if it begins with dashes.
      value = argv[++i];
    }
    if (value.empty()) {
      error = "option " + arg + " needs a value, not an empty one";
      return false;
    }
    const std::string shown = "'" + Shown(value) + "'";
    if (arg == "--data-dir") {
      out.dataDir = value;
    } else if (arg == "--seconds") {
      if (!ParseDouble(value, out.seconds) || out.seconds < 0 || out.seconds > 1e7) {
        error = "--seconds takes a number of seconds from 0 to 10000000, not " + shown;
        return false;
      }
      out.secondsGiven = true;
    } else if (arg == "--fps") {
      long long v;
      if (!ParseInt(value, 1, 1000, v)) {
        error = "--fps takes a whole number from 1 to 1000, not " + shown;
        return false;
      }
      out.fps = static_cast<int>(v);
    } else if (arg == "--seed") {
      long long v;
      // The upper limit is that of the signed type ParseInt works in, although the seed is stored
      // unsigned.
      if (!ParseInt(value, 0, std::numeric_limits<long long>::max(), v)) {
        error = "--seed takes a whole number of 0 or more, not " + shown;
        return false;
      }
      out.seed = static_cast<unsigned long long>(v);
      out.seedGiven = true;
    } else if (arg == "--script") {
      out.scriptPath = value;
    } else if (arg == "--size") {
      // "540x960" splits at index 3 into 540 and 960. The separator must be a lowercase x, and
      // both sides must be present.
      const size_t x = value.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(value.substr(0, x), 16, 16384, w) ||
          !ParseInt(value.substr(x + 1), 16, 16384, h)) {
        error = "--size takes WIDTHxHEIGHT in pixels from 16 to 16384, not " + shown;
        return false;
      }
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
      out.sizeGiven = true;
    } else if (arg == "--report") {
      out.reportPath = value;
    } else if (arg == "--ads") {
      if (value != "house" && value != "none") {
        error = "--ads takes house or none, not " + shown;
        return false;
      }
      out.ads = value;
    } else if (arg == "--pref") {
      PrefValue p;
      if (!ParsePrefOption(value, p, error)) return false;
      out.prefs.push_back(std::move(p));
    }
  }
  return true;
}

// Names match in any letter case, and 0 stands for an unknown key. Letters and digits use their
// own lowercase character code.
int KeyCode(const std::string& raw) {
  std::string n = raw;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) return n[0];
  if (n == "space") return eng::Key::Space;
  if (n == "escape" || n == "esc") return eng::Key::Escape;
  if (n == "return" || n == "enter") return eng::Key::Return;
  if (n == "tab") return eng::Key::Tab;
  if (n == "left") return eng::Key::LeftArrow;
  if (n == "right") return eng::Key::RightArrow;
  if (n == "up") return eng::Key::UpArrow;
  if (n == "down") return eng::Key::DownArrow;
  // A lone "f" has already been returned as a letter. "f12" gives F1 + 11, which relies on the
  // function key codes being consecutive.
  if (n.size() >= 2 && n[0] == 'f') {
    long long f;
    if (ParseInt(n.substr(1), 1, 12, f)) return eng::Key::F1 + static_cast<int>(f) - 1;
  }
  return 0;
}

// The reverse of KeyCode, with one name per key: "esc" and "enter" come back as "escape" and
// "return". A code without a name gives an empty string.
std::string KeyName(int code) {
  if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code));
  if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
  if (code >= eng::Key::F1 && code < eng::Key::F1 + 12)
    return "f" + std::to_string(code - eng::Key::F1 + 1);
  switch (code) {
    case eng::Key::Space:
      return "space";
    case eng::Key::Escape:
      return "escape";
    case eng::Key::Return:
      return "return";
    case eng::Key::Tab:
      return "tab";
    case eng::Key::LeftArrow:
      return "left";
    case eng::Key::RightArrow:
      return "right";
    case eng::Key::UpArrow:
      return "up";
    case eng::Key::DownArrow:
      return "down";
    default:
      return {};
  }
}

bool ParseScript(const std::string& text, std::vector<Command>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so the number in a message matches the file.
    ++lineNo;
    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNo) + ": " + why + ": \"" + Shown(raw) + "\"";
      return false;
    };
    std::vector<std::string> w;
    std::vector<bool> quoted;
    std::string why;
    if (!Words(raw, w, quoted, why)) return fail(why);
    if (w.empty()) continue;
    Command c;
    c.line = lineNo;
    // Words always returns `quoted` as long as `w`, so index 0 is valid once `w` is known not to
    // be empty.
    if (quoted[0] || !ParseDouble(w[0], c.time) || c.time < 0 || c.time > 1e9)
      return fail("time must be seconds of 0 or more");
    if (w.size() < 2) return fail("missing command");
    if (quoted[1]) return fail("unknown command '" + Shown(w[1]) + "'");
    const std::string& cmd = w[1];
    double a = 0, b = 0;
    if (cmd == "stick" || cmd == "tap") {
      if (w.size() != 4 || !ParseDouble(w[2], a) || !ParseDouble(w[3], b))
        return fail(cmd + " takes two numbers");
      // Checked as stored, in floats, so that a written-back script reads the same.
      if (cmd == "stick" && std::hypot(static_cast<float>(a), static_cast<float>(b)) > 1.0f + 1e-6f)
        return fail("stick deflection must be at most 1");
      if (cmd == "tap" && (a < 0 || a > 1 || b < 0 || b > 1))
        return fail("tap takes fractions of width and height from 0 to 1");
      // Both commands share x and y: for a stick they are the deflection, for a tap the fractions
      // from the top-left corner.
      c.kind = cmd == "stick" ? CommandKind::Stick : CommandKind::Tap;
      c.x = static_cast<float>(a);
      c.y = static_cast<float>(b);
    } else if (cmd == "release") {
      if (w.size() != 2) return fail("release takes nothing");
      c.kind = CommandKind::Release;
    } else if (cmd == "key") {
      // The assignment is intended: KeyCode's 0 for an unknown name fails the test, so an accepted
      // key command has a nonzero code.
      if (w.size() != 3 || !(c.key = KeyCode(w[2]))) return fail("unknown key");
      c.kind = CommandKind::Key;
    } else if (cmd == "frames") {
      long long n = 0;
      // A frame is at most a third of a second, as the engine takes it.
      if (w.size() != 4 || !ParseDouble(w[2], c.frameSeconds) || c.frameSeconds <= 0 ||
          c.frameSeconds > eng::Engine::kLongestFrame || !ParseInt(w[3], 1, 1000000000, n))
        return fail("frames takes a length from 0 to 1/3 seconds and a count from 1");
      c.kind = CommandKind::Frames;
      c.frameCount = n;
    } else if (cmd == "screen") {
      long long sw = 0, sh = 0;
      if (c.time != 0) return fail("screen belongs at time 0");
      if (w.size() != 4 || !ParseInt(w[2], 16, 16384, sw) || !ParseInt(w[3], 16, 16384, sh))
        return fail("screen takes a width and a height in pixels from 16 to 16384");
      c.kind = CommandKind::Screen;
      c.width = static_cast<int>(sw);
      c.height = static_cast<int>(sh);
    } else if (cmd == "seed" || cmd == "pref") {
      // These set up the run rather than play it, so any time other than zero is refused.
      if (c.time != 0) return fail(cmd + " belongs at time 0");
      if (cmd == "seed") {
        long long v = 0;
        if (w.size() != 3 || !ParseInt(w[2], 0, std::numeric_limits<long long>::max(), v))
          return fail("seed takes a whole number of 0 or more");
        c.kind = CommandKind::Seed;
        c.seed = static_cast<unsigned long long>(v);
      } else {
        long long v = 0;
        if (w.size() != 4 || !ValidKey(w[2])) return fail("pref takes a key and a value");
        c.kind = CommandKind::Pref;
        c.pref.key = w[2];
        // The quotes choose the type: "5" is stored as text and 5 as a number. An unquoted word
        // that is no integer is refused, not taken as text.
        if (quoted[3]) {
          c.pref.text = true;
          c.pref.textValue = w[3];
        } else if (ParseInt(w[3], std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max(), v)) {
          c.pref.number = static_cast<int32_t>(v);
        } else {
          return fail("pref takes a 32-bit integer or quoted text");
        }
        if (std::string bad = CheckPref(c.pref); !bad.empty()) return fail(bad);
      }
    } else {
      return fail("unknown command '" + Shown(cmd) + "'");
    }
    out.push_back(std::move(c));
  }
  // ScriptedInput stops at the first command that is not yet due, so the list must be in time
  // order. The sort is stable because commands with equal times run in file order: a release and
  // then a stick at 2 s ends up holding, the reverse ends up released.
  std::stable_sort(out.begin(), out.end(),
                   [](const Command& x, const Command& y) { return x.time < y.time; });
  return true;
}

}  // namespace sim
