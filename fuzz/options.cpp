// The simulator's option parser on any command line (the bytes split at NULs into arguments): it
// accepts or refuses without crashing, a refusal is one printable line, and what it accepts is in
// range.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/sim/sim_options.h"
#include "content/pref_ranges.h"
#include "fuzz/check.h"

namespace {
constexpr fuzz::Checker Check{"options"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"goldshaft-sim"};
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  if (!cur.empty()) args.push_back(cur);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  sim::Options o;
  std::string error;
  if (!sim::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error)) {
    Check(!error.empty(), "a refusal says why");
    for (unsigned char c : error) Check(c >= 0x20 && c != 0x7f, "a refusal is one printable line");
    return 0;
  }
  Check(o.fps >= 1 && o.fps <= 1000, "fps in range");
  Check(o.seconds >= 0 && o.seconds <= 1e7, "seconds in range");
  Check(o.width >= 16 && o.width <= 16384 && o.height >= 16 && o.height <= 16384, "size in range");
  for (const sim::PrefValue& p : o.prefs) {
    Check(!p.key.empty(), "a key");
    if (auto k = content::FindStoredKey(p.key))
      Check(!k->text && p.number >= k->min && p.number <= k->max, "a kept key holds its range");
  }
  return 0;
}
