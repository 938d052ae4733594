// Renderer figures, offscreen (SDL_VIDEODRIVER=offscreen unless set): time from a window to the
// first frame drawn inside this process (bench/startup measures the whole program), renderer CPU
// time per frame for twenty shaft-like composites of about forty objects each, the game's own
// mine at 1 to 400 shafts in its own camera, and the draw calls that takes. GS_BENCH_MSAA=0
// measures without multisampling.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "content/register.h"
#include "core/constants.h"
#include "core/game_statics.h"
#include "engine/headless/game_runner.h"
#include "engine/headless/runner.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/render/renderer.h"
#include "engine/sdl/window.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/render_data.h"
#include "platform/ui.h"
#include "upgrades/shaft_placement.h"

using namespace eng;

namespace {

MeshRenderer& Part(Transform* parent, std::shared_ptr<const Mesh> mesh, const Vec3& pos,
                   const std::shared_ptr<Material>& mat, const Vec3& euler = Vec3(0.0f)) {
  GameObject& o = CreateObject("Part", parent);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalEulerAngles(euler);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(mat);
  return r;
}

// One shaft: a timber frame, rock walls and ore, a ladder, a collection box, two workers, a lamp,
// a rope and a level label. 40 renderers.
void BuildShaft(int index) {
  static auto wood = std::make_shared<Material>(Color(0.55f, 0.36f, 0.2f, 1.0f));
  static auto rock = std::make_shared<Material>(Color(0.42f, 0.36f, 0.33f, 1.0f));
  static auto ore = std::make_shared<Material>(Color(0.95f, 0.75f, 0.2f, 1.0f));
  static auto cloth = std::make_shared<Material>(Color(0.25f, 0.45f, 0.75f, 1.0f));
  static auto skin = std::make_shared<Material>(Color(0.95f, 0.75f, 0.6f, 1.0f));
  static auto lamp = std::make_shared<Material>(Color(1.0f, 0.9f, 0.55f, 1.0f), Shader::Unlit);
  GameObject& root = CreateObject("Shaft");
  root.transform().SetPosition(Vec3(0.0f, -ShaftPlacement::kSpacing * static_cast<float>(index % 5),
                                    static_cast<float>(index / 5) * 3.0f));
  Transform* t = &root.transform();
  int n = 0;
  for (int i = 0; i < 4; ++i, ++n)
    Part(t, Primitives::Box(Vec3(0.3f, 4.0f, 0.3f)), Vec3(-4.5f + i * 3.0f, 2.0f, 0.0f), wood);
  for (int i = 0; i < 2; ++i, ++n)
    Part(t, Primitives::Box(Vec3(9.6f, 0.3f, 0.3f)), Vec3(0.0f, 4.0f - i * 4.0f, 0.0f), wood);
  Part(t, Primitives::Box(Vec3(10.0f, 4.5f, 1.0f)), Vec3(0.0f, 2.0f, 1.5f), rock), ++n;
  for (int i = 0; i < 8; ++i, ++n)
    Part(t, Primitives::Box(Vec3(0.8f)), Vec3(-3.5f + i, 0.4f + (i % 3) * 0.3f, 0.8f), ore,
         Vec3(15.0f * i, 30.0f * i, 0.0f));
  for (int i = 0; i < 8; ++i, ++n)
    Part(t, Primitives::Cylinder(0.05f, 1.0f, 6), Vec3(4.8f, 0.25f + i * 0.5f, -0.2f), wood,
         Vec3(0.0f, 0.0f, 90.0f));
  for (int i = 0; i < 2; ++i, ++n)
    Part(t, Primitives::Box(Vec3(0.1f, 4.2f, 0.1f)), Vec3(4.3f + i, 2.1f, -0.2f), wood);
  Part(t, Primitives::Box(Vec3(1.2f, 0.8f, 0.8f)), Vec3(-3.8f, 0.4f, -0.6f), wood), ++n;
  Part(t, Primitives::Box(Vec3(1.0f, 0.2f, 0.6f)), Vec3(-3.8f, 0.85f, -0.6f), ore), ++n;
  for (int w = 0; w < 2; ++w) {
    const float x = -1.5f + w * 2.5f;
    Part(t, Primitives::Capsule(0.3f, 1.2f), Vec3(x, 0.6f, -0.6f), cloth), ++n;
    Part(t, Primitives::Sphere(0.22f), Vec3(x, 1.45f, -0.6f), skin), ++n;
    Part(t, Primitives::Cylinder(0.04f, 0.8f, 6), Vec3(x + 0.3f, 1.0f, -0.8f), wood), ++n;
    Part(t, Primitives::Box(Vec3(0.4f, 0.1f, 0.1f)), Vec3(x + 0.3f, 1.4f, -0.8f), rock), ++n;
  }
  Part(t, Primitives::Sphere(0.15f), Vec3(0.0f, 3.6f, -0.3f), lamp), ++n;
  Part(t, Primitives::Cone(0.25f, 0.3f), Vec3(0.0f, 3.8f, -0.3f), rock), ++n;
  GameObject& rope = CreateObject("Rope", t);
  auto& line = rope.AddComponent<LineRenderer>();
  line.useWorldSpace = false;
  line.width = 0.05f;
  line.SetPosition(0, Vec3(0.0f, 3.6f, -0.3f));
  line.SetPosition(1, Vec3(0.0f, 4.2f, -0.3f));
  ++n;
  GameObject& label = CreateObject("Level", t);
  label.transform().SetLocalPosition(Vec3(-3.8f, 1.4f, -1.0f));
  auto& text = label.AddComponent<TextMesh>();
  text.text = "LV 12";
  text.characterSize = 0.05f;
  text.fontSize = 60;
  ++n;
  benchmark::DoNotOptimize(n);
}

void BuildScene() {
  GameObject& cam = CreateObject("Camera");
  cam.AddComponent<Camera>().farClipPlane = 200.0f;
  cam.transform().SetPosition(Vec3(0.0f, -8.0f, -42.0f));
  cam.transform().LookAt(Vec3(0.0f, -10.0f, 4.0f));
  for (int i = 0; i < 20; ++i) BuildShaft(i);
}

struct Offscreen {
  Offscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    sdl::WindowOptions wo;
    if (const char* s = std::getenv("GS_BENCH_MSAA")) wo.msaaSamples = std::atoi(s);
    window = sdl::Window::Open(wo);
    if (window) renderer = render::Renderer::Create();
  }
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<render::Renderer> renderer;
};

// From no window to the first frame of the scene finished on the GPU.
void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Offscreen o;
    if (!o.renderer) {
      state.SkipWithError("no offscreen GL context");
      return;
    }
    HeadlessRunner runner;
    Screen::SetSize(o.window->drawableWidth(), o.window->drawableHeight());
    render::RenderModule module(runner.engine(), *o.renderer);
    module.SetTarget(o.window->drawableWidth(), o.window->drawableHeight());
    BuildScene();
    runner.Step();
    glFinish();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Renderer::DrawFrame alone (gathering, sorting, uploads, GL calls), the GPU drained outside
// the timing so that llvmpipe's rasterising does not count. llvmpipe still shades vertices inside
// the draw calls on this thread; build_us is the renderer's own part without any of that.
void BM_RenderCpuPerFrame(benchmark::State& state) {
  Offscreen o;
  if (!o.renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  HeadlessRunner runner;
  const int w = o.window->drawableWidth(), h = o.window->drawableHeight();
  Screen::SetSize(w, h);
  BuildScene();
  runner.Step();
  o.renderer->DrawFrame(w, h);
  glFinish();
  double buildMs = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    o.renderer->DrawFrame(w, h);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    buildMs += FrameStats::Last().buildCpuMs;
    glFinish();
  }
  const FrameStats& s = FrameStats::Last();
  // The renderer's own share: gathering, ordering and filling buffers, before any GL call.
  state.counters["build_us"] = 1000.0 * buildMs / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["objects"] = s.objects;
  state.counters["triangles"] = s.triangles;
}
BENCHMARK(BM_RenderCpuPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole frame with the software rasteriser finishing it: what the offscreen game runs at.
void BM_FrameWithGpu(benchmark::State& state) {
  Offscreen o;
  if (!o.renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  HeadlessRunner runner;
  const int w = o.window->drawableWidth(), h = o.window->drawableHeight();
  Screen::SetSize(w, h);
  BuildScene();
  runner.Step();
  for (auto _ : state) {
    o.renderer->DrawFrame(w, h);
    glFinish();
  }
  state.counters["draw_calls"] = FrameStats::Last().drawCalls;
}
BENCHMARK(BM_FrameWithGpu)->Unit(benchmark::kMillisecond);

// Scene 0 with N bought shafts of six workers each, after a few seconds of play, seen through the
// game's own camera: Renderer::DrawFrame per frame with the GPU drained outside the timing.
// build_us is our own part (gathering, ordering, filling buffers, the canvases) before any GL call.
void BM_GameRender(benchmark::State& state) {
  const int shafts = static_cast<int>(state.range(0));
  Offscreen o;
  if (!o.renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  MemoryPrefs prefs;
  PrefStoreScope scope(prefs);
  ResetGameStatics();
  Prefs::SetInt(Keys::shaftIndex, shafts);
  for (int i = 0; i <= shafts; ++i) Prefs::SetInt(Keys::WorkerAbility(i), 5);
  const int w = o.window->drawableWidth(), h = o.window->drawableHeight();
  GameRunner game(1, 1.0f / 60.0f);
  Screen::SetSize(w, h);
  render::RenderModule module(game.engine(), *o.renderer);
  module.SetTarget(w, h);
  content::RegisterAll();
  game.engine().LoadSceneNow(0);
  module.visible = false;  // the game's frames run undrawn; the timed draw is the one below
  game.Run(3.0);
  double buildMs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    game.Step();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    o.renderer->DrawFrame(w, h);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    buildMs += FrameStats::Last().buildCpuMs;
    glFinish();
  }
  const FrameStats& s = FrameStats::Last();
  state.counters["build_us"] = 1000.0 * buildMs / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["objects"] = s.objects;
}
BENCHMARK(BM_GameRender)
    ->Arg(1)
    ->Arg(50)
    ->Arg(100)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
