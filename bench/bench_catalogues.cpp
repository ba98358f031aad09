// Loading the four catalogues the way the progress store does at start: each asynchronously, one
// after the other, frames running in between. Counts the whole time until IsLoaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/memory_settings_store.h"
#include "game/datas/data_manager_s.h"
#include "game/install.h"

namespace {

void BM_LoadFourCatalogues(benchmark::State& state) {
  Game::Install();
  engine::MemorySettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  int frames = 0;
  for (auto _ : state) {
    engine::Runtime rt;  // a fresh cache each time
    DataManagerS* data = engine::SceneObject::Create("data")->AddComponent<DataManagerS>();
    while (!data->IsLoaded()) {
      rt.Frame(1.0f / 60.0f);
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  engine::SettingsStore::SetCurrent(nullptr);
}
BENCHMARK(BM_LoadFourCatalogues)->Unit(benchmark::kMillisecond);

}  // namespace
