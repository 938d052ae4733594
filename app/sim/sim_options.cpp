#include "app/sim/sim_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/input.h"

namespace sim {

namespace {

bool ParseDouble(const std::string& s, double& v) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, v);
  return ec == std::errc() && p == e && std::isfinite(v);
}

bool ParseInt(const std::string& s, long long lo, long long hi, long long& v) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, v);
  return ec == std::errc() && p == e && v >= lo && v <= hi;
}

bool ValidKey(const std::string& k) {
  if (k.empty() || k.size() > 256) return false;
  for (unsigned char c : k)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

const char* Usage() {
  return "usage: goldshaft-sim [--data-dir DIR] [--seconds S] [--fps N] [--seed N] "
         "[--script FILE] [--pref KEY=INT]... [--size WxH] [--report FILE]";
}

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      size_t eq = arg.find('=');
      if (eq != std::string::npos && arg.rfind("--pref", 0) != 0) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      continue;
    }
    static const char* kWithValue[] = {"--data-dir", "--seconds", "--fps",    "--seed",
                                       "--script",   "--pref",    "--report", "--size"};
    if (std::find_if(std::begin(kWithValue), std::end(kWithValue),
                     [&](const char* o) { return arg == o; }) == std::end(kWithValue)) {
      error = "unknown option '" + arg + "'";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= argc) {
        error = "option " + arg + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    if (arg == "--data-dir") {
      if (value.empty()) {
        error = "--data-dir needs a directory";
        return false;
      }
      out.dataDir = value;
    } else if (arg == "--seconds") {
      if (!ParseDouble(value, out.seconds) || out.seconds < 0 || out.seconds > 1e7) {
        error = "--seconds takes a number of seconds from 0 to 10000000, not '" + value + "'";
        return false;
      }
    } else if (arg == "--fps") {
      long long v;
      if (!ParseInt(value, 1, 1000, v)) {
        error = "--fps takes a whole number from 1 to 1000, not '" + value + "'";
        return false;
      }
      out.fps = static_cast<int>(v);
    } else if (arg == "--seed") {
      long long v;
      if (!ParseInt(value, 0, std::numeric_limits<long long>::max(), v)) {
        error = "--seed takes a whole number of 0 or more, not '" + value + "'";
        return false;
      }
      out.seed = static_cast<unsigned long long>(v);
    } else if (arg == "--script") {
      out.scriptPath = value;
    } else if (arg == "--size") {
      const size_t x = value.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(value.substr(0, x), 16, 16384, w) ||
          !ParseInt(value.substr(x + 1), 16, 16384, h)) {
        error = "--size takes WIDTHxHEIGHT in pixels from 16 to 16384, not '" + value + "'";
        return false;
      }
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else if (arg == "--report") {
      out.reportPath = value;
    } else if (arg == "--pref") {
      size_t eq = value.find('=');
      long long v;
      if (eq == std::string::npos || !ValidKey(value.substr(0, eq)) ||
          !ParseInt(value.substr(eq + 1), std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max(), v)) {
        error = "--pref takes KEY=INT with a 32-bit integer, not '" + value + "'";
        return false;
      }
      out.prefs.emplace_back(value.substr(0, eq), static_cast<int>(v));
    }
  }
  return true;
}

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
  if (n.size() >= 2 && n[0] == 'f') {
    long long f;
    if (ParseInt(n.substr(1), 1, 12, f)) return eng::Key::F1 + static_cast<int>(f) - 1;
  }
  return 0;
}

bool ParseScript(const std::string& text, std::vector<Command>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      std::string shown = raw.size() > 120 ? raw.substr(0, 120) + "..." : raw;
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      error = "script line " + std::to_string(lineNo) + ": " + why + ": \"" + shown + "\"";
      return false;
    };
    Command c;
    c.line = lineNo;
    if (!ParseDouble(w[0], c.time) || c.time < 0) return fail("time must be seconds of 0 or more");
    if (w.size() < 2) return fail("missing command");
    const std::string& cmd = w[1];
    double a = 0, b = 0;
    if (cmd == "stick" || cmd == "tap") {
      if (w.size() != 4 || !ParseDouble(w[2], a) || !ParseDouble(w[3], b))
        return fail(cmd + " takes two numbers");
      if (cmd == "stick" && std::hypot(a, b) > 1.0 + 1e-6)
        return fail("stick deflection must be at most 1");
      if (cmd == "tap" && (a < 0 || a > 1 || b < 0 || b > 1))
        return fail("tap takes fractions of width and height from 0 to 1");
      c.kind = cmd == "stick" ? CommandKind::Stick : CommandKind::Tap;
      c.x = static_cast<float>(a);
      c.y = static_cast<float>(b);
    } else if (cmd == "release") {
      if (w.size() != 2) return fail("release takes nothing");
      c.kind = CommandKind::Release;
    } else if (cmd == "key") {
      if (w.size() != 3 || !(c.key = KeyCode(w[2]))) return fail("unknown key");
      c.kind = CommandKind::Key;
    } else {
      return fail("unknown command '" + cmd + "'");
    }
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Command& x, const Command& y) { return x.time < y.time; });
  return true;
}

}  // namespace sim
