// Start-up as a player meets it: from the exec of the game to its first frame shown, the whole
// process (loading the program and its libraries, the store, the window and GL context, shaders,
// atlases, sound, scene 0), offscreen. Every run starts the game afresh with --frames 1 and reads
// the moment of its first frame (--print-first-frame) against the moment before the exec; the
// store is made by an untimed first run, as a returning player has one. Medians and ranges over
// the repetitions:
//
//   bench_startup                     the goldshaft next to this program
//   GS_GAME=path/to/goldshaft bench_startup
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string GamePath() {
  if (const char* p = std::getenv("GS_GAME")) return p;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "goldshaft").string();
}

// Runs the game once with `extra` options; the nanoseconds from just before the exec to its first
// frame, or -1 when it did not show one.
int64_t RunOnce(const std::string& dataDir, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {GamePath(), "--data-dir", dataDir,
                                   "--frames", "1",          "--print-first-frame"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  pid_t pid = 0;
  const int64_t start = MonotonicNs();
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return -1;
  }
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const size_t at = text.find("first-frame-ns ");
  if (at == std::string::npos) return -1;
  return std::atoll(text.c_str() + at + 15) - start;
}

// Args: multisampling on (1, --msaa) or off (0, --no-msaa); audio on (1) or --no-audio (0).
void BM_ExecToFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::vector<std::string> extra = {"--size", "540x960"};
  // Asked for either way: by default the game leaves multisampling off under a software
  // rasteriser, which is what this machine has.
  extra.push_back(state.range(0) == 0 ? "--no-msaa" : "--msaa");
  if (state.range(1) == 0) extra.push_back("--no-audio");
  char pattern[] = "/tmp/gs-startup-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir || RunOnce(dir, extra) < 0) {
    state.SkipWithError("the game did not show a first frame (is goldshaft built?)");
    return;
  }
  for (auto _ : state) {
    const int64_t ns = RunOnce(dir, extra);
    if (ns < 0) {
      state.SkipWithError("a run showed no first frame");
      break;
    }
    state.SetIterationTime(static_cast<double>(ns) * 1e-9);
  }
  std::filesystem::remove_all(dir);
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(BM_ExecToFirstFrame)
    ->ArgNames({"msaa", "audio"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
