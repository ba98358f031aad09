// Navigation queries an agent asks each decision, over two 10 m platforms joined by a link.
//   BM_NavFindPath: a complete path across the link (corners and length).
//   BM_NavSamplePosition, BM_NavRaycast: a nearest-point search and a cast to the platform edge.
// Counter: heap allocations per query, through operator new and Detour's allocator (0 once warm).
#include <DetourAlloc.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "allocation_count.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_builder.h"

namespace {
void* CountedDetourAlloc(size_t size, dtAllocHint) {
  bench_support::CountAllocation();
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

}  // namespace
