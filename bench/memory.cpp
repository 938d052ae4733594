// The game's heap headless: what scene 0 holds with N bought shafts of six workers after 20 s of
// play, counted two ways. "new_MB" is every live allocation made through operator new (the game,
// the engine and the standard library's containers), counted by this program's own operator new
// and delete; "malloc_MB" is everything malloc hands out and the process has not freed (glibc's
// mallinfo2: the above plus Bullet's and SQLite's own allocations and the C library's). Both count
// from the start of main, so the benchmark library's own heap is left out and what the game keeps
// for the whole process (registered content, shared meshes) is in; "new_peak_MB" is the most live
// at any moment of the run. "rss_MB" is the whole process's resident memory at the end of the run.
//
//   bench_memory --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

#include "app/sim/session.h"
#include "core/constants.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

std::atomic<int64_t> g_live{0}, g_peak{0};
int64_t g_newAtStart = 0, g_mallocAtStart = 0;

void* Count(void* p) {
  if (!p) throw std::bad_alloc();
  const int64_t now = g_live.fetch_add(static_cast<int64_t>(malloc_usable_size(p))) +
                      static_cast<int64_t>(malloc_usable_size(p));
  int64_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void Uncount(void* p) {
  if (p) g_live.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
}

double MB(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

int64_t MallocInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<int64_t>(m.uordblks + m.hblkhd);  // in the arenas and mapped on their own
}

int64_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

constexpr int kSixWorkers = 5;  // the worker level with six miners

void BM_HeadlessMine(benchmark::State& state) {
  const int shafts = static_cast<int>(state.range(0));
  g_peak.store(g_live.load());
  int64_t newAfter = 0, mallocAfter = 0, peak = 0, resident = 0;
  for (auto _ : state) {
    eng::MemoryPrefs prefs;
    std::optional<eng::PrefStoreScope> scope;
    scope.emplace(prefs);
    if (shafts > 0) eng::Prefs::SetInt(Keys::shaftIndex, shafts);
    for (int i = 0; i <= shafts && shafts > 0; ++i)
      eng::Prefs::SetInt(Keys::WorkerAbility(i), kSixWorkers);
    sim::Session s(1, 60);
    s.LoadScene0();
    s.RunFor(20.0);
    newAfter = g_live.load(), mallocAfter = MallocInUse(), peak = g_peak.load();
    resident = ResidentBytes();
  }
  state.counters["new_MB"] = MB(newAfter - g_newAtStart);
  state.counters["new_peak_MB"] = MB(peak - g_newAtStart);
  state.counters["malloc_MB"] = MB(mallocAfter - g_mallocAtStart);
  state.counters["rss_MB"] = MB(resident);
}
BENCHMARK(BM_HeadlessMine)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

void* operator new(std::size_t n) { return Count(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return Count(std::malloc(n ? n : 1)); }
void* operator new(std::size_t n, std::align_val_t a) {
  return Count(std::aligned_alloc(
      static_cast<std::size_t>(a),
      (n + static_cast<std::size_t>(a) - 1) & ~(static_cast<std::size_t>(a) - 1)));
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { Uncount(p), std::free(p); }
void operator delete[](void* p) noexcept { Uncount(p), std::free(p); }
void operator delete(void* p, std::size_t) noexcept { Uncount(p), std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncount(p), std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Uncount(p), std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Uncount(p), std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Uncount(p), std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Uncount(p), std::free(p);
}

int main(int argc, char** argv) {
  g_newAtStart = g_live.load(), g_mallocAtStart = MallocInUse();
  eng::SetLogToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
