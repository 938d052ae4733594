// The game window: an SDL2 window with an OpenGL ES 3.0 context, portrait by default, resizable
// and high-DPI aware (sizes in drawable pixels). Runs on X11/Wayland, under xvfb-run, and with
// SDL_VIDEODRIVER=offscreen (Mesa EGL, no display server at all).
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace eng::sdl {

struct WindowOptions {
  std::string title;  // in the title bar; the program sets its name
  int width = 540;    // window size in screen coordinates
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  // A multisampled window surface; 0 for none (falls back to none when refused). The game loop
  // takes this as the request for multisampled edges and hands it to the renderer, which draws
  // into a multisampled buffer of its own, the window staying plain.
  int msaaSamples = 4;
  // When SDL picks its offscreen driver on its own because no display is reachable, an interactive
  // game would run invisibly; refuse unless SDL_VIDEODRIVER asked for it or this is set.
  bool allowOffscreen = false;
};

enum class WindowError { None, NoDisplay, NoContext };

class Window {
 public:
  // The window with its context made current, or nullptr with `error` and `why` filled in.
  static std::unique_ptr<Window> Open(const WindowOptions& options, WindowError* error = nullptr,
                                      std::string* why = nullptr);
  // What to tell a person who started the game without any display.
  static const char* NoDisplayMessage();

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Re-reads the drawable size (after a resize or a move to a screen of another density).
  void UpdateDrawableSize();
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // Window points per drawable pixel, to turn mouse coordinates into pixels.
  float pointsToPixelsX() const;
  float pointsToPixelsY() const;
  bool minimized() const;
  bool vsync() const { return vsync_; }
  const std::string& videoDriver() const { return driver_; }
  bool offscreen() const { return driver_ == "offscreen" || driver_ == "dummy"; }
  void Swap();
  SDL_Window* handle() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  bool vsync_ = false;
  std::string driver_;
};

}  // namespace eng::sdl
