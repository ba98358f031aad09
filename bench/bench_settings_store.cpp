// SqliteSettingsStore reads and writes on a temporary file. Targets (medians): get <= 5 us, set <= 100 us.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/sqlite_settings_store.h"

namespace {

// A store in a fresh temporary directory, filled with the keys a game of some hours has written.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    store_ = engine::SqliteSettingsStore::Open(dir_ + "/settings.db");
    if (!store_) return;
    for (int i = 0; i < 300; ++i) {
      store_->SetInt("FEATURE_UNLOCKED_item" + std::to_string(i), i % 2);
      store_->SetString("using_item_catalogue" + std::to_string(i), "item" + std::to_string(i));
    }
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  engine::SqliteSettingsStore* get() { return store_.get(); }

 private:
  std::string dir_;
  std::unique_ptr<engine::SqliteSettingsStore> store_;
};

void BM_GetInt(benchmark::State& state) {
  BenchStore bench;
  auto* store = bench.get();
  if (!store) return state.SkipWithError("cannot open the store");
  store->SetInt("coin", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("coin", 0));
}

void BM_SetInt(benchmark::State& state) {
  BenchStore bench;
  auto* store = bench.get();
  if (!store) return state.SkipWithError("cannot open the store");
  int value = 0;
  for (auto _ : state) {
    if (!store->SetInt("coin", ++value)) return state.SkipWithError("write failed");
  }
}

void BM_GetString(benchmark::State& state) {
  BenchStore bench;
  auto* store = bench.get();
  if (!store) return state.SkipWithError("cannot open the store");
  store->SetString("text", std::string(static_cast<std::size_t>(state.range(0)), 'x'));
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("text", ""));
}

void BM_SetString(benchmark::State& state) {
  BenchStore bench;
  auto* store = bench.get();
  if (!store) return state.SkipWithError("cannot open the store");
  std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  std::size_t i = 0;
  for (auto _ : state) {
    text[i++ % text.size()] ^= 1;  // a changing value, as real writes are
    if (!store->SetString("text", text)) return state.SkipWithError("write failed");
  }
}

// 16 bytes is a name or an ID; 1 KiB is a JSON record such as the ad settings.
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SetInt)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GetString)->Arg(16)->Arg(1024)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SetString)->Arg(16)->Arg(1024)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
