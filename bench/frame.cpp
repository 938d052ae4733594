// Scene 0 as the player sees it, drawn by Mesa's software rasteriser in an offscreen window: the
// whole frame (the game's work, the renderer's, the rasteriser finishing it) at the surface and
// in the starting shaft, with shadows, glints and particles on. Arguments: width, height,
// multisampling (0 or 4 samples), render scale in percent, place (0 surface, 1 shaft), shafts
// bought beyond the first (each at the six-worker level).
//
//   bench_frame --benchmark_counters_tabular=true
//
// The counters: draw_calls, raster_ms (the part after the frame's GL calls were issued, waiting
// for the rasteriser), render_cpu_ms (the renderer's own CPU time with the rasteriser's vertex
// work), and triangles.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/sim/scripted_input.h"
#include "app/sim/session.h"
#include "core/constants.h"
#include "engine/headless/runner.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/render/renderer.h"
#include "engine/sdl/window.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/render_data.h"

using namespace eng;

namespace {

void BM_Scene0Frame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  sdl::WindowOptions wo;
  wo.width = w;
  wo.height = h;
  // The renderer multisamples, as in the game; GS_BENCH_WINDOW_MSAA=1 asks the window for it
  // instead, as the game did before.
  const bool windowMsaa = std::getenv("GS_BENCH_WINDOW_MSAA") != nullptr;
  wo.msaaSamples = windowMsaa ? static_cast<int>(state.range(2)) : 0;
  wo.vsync = false;
  std::unique_ptr<sdl::Window> window = sdl::Window::Open(wo);
  std::unique_ptr<render::Renderer> renderer = window ? render::Renderer::Create() : nullptr;
  if (!renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  renderer->msaaSamples = windowMsaa ? 0 : static_cast<int>(state.range(2));
  renderer->renderScale = static_cast<float>(state.range(3)) / 100.0f;
  SetLogToStderr(false);
  MemoryPrefs prefs;
  PrefStoreScope scope(prefs);
  if (const int more = static_cast<int>(state.range(5)); more > 0) {
    Prefs::SetInt(Keys::shaftIndex, more);
    for (int i = 0; i <= more; ++i) Prefs::SetInt(Keys::WorkerAbility(i), 5);
  }
  sim::Session session(1, 60);
  const int pw = window->drawableWidth(), ph = window->drawableHeight();
  session.LoadScene0();
  Screen::SetSize(pw, ph);
  render::RenderModule module(session.engine(), *renderer);
  module.SetTarget(pw, ph);
  // Into the starting shaft the way a player goes, then a moment for the camera to settle.
  std::vector<sim::Command> script;
  std::string error;
  if (state.range(4) == 1)
    sim::ParseScript("0 stick -1 0\n0.25 stick 0 -1\n2.4 stick 1 0\n2.8 release\n", script, error);
  sim::ScriptedInput input(script);
  while (session.seconds() < 4.0) {
    input.BeforeFrame(session.seconds());
    session.Step();
  }
  glFinish();
  double raster = 0.0, renderCpu = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    input.BeforeFrame(session.seconds());
    session.Step();
    const auto issued = std::chrono::steady_clock::now();
    glFinish();
    const auto done = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(done - start).count());
    raster += std::chrono::duration<double, std::milli>(done - issued).count();
    renderCpu += FrameStats::Last().renderCpuMs;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = FrameStats::Last().drawCalls;
  state.counters["triangles"] = FrameStats::Last().triangles;
  state.counters["raster_ms"] = raster / n;
  state.counters["render_cpu_ms"] = renderCpu / n;
  SetLogToStderr(true);
}

// Surface and shaft at the phone's small size, as the game starts (multisampled) and without.
BENCHMARK(BM_Scene0Frame)
    ->ArgNames({"w", "h", "msaa", "scale", "shaft", "more"})
    ->Args({540, 960, 4, 100, 0, 0})
    ->Args({540, 960, 4, 100, 1, 0})
    ->Args({540, 960, 0, 100, 0, 0})
    ->Args({540, 960, 0, 100, 1, 0})
    // Draw calls stay flat however many shafts are bought: twenty more, six workers each.
    ->Args({540, 960, 4, 100, 1, 20})
    // The large phone: where the time goes (multisampling, then the pixels themselves).
    ->Args({1080, 1920, 4, 100, 0, 0})
    ->Args({1080, 1920, 0, 100, 0, 0})
    ->Args({1080, 1920, 0, 75, 0, 0})
    ->Args({1080, 1920, 0, 50, 0, 0})
    ->Args({1080, 1920, 4, 100, 1, 0})
    ->Args({1080, 1920, 0, 50, 1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// What one layer of pixels costs the rasteriser at a size: eight screen-filling walls, drawn
// nearest first (hidden pixels rejected by depth) or farthest first (every layer shaded).
// Arguments: width, height, multisampling, nearest first (1) or farthest first (0).
void BM_FillLayers(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  sdl::WindowOptions wo;
  wo.width = static_cast<int>(state.range(0));
  wo.height = static_cast<int>(state.range(1));
  wo.msaaSamples = 0;
  wo.vsync = false;
  std::unique_ptr<sdl::Window> window = sdl::Window::Open(wo);
  std::unique_ptr<render::Renderer> renderer = window ? render::Renderer::Create() : nullptr;
  if (!renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  renderer->msaaSamples = static_cast<int>(state.range(2));
  HeadlessRunner runner;
  const int w = window->drawableWidth(), h = window->drawableHeight();
  Screen::SetSize(w, h);
  GameObject& cam = CreateObject("Camera");
  cam.AddComponent<Camera>();
  cam.transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
  const bool nearFirst = state.range(3) == 1;
  for (int i = 0; i < 8; ++i) {
    // Distinct meshes keep the walls in separate, ordered draws.
    GameObject& o = CreateObject("Wall");
    o.transform().SetPosition(Vec3(0.0f, 0.0f, nearFirst ? static_cast<float>(i) : 7.0f - i));
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Primitives::Box(Vec3(60.0f + static_cast<float>(i), 60.0f, 0.1f));
    r.SetSharedMaterial(std::make_shared<Material>(Color(0.2f + 0.1f * i, 0.5f, 0.3f, 1.0f)));
  }
  runner.Step();
  renderer->DrawFrame(w, h);
  glFinish();
  for (auto _ : state) {
    renderer->DrawFrame(w, h);
    glFinish();
  }
  state.counters["draw_calls"] = FrameStats::Last().drawCalls;
}
BENCHMARK(BM_FillLayers)
    ->ArgNames({"w", "h", "msaa", "nearFirst"})
    ->Args({1080, 1920, 0, 0})
    ->Args({1080, 1920, 0, 1})
    ->Args({1080, 1920, 4, 0})
    ->Args({540, 960, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
