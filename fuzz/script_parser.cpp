// The simulator's script parser on any bytes: it accepts or refuses without crashing, a refusal is
// one printable line, and whatever it accepts reads back the same after writing it out again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/sim/sim_options.h"
#include "fuzz/check.h"

namespace {

// Each input takes one of two paths. Refused text ends the run once its error string has been
// checked. Accepted text becomes commands, which Line turns back into script lines, and a second
// ParseScript has to give equal commands, field by field. The number formats in Line must
// therefore print enough digits for exact comparison.
constexpr fuzz::Checker Check{"script_parser"};

// The bytes are read as unsigned char, so those from 0x80 up pass; as negative signed values they
// would fall below 0x20. A newline (0x0a) is refused, which holds the text to one line.
bool Printable(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// One accepted command written back as a script line.
std::string Line(const sim::Command& c) {
  char t[64];
  // Seventeen significant digits bring any finite double back exactly; plain %g would turn
  // 0.1234567 into 0.123457.
  std::snprintf(t, sizeof t, "%.17g", c.time);
  std::string s = t;
  char a[128];
  switch (c.kind) {
    case sim::CommandKind::Stick:
    case sim::CommandKind::Tap:
      // Nine significant digits are enough for a float.
      std::snprintf(a, sizeof a, " %s %.9g %.9g",
                    c.kind == sim::CommandKind::Stick ? "stick" : "tap", static_cast<double>(c.x),
                    static_cast<double>(c.y));
      return s + a;
    case sim::CommandKind::Release:
      return s + " release";
    case sim::CommandKind::Key:
      return s + " key " + sim::KeyName(c.key);
    case sim::CommandKind::Frames:
      std::snprintf(a, sizeof a, " frames %.17g %lld", c.frameSeconds,
                    static_cast<long long>(c.frameCount));
      return s + a;
    case sim::CommandKind::Seed:
      return s + " seed " + std::to_string(c.seed);
    case sim::CommandKind::Screen:
      return s + " screen " + std::to_string(c.width) + " " + std::to_string(c.height);
    case sim::CommandKind::Pref:
      return s + " pref " + sim::Quoted(c.pref.key) + " " +
             (c.pref.text ? sim::Quoted(c.pref.textValue) : std::to_string(c.pref.number));
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<sim::Command> cmds;
  std::string error;
  if (!sim::ParseScript(text, cmds, error)) {
    Check(!error.empty() && Printable(error), "a refusal must be one printable line");
    return 0;
  }
  std::string again;
  for (const sim::Command& c : cmds) again += Line(c) + "\n";
  std::vector<sim::Command> back;
  Check(sim::ParseScript(again, back, error), "a written-back script must parse");
  // The loop below indexes back by positions in cmds, so the counts have to agree first.
  Check(back.size() == cmds.size(), "the same number of commands");
  for (size_t i = 0; i < cmds.size(); ++i) {
    const sim::Command &x = cmds[i], &y = back[i];
    // Equality is exact, with no tolerance. A NaN would fail here too, since it never equals
    // itself.
    Check(x.kind == y.kind && x.time == y.time && x.x == y.x && x.y == y.y && x.key == y.key &&
              x.frameSeconds == y.frameSeconds && x.frameCount == y.frameCount &&
              x.seed == y.seed && x.width == y.width && x.height == y.height &&
              x.pref.key == y.pref.key && x.pref.text == y.pref.text &&
              x.pref.number == y.pref.number && x.pref.textValue == y.pref.textValue,
          "a command must read back the same");
  }
  return 0;
}
