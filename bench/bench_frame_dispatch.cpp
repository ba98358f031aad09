// Frame-hook dispatch over 10,000 components, against a plain loop of virtual calls; what an empty
// runtime costs to make and end. The frames report allocationsPerFrame (a warm frame that allocates
// fails the run).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "allocation_count.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

constexpr int kCount = 10000;

class Spinner : public engine::Component {
 public:
  float angle = 0;
  void FrameTick() override { angle += 0.5f; }
};

void BM_SceneFrameTicks(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < kCount; ++i) engine::SceneObject::Create("s")->AddComponent<Spinner>();
  rt.Frame(1.0f / 60.0f);  // first-frame hooks
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    rt.scene().FrameTick();
    benchmark::ClobberMemory();
    allocations += warm.Made();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SceneFrameTicks)->Unit(benchmark::kMicrosecond);

// The same components, called straight from a vector: the floor the host's dispatch is held to.
void BM_PlainVirtualLoop(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<engine::Component*> items;
  for (int i = 0; i < kCount; ++i) items.push_back(engine::SceneObject::Create("s")->AddComponent<Spinner>());
  for (auto _ : state) {
    for (engine::Component* c : items) c->FrameTick();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// A whole frame with nothing else to do: clocks, starts, ticks, routines, destruction.
void BM_WholeFrame(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < kCount; ++i) engine::SceneObject::Create("s")->AddComponent<Spinner>();
  rt.Frame(1.0f / 60.0f);
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    rt.Frame(1.0f / 60.0f);
    allocations += warm.Made();
  }
  bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

// A runtime that never uses physics, tweens, the renderer or navigation: tests and tools make many.
void BM_EmptyRuntime(benchmark::State& state) {
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench_support::Allocations();
    {
      engine::Runtime rt;
      benchmark::DoNotOptimize(&rt);
    }
    allocations = bench_support::Allocations() - before;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_EmptyRuntime);

}  // namespace
