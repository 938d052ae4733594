// goldshaft-sim: plays scene 0 headless for a number of game seconds, driven by an input script,
// and reports the state of the mine as JSON. Every input is checked before anything runs or is
// stored: a bad option, script line, preference or data directory ends the program with one
// line on stderr and exit status 2, leaving the store as it was.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/product.h"
#include "app/sim/report.h"
#include "app/sim/scripted_input.h"
#include "app/sim/session.h"
#include "app/sim/sim_options.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/sqlite_prefs.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

constexpr int kBadInput = 2;

int Fail(const std::string& why) {
  std::cerr << "goldshaft-sim: " << why << "\n";
  return kBadInput;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  out = s.str();
  return true;
}

bool Writable(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec))
    return !std::filesystem::is_directory(file, ec) && access(file.c_str(), W_OK) == 0;
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  return std::filesystem::is_directory(dir, ec) && access(dir.c_str(), W_OK) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  sim::Options opt;
  std::string error;
  if (!sim::ParseOptions(argc, argv, opt, error)) return Fail(error + " (" + sim::Usage() + ")");
  if (opt.help) {
    std::cout << sim::Usage() << "\n";
    return 0;
  }
  std::vector<sim::Command> commands;
  if (!opt.scriptPath.empty()) {
    std::string text;
    if (!ReadFile(opt.scriptPath, text))
      return Fail("cannot read the script '" + opt.scriptPath + "'");
    if (!sim::ParseScript(text, commands, error)) return Fail(opt.scriptPath + ": " + error);
  }
  // The report file must be writable before the run (checked without creating it); it is
  // written only at the end.
  if (!opt.reportPath.empty() && !Writable(opt.reportPath))
    return Fail("cannot write the report to '" + opt.reportPath + "'");
  const std::filesystem::path dataDir = eng::ResolveDataDir(opt.dataDir, app::kDataFolder);
  if (dataDir.empty()) return Fail("no data directory: give --data-dir or set HOME");
  // The store's own diagnostics would make a second line; the reason comes back in `error`.
  eng::SetLogToStderr(false);
  std::unique_ptr<eng::SqlitePrefs> store =
      eng::SqlitePrefs::Open(dataDir, &error, app::kProductName, app::kStoreLockFile);
  eng::SetLogToStderr(true);
  if (!store) return Fail("cannot use the data directory '" + dataDir.string() + "': " + error);

  eng::Prefs::Install(store.get());
  eng::Application::SetIdentifier(app::kPackageIdentifier);
  for (const auto& [key, value] : opt.prefs) eng::Prefs::SetInt(key, value);
  int status = 0;
  {
    sim::Session session(opt.seed, opt.fps, opt.width, opt.height);
    sim::ScriptedInput input(std::move(commands));
    session.ClearFrameTimes();
    session.LoadScene0();
    while (session.seconds() < opt.seconds - 1e-9) {
      input.BeforeFrame(session.seconds());
      session.Step();
    }
    const std::string json = sim::ToJson(sim::Collect(session));
    if (opt.reportPath.empty()) {
      std::cout << json;
    } else {
      std::ofstream out(opt.reportPath, std::ios::trunc);
      out << json;
      if (!out) {
        std::cerr << "goldshaft-sim: writing the report to '" << opt.reportPath << "' failed\n";
        status = 1;
      }
    }
  }
  eng::Prefs::Install(nullptr);
  return status;
}
