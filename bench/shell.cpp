// The shell's figures: a scene reload behind the fading overlay, from the press of Home to the
// new scene's first frame (the CPU time of every frame in between, the fade's real-time wait left
// out), headless and drawn; and the draw calls and renderer time of the shop page, drawn offscreen
// (SDL_VIDEODRIVER=offscreen unless set).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/sim/session.h"
#include "content/register.h"
#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/render/renderer.h"
#include "engine/sdl/window.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "ui/ui_button.h"

using namespace eng;

namespace {

// A store of its own for the benchmark's games.
struct Store {
  MemoryPrefs prefs;
  PrefStoreScope scope{prefs};
};

// Frames from the press of Home until the new scene has run its first frame; returns the CPU
// seconds they took and, in `loadFrame`, the seconds of the frame that replaced the scene.
template <class StepFn>
double PressToFirstFrame(StepFn step, double& loadFrame) {
  bool loaded = false;
  Connection c = SceneManager::sceneLoaded().Subscribe([&](int) { loaded = true; });
  double total = 0.0;
  UIButton::Home();
  while (!loaded) {
    const double t0 = sim::ThreadCpuSeconds();
    step();
    const double dt = sim::ThreadCpuSeconds() - t0;
    total += dt;
    if (loaded) loadFrame = dt;
  }
  const double t0 = sim::ThreadCpuSeconds();
  step();  // the new scene's first frame
  return total + sim::ThreadCpuSeconds() - t0;
}

// Times a reload per iteration: `settle` runs the game on untimed (the overlay gone and the
// workers out, as when a player presses Home), `step` steps one frame.
template <class SettleFn, class StepFn>
void TimeReloads(benchmark::State& state, SettleFn settle, StepFn step) {
  double loadFrames = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    settle();
    state.ResumeTiming();
    double load = 0.0;
    state.SetIterationTime(PressToFirstFrame(step, load));
    loadFrames += load;
  }
  state.counters["load_frame_ms"] = 1000.0 * loadFrames / static_cast<double>(state.iterations());
}

void BM_ReloadBehindTheOverlayHeadless(benchmark::State& state) {
  Store store;
  sim::Session s(1, 60);
  s.LoadScene0();
  TimeReloads(
      state, [&] { s.RunFor(2.0); }, [&] { s.Step(); });
}
BENCHMARK(BM_ReloadBehindTheOverlayHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// One offscreen window and renderer for the drawn figures.
struct Drawn {
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  Drawn() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    sdl::WindowOptions o;
    o.width = 540;
    o.height = 960;
    o.vsync = false;
    window = sdl::Window::Open(o);
    if (window) renderer = render::Renderer::Create();
  }
};

// The game with the renderer: the render module draws each frame offscreen.
struct DrawnGame {
  GameRunner runner{1, 1.0f / 60.0f};
  std::unique_ptr<render::RenderModule> module;
  DrawnGame(Drawn& d) {
    Screen::SetSize(d.window->drawableWidth(), d.window->drawableHeight());
    module = std::make_unique<render::RenderModule>(runner.engine(), *d.renderer);
    module->SetTarget(d.window->drawableWidth(), d.window->drawableHeight());
    content::RegisterAll();
    runner.engine().LoadSceneNow(0);
  }
  ~DrawnGame() { module.reset(); }
};

void BM_ReloadBehindTheOverlayDrawn(benchmark::State& state) {
  Drawn d;
  if (!d.renderer) {
    state.SkipWithError("no offscreen GL window");
    return;
  }
  Store store;
  DrawnGame game(d);
  TimeReloads(
      state, [&] { game.runner.Run(2.0); }, [&] { game.runner.Step(); });
}
BENCHMARK(BM_ReloadBehindTheOverlayDrawn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_ShopPageFrame(benchmark::State& state) {
  Drawn d;
  if (!d.renderer) {
    state.SkipWithError("no offscreen GL window");
    return;
  }
  Store store;
  DrawnGame game(d);
  game.runner.Run(0.5);
  UIButton::Play();
  game.runner.Run(0.2);
  UIButton::Purchase();
  game.runner.Run(1.0);
  double buildMs = 0.0;
  for (auto _ : state) {
    game.runner.Step();
    buildMs += FrameStats::Last().buildCpuMs;
  }
  state.counters["draw_calls"] = FrameStats::Last().drawCalls;
  state.counters["build_us"] = 1000.0 * buildMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShopPageFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  SetLogToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
