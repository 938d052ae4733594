// A mine as deep as a player can dig it: the load and the worst frame of scene 0 with 100, 300
// and 1000 bought shafts (one worker each, as a restart finds them), which must grow linearly.
// Each iteration is one start: the scene built (its colliders join the physics world as the load
// ends), then its first seconds of frames, the slowest of which is reported, with the page faults
// it took (memory the process takes fresh from the system: the first start of a process has the
// most).
//
//   bench_many_shafts --benchmark_counters_tabular=true
//
// Built with -DGS_CALLGRIND_FIRST_FRAME (valgrind's headers installed), the first frame of each
// start is the only part callgrind counts under --instr-atstart=no: its instructions, unlike its
// time, hold on a busy machine.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <optional>

#include "app/sim/session.h"
#include "core/constants.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/log.h"
#include "platform/prefs.h"

#ifdef GS_CALLGRIND_FIRST_FRAME
#include <valgrind/callgrind.h>
#endif

namespace {

long ThreadPageFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt + u.ru_majflt;
}

void BM_DeepMineStart(benchmark::State& state) {
  const int shafts = static_cast<int>(state.range(0));
  eng::SetLogToStderr(false);
  double worstMs = 0, loadMs = 1e30;
  long worstFaults = 0;
  for (auto _ : state) {
    eng::MemoryPrefs prefs;
    eng::PrefStoreScope scope(prefs);
    eng::Prefs::SetInt(Keys::shaftIndex, shafts);
    sim::Session s(1, 60);
    const double t0 = sim::ThreadCpuSeconds();
    s.LoadScene0();
    // The quickest load: the first of a process also registers the content and paints the atlas.
    loadMs = std::min(loadMs, (sim::ThreadCpuSeconds() - t0) * 1000.0);
    for (int frame = 0; frame < 180; ++frame) {
      const long faults0 = ThreadPageFaults();
      const double f0 = sim::ThreadCpuSeconds();
#ifdef GS_CALLGRIND_FIRST_FRAME
      if (frame == 0) CALLGRIND_START_INSTRUMENTATION;
#endif
      s.Step();
#ifdef GS_CALLGRIND_FIRST_FRAME
      if (frame == 0) CALLGRIND_STOP_INSTRUMENTATION;
#endif
      const double ms = (sim::ThreadCpuSeconds() - f0) * 1000.0;
      if (ms > worstMs) worstMs = ms, worstFaults = ThreadPageFaults() - faults0;
    }
  }
  state.counters["load_ms"] = loadMs;
  state.counters["worst_frame_ms"] = worstMs;
  state.counters["worst_per_shaft_us"] = worstMs * 1000.0 / shafts;
  state.counters["worst_frame_faults"] = static_cast<double>(worstFaults);
}
BENCHMARK(BM_DeepMineStart)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
