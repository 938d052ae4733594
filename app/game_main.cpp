// Goldshaft, the desktop game: opens the player's data, the window, and scene 0.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/product.h"
#include "app/sim/scripted_input.h"
#include "app/sim/sim_options.h"
#include "content/register.h"
#include "engine/modules/standard_modules.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/sdl/game_loop.h"
#include "engine/services/local_services.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

const char* kUsage =
    "usage: goldshaft [--data-dir DIR] [--fps N] [--screenshot FILE --after SECONDS] "
    "[--size WxH] [--no-audio] [--stats] [--script FILE] [--pref KEY=INT]...";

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
  std::vector<sim::Command> script;
  std::vector<std::pair<std::string, int>> prefs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--data-dir" || a == "--fps" || a == "--script" || a == "--pref") &&
        i + 1 >= args.size())
      return Fail("option " + a + " needs a value");
    if (a == "--data-dir") {
      dataDirArg = args[++i];
    } else if (a == "--script") {
      // The simulator's input scripts, played on the window (for screenshots of any place).
      std::ifstream in(args[++i]);
      std::stringstream text;
      text << in.rdbuf();
      if (!in || !sim::ParseScript(text.str(), script, error))
        return Fail(in ? error : "cannot read the script " + args[i]);
    } else if (a == "--pref") {
      const std::string& kv = args[++i];
      const size_t eq = kv.find('=');
      int value = 0;
      const char* end = kv.data() + kv.size();
      if (eq == std::string::npos || eq == 0 ||
          std::from_chars(kv.data() + eq + 1, end, value).ptr != end)
        return Fail("--pref takes KEY=INT");
      prefs.emplace_back(kv.substr(0, eq), value);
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
  for (const auto& [key, value] : prefs) eng::Prefs::SetInt(key, value);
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
    loop.onStart = [&engine] { engine.LoadSceneNow(0); };
    sim::ScriptedInput input(script);
    if (!script.empty()) loop.beforeFrame = [&input] { input.BeforeFrame(eng::Time::time()); };
    status = eng::sdl::RunGameLoop(engine, loop);
  }
  eng::Prefs::Install(nullptr);
  eng::SetLogFile("");
  return status;
}
