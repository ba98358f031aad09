// One tween-manager update over 10,000 running tweens: floats behind setters, local positions of
// scene objects, half of each, and endless spins about one local axis. Target: at most 1 ms per update.
//
// BM_TweenFrame_SpinAndBob: whole runtime frames of a stage's decorations, N spinning coins (a turn about
// Y every 1.6 s) and N bobbing pickups (0.3 up and down in 0.8 s, from a routine), warmed for ten
// seconds so every bob has turned round many times. Counters: allocationsPerFrame (heap allocations per
// timed frame, which should be 0) and ns_per_animation.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_count.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "kodo/animation/spinning_anim.h"
#include "kodo/animation/yoyo_animation.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

void Populate(int floats, int positions, int spins, std::vector<float>& values) {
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
  for (int i = 0; i < spins; ++i) {
    engine::Transform& t = engine::SceneObject::Create("spinner")->transform();
    engine::Tweens::LocalRotate(&t, {0, 360, 0}, 1.6f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetUpdate(true);
  }
}

void Run(benchmark::State& state, int floats, int positions, int spins = 0) {
  engine::Runtime rt;
  std::vector<float> values;
  Populate(floats, positions, spins, values);
  rt.Frame(kFrame);  // every tween starts and reads its start value
  engine::TweenManager& manager = engine::TweenManager::Of(rt);
  if (manager.ActiveCount() != floats + positions + spins) state.SkipWithError("tweens did not start");
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench_support::Allocations();
    manager.Update();
    allocations += bench_support::Allocations() - before;
    benchmark::ClobberMemory();
  }
  const int count = floats + positions + spins;
  state.counters["tweens"] = count;
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocationsPerUpdate"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_TweenUpdate_Floats(benchmark::State& state) { Run(state, kTweens, 0); }
void BM_TweenUpdate_Positions(benchmark::State& state) { Run(state, 0, kTweens); }
void BM_TweenUpdate_Mixed(benchmark::State& state) { Run(state, kTweens / 2, kTweens / 2); }
void BM_TweenUpdate_Spins(benchmark::State& state) { Run(state, 0, 0, kTweens); }

BENCHMARK(BM_TweenUpdate_Floats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenUpdate_Positions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenUpdate_Mixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenUpdate_Spins)->Unit(benchmark::kMicrosecond);

void BM_TweenFrame_SpinAndBob(benchmark::State& state) {
  using engine::SceneObject;
  const int n = static_cast<int>(state.range(0));
  engine::Runtime rt;
  for (int i = 0; i < n; ++i) {
    // Laid out as the coin and booster-point templates are: the animated part under the placed root,
    // with a drawn child.
    SceneObject* coin = SceneObject::Create("Coin");
    coin->transform().SetLocalPosition({static_cast<float>(i), 1, 0});
    SceneObject* spin = SceneObject::Create("Spin", coin);
    SceneObject::Create("Face", spin);
    auto* spinning = spin->AddComponent<KodoExtension::Animation::SpinningAnim>();
    spinning->spinY = true;
    spinning->timeDo = 1.6f;

    SceneObject* point = SceneObject::Create("Booster Point");
    point->transform().SetLocalPosition({static_cast<float>(i), 1, 4});
    SceneObject* icon = SceneObject::Create("Icon", point);
    SceneObject::Create("Face", icon);
    auto* bob = icon->AddComponent<KodoExtension::Animation::YoYoAnimation>();
    bob->distance = 0.3f;
    bob->timeDo = 0.8f;
  }
  for (int i = 0; i < 600; ++i) rt.Frame(kFrame);
  // A bob is between tweens for the frame it turns round in.
  if (engine::TweenManager::Of(rt).ActiveCount() <= n) state.SkipWithError("the animations did not run");
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench_support::Allocations();
    rt.Frame(kFrame);
    allocations += bench_support::Allocations() - before;
  }
  state.counters["allocationsPerFrame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["ns_per_animation"] =
      benchmark::Counter(static_cast<double>(2 * n),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_TweenFrame_SpinAndBob)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
