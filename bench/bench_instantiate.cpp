// Instantiating a 1,000-object template (a tree of 10 x 10 x 10 with two components each level).
#include <benchmark/benchmark.h>

#include "engine/assets/instantiate.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace {

// Times the copying of a prebuilt component tree: BuildTemplate makes it once, before the loop,
// and each iteration instantiates it, then destroys the copy with the clock paused. Marker's
// reflected fields are plain values and a reference, which on the leaves points to another object
// of the same tree.
class Marker : public engine::Component {
 public:
  int value = 1;
  float weight = 2;
  engine::Vector3 offset{1, 2, 3};
  engine::Ref<engine::Transform> link;
  static void Reflect(engine::TypeBuilder<Marker>& t) {
    t.Field("value", &Marker::value).Field("weight", &Marker::weight).Field("offset", &Marker::offset).Field("link", &Marker::link);
  }
};

std::unique_ptr<engine::SceneObject> BuildTemplate() {
  auto root = engine::SceneObject::CreatePrototype("Root");
  int count = 1;
  for (int a = 0; a < 10; ++a) {
    auto pa = engine::SceneObject::CreatePrototype("A");
    ++count;
    for (int b = 0; b < 10; ++b) {
      auto pb = engine::SceneObject::CreatePrototype("B");
      ++count;
      // The count check stops only leaves: under the last A, the ninth B starts at 992 and gets
      // eight, the tenth none.
      for (int c = 0; c < 9 && count < 1000; ++c, ++count) {
        auto pc = engine::SceneObject::CreatePrototype("C");
        auto* m = pc->AddComponent<Marker>();
        // Stays valid when pb is moved below, since only the owning pointer moves.
        m->link = &pb->transform();
        pb->AdoptPrototypeChild(std::move(pc));
      }
      pb->AddComponent<Marker>();
      pa->AdoptPrototypeChild(std::move(pb));
    }
    root->AdoptPrototypeChild(std::move(pa));
  }
  return root;
}

void BM_Instantiate1000(benchmark::State& state) {
  engine::TypeRegistry::RegisterComponent<Marker>("Marker");
  engine::Runtime rt;
  auto prototype = BuildTemplate();
  for (auto _ : state) {
    engine::SceneObject* copy = engine::Instantiate(*prototype);
    // No frame runs in this loop, so the copy is destroyed immediately, untimed.
    state.PauseTiming();
    engine::SceneObject::DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate1000)->Unit(benchmark::kMillisecond);

}  // namespace
