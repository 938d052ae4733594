// Goldshaft, the desktop game: opens the player's data, the window, and scene 0. The same program
// is the web page's game (scripts/web), where the page passes the options from its address.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/product.h"
#include "audio/sound_bank.h"
#include "content/register.h"
#include "engine/modules/standard_modules.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/sdl/game_loop.h"
#include "engine/services/local_services.h"
#include "engine/services/web_services.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/share.h"
#include "platform/ui_sprites.h"

namespace {

const char* kUsage =
    "usage: goldshaft [--data-dir DIR] [--fps N] [--ads house|none] "
    "[--screenshot FILE --after SECONDS] [--size WxH] [--no-audio] [--no-msaa] [--stats] "
    "[--print-first-frame]";

int Fail(const std::string& message) {
  std::fprintf(stderr, "goldshaft: %s\n", message.c_str());
  return 2;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// What the page and its tests may ask the running game (from the browser's console too).
extern "C" {
// "x y z" of the first active object with this name; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* goldshaft_object_position(const char* name) {
  static std::string text;
  text.clear();
  if (!eng::Engine::Exists()) return text.c_str();
  if (eng::GameObject* o = eng::Engine::Get().scene().Find(name)) {
    const eng::Vec3 p = o->transform().position();
    text = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
  }
  return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int goldshaft_pref_int(const char* key) { return eng::Prefs::GetInt(key); }
EMSCRIPTEN_KEEPALIVE double goldshaft_frames() {
  return eng::Engine::Exists() ? static_cast<double>(eng::Time::frameCount()) : 0.0;
}
// The device services as the game reaches them.
EMSCRIPTEN_KEEPALIVE int goldshaft_reachable() {
  return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}
EMSCRIPTEN_KEEPALIVE int goldshaft_open_url(const char* url) {
  return eng::Application::OpenURL(url);
}
EMSCRIPTEN_KEEPALIVE int goldshaft_share_png(const char* base64Png) {
  return eng::NativeShare::Get().ShareImage("Goldshaft", "My mine", base64Png);
}
EMSCRIPTEN_KEEPALIVE void goldshaft_haptic(int type) {
  eng::Haptics::Play(static_cast<eng::HapticType>(type));
}
}
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::sdl::GameLoopOptions loop;
  std::string error;
  if (!loop.ParseArgs(args, &error)) return Fail(error + "\n" + kUsage);
  loop.window.title = app::kProductName;
  eng::Application::SetIdentifier(app::kPackageIdentifier);
  std::string dataDirArg;
  int fps = 60;
  eng::LocalServicesOptions serviceOptions;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--data-dir" || a == "--fps" || a == "--ads") && i + 1 >= args.size())
      return Fail("option " + a + " needs a value");
    if (a == "--data-dir") {
      dataDirArg = args[++i];
    } else if (a == "--ads") {
      serviceOptions.adsNetwork = args[++i];
      if (!eng::LocalServicesOptions::IsAdsNetwork(serviceOptions.adsNetwork))
        return Fail("--ads takes house or none");
    } else if (a == "--fps") {
      const std::string& v = args[++i];
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), fps);
      if (ec != std::errc() || end != v.data() + v.size() || fps < 1 || fps > 1000)
        return Fail("--fps takes a whole number from 1 to 1000");
    } else if (a == "--help" || a == "-h") {
      std::printf("%s\n", kUsage);
      return 0;
    } else {
      return Fail("unknown option '" + a + "'\n" + kUsage);
    }
  }

  std::filesystem::path dataDir = eng::ResolveDataDir(dataDirArg, app::kDataFolder);
  std::unique_ptr<eng::SqlitePrefs> store =
      eng::SqlitePrefs::Open(dataDir, &error, app::kProductName, app::kStoreLockFile);
  if (!store) return Fail(error);
  eng::SetLogFile((dataDir / "goldshaft.log").string());
  eng::Prefs::Install(store.get());
  eng::LocalServices services(dataDir, serviceOptions);
  eng::Application::SetURLOpener(eng::Application::SystemURLOpener());
#ifdef __EMSCRIPTEN__
  eng::WebShare webShare;
  eng::WebHaptics webHaptics;
  eng::NativeShare::Install(&webShare);
  eng::Haptics::Install(&webHaptics);
#endif

  uint64_t seed =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  int status = 0;
  {
    eng::Engine engine(eng::EngineConfig{seed});
    eng::StandardModules modules(engine);
    eng::Time::SetTargetFrameRate(fps);
    content::RegisterAll();
    // Off the way to the first frame: the atlas's pixels are painted while the window opens,
    // and the sounds synthesised once it is shown (not at all without audio).
    eng::Sprites::PaintInBackground();
    std::thread sounds;
    if (loop.audio) loop.onFirstFrame = [&sounds] { sounds = std::thread(SoundBank::PrepareAll); };
    loop.onStart = [&engine] { engine.LoadSceneNow(0); };
    status = eng::sdl::RunGameLoop(engine, loop);
    if (sounds.joinable()) sounds.join();
  }
  eng::Prefs::Install(nullptr);
  eng::SetLogFile("");
  return status;
}
