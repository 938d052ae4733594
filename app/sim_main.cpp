// goldshaft-sim: plays scene 0 headless for a number of game seconds, driven by an input script or
// by the autopilot, and reports the state of the mine as JSON. Every input is checked before
// anything runs or is stored: a bad option, script line, preference, report path or data
// directory ends the program with one line on stderr and exit status 2, leaving the store as it
// was.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/product.h"
#include "app/sim/output_paths.h"
#include "app/sim/play.h"
#include "app/sim/report.h"
#include "app/sim/sim_options.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/local_services.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;
constexpr int kBadInput = 2;

int Fail(const std::string& why) {
  std::cerr << "goldshaft-sim: " << why << "\n";
  return kBadInput;
}

// Writes the report and checks that every byte reached the file (a full disk shows only on
// flushing and closing).
bool WriteReport(const std::string& path, const std::string& json, std::string& why) {
  std::FILE* f = path.empty() ? stdout : std::fopen(path.c_str(), "w");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(json.data(), 1, json.size(), f) == json.size();
  ok = std::fflush(f) == 0 && ok;
  if (!ok) why = std::strerror(errno);
  if (f != stdout && std::fclose(f) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  sim::Options opt;
  std::string error;
  if (!sim::ParseOptions(argc, argv, opt, error)) return Fail(error + " (" + sim::Usage() + ")");
  if (opt.help) {
    std::cout << sim::Usage() << "\n\n" << sim::Help();
    return 0;
  }
  if (opt.version) {
    std::cout << "goldshaft-sim " << app::kVersion << "\n";
    return 0;
  }
  std::vector<sim::Command> commands;
  if (!opt.scriptPath.empty()) {
    if (!sim::ReadScriptFile(opt.scriptPath, commands, error)) return Fail(error);
  }
  if (opt.autopilot && !commands.empty())
    return Fail("--autopilot plays by itself: give it no --script");
  // The script's own settings come out of its input; --seed, --size and --pref win over them.
  sim::PlaySetup setup;
  setup.seed = opt.seed;
  setup.fps = opt.fps;
  setup.width = opt.width;
  setup.height = opt.height;
  setup.seconds = opt.seconds;
  setup.autopilot = opt.autopilot;
  std::vector<sim::PrefValue> prefs = sim::TakeScript(std::move(commands), opt, setup);
  prefs.insert(prefs.end(), opt.prefs.begin(), opt.prefs.end());

  const fs::path dataDir = eng::ResolveDataDir(opt.dataDir, app::kDataFolder);
  if (dataDir.empty()) return Fail("no data directory: give --data-dir or set HOME");
  // The report file must be writable before the run (checked without creating it), and none of
  // the player's own files; it is written only at the end.
  if (!opt.reportPath.empty()) {
    if (sim::IsDataFile(opt.reportPath, dataDir))
      return Fail("the report '" + sim::Shown(opt.reportPath) +
                  "' would overwrite a file of the data directory");
    if (!sim::Writable(opt.reportPath))
      return Fail("cannot write the report to '" + sim::Shown(opt.reportPath) + "'");
  }
  // The store's own diagnostics would make a second line; the reason comes back in `error`.
  eng::SetLogToStderr(false);
  std::unique_ptr<eng::SqlitePrefs> store =
      eng::SqlitePrefs::Open(dataDir, &error, app::kProductName, app::kStoreLockFile);
  eng::SetLogToStderr(true);
  if (!store)
    return Fail("cannot use the data directory '" + sim::Shown(dataDir.string()) + "': " + error);
  // Not a refusal: the run goes on with a fresh store, and says what became of the old one.
  if (!store->movedAside().empty()) eng::Log(store->movedAside());

  eng::Prefs::Install(store.get());
  eng::Application::SetIdentifier(app::kPackageIdentifier);
  sim::StorePrefs(prefs);
  int status = 0;
  {
    eng::LocalServices services(dataDir, {.adsNetwork = opt.ads});
    const sim::Report report = sim::Play(setup);
    std::string why;
    if (!WriteReport(opt.reportPath, sim::ToJson(report), why)) {
      std::cerr << "goldshaft-sim: writing the report to '"
                << (opt.reportPath.empty() ? "the standard output" : sim::Shown(opt.reportPath))
                << "' failed: " << why << "\n";
      status = 1;
    }
  }
  eng::Prefs::Install(nullptr);
  // Progress that never reached the disk is a failed run, however well the rest went.
  if (const size_t unsaved = store->unsavedCount()) {
    std::cerr << "goldshaft-sim: " << unsaved << " preference values could not be saved to '"
              << sim::Shown(store->FilePath().string()) << "'\n";
    status = 1;
  }
  return status;
}
