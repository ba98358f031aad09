// Navigation queries an agent asks each decision, over two 10 m platforms joined by a link.
//   BM_NavFindPath: a complete path across the link (corners and length).
//   BM_NavSamplePosition, BM_NavRaycast: a nearest-point search and a cast to the platform edge.
// Counter: heap allocations per query, through operator new and Detour's allocator (0 once warm).
//   BM_NavCrowdStep: one NavigationWorld::Step (the crowd and the transforms) with 8 agents walking
//     back and forth on a 12 x 100 m floor in each other's way; allocations per step.
//   BM_NavWorldBuild: NavigationWorld::Rebuild over Neon City as the game loads it (six stages), with
//     12 surfaces along it on the ground layer: gathering the colliders, Recast, Detour and the crowd,
//     in this thread's CPU time.
#include <DetourAlloc.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_query.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "game/stage/stage_manager_s.h"
#include "play_scene.h"

namespace {
void* CountedDetourAlloc(size_t size, dtAllocHint) {
  bench_support::CountAllocation(size);
  return std::malloc(size);
}
void DetourFree(void* p) { std::free(p); }
}  // namespace

namespace {

using namespace engine;

void AddPlatform(NavMeshBuildInput& in, float x0, float x1) {
  const int b = static_cast<int>(in.vertices.size());
  in.vertices.insert(in.vertices.end(), {{x0, 0, 0}, {x0, 0, 4}, {x1, 0, 4}, {x1, 0, 0}});
  in.triangles.push_back({b, b + 1, b + 2});
  in.triangles.push_back({b, b + 2, b + 3});
}

std::unique_ptr<NavMesh> GapCourse() {
  dtAllocSetCustom(CountedDetourAlloc, DetourFree);
  NavMeshBuildInput in;
  AddPlatform(in, 0, 10);
  AddPlatform(in, 12, 22);
  in.links.push_back({{9, 0, 2}, {13, 0, 2}, 0.5f, false, kNavWalkableArea, 1, 0});
  std::string error;
  auto mesh = BuildNavMesh(in, error);
  if (!mesh) std::abort();
  return mesh;
}

template <class Query>
void Run(benchmark::State& state, Query query) {
  query();  // warm: output storage grown
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench_support::Allocations();
    query();
    allocations += bench_support::Allocations() - before;
  }
  state.counters["allocs/query"] =
      static_cast<double>(allocations) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_NavFindPath(benchmark::State& state) {
  const auto mesh = GapCourse();
  NavPath path;
  Run(state, [&] {
    if (!mesh->FindPath({2, 0, 2}, {20, 0, 3}, kNavAllAreas, path) || !path.complete) std::abort();
    benchmark::DoNotOptimize(PathLength(path.corners));
  });
}
BENCHMARK(BM_NavFindPath);

void BM_NavSamplePosition(benchmark::State& state) {
  const auto mesh = GapCourse();
  Run(state, [&] { benchmark::DoNotOptimize(mesh->SamplePosition({11, 1, 2}, 3, kNavAllAreas)); });
}
BENCHMARK(BM_NavSamplePosition);

void BM_NavRaycast(benchmark::State& state) {
  const auto mesh = GapCourse();
  Run(state, [&] { benchmark::DoNotOptimize(mesh->Raycast({5, 0, 2}, {1, 0, 1}, 20, kNavAllAreas)); });
}
BENCHMARK(BM_NavRaycast);

constexpr float kStep = 1.0f / 50.0f;

// CPU seconds of this thread: the build's work, not the time other processes took the core.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_NavCrowdStep(benchmark::State& state) {
  dtAllocSetCustom(CountedDetourAlloc, DetourFree);
  engine::Runtime rt;
  SceneObject* floor = SceneObject::Create("floor");
  floor->transform().SetPosition({0, -0.5f, 50});
  floor->AddComponent<BoxCollider>()->size = {12, 1, 100};
  SceneObject* area = SceneObject::Create("surface");
  area->transform().SetPosition({0, 0, 50});
  area->AddComponent<NavMeshSurface>()->size = {12, 4, 100};
  NavigationWorld& world = NavigationWorld::Of(rt);
  if (!world.Rebuild().built) std::abort();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 8; ++i) {
    SceneObject* o = SceneObject::Create("agent " + std::to_string(i));
    o->transform().SetPosition({static_cast<float>(i % 4) * 2.5f - 4, 0, i < 4 ? 5.0f : 95.0f});
    auto* a = o->AddComponent<NavMeshAgent>();
    a->avoidancePriority = 50 + i;
    agents.push_back(a);
  }
  // Each agent walks to the far end and back, crossing the others on the way.
  auto retarget = [&] {
    for (NavMeshAgent* a : agents) {
      if (a->hasPath()) continue;
      const Vector3 p = a->transform().position();
      if (!a->SetDestination({-p.x, 0, p.z < 50 ? 95.0f : 5.0f})) std::abort();
    }
  };
  retarget();
  for (int i = 0; i < 200; ++i) world.Step(kStep);  // warm: paths found, corridors grown
  long allocations = 0;
  int steps = 0;
  for (auto _ : state) {
    const long before = bench_support::Allocations();
    world.Step(kStep);
    allocations += bench_support::Allocations() - before;
    if (++steps % 50 == 0) {
      state.PauseTiming();
      retarget();
      state.ResumeTiming();
    }
  }
  state.counters["allocs/step"] =
      static_cast<double>(allocations) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_NavCrowdStep);

void BM_NavWorldBuild(benchmark::State& state) {
  bench_scene::PlayScene scene;
  if (!scene.data->IsLoaded()) {
    state.SkipWithError("the catalogues did not load");
    return;
  }
  scene.StartStages();
  scene.Settle();
  if (!scene.stages || scene.stages->IsLoadingWorld() || !scene.errors.empty()) {
    state.SkipWithError("the world did not load");
    return;
  }
  // The course's extent along z, from the ground-layer boxes above the floor far below.
  std::vector<BoxCollider*> boxes;
  engine::FindObjectsOfType<BoxCollider>(boxes);
  float zMin = 1e9f, zMax = -1e9f;
  for (const BoxCollider* b : boxes) {
    const Vector3 p = b->transform().position();
    if (b->sceneObject().layer() != bench_scene::kGround || p.y < -20) continue;
    zMin = std::min(zMin, p.z);
    zMax = std::max(zMax, p.z);
  }
  constexpr int kSurfaces = 12;
  const float length = (zMax - zMin + 20) / kSurfaces;
  for (int i = 0; i < kSurfaces; ++i) {
    SceneObject* o = SceneObject::Create("surface " + std::to_string(i));
    o->transform().SetPosition({0, 20, zMin - 10 + length * (static_cast<float>(i) + 0.5f)});
    auto* s = o->AddComponent<NavMeshSurface>();
    s->size = {40, 60, length};
    s->layerMask = engine::LayerMask::Of({bench_scene::kGround});
  }
  NavigationWorld& world = NavigationWorld::Of(*scene.rt);
  int polygons = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    const engine::NavigationBuildReport report = world.Rebuild();
    state.SetIterationTime(ThreadSeconds() - t0);
    if (!report.built) {
      state.SkipWithError(report.error.c_str());
      return;
    }
    polygons = report.polygons;
  }
  state.counters["polygons"] = polygons;
  state.counters["courseMetres"] = zMax - zMin;
}
BENCHMARK(BM_NavWorldBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
