// The mine's speed: how fast scene 0 simulates, what a frame costs with 1 to 400 shafts of six
// workers each, and how long scene 0 takes to load and to reload.
//
//   bench_mine --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/sim/session.h"
#include "content/register.h"
#include "core/constants.h"
#include "engine/prefs/memory_prefs.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui_sprites.h"

namespace {

constexpr int kSixWorkers = 5;  // the worker level with six miners

// A fresh in-memory store with `shafts` bought shafts, every one at the six-worker level.
struct Store {
  explicit Store(int shafts) {
    scope.emplace(prefs);
    if (shafts > 0) eng::Prefs::SetInt(Keys::shaftIndex, shafts);
    for (int i = 0; i <= shafts && shafts > 0; ++i)
      eng::Prefs::SetInt(Keys::WorkerAbility(i), kSixWorkers);
  }
  eng::MemoryPrefs prefs;
  std::optional<eng::PrefStoreScope> scope;
};

// Scene 0 from a fresh install, untouched: game seconds simulated per second of wall time.
void BM_Scene0Fresh(benchmark::State& state) {
  Store store(0);
  sim::Session s(1, 60);
  s.LoadScene0();
  for (auto _ : state) s.Step();
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Scene0Fresh)->MinTime(2.0);

// A mine of N bought shafts, six workers in each, after its workers have settled into their
// rounds (the lift waits at the surface full, as nobody sells, so every box queues for it): CPU
// time of one frame, from 1 to 400 shafts in one table.
void BM_Shafts(benchmark::State& state) {
  const int shafts = static_cast<int>(state.range(0));
  Store store(shafts);
  sim::Session s(1, 60);
  s.LoadScene0();
  s.RunFor(20.0);
  for (auto _ : state) s.Step();
  state.counters["workers"] = 6.0 * (shafts + 1);
  const LiftView* lift = mine::Lift();
  state.counters["waiting_boxes"] = lift ? static_cast<double>(lift->waitingBoxes().size()) : 0.0;
  state.counters["us_per_shaft"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (shafts + 1),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Shafts)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// Building scene 0 in a fresh engine whose start-up work (content registration, the sprite
// atlas) is done: the first load of a run.
void BM_Scene0Load(benchmark::State& state) {
  Store store(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<sim::Session>(1, 60);
    content::RegisterAll();
    benchmark::DoNotOptimize(eng::Sprites::Get("white"));
    state.ResumeTiming();
    s->LoadScene0();
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Scene0Load)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

// A fresh engine's start-up work before its first scene: the engine, its modules, registering the
// game's content and building the sprite atlas.
void BM_EngineStart(benchmark::State& state) {
  Store store(0);
  for (auto _ : state) {
    auto s = std::make_unique<sim::Session>(1, 60);
    content::RegisterAll();
    benchmark::DoNotOptimize(eng::Sprites::Get("white"));
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EngineStart)->Unit(benchmark::kMillisecond);

// Reloading scene 0 after it has run a few seconds (its workers out), as replay and revive do:
// the old scene torn down and the new one built.
void BM_Scene0Reload(benchmark::State& state) {
  Store store(static_cast<int>(state.range(0)));
  sim::Session s(1, 60);
  s.LoadScene0();
  for (auto _ : state) {
    state.PauseTiming();
    s.RunFor(2.0);
    state.ResumeTiming();
    s.engine().LoadSceneNow(0);
  }
}
BENCHMARK(BM_Scene0Reload)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  eng::SetLogToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
