// Goldshaft, the desktop game: opens the window, then the player's data, then scene 0.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/product.h"
#include "app/sim/output_paths.h"
#include "app/sim/recorder.h"
#include "content/register.h"
#include "engine/modules/standard_modules.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/sdl/game_loop.h"
#include "engine/services/local_services.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

const char* kUsage =
    "usage: goldshaft [--data-dir DIR] [--fps N] [--record FILE] [--screenshot FILE [--after "
    "SECONDS]] "
    "[--size WxH] [--frames N] [--no-audio] [--no-vsync] [--no-msaa] [--stats] [--help] "
    "[--version]";

const char* kHelp =
    "A casual 3D idle gold-mining game.\n"
    "\n"
    "  --data-dir DIR      the player's data (default $XDG_DATA_HOME/goldshaft)\n"
    "  --fps N             frames per second to aim for, 1 to 1000 (default 60)\n"
    "  --record FILE       write what the player does as a script goldshaft-sim replays\n";
const char* kHelpEnd =
    "  --help              this text\n"
    "  --version           the program's version\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "goldshaft: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::sdl::GameLoopOptions loop;
  std::string error;
  if (!loop.ParseArgs(args, &error)) return Fail(error + " (goldshaft --help lists the options)");
  loop.window.title = app::kProductName;
  eng::Application::SetIdentifier(app::kPackageIdentifier);
  std::string dataDirArg;
  std::string recordPath;
  int fps = 60;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--data-dir" || a == "--fps" || a == "--record") &&
        (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0))
      return Fail("option " + a + " needs a value");
    if (a == "--data-dir") {
      dataDirArg = args[++i];
      if (dataDirArg.empty()) return Fail("--data-dir needs a directory, not an empty name");
    } else if (a == "--record") {
      recordPath = args[++i];
      if (recordPath.empty()) return Fail("--record needs a file name, not an empty one");
    } else if (a == "--fps") {
      try {
        size_t used = 0;
        fps = std::stoi(args[++i], &used);
        if (used != args[i].size() || fps < 1 || fps > 1000) throw std::out_of_range("fps");
      } catch (const std::exception&) {
        return Fail("--fps takes a whole number from 1 to 1000");
      }
    } else if (a == "--help" || a == "-h") {
      std::printf("%s\n\n%s%s%s", kUsage, kHelp, eng::sdl::GameLoopOptions::Usage(), kHelpEnd);
      return 0;
    } else if (a == "--version") {
      std::printf("goldshaft %s\n", app::kVersion);
      return 0;
    } else {
      return Fail("unknown option '" + a + "' (goldshaft --help lists the options)");
    }
  }

  const std::filesystem::path dataDir = eng::ResolveDataDir(dataDirArg, app::kDataFolder);
  if (dataDir.empty()) return Fail("no data directory: give --data-dir or set HOME");
  if (!recordPath.empty()) {
    if (sim::IsDataFile(recordPath, dataDir))
      return Fail("the recording '" + recordPath +
                  "' would overwrite a file of the data directory");
    if (!sim::Writable(recordPath))
      return Fail("cannot write the recording to '" + recordPath + "'");
  }
  sim::Recorder recorder;
  // Opened only once there is a window to play in: a run that cannot show one leaves no trace.
  std::unique_ptr<eng::SqlitePrefs> store;
  std::optional<eng::LocalServices> services;
  loop.onWindowOpen = [&]() -> int {
    store = eng::SqlitePrefs::Open(dataDir, &error, app::kProductName, app::kStoreLockFile);
    if (!store) return Fail(error);
    eng::SetLogFile((dataDir / "goldshaft.log").string());
    // The store said it while opening, before the log file was there; the pop-up tells the player.
    if (!store->movedAside().empty()) eng::Log(store->movedAside());
    eng::Prefs::Install(store.get());
    services.emplace(dataDir);
    eng::Application::SetURLOpener(eng::Application::SystemURLOpener());
    if (!recordPath.empty() && !recorder.Open(recordPath, &error)) return Fail(error);
    return eng::sdl::kExitOk;
  };

  uint64_t seed =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  int status = 0;
  {
    eng::Engine engine(eng::EngineConfig{seed});
    eng::StandardModules modules(engine);
    eng::Time::SetTargetFrameRate(fps);
    content::RegisterAll();
    loop.onStart = [&] {
      if (recorder.open()) {
        std::vector<sim::PrefValue> stored;
        for (const eng::SqlitePrefs::Entry& e : store->Entries())
          stored.push_back({e.key, e.text, e.number, e.textValue});
        recorder.Start(seed, eng::Screen::width(), eng::Screen::height(), stored);
      }
      engine.LoadSceneNow(0);
    };
    loop.onPointer = [&](int, const eng::Vec2& p, bool down) { recorder.Pointer(p, down); };
    loop.beforeFrame = [&](float dt) { recorder.BeforeFrame(eng::Time::time(), dt); };
    status = eng::sdl::RunGameLoop(engine, loop);
  }
  if (recorder.open() && !recorder.Finish()) {
    std::fprintf(stderr, "goldshaft: the recording '%s' could not be written in full\n",
                 recordPath.c_str());
    if (status == 0) status = 1;
  }
  services.reset();
  eng::Prefs::Install(nullptr);
  if (store && store->unsavedCount() > 0) {
    std::fprintf(stderr, "goldshaft: %zu preference values could not be saved to %s\n",
                 store->unsavedCount(), store->FilePath().c_str());
    if (status == 0) status = 1;
  }
  store.reset();
  eng::SetLogFile("");
  return status;
}
