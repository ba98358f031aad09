// One simulation frame of play in the loaded "Neon City": the scene's frame ticks, one physics tick
// (the step is set to the frame, 1/60 s, so every frame carries exactly one), routines and tweens,
// with the rider holding the stick forward, timed as this thread's CPU time. No rendering. The play scene
// holds the progress store, gameplay, the authored player, theme, boosters, audio and cameras, but no screens
// or opponents.
//   BM_LevelFrameAuthored: the world as shipped (whatever the stages' dynamic parts hold).
//   BM_LevelFrameDense/N:  the same world with 20 of every level-object kind added to the dynamic part
//                          of each of its first N stages, which the rider then rides (/1: one dense
//                          stage, /6: all of them); pads, pickups and force zones lie on the road, the
//                          rest beside it (they would end the ride or open a popup), movers and ships
//                          always running.
// Between frames, outside the timing, the rider is put back to the start of the next stage when he
// has died, fallen or ridden for six seconds, so every stage is crossed; the timed frames follow one
// untimed ride over the same stages. Counters: levelObjects in the dynamic parts, movingShare of timed
// frames in which the rider was moving, metres ridden per timed frame, physics ticks per frame,
// allocationsPerFrame (a warm frame that allocates fails the run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/memory_settings_store.h"
#include "game/booster/booster_manager_s.h"
#include "game/booster/get_booster_point_s.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/stage/list_world_data.h"
#include "game/gui/play_gui_s.h"
#include "game/input/control_position_joy_stick.h"
#include "game/input/input_manager_s.h"
#include "game/install.h"
#include "game/level/grounds/disable_object_ground_s.h"
#include "game/level/grounds/disapear_ground_s.h"
#include "game/level/grounds/glass_s.h"
#include "game/level/grounds/ice_ground.h"
#include "game/level/grounds/kinematic_group.h"
#include "game/level/grounds/trap_ground_s.h"
#include "game/level/movers/move_object_s.h"
#include "game/level/movers/ship_s.h"
#include "game/level/movers/transport_reseter_s.h"
#include "game/level/pickups/coin_s.h"
#include "game/level/pickups/get_skin_point_s.h"
#include "game/level/triggers/environment_force_s.h"
#include "game/level/triggers/hidden_trap_s.h"
#include "game/level/triggers/moving_zone_s.h"
#include "game/level/triggers/restart_trigger_s.h"
#include "game/level/triggers/snow_zone.h"
#include "game/level/triggers/speed_boost.h"
#include "game/level/triggers/spiral_sort_s.h"
#include "game/level/triggers/spring_bomb_s.h"
#include "game/level/triggers/spring_s.h"
#include "game/level/triggers/trap_s.h"
#include "game/level/triggers/watch_ads_trigger_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "game/stage/world_manager_s.h"
#include "game/theme/theme_manager.h"
#include "kodo/animation/material_offset_anim.h"
#include "kodo/animation/spring_animation.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/gui/gui_controller.h"
#include "level_objects.h"
#include "play_scene.h"

namespace {

using bench_scene::kFrame;
using bench_scene::ThreadSeconds;
using engine::SceneObject;
using engine::Vector3;
constexpr int kEachKind = 20;
constexpr int kRideFrames = 360;

using PlayScene = bench_level::RidingScene;

/// `denseStages`: how many stages, from the first, get the dense set; the rider rides those (all
/// stages when none).
void LevelFrame(benchmark::State& state, std::size_t denseStages) {
  PlayScene scene;
  WorldManagerS* world = scene.stages->currentWorld();
  PlayerS* player = scene.player;
  if (!world || !player || !scene.errors.empty()) {
    state.SkipWithError(scene.errors.empty() ? "the world did not load" : scene.errors.front().c_str());
    return;
  }
  std::vector<CheckPointS*> checkPoints = scene.stages->CheckPoints();
  std::vector<ShipS*> ships;
  int levelObjects = 0;
  for (std::size_t s = 0; s < world->stages.size(); ++s) {
    StageS* stage = world->stages[s].Get();
    SceneObject* map = stage ? stage->DynamicMap() : nullptr;
    if (!map) continue;
    if (s < denseStages) {
      const Vector3 start = checkPoints[s]->transform().position();
      const float end =
          s + 1 < checkPoints.size() ? checkPoints[s + 1]->transform().position().z : start.z + 100;
      bench_level::ObjectSets{map, start.z + 4, end - 2, kEachKind, &ships}.Build(start.y);
    }
    levelObjects += bench_level::CountLevelObjects(*map);
  }
  const std::vector<CheckPointS*> route(
      checkPoints.begin(), checkPoints.begin() + static_cast<std::ptrdiff_t>(
                                                     denseStages ? std::min(denseStages, checkPoints.size())
                                                                 : checkPoints.size()));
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
  // One ride over the route, as in the sweep, so that pools and buffers hold what the ride needs (its
  // first death screen, its first overlapping sounds) before frames are counted.
  for (std::size_t placed = 0; placed < route.size();) {
    scene.rt->Frame(kFrame);
    rideOn();
    if (ride.ridden == 0) ++placed;  // put at the next stage (the same one when the route has one)
  }
  scene.errors.clear();

  double moving = 0, metres = 0, ticks = 0;
  long allocations = 0;
  for (auto _ : state) {
    const Vector3 before = player->transform().position();
    const double fixedBefore = engine::Time::fixedTime();
    {
      bench_support::WarmFrame warm;
      const double t0 = ThreadSeconds();
      scene.rt->Frame(kFrame);
      state.SetIterationTime(ThreadSeconds() - t0);
      allocations += warm.Made();
    }
    ticks += (engine::Time::fixedTime() - fixedBefore) / kFrame;
    const Vector3 after = player->transform().position();
    if (player->IsMoving()) moving += 1;
    metres += Vector3::Distance(before, after);
    if (engine::Time::timeScale() != 1) {
      state.SkipWithError("something paused the game during the ride");
      return;
    }
    rideOn();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["levelObjects"] = levelObjects;
  state.counters["movingShare"] = moving / n;
  state.counters["metresPerFrame"] = metres / n;
  state.counters["physicsTicks"] = ticks / n;
  if (!scene.errors.empty()) {
    state.SkipWithError(("the ride logged: " + scene.errors.front()).c_str());
    return;
  }
  bench_support::ReportAllocations(state, allocations, n);
}

void BM_LevelFrameAuthored(benchmark::State& state) { LevelFrame(state, 0); }
void BM_LevelFrameDense(benchmark::State& state) {
  LevelFrame(state, static_cast<std::size_t>(state.range(0)));
}

BENCHMARK(BM_LevelFrameAuthored)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrameDense)->Arg(1)->Arg(6)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
