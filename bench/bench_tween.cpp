// One tween-manager update over 10,000 running tweens: floats behind setters, local positions of
// scene objects, and half of each. Target: at most 1 ms per update.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace {

constexpr int kTweens = 10000;

void Populate(int floats, int positions, std::vector<float>& values) {
  values.assign(static_cast<std::size_t>(floats), 0.0f);
  for (int i = 0; i < floats; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f)
        .SetEase(engine::Ease::InOutSine);
  }
  for (int i = 0; i < positions; ++i) {
    engine::Transform& t = engine::SceneObject::Create("mover")->transform();
    engine::Tweens::MoveLocal(&t, {static_cast<float>(i), 1, 2}, 1e6f).SetEase(engine::Ease::OutQuad);
  }
}

void Run(benchmark::State& state, int floats, int positions) {
  engine::Runtime rt;
  std::vector<float> values;
  Populate(floats, positions, values);
  rt.Frame(1.0f / 60.0f);  // every tween starts and reads its start value
  engine::TweenManager& manager = engine::TweenManager::Of(rt);
  if (manager.ActiveCount() != floats + positions) state.SkipWithError("tweens did not start");
  for (auto _ : state) {
    manager.Update();
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = floats + positions;
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(floats + positions),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TweenUpdate_Floats(benchmark::State& state) { Run(state, kTweens, 0); }
void BM_TweenUpdate_Positions(benchmark::State& state) { Run(state, 0, kTweens); }
void BM_TweenUpdate_Mixed(benchmark::State& state) { Run(state, kTweens / 2, kTweens / 2); }

BENCHMARK(BM_TweenUpdate_Floats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenUpdate_Positions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenUpdate_Mixed)->Unit(benchmark::kMicrosecond);

}  // namespace
