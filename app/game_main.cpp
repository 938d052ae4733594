// Goldshaft, the desktop game: opens the window, then the player's data, then scene 0. The same
// program is the web page's game (scripts/web), where the page passes the options from its
// address.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/product.h"
#include "app/sim/output_paths.h"
#include "app/sim/play.h"
#include "app/sim/recorder.h"
#include "app/sim/scripted_input.h"
#include "app/sim/sim_options.h"
#include "audio/sound_bank.h"
#include "content/register.h"
#include "engine/modules/standard_modules.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/sdl/game_loop.h"
#include "engine/services/local_services.h"
#include "engine/services/web_services.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/share.h"
#include "platform/ui_sprites.h"

namespace {

// The options are parsed and checked before a window exists, so a wrong one ends the run with
// status 2. After that the work sits in callbacks given to RunGameLoop: onWindowOpen opens the
// store and services, onStart begins the recording and loads scene 0, and beforeFrame runs the
// scripted input, then the recorder. The callbacks capture main's locals by reference, so those
// must outlive the loop. Once it returns, things are taken down in a fixed order: engine,
// recording, services, store, log.
const char* kUsage =
    "usage: goldshaft [--data-dir DIR] [--fps N] [--ads house|none] [--record FILE] "
    "[--script FILE] [--pref KEY=INT]... [--screenshot FILE [--after SECONDS]] [--size WxH] "
    "[--frames N] [--render-scale S] [--no-audio] [--no-vsync] [--no-msaa | --msaa] [--stats] "
    "[--print-first-frame] [--help] [--version]";

const char* kHelp =
    "A casual 3D idle gold-mining game.\n"
    "\n"
    "  --data-dir DIR      the player's data (default $XDG_DATA_HOME/goldshaft)\n"
    "  --fps N             frames per second to aim for, 1 to 1000 (default 60)\n"
    "  --ads NETWORK       the ad network: house (the game's own cards, default) or none\n"
    "  --record FILE       write what the player does as a script goldshaft-sim replays\n"
    "  --script FILE       play a simulator script's input on the window (its stick, release,\n"
    "                      tap, key, seed and pref lines; frames keep the real clock)\n"
    "  --pref KEY=INT      store a number before the scene loads (checked like the simulator's)\n";
// Kept apart from kHelp because the game loop's own option list is printed between the two.
const char* kHelpEnd =
    "  --help              this text\n"
    "  --version           the program's version\n";

// Returns the status, so main and onWindowOpen can report and leave in one statement. 2 means the
// run never got going; 1 is kept for a run that played but could not save something.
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
  // Static, so the returned pointer outlives the call. The next call overwrites the text, so a
  // caller must copy it first.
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
  // Has to take the loop's own options out of args, since the pass below refuses whatever it does
  // not know.
  if (!loop.ParseArgs(args, &error)) return Fail(error + " (goldshaft --help lists the options)");
  loop.window.title = app::kProductName;
  eng::Application::SetIdentifier(app::kPackageIdentifier);
  std::string dataDirArg;
  std::string recordPath;
  int fps = 60;
  eng::LocalServicesOptions serviceOptions;
  std::vector<sim::Command> script;
  std::vector<sim::PrefValue> prefs;
  // Optional rather than 0 for "none", so that a script may ask for seed 0.
  std::optional<uint64_t> scriptSeed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A next argument starting with "--" counts as a missing value: "--record --fps 30" is refused
    // instead of recording to a file named "--fps". A single dash passes, and so does an empty
    // string, which the branches below deal with.
    if ((a == "--data-dir" || a == "--fps" || a == "--record" || a == "--ads" || a == "--script" ||
         a == "--pref") &&
        (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0))
      return Fail("option " + a + " needs a value");
    if (a == "--data-dir") {
      dataDirArg = args[++i];
      // An empty dataDirArg later means "use the default", so an empty name given on purpose must
      // stop here.
      if (dataDirArg.empty()) return Fail("--data-dir needs a directory, not an empty name");
    } else if (a == "--record") {
      recordPath = args[++i];
      if (recordPath.empty()) return Fail("--record needs a file name, not an empty one");
    } else if (a == "--script") {
      // For showing any place and moment of the game, as screenshots of the README are made.
      std::vector<sim::Command> commands;
      // The commands are split by when they are needed: prefs before the scene loads, the seed
      // before the engine is made, input during the frames. Frames and Screen commands are
      // dropped, as the real clock and the real window take their place.
      if (!sim::ReadScriptFile(args[++i], commands, error)) return Fail(error);
      for (sim::Command& c : commands) {
        if (c.kind == sim::CommandKind::Pref) {
          prefs.push_back(std::move(c.pref));
        } else if (c.kind == sim::CommandKind::Seed) {
          scriptSeed = c.seed;
        } else if (c.kind != sim::CommandKind::Frames && c.kind != sim::CommandKind::Screen) {
          script.push_back(std::move(c));
        }
      }
    } else if (a == "--pref") {
      sim::PrefValue p;
      if (!sim::ParsePrefOption(args[++i], p, error)) return Fail(error);
      prefs.push_back(std::move(p));
    } else if (a == "--ads") {
      serviceOptions.adsNetwork = args[++i];
      if (!eng::LocalServicesOptions::IsAdsNetwork(serviceOptions.adsNetwork))
        return Fail("--ads takes house or none");
    } else if (a == "--fps") {
      const std::string& v = args[++i];
      // from_chars stops at the first character that is no digit, so "60fps" parses as 60 and is
      // caught only by the end check. An empty value or one too big for an int comes back in ec.
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), fps);
      if (ec != std::errc() || end != v.data() + v.size() || fps < 1 || fps > 1000)
        return Fail("--fps takes a whole number from 1 to 1000");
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
    // Checked while no window is open yet; the recording itself is opened in onWindowOpen.
    if (sim::IsDataFile(recordPath, dataDir))
      return Fail("the recording '" + recordPath +
                  "' would overwrite a file of the data directory");
    if (!sim::Writable(recordPath))
      return Fail("cannot write the recording to '" + recordPath + "'");
  }
  sim::Recorder recorder;
  // Opened only once there is a window to play in: a run that cannot show one leaves no trace.
  std::unique_ptr<eng::SqlitePrefs> store;
  // Declared after store, so an early return also destroys the services before the store.
  std::optional<eng::LocalServices> services;
#ifdef __EMSCRIPTEN__
  eng::WebShare webShare;
  eng::WebHaptics webHaptics;
#endif
  // The order matters: the log file is set only after the store has opened, so a run refused there
  // does not log into the data directory, and the prefs are stored before onStart loads the scene.
  loop.onWindowOpen = [&]() -> int {
    store = eng::SqlitePrefs::Open(dataDir, &error, app::kProductName, app::kStoreLockFile);
    if (!store) return Fail(error);
    eng::SetLogFile((dataDir / "goldshaft.log").string());
    // The store said it while opening, before the log file was there; the pop-up tells the player.
    if (!store->movedAside().empty()) eng::Log(store->movedAside());
    eng::Prefs::Install(store.get());
    sim::StorePrefs(prefs);
    services.emplace(dataDir, serviceOptions);
    eng::Application::SetURLOpener(eng::Application::SystemURLOpener());
#ifdef __EMSCRIPTEN__
    eng::NativeShare::Install(&webShare);
    eng::Haptics::Install(&webHaptics);
#endif
    if (!recordPath.empty() && !recorder.Open(recordPath, &error)) return Fail(error);
    return eng::sdl::kExitOk;
  };

  // A script's seed makes the run repeatable; otherwise the clock's tick count varies it. The
  // recorder is given the same value.
  const uint64_t seed = scriptSeed.value_or(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  int status = 0;
  {
    // The block ends the engine's life before the services and store go. The modules refer to the
    // engine, so they are declared after it and destroyed first.
    eng::Engine engine(eng::EngineConfig{seed});
    eng::StandardModules modules(engine);
    eng::Time::SetTargetFrameRate(fps);
    content::RegisterAll();
    // Off the way to the first frame: the atlas's pixels are painted while the window opens,
    // and the sounds synthesised once it is shown (not at all without audio).
    eng::Sprites::PaintInBackground();
    std::thread sounds;
#ifndef __EMSCRIPTEN__  // no threads in the browser build: sounds are made when first played
    if (loop.audio) loop.onFirstFrame = [&sounds] { sounds = std::thread(SoundBank::PrepareAll); };
#endif
    loop.onStart = [&] {
      if (recorder.open()) {
        // Copied before the scene loads and can change anything, so the recording starts from the
        // values this run started from, --pref ones included.
        std::vector<sim::PrefValue> stored;
        for (const eng::SqlitePrefs::Entry& e : store->Entries())
          stored.push_back({e.key, e.text, e.number, e.textValue});
        recorder.Start(seed, eng::Screen::width(), eng::Screen::height(), stored);
      }
      engine.LoadSceneNow(0);
    };
    loop.onPointer = [&](int, const eng::Vec2& p, bool down) { recorder.Pointer(p, down); };
    // Read before the next line moves the script away.
    const bool scripted = !script.empty();
    sim::ScriptedInput input(std::move(script));
    loop.beforeFrame = [&](float dt) {
      if (scripted) input.BeforeFrame(eng::Time::time());
      recorder.BeforeFrame(eng::Time::time(), dt);
    };
    status = eng::sdl::RunGameLoop(engine, loop);
    // Not joinable without audio or when no first frame came. A running thread must be joined
    // before its destructor, which would otherwise terminate the program.
    if (sounds.joinable()) sounds.join();
  }
  if (recorder.open() && !recorder.Finish()) {
    std::fprintf(stderr, "goldshaft: the recording '%s' could not be written in full\n",
                 recordPath.c_str());
    // An earlier failure keeps its own status.
    if (status == 0) status = 1;
  }
  // Prefs must let go of the store before it is destroyed, and the unsaved count must be read
  // while it still exists. The store is null if the window or the store never opened.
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
