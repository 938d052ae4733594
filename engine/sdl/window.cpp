// SDL window and OpenGL ES context creation.
#include "engine/sdl/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/log.h"

namespace eng::sdl {

namespace {
// Creates the SDL window and its OpenGL ES 3.0 context, and answers questions about its size and
// state. Open settles the video driver first, then starts the video subsystem, tries several pixel
// formats, makes the context current and sets the swap interval. Failures are reported through
// Fail with a null result, and once the Window object exists its destructor undoes whatever was
// already set up. The drawable size is cached, while the window size is asked from SDL on each
// use.
void Fail(WindowError* error, std::string* why, WindowError e, std::string text) {
  if (error) *error = e;
  if (why) *why = std::move(text);
}
}  // namespace

const char* Window::NoDisplayMessage() {
  return "no display: run under xvfb-run or set SDL_VIDEODRIVER=offscreen";
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, WindowError* error,
                                     std::string* why) {
  if (error) *error = WindowError::None;
  // Touch arrives as SDL_FINGER events only; the mouse is fed separately.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A click that focuses the window is also a press in the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // An empty variable counts as unset, here and in the display checks below.
  const bool driverAsked = asked && *asked;
  bool offscreenHint = false;
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!driverAsked && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    // Nothing to show a window on: say so before SDL probes (and complains about) every driver.
    if (!options.allowOffscreen) {
      Fail(error, why, WindowError::NoDisplay, "neither DISPLAY nor WAYLAND_DISPLAY is set");
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    offscreenHint = true;
  }
#endif
  const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The hint is meant for this one start of the subsystem, so it is withdrawn whether or not the
  // start worked.
  if (offscreenHint) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initialised != 0) {
    Fail(error, why, WindowError::NoDisplay, SDL_GetError());
    return nullptr;
  }
  // Created only after the video subsystem has started, because the destructor always shuts that
  // subsystem down.
  std::unique_ptr<Window> w(new Window());
  const char* driver = SDL_GetCurrentVideoDriver();
  w->driver_ = driver ? driver : "";
  // Catches SDL settling on an invisible driver by itself, for example when DISPLAY is set but its
  // server cannot be reached.
  if (w->offscreen() && !options.allowOffscreen && !driverAsked) {
    Fail(error, why, WindowError::NoDisplay,
         "only the " + w->driver_ + " video driver is available");
    return nullptr;  // the destructor shuts the video subsystem down again
  }

  // The fullest request first, then plainer ones (some drivers refuse multisampling or a
  // depth/stencil combination).
  struct Attempt {
    int samples, depth, stencil;
  };
  // With msaaSamples at 4 this tries 4 samples with 24-bit depth and 8-bit stencil, then the same
  // without multisampling, then 16-bit depth without stencil.
  const Attempt attempts[] = {{options.msaaSamples, 24, 8}, {0, 24, 8}, {0, 16, 0}};
  std::string reason;
  for (const Attempt& a : attempts) {
    if (a.samples > 0 && options.msaaSamples <= 0) continue;
    // SDL keeps these attributes globally and reads them when the window and context are created,
    // so each attempt starts from the defaults and sets them all beforehand.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The pixel format belongs to the window, so each attempt needs a window of its own.
    if (w->window_) SDL_DestroyWindow(w->window_);
    // A failed creation stores null over the window just destroyed, so the destructor never sees a
    // stale handle.
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
      reason = SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) break;
    reason = SDL_GetError();
  }
  // The outcome of the last attempt decides the error: no window means NoDisplay, a window without
  // a context means NoContext. `reason` holds the latest SDL message.
  if (!w->window_) {
    Fail(error, why, WindowError::NoDisplay, reason);
    return nullptr;
  }
  if (!w->context_) {
    Fail(error, why, WindowError::NoContext, "no OpenGL ES 3.0 context: " + reason);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // The swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
  // vsync_ ends up true only if it was requested, SDL accepted it and the driver is not an
  // offscreen one.
  w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0 && !w->offscreen();
  // Set explicitly, since a driver's default interval may already wait for the display.
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  w->UpdateDrawableSize();
  return w;
}

// The context goes before its window, and both before the video subsystem. Either may be null when
// Open gave up halfway.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Sizes are kept at 1 or more, so an aspect ratio computed from them never divides by zero.
void Window::UpdateDrawableSize() {
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  if (drawableWidth_ < 1) drawableWidth_ = 1;
  if (drawableHeight_ < 1) drawableHeight_ = 1;
}

// Drawable pixels per window point: 1080 pixels across a 540-point window give 2. The drawable
// width is the cached one, so UpdateDrawableSize has to run after a resize or the ratio mixes old
// and new sizes. A zero window width gives 1.
float Window::pointsToPixelsX() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(w) : 1.0f;
}

float Window::pointsToPixelsY() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(h) : 1.0f;
}

// A hidden window counts as minimized too.
bool Window::minimized() const {
  Uint32 f = SDL_GetWindowFlags(window_);
  return (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace eng::sdl
