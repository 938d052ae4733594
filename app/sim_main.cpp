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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/product.h"
#include "app/sim/autopilot.h"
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

namespace fs = std::filesystem;
constexpr int kBadInput = 2;

int Fail(const std::string& why) {
  std::cerr << "goldshaft-sim: " << why << "\n";
  return kBadInput;
}

// False with `why` for a path that is not a readable file (a directory reads as nothing at all).
bool ReadFile(const std::string& path, std::string& out, std::string& why) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    why = "is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) {
    why = "cannot be read";
    return false;
  }
  out = s.str();
  return true;
}

bool Writable(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec)) return !fs::is_directory(file, ec) && access(file.c_str(), W_OK) == 0;
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  return fs::is_directory(dir, ec) && access(dir.c_str(), W_OK) == 0;
}

// Whether writing `file` would overwrite one of the data directory's own files (the store, its
// journals and lock, the log, the event logs): by any name, link or path that leads there.
bool IsDataFile(const fs::path& file, const fs::path& dataDir) {
  struct stat target {};
  if (stat(file.c_str(), &target) == 0) {
    std::error_code ec;
    for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
      struct stat st {};
      if (stat(it->path().c_str(), &st) == 0 && st.st_dev == target.st_dev &&
          st.st_ino == target.st_ino)
        return true;
    }
    return false;
  }
  // Not there yet: a name the store or the game would create in the data directory.
  std::error_code ec;
  const fs::path parent = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
  if (ec || parent != fs::weakly_canonical(fs::absolute(dataDir, ec), ec)) return false;
  const std::string name = file.filename().string();
  return name.rfind(eng::SqlitePrefs::kFileName, 0) == 0 || name == app::kStoreLockFile ||
         name.ends_with(".log") || name.ends_with(".jsonl");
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

// The frame lengths of a recorded game, in order; then frames of the default length.
class FrameSchedule {
 public:
  void Add(double seconds, int64_t count) { runs_.push_back({seconds, count}); }
  bool empty() const { return runs_.empty(); }
  bool done() const { return next_ >= runs_.size(); }
  double Next(double fallback) {
    while (next_ < runs_.size() && used_ >= runs_[next_].count) {
      ++next_;
      used_ = 0;
    }
    if (next_ >= runs_.size()) return fallback;
    ++used_;
    const double dt = runs_[next_].seconds;
    if (used_ >= runs_[next_].count) {
      ++next_;
      used_ = 0;
    }
    return dt;
  }

 private:
  struct Run {
    double seconds;
    int64_t count;
  };
  std::vector<Run> runs_;
  size_t next_ = 0;
  int64_t used_ = 0;
};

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
    std::string text, why;
    if (!ReadFile(opt.scriptPath, text, why))
      return Fail("cannot read the script '" + sim::Shown(opt.scriptPath) + "': " + why);
    if (!sim::ParseScript(text, commands, error))
      return Fail(sim::Shown(opt.scriptPath) + ": " + error);
  }
  if (opt.autopilot && !commands.empty())
    return Fail("--autopilot plays by itself: give it no --script");
  // The script's own settings come out of the input stream; --seed and --pref win over them.
  std::vector<sim::PrefValue> prefs;
  FrameSchedule schedule;
  std::vector<sim::Command> input;
  for (sim::Command& c : commands) {
    if (c.kind == sim::CommandKind::Seed) {
      if (!opt.seedGiven) opt.seed = c.seed;
    } else if (c.kind == sim::CommandKind::Pref) {
      prefs.push_back(std::move(c.pref));
    } else if (c.kind == sim::CommandKind::Frames) {
      schedule.Add(c.frameSeconds, c.frameCount);
    } else {
      input.push_back(std::move(c));
    }
  }
  prefs.insert(prefs.end(), opt.prefs.begin(), opt.prefs.end());
  // A recording plays to its end unless told otherwise.
  const bool toTheEnd = !schedule.empty() && !opt.secondsGiven;

  const fs::path dataDir = eng::ResolveDataDir(opt.dataDir, app::kDataFolder);
  if (dataDir.empty()) return Fail("no data directory: give --data-dir or set HOME");
  // The report file must be writable before the run (checked without creating it), and none of
  // the player's own files; it is written only at the end.
  if (!opt.reportPath.empty()) {
    if (IsDataFile(opt.reportPath, dataDir))
      return Fail("the report '" + sim::Shown(opt.reportPath) +
                  "' would overwrite a file of the data directory");
    if (!Writable(opt.reportPath))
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
  {
    eng::PrefTransaction together;
    for (const sim::PrefValue& p : prefs) {
      if (p.text) {
        eng::Prefs::SetString(p.key, p.textValue);
      } else {
        eng::Prefs::SetInt(p.key, p.number);
      }
    }
  }
  int status = 0;
  {
    sim::Session session(opt.seed, opt.fps, opt.width, opt.height);
    sim::ScriptedInput scripted(std::move(input));
    std::optional<sim::Autopilot> autopilot;
    if (opt.autopilot) autopilot.emplace(scripted, opt.seed);
    session.ClearFrameTimes();
    session.LoadScene0();
    std::vector<sim::TimelinePoint> timeline;
    double nextMinute = 60.0;
    const double defaultFrame = 1.0 / opt.fps;
    while (toTheEnd ? !schedule.done() : session.seconds() < opt.seconds - 1e-9) {
      session.runner().SetFrameSeconds(static_cast<float>(schedule.Next(defaultFrame)));
      if (autopilot) autopilot->BeforeFrame(session.seconds());
      scripted.BeforeFrame(session.seconds());
      session.Step();
      if (session.seconds() >= nextMinute - 1e-9) {
        timeline.push_back(sim::PointOf(sim::Collect(session)));
        nextMinute += 60.0;
      }
    }
    sim::Report report = sim::Collect(session);
    report.timeline = std::move(timeline);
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
