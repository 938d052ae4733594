// Goldshaft, the desktop game: opens the player's data, the window, and scene 0.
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
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui_sprites.h"

namespace {

const char* kUsage =
    "usage: goldshaft [--data-dir DIR] [--fps N] [--screenshot FILE --after SECONDS] "
    "[--size WxH] [--no-audio] [--no-msaa] [--stats] [--print-first-frame]";

int Fail(const std::string& message) {
  std::fprintf(stderr, "goldshaft: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::sdl::GameLoopOptions loop;
  std::string error;
  if (!loop.ParseArgs(args, &error)) return Fail(error + "\n" + kUsage);
  loop.window.title = app::kProductName;
  eng::Application::SetIdentifier(app::kPackageIdentifier);
  std::string dataDirArg;
  int fps = 60;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--data-dir" || a == "--fps") && i + 1 >= args.size())
      return Fail("option " + a + " needs a value");
    if (a == "--data-dir") {
      dataDirArg = args[++i];
    } else if (a == "--fps") {
      try {
        size_t used = 0;
        fps = std::stoi(args[++i], &used);
        if (used != args[i].size() || fps < 1 || fps > 1000) throw std::out_of_range("fps");
      } catch (const std::exception&) {
        return Fail("--fps takes a whole number from 1 to 1000");
      }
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
  eng::LocalServices services(dataDir);
  eng::Application::SetURLOpener(eng::Application::SystemURLOpener());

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
