// Frame cost against the number of level objects. The loaded "Neon City" gets sets of every
// level-object kind (as in bench_level_frame's dense stages) until its dynamic parts hold about N
// level objects, spread evenly over its six stages: up to 20 sets a stage along its road, which the
// rider rides through, the rest in rows 200 m to either side, which nobody enters. The rider rides
// every stage in turn (put back at the next one when he dies, falls or has ridden six seconds); one
// physics tick per frame, timed as this thread's CPU time, no rendering.
//
// Beside it, in the same run: Bullet's stepSimulation alone on a copy of the world (engine::BareWorld),
// brought to where the frame left the world before each of its steps and given the same poses of
// kinematic bodies and moved scenery as the frame gave them, as a bare application would, so Bullet's
// work for the movers counts as the library's. Counters:
// levelObjects (in the dynamic parts, the authored ones included; a size below the authored count
// runs the world as authored), bulletMicros (the bare step per frame), ratio (frame ÷ bare step),
// allocationsPerFrame (heap allocations per timed frame, after a warm-up ride over every stage),
// bareMoves and bareChanges (per frame, the copy's moves and its objects added or gone), movingShare (timed
// frames in which the rider was moving), ticking (components that frame, late or physics ticks reach at the
// end: idle level objects are not among them), unloadMillis (CPU time of the frame that destroys every
// dynamic part, as leaving the world does; one sample). Every size times the same number of frames, so each
// covers the same ride.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "allocation_count.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/bare_world.h"
#include "engine/physics/physics_world.h"
#include "game/level/movers/ship_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "game/stage/stage_s.h"
#include "game/stage/world_manager_s.h"
#include "kodo/audio/audio_manager.h"
#include "level_objects.h"
#include "play_scene.h"

namespace {

using bench_scene::kFrame;
using bench_scene::ThreadSeconds;
using engine::SceneObject;
using engine::Vector3;
constexpr int kRideFrames = 360;
constexpr int kRoadSets = 20;
constexpr float kRowSpacing = 200;
constexpr int kTimedFrames = 6 * kRideFrames;

using SweepScene = bench_level::RidingScene;

void BM_LevelSweep(benchmark::State& state) {
  SweepScene scene;
  WorldManagerS* world = scene.stages->currentWorld();
  PlayerS* player = scene.player;
  if (!world || !player || !scene.errors.empty()) {
    state.SkipWithError(scene.errors.empty() ? "the world did not load" : scene.errors.front().c_str());
    return;
  }
  const std::vector<CheckPointS*> route = scene.stages->CheckPoints();
  std::vector<SceneObject*> maps;
  int authored = 0;
  for (std::size_t s = 0; s < world->stages.size() && s < route.size(); ++s) {
    StageS* stage = world->stages[s].Get();
    if (SceneObject* map = stage ? stage->DynamicMap() : nullptr) {
      maps.push_back(map);
      authored += bench_level::CountLevelObjects(*map);
    }
  }
  if (maps.size() != route.size()) {
    state.SkipWithError("a stage has no dynamic part");
    return;
  }

  const int wanted = static_cast<int>(state.range(0));
  const int sets = std::max(
      0, static_cast<int>(std::lround(static_cast<double>(wanted - authored) / bench_level::kObjectsPerSet)));
  const int stageCount = static_cast<int>(maps.size());
  std::vector<ShipS*> ships;
  for (int s = 0; s < stageCount; ++s) {
    const Vector3 start = route[static_cast<std::size_t>(s)]->transform().position();
    const float end =
        s + 1 < stageCount ? route[static_cast<std::size_t>(s) + 1]->transform().position().z : start.z + 100;
    int left = sets / stageCount + (s < sets % stageCount ? 1 : 0);
    for (int row = 0; left > 0; ++row) {
      const int here = std::min(left, kRoadSets);
      // Row 0 on the road, then alternately right and left of it, farther out each time.
      const float across =
          row == 0 ? 0 : kRowSpacing * static_cast<float>((row + 1) / 2) * (row % 2 ? 1.0f : -1.0f);
      bench_level::ObjectSets{maps[static_cast<std::size_t>(s)], start.z + 4, end - 2, here, &ships, across}
          .Build(start.y);
      left -= here;
    }
  }
  int levelObjects = 0;
  for (const SceneObject* map : maps) levelObjects += bench_level::CountLevelObjects(*map);

  bench_scene::StageCycler ride{scene, route};
  auto placeAtNextStage = [&] {
    ride.PlaceAtNext();
    for (ShipS* ship : ships) {
      ship->ResetPosition();
      ship->Go();
    }
  };
  auto rideOn = [&] {
    const float startY = route[(ride.next + route.size() - 1) % route.size()]->transform().position().y;
    if (!player->IsAlive() || player->transform().position().y < startY - 8 || ++ride.ridden >= kRideFrames)
      placeAtNextStage();
  };
  ride.UnlockAll();
  for (int i = 0; i < 30; ++i) scene.Frame();  // first-frame hooks of what was added
  player->Active();
  placeAtNextStage();
  // One ride over every stage, so pools and buffers hold what the ride needs before frames are counted.
  for (std::size_t visited = 0; visited < route.size();) {
    const std::size_t next = ride.next;
    scene.rt->Frame(kFrame);
    rideOn();
    if (ride.next != next) ++visited;
  }
  scene.errors.clear();

  engine::BareWorld copy(engine::PhysicsWorld::Of(*scene.rt));
  double frames = 0, bare = 0, moving = 0, bareMoves = 0, bareChanges = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench_support::Allocations();
    const double t0 = ThreadSeconds();
    scene.rt->Frame(kFrame);
    const double t1 = ThreadSeconds();
    allocations += bench_support::Allocations() - before;
    state.SetIterationTime(t1 - t0);
    frames += t1 - t0;
    // Bullet alone on the copy, outside the frame's timing.
    copy.Mirror();
    bareMoves += copy.movedCount();
    bareChanges += copy.changedCount();
    const double b0 = ThreadSeconds();
    copy.Step(kFrame);
    bare += ThreadSeconds() - b0;
    if (engine::Time::timeScale() != 1) {
      state.SkipWithError("something paused the game during the ride");
      return;
    }
    if (player->IsMoving()) moving += 1;
    rideOn();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["levelObjects"] = levelObjects;
  state.counters["bulletMicros"] = bare / n * 1e6;
  state.counters["ratio"] = bare > 0 ? frames / bare : 0;
  state.counters["bareMoves"] = bareMoves / n;
  state.counters["bareChanges"] = bareChanges / n;
  state.counters["allocationsPerFrame"] = static_cast<double>(allocations) / n;
  state.counters["movingShare"] = moving / n;
  const engine::Scene& ticks = scene.rt->scene();
  state.counters["ticking"] =
      static_cast<double>(ticks.frameTickCount() + ticks.lateTickCount() + ticks.physicsTickCount());
  const double u0 = ThreadSeconds();
  for (SceneObject* map : maps) SceneObject::Destroy(map);
  scene.rt->Frame(kFrame);
  state.counters["unloadMillis"] = (ThreadSeconds() - u0) * 1e3;
  if (!scene.errors.empty()) state.SkipWithError(("the ride logged: " + scene.errors.front()).c_str());
}

BENCHMARK(BM_LevelSweep)
    ->Arg(320)
    ->Arg(820)
    ->Arg(1820)
    ->Arg(3320)
    ->Arg(6320)
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
