// The application and the device around it: quitting, opening an address in the desktop's
// browser, network reachability, the target frame rate, and capturing the screen into a picture
// with PNG and Base64 encoding for sharing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace eng {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,  // never reported on desktop
  ReachableViaLocalAreaNetwork,
};

class Application {
 public:
  // Asks the main loop to stop after the current frame; the loop polls quitRequested().
  static void Quit();
  static bool quitRequested();
  static void CancelQuit();  // tests, or a loop that decides to carry on

  // Opens `url` with the installed opener and returns whether it was handed over. Refused (and
  // logged): empty, any control character, a leading '-', or no "scheme:" in front.
  // Until a program installs SystemURLOpener(), accepted addresses are only recorded, so tests and
  // tools never launch anything.
  static bool OpenURL(std::string url);
  // true when the opener took the address. Called only with addresses that passed the checks.
  using URLOpener = std::function<bool(const std::string& url)>;
  // nullptr goes back to recording.
  static void SetURLOpener(URLOpener opener);
  // Starts xdg-open with the address as its one argument (no shell) and does not wait for it; in
  // a browser, opens it in a new tab.
  static URLOpener SystemURLOpener();
  // What OpenURL recorded while no opener was installed, oldest first.
  static std::vector<std::string> openedURLs();
  static void ClearOpenedURLs();

  // Local network when an interface other than loopback is up with an address (in a browser:
  // when it says it is online); else none.
  static NetworkReachability internetReachability();
  // Tests (airplane mode and the like); nullopt asks the device again.
  static void SetReachabilityOverride(std::optional<NetworkReachability> value);

  // The same setting as Time::targetFrameRate (-1: as fast as the display allows).
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // The application's package identifier, as the store knows it; empty until the program sets it.
  static std::string identifier();
  static void SetIdentifier(std::string id);
};

// A picture in memory: rows from top to bottom, tightly packed, 8 bits per channel.
struct Picture {
  int width = 0;
  int height = 0;
  int channels = 0;  // 3 RGB, 4 RGBA (1 grey, 2 grey + alpha also encode)
  std::vector<uint8_t> pixels;

  bool valid() const {
    return width > 0 && height > 0 && channels >= 1 && channels <= 4 &&
           pixels.size() == static_cast<size_t>(width) * height * channels;
  }
  // A width x height RGB picture of one colour (alpha ignored).
  static Picture Filled(int width, int height, const Color& color);
};

// PNG file bytes; empty for a picture that is not valid().
std::vector<uint8_t> EncodeToPNG(const Picture& picture);

// Standard Base64 (RFC 4648, section 4) with '=' padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
// nullopt for text that is not exactly that form (wrong length, stray characters, bad padding).
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// Pictures of the screen after the frame has been drawn.
//
// The renderer installs a provider that reads the frame it has just drawn (top row first, RGB)
// and calls ServePending() each frame once drawing is done and before presenting. Without a
// renderer, ScreenCaptureModule (engine/services) serves pending requests in the render phase;
// with neither installed, requests are served at once. Without a provider the picture is a plain
// Screen-sized RGB picture filled with the main camera's background colour (the clear colour),
// or the default camera background when there is no camera.
class ScreenCapture {
 public:
  using Callback = std::function<void(const Picture&)>;
  using Provider = std::function<Picture()>;

  // `done` runs once with an RGB picture of the whole screen (the renderer's drawable size, or
  // Screen::width() x Screen::height() without a renderer).
  static void CaptureAfterFrame(Callback done);
  // The picture now: only meaningful once the frame has been drawn (end-of-frame routines).
  static Picture Capture();
  // nullptr removes the provider (renderer shut down).
  static void SetProvider(Provider provider);
  static bool HasProvider();
  static bool HasPending();
  // Runs every request made before this call; requests made by those callbacks wait a frame.
  static void ServePending();
  // Drops waiting requests without running them (nothing will draw again: shutdown, tests).
  static void CancelPending();
  // Whether something will call ServePending() each frame (set by ScreenCaptureModule).
  static void SetFrameServer(bool installed);
};

}  // namespace eng
