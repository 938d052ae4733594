// goldshaft-soak: a long session of the autopilot, in runs of the simulator one after another on
// the same data directory (each start reloads what the last one saved), with the resident memory
// of each run sampled. It checks what must hold however long the game is played:
//   - every run ends by itself, without a sanitizer report;
//   - the gold is always accounted: what the boxes and the lift hold is the mined-but-unsold
//     counter, every simulated minute;
//   - the coins never go below zero and the coins earned never go down;
//   - each run starts with the progress the one before stored: coins, shafts, worker levels,
//     items, tutorial;
//   - memory stays flat once a run has warmed up.
// It prints what each run reached, and the figures of the whole session.
//
//   goldshaft-soak [--hours H | --minutes M] [--restart-minutes R] [--seed N] [--work DIR]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Options {
  double minutes = 600;         // ten hours
  double restartMinutes = 60;   // a new run every simulated hour
  unsigned long long seed = 1;  // run k plays with seed + k
  fs::path work;
};

bool Number(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out > 0;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Resident memory of a running process, in MB; 0 once it is gone.
double ResidentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

struct Run {
  int status = -1;
  double wallSeconds = 0;
  std::vector<double> rssMb;  // one sample every tenth of a second of wall time
  json report;
  std::string err;
};

Run Simulate(const fs::path& sim, const Options& o, int k, double seconds) {
  const fs::path report = o.work / ("run-" + std::to_string(k) + ".json");
  const fs::path err = o.work / ("run-" + std::to_string(k) + ".err");
  std::vector<std::string> args = {sim.string(),
                                   "--data-dir",
                                   (o.work / "data").string(),
                                   "--autopilot",
                                   "--seed",
                                   std::to_string(o.seed + static_cast<unsigned long long>(k)),
                                   "--seconds",
                                   std::to_string(seconds),
                                   "--report",
                                   report.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  Run r;
  // Under AddressSanitizer, freed memory waits in a quarantine of up to 256 MB, which would look
  // like growth: held to 8 MB, resident memory measures the game's own (freed blocks are still
  // checked while they wait).
  std::vector<std::string> envText;
  std::string asan = "quarantine_size_mb=8";
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    if (kv.rfind("ASAN_OPTIONS=", 0) == 0) {
      asan = kv.substr(13) + ":" + asan;
    } else {
      envText.push_back(kv);
    }
  }
  envText.push_back("ASAN_OPTIONS=" + asan);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) {
    r.err = "cannot start " + sim.string();
    return r;
  }
  posix_spawn_file_actions_destroy(&fa);
  int ws = 0;
  while (waitpid(pid, &ws, WNOHANG) == 0) {
    if (const double mb = ResidentMb(pid); mb > 0) r.rssMb.push_back(mb);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  r.err = Slurp(err);
  try {
    r.report = json::parse(Slurp(report));
  } catch (const json::exception&) {
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const std::string v = i + 1 < argc ? argv[i + 1] : "";
    double n = 0;
    if (a == "--hours" && Number(v, n)) {
      o.minutes = n * 60;
    } else if (a == "--minutes" && Number(v, n)) {
      o.minutes = n;
    } else if (a == "--restart-minutes" && Number(v, n)) {
      o.restartMinutes = n;
    } else if (a == "--seed" && Number(v, n)) {
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--work" && !v.empty()) {
      o.work = v;
    } else {
      std::fprintf(stderr,
                   "usage: goldshaft-soak [--hours H | --minutes M] [--restart-minutes R] "
                   "[--seed N] [--work DIR]\n");
      return 2;
    }
    ++i;
  }
  const fs::path sim = fs::read_symlink("/proc/self/exe").parent_path() / "goldshaft-sim";
  if (o.work.empty()) o.work = fs::temp_directory_path() / "goldshaft-soak";
  std::error_code ec;
  fs::remove_all(o.work / "data", ec);
  fs::create_directories(o.work, ec);

  std::vector<std::string> failures;
  auto fail = [&](int k, const std::string& why) {
    failures.push_back("run " + std::to_string(k) + ": " + why);
  };
  json previousEnd;
  json timeline = json::array();  // the whole session's, minutes counted from its start
  double done = 0;
  std::printf("%4s %8s %12s %12s %7s %8s %-18s %9s %9s %8s\n", "run", "minutes", "coins", "earned",
              "shafts", "workers", "axe/bag/lift", "rss MB", "peak MB", "wall s");
  for (int k = 0; done < o.minutes - 1e-9; ++k) {
    const double minutes = std::min(o.restartMinutes, o.minutes - done);
    Run r = Simulate(sim, o, k, minutes * 60.0);
    const json& j = r.report;
    if (r.status != 0) fail(k, "the simulator ended with status " + std::to_string(r.status));
    for (const char* bad : {"runtime error", "AddressSanitizer", "LeakSanitizer", "ERROR:"})
      if (r.err.find(bad) != std::string::npos)
        fail(k, std::string("a sanitizer report (") + bad + ")");
    if (!j.is_object()) {
      fail(k, "no report");
      break;
    }
    long long lastEarned = 0;
    for (const json& p : j["timeline"]) {
      const double unsold = p["unsoldGold"].get<double>(), inMine = p["goldInMine"].get<double>();
      if (std::abs(unsold - inMine) > 0.5 + 1e-6 * unsold)
        fail(k, "minute " + p["minute"].dump() + ": " + std::to_string(inMine) +
                    " gold in the mine against " + std::to_string(unsold) + " unsold");
      if (p["coins"].get<long long>() < 0)
        fail(k, "minute " + p["minute"].dump() + ": coins below 0");
      const long long earned = p["coinsEarned"].get<long long>();
      if (earned < lastEarned) fail(k, "minute " + p["minute"].dump() + ": coins earned went down");
      lastEarned = earned;
      json q = p;
      q["minute"] = done + p["minute"].get<double>();
      q["run"] = k;
      timeline.push_back(q);
    }
    if (j["coins"].get<long long>() < 0) fail(k, "coins below 0 at the end");
    if (k > 0 && j["stored"]["atStart"] != previousEnd)
      fail(k, "started with " + j["stored"]["atStart"].dump() + " where the run before stored " +
                  previousEnd.dump());
    previousEnd = j["stored"]["atEnd"];
    // Flat once warmed up: the first purchases and pop-ups of a run build what they show, which
    // takes its first few simulated minutes (a quarter of a long run, more of a short one); after
    // that, at most a little more.
    double settled = 0, peak = 0;
    if (!r.rssMb.empty()) {
      const double warm = std::clamp(3.0 / minutes, 0.25, 0.6);
      const size_t from = static_cast<size_t>(warm * static_cast<double>(r.rssMb.size()));
      settled = r.rssMb[from];
      peak = *std::max_element(r.rssMb.begin() + static_cast<long>(from), r.rssMb.end());
      if (r.rssMb.size() >= 8 && peak > settled + std::max(16.0, 0.1 * settled))
        fail(k, "resident memory grew from " + std::to_string(settled) + " MB to " +
                    std::to_string(peak) + " MB after warming up");
    }
    const json& items = j["items"];
    const std::string gear = items["axe"].get<std::string>() + "/" +
                             items["bag"].get<std::string>() + "/" +
                             items["lift"].get<std::string>();
    std::printf("%4d %8.1f %12lld %12lld %7d %8d %-18s %9.1f %9.1f %8.1f\n", k, done + minutes,
                j["coins"].get<long long>(), j["coinsEarned"].get<long long>(),
                j["shafts"].get<int>(), j["workers"].get<int>(), gear.c_str(), settled, peak,
                r.wallSeconds);
    std::fflush(stdout);
    done += minutes;
  }

  // The figures: coins earned each hour of the session, and how deep it was at a few moments.
  std::printf("\nsimulated %.1f minutes in %zu minute entries\n", done, timeline.size());
  long long earnedBefore = 0, hourEarned = 0;
  int hour = 1;
  long long runEarned = 0;  // earnings count from each run's start: add them up
  long long total = 0;
  double lastMinute = 0;
  int run = 0;
  for (const json& p : timeline) {
    const long long e = p["coinsEarned"].get<long long>();
    if (p["run"].get<int>() != run) {
      run = p["run"].get<int>();
      runEarned = 0;
    }
    total += e - runEarned;
    runEarned = e;
    const double minute = p["minute"].get<double>();
    for (double mark : {10.0, 60.0, 600.0})
      if (minute >= mark - 1e-6 && lastMinute < mark - 1e-6)
        std::printf("after %5.0f minutes: %d shafts, %d workers, %lld coins earned\n", mark,
                    p["shafts"].get<int>(), p["workers"].get<int>(), total);
    if (minute >= 60.0 * hour - 1e-6) {
      hourEarned = total - earnedBefore;
      std::printf("hour %2d: %lld coins earned\n", hour, hourEarned);
      earnedBefore = total;
      ++hour;
    }
    lastMinute = minute;
  }
  if (!failures.empty()) {
    for (const std::string& f : failures) std::fprintf(stderr, "goldshaft-soak: %s\n", f.c_str());
    return 1;
  }
  std::printf("goldshaft-soak: every check held\n");
  return 0;
}
