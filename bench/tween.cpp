// Tween costs: a frame with 10,000 running moves (world and local, roots and children), the
// same frame without tweens for comparison, and creating then finishing tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/headless/runner.h"
#include "engine/tween/tween_runner.h"
#include "platform/tween.h"

using namespace eng;

namespace {

enum Layout { kRoots, kChildren };

// n objects: scene roots, or children of 100 parents (their world moves go through the parent).
std::vector<GameObject*> MakeObjects(int n, Layout layout) {
  std::vector<GameObject*> out;
  std::vector<GameObject*> parents;
  if (layout == kChildren)
    for (int i = 0; i < 100; ++i) {
      parents.push_back(&CreateObject("parent"));
      parents.back()->transform().SetPosition({static_cast<float>(i), 0, 0});
    }
  for (int i = 0; i < n; ++i) {
    Transform* parent = parents.empty() ? nullptr : &parents[i % parents.size()]->transform();
    out.push_back(&CreateObject("o", parent));
  }
  return out;
}

// range(0): tweens; range(1): 0 world moves of roots, 1 world moves of children, 2 local moves
// of children. The moves loop forever so every frame steps all of them.
void BM_MoveTweensFrame(benchmark::State& state) {
  HeadlessRunner runner;
  TweenRunner tweens(runner.engine());
  const int n = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  auto objects = MakeObjects(n, mode == 0 ? kRoots : kChildren);
  for (int i = 0; i < n; ++i) {
    Transform& t = objects[i]->transform();
    const Vec3 to(static_cast<float>(i % 17), 3.0f, static_cast<float>(i % 5));
    Tween tw = mode == 2 ? Tweens::MoveLocal(t, to, 2.0f) : Tweens::Move(t, to, 2.0f);
    tw.SetLoops(-1, LoopType::Yoyo);
  }
  runner.Step();
  for (auto _ : state) runner.Step();
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveTweensFrame)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Unit(benchmark::kMicrosecond);

// The same objects and engine with nothing tweening: what a frame costs anyway.
void BM_EmptyFrame(benchmark::State& state) {
  HeadlessRunner runner;
  TweenRunner tweens(runner.engine());
  MakeObjects(static_cast<int>(state.range(0)), kRoots);
  runner.Step();
  for (auto _ : state) runner.Step();
}
BENCHMARK(BM_EmptyFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 zero-length moves with a completion callback, created and finished in one frame: the
// cost of a short-lived tween once the pool has grown.
void BM_CreateAndFinish(benchmark::State& state) {
  HeadlessRunner runner;
  TweenRunner tweens(runner.engine());
  const int n = static_cast<int>(state.range(0));
  auto objects = MakeObjects(n, kRoots);
  int completes = 0;
  for (auto _ : state) {
    for (GameObject* o : objects)
      Tweens::MoveX(o->transform(), 1.0f, 0.0f).OnComplete([&completes] { ++completes; });
    runner.Step();
  }
  benchmark::DoNotOptimize(completes);
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateAndFinish)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Kill(target) among 10,000 tweened objects (a coin effect restarting, a worker re-targeting):
// the scan, for an object whose tween was already killed.
void BM_KillTarget(benchmark::State& state) {
  HeadlessRunner runner;
  TweenRunner tweens(runner.engine());
  const int n = static_cast<int>(state.range(0));
  auto objects = MakeObjects(n, kRoots);
  for (GameObject* o : objects) Tweens::Move(o->transform(), {1, 1, 1}, 1e6f);
  GameObject& target = *objects[n / 2];
  Tweens::Kill(target);
  int killed = 0;
  for (auto _ : state) killed += Tweens::Kill(target);
  benchmark::DoNotOptimize(killed);
}
BENCHMARK(BM_KillTarget)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
