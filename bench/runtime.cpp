// Runtime costs: frame hook dispatch, waiting routines, building and destroying a scene.
#include <benchmark/benchmark.h>

#include "engine/headless/runner.h"

using namespace eng;

namespace {

struct Ticker : Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

struct Idle : Component {};

struct Waiter : Component {
  Routine Loop(float period) {
    for (;;) co_await WaitSeconds{period};
  }
};

// 10,000 components with a frame hook (and as many without, which must cost nothing).
void BM_FrameDispatch(benchmark::State& state) {
  HeadlessRunner runner;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject& o = CreateObject("t");
    o.AddComponent<Ticker>();
    o.AddComponent<Idle>();
  }
  runner.Step();
  for (auto _ : state) runner.Step();
  state.counters["ns_per_hook"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 routines parked on game seconds (periods 1–5 s), 60 frames a second.
void BM_WaitingRoutines(benchmark::State& state) {
  HeadlessRunner runner;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Waiter& w = CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.Loop(1.0f + static_cast<float>(i % 400) / 100.0f));
  }
  runner.Step();
  for (auto _ : state) runner.Step();
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A scene of 5,000 objects (a tree of 50 roots with 99 children each), built then destroyed.
void BM_BuildAndDestroyScene(benchmark::State& state) {
  HeadlessRunner runner;
  SceneManager::Register(77, [] {
    for (int r = 0; r < 50; ++r) {
      GameObject& root = CreateObject("root");
      root.AddComponent<Ticker>();
      for (int c = 0; c < 99; ++c) CreateObject("child", &root.transform()).AddComponent<Idle>();
    }
  });
  for (auto _ : state) {
    runner.engine().LoadSceneNow(77);
    benchmark::DoNotOptimize(runner.engine().scene().objectCount());
    runner.engine().Clear();
  }
  state.counters["objects"] = 5000;
}
BENCHMARK(BM_BuildAndDestroyScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
