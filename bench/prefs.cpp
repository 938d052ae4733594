// Latency and throughput of the on-disk preference store: one committed write per SetInt or
// SetString, and a read. Goals: median write at most 30 us, at least 30,000 writes per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs.h"

namespace {

class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "goldshaft-bench-XXXXXX");
    dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
    store_ = eng::SqlitePrefs::Open(dir_, &error_);
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  eng::SqlitePrefs* get() { return store_.get(); }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path dir_;
  std::string error_;
  std::unique_ptr<eng::SqlitePrefs> store_;
};

// Times each operation on its own, so the median is of single calls, not of batches.
template <class Op>
void RunTimed(benchmark::State& state, Op op) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> us;
  us.reserve(1 << 20);
  int64_t i = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    op(i++);
    const auto t1 = Clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  if (us.empty()) return;
  auto at = [&](double q) {
    auto nth = us.begin() + static_cast<ptrdiff_t>(q * static_cast<double>(us.size() - 1));
    std::nth_element(us.begin(), nth, us.end());
    return *nth;
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["ops_per_s"] =
      benchmark::Counter(static_cast<double>(i), benchmark::Counter::kIsRate);
}

// The game's hottest write: the coin balance, over and over on one key.
void BM_SetInt(benchmark::State& state) {
  ScratchStore s;
  if (!s.get()) return state.SkipWithError(s.error().c_str());
  RunTimed(state, [&](int64_t i) { s.get()->SetInt("VIRTUAL_CURRENCY", static_cast<int32_t>(i)); });
}
BENCHMARK(BM_SetInt)->UseRealTime();

// Time stamps and selections: short texts spread over a handful of keys.
void BM_SetString(benchmark::State& state) {
  ScratchStore s;
  if (!s.get()) return state.SkipWithError(s.error().c_str());
  const std::string keys[] = {"DAILY_OFFER_TIME", "DAILY_RATE_TIME", "Lift", "Bag", "Axe"};
  RunTimed(state, [&](int64_t i) {
    s.get()->SetString(keys[i % 5], "2024-06-11 12:00:" + std::to_string(i % 60));
  });
}
BENCHMARK(BM_SetString)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  ScratchStore s;
  if (!s.get()) return state.SkipWithError(s.error().c_str());
  for (int k = 0; k < 40; ++k) s.get()->SetInt("WorkerAbility" + std::to_string(k), k);
  const std::string keys[] = {"WorkerAbility3", "WorkerAbility17", "VIRTUAL_CURRENCY"};
  int64_t sum = 0;
  RunTimed(state, [&](int64_t i) { sum += s.get()->GetInt(keys[i % 3]); });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetInt)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
