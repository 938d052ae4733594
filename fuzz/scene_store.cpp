// Scene 0 started on a preference store filled from the fuzzer's bytes, then played for two
// seconds with the stick pushed about. Two ways of filling it, chosen by the first byte:
//   every key the game reads at start, each as a number (in range or not), as text, or absent;
//   or any keys at all: near misses of the game's own ("WorkerAbility-1", "shaftIndex "), long
//   ones, and random bytes.
// It must start, play and stop without a crash, a sanitizer report or a leak, and show sane state:
// no more shafts than the deepest one allows, worker levels inside the ability table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/sim/report.h"
#include "app/sim/scripted_input.h"
#include "app/sim/session.h"
#include "content/pref_ranges.h"
#include "content/tuning.h"
#include "engine/prefs/memory_prefs.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

constexpr fuzz::Checker Check{"scene_store"};

int32_t NumberFor(fuzz::Input& in, const content::PrefKey& k) {
  // A deep mine takes a long time to build under the sanitizers: mostly a few shafts, so that the
  // fuzzer spends its time on the other values.
  if (k.name == "shaftIndex" && in.Choose(8) != 0) return static_cast<int32_t>(in.Choose(13));
  switch (in.Choose(4)) {
    case 0:
      return k.min + static_cast<int32_t>(in.Choose(static_cast<uint32_t>(k.max - k.min) + 1));
    case 1:
      return k.max;
    case 2:
      return k.min - 1 - static_cast<int32_t>(in.Choose(1000));
    default:
      return in.Take<int32_t>();
  }
}

void FillKnownKeys(fuzz::Input& in, eng::PrefStore& store) {
  for (const content::PrefKey& k : content::StoredKeys()) {
    // Most worker levels stay absent, or every input would be all worker levels.
    if (k.name.rfind("WorkerAbility", 0) == 0 && k.name.size() > 15 && !in.Flip()) continue;
    switch (in.Choose(4)) {
      case 0:
        break;
      case 1:
        store.SetString(k.name,
                        k.text && in.Flip() ? k.name + std::to_string(in.Choose(8)) : in.Text(40));
        break;
      default:
        store.SetInt(k.name, k.text ? in.Take<int32_t>() : NumberFor(in, k));
    }
  }
}

void FillAnyKeys(fuzz::Input& in, eng::PrefStore& store) {
  static const char* kNear[] = {"WorkerAbility-1", "WorkerAbility99999", "WorkerAbility",
                                "shaftIndex ",     "SHAFTINDEX",         "Axe0",
                                "Lift999",         "VIRTUAL_CURRENCY\n", ""};
  const auto& keys = content::StoredKeys();
  for (int n = 0; n < 64 && !in.empty(); ++n) {
    std::string key;
    switch (in.Choose(3)) {
      case 0:
        key = keys[in.Choose(static_cast<uint32_t>(keys.size()))].name;
        break;
      case 1:
        key = kNear[in.Choose(sizeof kNear / sizeof *kNear)];
        break;
      default:
        key = in.Text(300);
    }
    if (in.Flip()) {
      store.SetInt(key, in.Take<int32_t>());
    } else {
      store.SetString(key, in.Text(255));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::SetLogToStderr(false), true);
  (void)quiet;
  fuzz::Input in(data, size);
  eng::MemoryPrefs store;
  eng::PrefStoreScope scope(store);
  if (in.Flip()) {
    FillKnownKeys(in, store);
  } else {
    FillAnyKeys(in, store);
  }
  {
    sim::Session session(1, 30);
    sim::ScriptedInput input;
    session.LoadScene0();
    for (int frame = 0; frame < 60; ++frame) {
      if (frame % 10 == 0) {
        const float x = static_cast<float>(in.Choose(3)) - 1.0f;
        const float z = static_cast<float>(in.Choose(3)) - 1.0f;
        if (x == 0 && z == 0) {
          input.Release();
        } else {
          input.Stick(x * 0.7f, z * 0.7f);
        }
      }
      input.BeforeFrame(session.seconds());
      session.Step();
    }
    const sim::Report r = sim::Collect(session);
    Check(r.shafts >= 1 && r.shafts <= content::tuning::kMaxShafts + 1,
          "shafts held to the deepest");
    const int last = static_cast<int>(content::tuning::WorkerAbilities().size()) - 1;
    for (int level : r.workerLevels)
      Check(level >= 0 && level <= last, "worker levels in the table");
  }
  return 0;
}
