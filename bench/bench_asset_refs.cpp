// One use of an asset reference, as a component makes every frame: to a loaded asset, and to a broken
// file (bad JSON), whose failure is remembered and whose file is looked at again about once a second.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace {

class Tint : public engine::DataAsset {
 public:
  float strength = 1;
  static void Reflect(engine::TypeBuilder<Tint>& t) { t.Field("strength", &Tint::strength); }
};

struct Assets {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vl_bench_refs_" + std::to_string(::getpid()));
  std::string previousRoot = engine::Resources::root();
  Assets() {
    engine::TypeRegistry::RegisterAsset<Tint>("Tint");
    std::filesystem::create_directories(dir / "Datas");
    std::ofstream(dir / "Datas/Good.json") << R"({"type": "Tint", "strength": 2})";
    // A large broken file: each re-read would cost a full read and parse.
    std::ofstream bad(dir / "Datas/Bad.json");
    bad << R"({"type": "Tint", "strength": [)";
    for (int i = 0; i < 200000; ++i) bad << "1, ";
    engine::Resources::SetRoot(dir.string());
    engine::Log::SetStderr(false);
  }
  ~Assets() {
    engine::Log::SetStderr(true);
    engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(dir);
  }
};

void UseRef(benchmark::State& state, const char* path) {
  Assets assets;
  engine::Runtime rt;
  engine::AssetRef<Tint> ref(path);
  const bool expectLoaded = ref.Get() != nullptr;
  for (auto _ : state) {
    Tint* t = ref.Get();
    benchmark::DoNotOptimize(t);
    if ((t != nullptr) != expectLoaded) state.SkipWithError("the reference changed");
  }
}

void BM_AssetRefLoaded(benchmark::State& state) { UseRef(state, "Datas/Good"); }
void BM_AssetRefBroken(benchmark::State& state) { UseRef(state, "Datas/Bad"); }

}  // namespace

BENCHMARK(BM_AssetRefLoaded);
BENCHMARK(BM_AssetRefBroken);
