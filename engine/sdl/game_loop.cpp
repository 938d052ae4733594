// The game's main loop: a blocking loop on the desktop, the page's animation frames in a browser.
#include "engine/sdl/game_loop.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <time.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

#include "engine/audio/audio_system.h"
#include "engine/render/renderer.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_gamepad.h"
#include "engine/sdl/sdl_input.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/charconv.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui_events.h"

namespace eng::sdl {

namespace {
constexpr double kMaxAfter = 86400.0;  // a day: longer waits are mistakes, and never end

bool ParseNumber(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
bool ParseInt(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

#ifdef __EMSCRIPTEN__
// In a browser the page owns the loop: it calls back once per animation frame, at the display's
// rate. A lower target frame rate skips animation frames, with some slack for their jitter.
// Coroutine resumption needs wasm tail calls, which rule out Asyncify and so a blocking loop.
struct WebLoop {
  std::function<bool()> frame;
  double last = 0.0;

  static void Tick(void* self) {
    WebLoop& loop = *static_cast<WebLoop*>(self);
    const int fps = Time::targetFrameRate();
    const double now = emscripten_get_now();
    if (fps > 0 && loop.last > 0.0 && now - loop.last < 1000.0 / fps - 2.0) return;
    loop.last = now;
    if (!loop.frame()) {
      emscripten_cancel_main_loop();
      Log("the game has stopped");
    }
    // The page saves the data directory to the browser's storage when anything in it changed.
    EM_ASM({
      if (Module.goldshaftAfterFrame) Module.goldshaftAfterFrame();
    });
  }
};
#endif

// Sleeps out what is left of a frame at `fps` frames per second since the previous call. Measured
// from the last frame's start, not on a fixed schedule, so when vsync already paces the frames
// there is nothing left to sleep and the two never fight. SDL_Delay sleeps whole milliseconds.
class FramePacer {
 public:
  void Wait(int fps) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    if (fps > 0 && last_ != 0) {
      const double leftMs = 1000.0 / fps - static_cast<double>(now - last_) * 1000.0 / freq;
      if (leftMs >= 1.0) {
        SDL_Delay(static_cast<Uint32>(leftMs + 0.5));
        now = SDL_GetPerformanceCounter();
      }
    }
    last_ = now;
  }

 private:
  uint64_t last_ = 0;
};
}  // namespace

const char* GameLoopOptions::Usage() {
  return "  --screenshot FILE   write a PNG of the frame shown after --after seconds, then quit\n"
         "  --after SECONDS     when to take the screenshot (default 0: the first frame)\n"
         "  --size WxH          window size in screen points (default 540x960)\n"
         "  --frames N          quit after N frames\n"
         "  --no-audio          do not open an audio device\n"
         "  --no-vsync          do not wait for the display between frames\n"
         "  --no-msaa           draw without multisampled edges (less memory, faster on CPUs)\n"
         "  --stats             start with the statistics overlay on (F3 toggles it)\n"
         "  --render-scale S    draw the 3-D scene at S (0.25 to 1) of the window's size and\n"
         "                      scale it up, the interface at full size (faster on CPUs)\n"

         "  --print-first-frame print the monotonic clock in ns once the first frame is shown\n";
}

bool GameLoopOptions::ParseArgs(std::vector<std::string>& args, std::string* error) {
  std::vector<std::string> rest;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The next argument, unless there is none or it is an option itself ("--screenshot
    // --no-audio" is a forgotten file name, not a file called "--no-audio").
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      screenshotPath = v;
    } else if (a == "--after") {
      double s = 0.0;
      if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s < 0.0 || s > kMaxAfter)
        return fail("--after needs seconds from 0 to 86400");
      screenshotAfter = s;
    } else if (a == "--size") {
      int64_t w = 0, h = 0;
      size_t x = std::string::npos;
      if (value(v)) x = v.find('x');
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 16384 || h > 16384)
        return fail("--size needs WIDTHxHEIGHT, for example 540x960");
      window.width = static_cast<int>(w);
      window.height = static_cast<int>(h);
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!value(v) || !ParseInt(v, n) || n < 1) return fail("--frames needs a count >= 1");
      maxFrames = n;
    } else if (a == "--no-audio") {
      audio = false;
    } else if (a == "--no-vsync") {
      window.vsync = false;
    } else if (a == "--no-msaa") {
      window.msaaSamples = 0;
    } else if (a == "--stats") {
      showStats = true;
    } else if (a == "--render-scale") {
      double s = 0.0;
      if (!value(v) || !ParseNumber(v, s) || s < 0.25 || s > 1.0)
        return fail("--render-scale needs a share from 0.25 to 1");
      renderScale = static_cast<float>(s);
    } else if (a == "--print-first-frame") {
      printFirstFrame = true;
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return true;
}

int RunGameLoop(Engine& engine, const GameLoopOptions& options) {
  WindowError error = WindowError::None;
  std::string why;
  WindowOptions wo = options.window;
  // A screenshot run needs no one to look at it: SDL's own offscreen fallback will do.
  if (!options.screenshotPath.empty()) wo.allowOffscreen = true;
  std::unique_ptr<Window> window = Window::Open(wo, &error, &why);
  if (!window) {
    if (error == WindowError::NoDisplay) {
      // One line on stderr; there is no log file, since no player files are opened without one.
      std::fprintf(stderr, "%s (%s)\n", Window::NoDisplayMessage(), why.c_str());
      return kExitNoDisplay;
    }
    std::fprintf(stderr, "cannot start the renderer: %s\n", why.c_str());
    return kExitFailure;
  }
  if (options.onWindowOpen)
    if (const int status = options.onWindowOpen(); status != kExitOk) return status;
  Log("window: ", window->drawableWidth(), "x", window->drawableHeight(), " pixels, driver ",
      window->videoDriver(), window->vsync() ? ", vsync" : "");

  std::unique_ptr<render::Renderer> renderer = render::Renderer::Create();
  if (!renderer) {
    std::fprintf(stderr, "cannot start the renderer: the OpenGL ES 3.0 shaders did not build\n");
    return kExitFailure;
  }
  renderer->showStats = options.showStats;
  renderer->renderScale = options.renderScale;
  render::RenderModule renderModule(engine, *renderer);
  Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  renderModule.SetTarget(window->drawableWidth(), window->drawableHeight());

  // Pointers go to whichever event system is current when they arrive.
  PointerSink sink;
  sink.down = [&options](int id, const Vec2& p) {
    if (options.onPointer) options.onPointer(id, p, true);
    if (EventSystem* es = EventSystem::current()) es->PointerDown(id, p);
  };
  sink.move = [](int id, const Vec2& p) {
    if (EventSystem* es = EventSystem::current()) es->PointerMove(id, p);
  };
  sink.up = [&options](int id, const Vec2& p) {
    if (options.onPointer) options.onPointer(id, p, false);
    if (EventSystem* es = EventSystem::current()) es->PointerUp(id, p);
  };
  sink.cancel = [](int id) {
    if (EventSystem* es = EventSystem::current()) es->PointerCancel(id);
  };
  sink.scroll = [](int id, const Vec2& p, const Vec2& wheel) {
    if (EventSystem* es = EventSystem::current()) es->PointerScroll(id, p, wheel);
  };
  InputFeeder feeder(sink);
  GamepadFeeder pads;

  // The game's audio system if it has one, else one of our own; without a device it stays silent.
  std::unique_ptr<AudioSystem> ownAudio;
  AudioSystem* audio = nullptr;
  if (options.audio) {
    audio = AudioSystem::Get();
    if (!audio) audio = (ownAudio = std::make_unique<AudioSystem>(engine)).get();
  }

  if (options.onStart) options.onStart();

  bool screenshotRequested = false;
  bool screenshotDone = false;
  bool screenshotFailed = false;
  uint64_t last = SDL_GetPerformanceCounter();
  const uint64_t freq = SDL_GetPerformanceFrequency();
  int64_t frames = 0;
  // One frame; false when the game should stop.
  auto frame = [&]() -> bool {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F3)
        renderer->showStats = !renderer->showStats;
      if (!pads.Handle(e)) feeder.Handle(e, *window);
    }
    window->UpdateDrawableSize();
    if (window->drawableWidth() != Screen::width() || window->drawableHeight() != Screen::height())
      Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    renderModule.SetTarget(window->drawableWidth(), window->drawableHeight());
    renderModule.visible = !window->minimized();

    if (!options.screenshotPath.empty() && !screenshotRequested &&
        Time::unscaledTime() + 1e-9 >= options.screenshotAfter) {
      screenshotRequested = true;
      const std::string path = options.screenshotPath;
      ScreenCapture::CaptureAfterFrame([&, path](const Picture& picture) {
        screenshotDone = true;
        if (!WriteFile(path, EncodeToPNG(picture))) {
          std::fprintf(stderr, "cannot write the screenshot to %s\n", path.c_str());
          screenshotFailed = true;
          return;
        }
        Log("screenshot: ", path, " (", picture.width, "x", picture.height, ")");
      });
    }

    const uint64_t now = SDL_GetPerformanceCounter();
    const float dt =
        static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
    last = now;
    FrameStats::Last().frameMs = dt * 1000.0f;
    const float frameSeconds = frames == 0 ? 1.0f / 60.0f : dt;
    if (options.beforeFrame) options.beforeFrame(frameSeconds);
    engine.Frame(frameSeconds);
    ++frames;
    if (renderModule.visible) {
      window->Swap();
      renderer->FrameShown();
    }
    if (frames == 1 && options.printFirstFrame) {
      timespec ts{};
      clock_gettime(CLOCK_MONOTONIC, &ts);
      std::printf("first-frame-ns %lld\n",
                  static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
      std::fflush(stdout);
    }
    // The first frame plays nothing: the device opens once it is on the screen.
    if (frames == 1 && audio) audio->OpenDevice(OpenSdlAudio);
    if (frames == 1 && options.onFirstFrame) options.onFirstFrame();

    if (Application::quitRequested()) running = false;
    if (screenshotDone && options.quitAfterScreenshot) running = false;
    if (options.maxFrames > 0 && frames >= options.maxFrames) running = false;
    return running;
  };

#ifdef __EMSCRIPTEN__
  // Does not return: the page calls the loop until it closes, and everything here stays alive.
  WebLoop web{frame};
  emscripten_set_main_loop_arg(&WebLoop::Tick, &web, 0, 1);
#endif
  FramePacer pacer;
  while (frame()) {
    // Vsync paces visible frames; a target below the display's rate, an offscreen or minimised
    // window, or no vsync sleep to the target (60 when the game sets none).
    int fps = Time::targetFrameRate();
    const bool vsynced = window->vsync() && renderModule.visible;
    if (fps <= 0) fps = vsynced ? 0 : 60;
    pacer.Wait(fps);
  }
  ScreenCapture::CancelPending();
  // The device stops before the window and the context go.
  if (audio && !ownAudio && AudioSystem::Get() == audio) audio->SetBackend(nullptr);
  return screenshotFailed ? kExitFailure : kExitOk;
}

}  // namespace eng::sdl
