// The upgrade pop-ups' cost in scene 0, each open in turn (0 workers, 1 axe and bag, 2 lift; -1
// none, for reference), with the starting shaft alone or 50 bought shafts:
//   PopUpFrame          CPU time of one headless frame while it is up (game, UI layout, events)
//   PopUpFrameDrawn     one frame drawn offscreen at 540 x 960: the game's frame and the
//                       renderer's CPU work (llvmpipe's vertex work included, its rasterising
//                       drained outside the timing), with the frame's draw calls
//   PopUpOpenClose      Open() and Close() themselves (labels, the preview's items, the stage)
//   PopUpOpenLatency    frames from the tap on the board, or the step into the spot, until the
//                       pop-up is up in the frame that is drawn, and until its zoom has settled
//
//   bench_upgrades --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/sim/screen_buttons.h"
#include "app/sim/scripted_input.h"
#include "app/sim/session.h"
#include "content/layout.h"
#include "core/constants.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/render/renderer.h"
#include "engine/sdl/window.h"
#include "mine/mine_locator.h"
#include "mine/player_controller.h"
#include "mine/shaft_view.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "ui/modal_layers.h"
#include "upgrades/upgrade_controller.h"

namespace {

namespace L = content::layout;

struct Store {
  explicit Store(int shafts) {
    eng::SetLogToStderr(false);
    scope.emplace(prefs);
    if (shafts > 0) eng::Prefs::SetInt(Keys::shaftIndex, shafts);
  }
  eng::MemoryPrefs prefs;
  std::optional<eng::PrefStoreScope> scope;
};

// Opens pop-up `kind` the way its spot or board would; a name for the modal layer it registers.
const char* Open(int kind) {
  UpgradeController* up = mine::Upgrades();
  switch (kind) {
    case 0:
      up->workerUpgradePopUp->Open(*mine::Level()->shaftViews.front());
      return WorkerUpgradePopUp::kLayerName;
    case 1:
      up->playerUpgradePopUpView->Open();
      return PlayerUpgradePopUpView::kLayerName;
    case 2:
      up->liftUpgradePopUpView->Open();
      return LiftUpgradePopUpView::kLayerName;
    default:
      return "";
  }
}
void Close(int kind) {
  UpgradeController* up = mine::Upgrades();
  if (kind == 0) up->workerUpgradePopUp->Close();
  if (kind == 1) up->playerUpgradePopUpView->Close();
  if (kind == 2) up->liftUpgradePopUpView->Close();
}

// The box of pop-up `kind`, which zooms in as it opens.
const eng::Transform* Box(int kind) {
  UpgradeController* up = mine::Upgrades();
  eng::Component* c = nullptr;
  if (kind == 0) c = up->workerUpgradePopUp.get();
  if (kind == 1) c = up->playerUpgradePopUpView.get();
  if (kind == 2) c = up->liftUpgradePopUpView.get();
  return c ? c->transform().Find("Box") : nullptr;
}

void PopUpArgs(benchmark::internal::Benchmark* b) {
  for (int shafts : {0, 50})
    for (int kind : {-1, 0, 1, 2}) b->Args({kind, shafts});
  b->ArgNames({"popup", "shafts"});
}

void BM_PopUpFrame(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  Store store(static_cast<int>(state.range(1)));
  sim::Session s(1, 60);
  s.LoadScene0();
  s.RunFor(3.0);
  Open(kind);
  s.RunFor(0.5);  // zoomed open
  for (auto _ : state) s.Step();
}
BENCHMARK(BM_PopUpFrame)->Apply(PopUpArgs)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

struct Offscreen {
  Offscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::sdl::WindowOptions wo;
    wo.width = sim::Session::kDefaultWidth;
    wo.height = sim::Session::kDefaultHeight;
    if (const char* m = std::getenv("GS_BENCH_MSAA")) wo.msaaSamples = std::atoi(m);
    window = eng::sdl::Window::Open(wo);
    if (window) renderer = eng::render::Renderer::Create();
  }
  std::unique_ptr<eng::sdl::Window> window;
  std::unique_ptr<eng::render::Renderer> renderer;
};

void BM_PopUpFrameDrawn(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  Offscreen o;
  if (!o.renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  Store store(static_cast<int>(state.range(1)));
  sim::Session s(1, 60, o.window->drawableWidth(), o.window->drawableHeight());
  eng::render::RenderModule module(s.engine(), *o.renderer);
  module.SetTarget(o.window->drawableWidth(), o.window->drawableHeight());
  s.LoadScene0();
  s.RunFor(3.0);
  Open(kind);
  s.RunFor(0.5);
  glFinish();
  double renderMs = 0.0, buildMs = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    s.Step();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    renderMs += eng::FrameStats::Last().renderCpuMs;
    buildMs += eng::FrameStats::Last().buildCpuMs;
    glFinish();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = eng::FrameStats::Last().drawCalls;
  state.counters["render_ms"] = renderMs / n;
  state.counters["build_us"] = 1000.0 * buildMs / n;
}
BENCHMARK(BM_PopUpFrameDrawn)
    ->Apply(PopUpArgs)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_PopUpOpenClose(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  Store store(0);
  sim::Session s(1, 60);
  s.LoadScene0();
  s.RunFor(3.0);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Open(kind);
    Close(kind);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    s.Step();  // the replaced preview items are freed at the end of a frame
  }
}
BENCHMARK(BM_PopUpOpenClose)
    ->DenseRange(0, 2)
    ->ArgName("popup")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Frames from the input to the pop-up being up in a drawn frame (0: the very frame), and to its
// box at full size.
void BM_PopUpOpenLatency(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  int shown = -1, settled = -1;
  for (auto _ : state) {
    Store store(0);
    sim::Session s(1, 60);
    sim::ScriptedInput input;
    s.LoadScene0();
    s.RunFor(1.0);
    const char* name = kind == 0   ? WorkerUpgradePopUp::kLayerName
                       : kind == 1 ? PlayerUpgradePopUpView::kLayerName
                                   : LiftUpgradePopUpView::kLayerName;
    if (kind == 0) {
      for (const sim::ScreenButton& b : sim::ClickableButtons())
        if (b.name == "LevelPanel") input.Tap(b.center.x, b.center.y);
    } else {
      // One step short of the spot, then into it.
      PlayerView* p = mine::Locator()->playerController->selfPlayer.get();
      const float x = kind == 1 ? L::kAxeBagSpotX : L::kLiftSpotX;
      p->transform().SetPosition(eng::Vec3(x, L::kPlayerStart.y, 0.0f));
    }
    shown = settled = -1;
    for (int frame = 0; frame < 120 && settled < 0; ++frame) {
      input.BeforeFrame(s.seconds());
      s.Step();
      if (shown < 0 && ModalLayers::Top() == name) shown = frame;
      const eng::Transform* box = Box(kind);
      if (shown >= 0 && box && std::abs(box->localScale().x - 1.0f) < 1e-4f) settled = frame;
    }
  }
  state.counters["frames_to_shown"] = shown;
  state.counters["frames_to_settled"] = settled;
}
BENCHMARK(BM_PopUpOpenLatency)
    ->DenseRange(0, 2)
    ->ArgName("popup")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
