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
// has died, fallen or ridden for six seconds, so every stage is crossed. Counters: levelObjects in
// the dynamic parts, movingShare of timed frames in which the rider was moving, metres ridden per
// timed frame, physics ticks per frame, allocationsPerFrame (a warm frame that allocates fails the run).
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
#include "play_scene.h"

namespace {

using bench_scene::kFrame;
using bench_scene::kGround;
using bench_scene::ThreadSeconds;
using engine::SceneObject;
using engine::Vector3;
constexpr int kEachKind = 20;
constexpr int kRideFrames = 360;

/// Holds the stick forward, once per frame, as the steering area does.
class ForwardStick : public engine::Component {
 public:
  void FrameTick() override { ControlPositionJoyStick::OnChangeMoveInput.Invoke({0, 1}); }
};

// The shared play scene, plus the stick held forward and the audio manager; one physics tick per frame.
struct PlayScene : bench_scene::PlayScene {
  PlayScene() {
    engine::Time::SetFixedDeltaTime(kFrame);
    SceneObject::Create("Stick")->AddComponent<ForwardStick>();
    SceneObject::Create("Audio")->AddComponent<KodoExtension::Audio::AudioManager>();
    StartStages();
    Settle();
  }
};

// ---------------------------------------------------------------------------------------------
// The dense stage: kEachKind of every kind, spread along the stage.

struct Dense {
  SceneObject* parent;
  float z0, z1;
  std::vector<ShipS*>* ships;
  int made = 0;

  /// Top of the road at z (its middle), or `fallback` when nothing is under it.
  static float RoadTop(float z, float fallback) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast({0, 200, z}, {0, -1, 0}, 400, 1u << kGround, hit)) return hit.point.y;
    return fallback;
  }
  float Z(int i, float offset = 0) const {
    return z0 + (z1 - z0) * (static_cast<float>(i) + 0.5f + offset) / static_cast<float>(kEachKind);
  }
  SceneObject* Object(const std::string& name, Vector3 at) {
    SceneObject* o = SceneObject::Create(name + " " + std::to_string(made++), parent);
    o->transform().SetPosition(at);
    return o;
  }
  SceneObject* Solid(const std::string& name, Vector3 at, Vector3 size) {
    SceneObject* o = Object(name, at);
    o->SetLayer(kGround);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  SceneObject* Volume(const std::string& name, Vector3 at, Vector3 size) {
    SceneObject* o = Object(name, at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o;
  }
  SceneObject* Child(SceneObject* owner, const std::string& name, Vector3 local = {}) {
    SceneObject* c = SceneObject::Create(name, owner);
    c->transform().SetLocalPosition(local);
    return c;
  }

  void Build(float roadY) {
    for (int i = 0; i < kEachKind; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      const float z = Z(i), y = RoadTop(z, roadY);
      // On the road: ridden through.
      SceneObject* coin = Object("Coin", {side * 2, y + 1, Z(i, 0.1f)});
      coin->AddComponent<engine::SphereCollider>()->isTrigger = true;
      coin->AddComponent<CoinS>()->collectSound = "Audio/coin";
      auto* pad = Volume("SpeedPad", {0, y + 1, Z(i, 0.2f)}, {10, 6, 2})->AddComponent<SpeedBoost>();
      pad->boostMax = 4;
      pad->boostValue = 1;
      Volume("Snow", {0, y + 1, Z(i, 0.3f)}, {10, 6, 3})->AddComponent<SnowZone>()->friction = -0.5f;
      Volume("Wind", {0, y + 1, Z(i, 0.4f)}, {10, 6, 3})->AddComponent<EnvironmentForceS>()->constForce = 3;
      Volume("Carrier", {0, y + 1, Z(i, 0.5f)}, {10, 6, 2})->AddComponent<MovingZoneS>();
      Volume("Spring", {0, y + 0.5f, Z(i, 0.6f)}, {10, 1, 1})->AddComponent<SpringS>()->force = 4;

      // Beside the road: they would end the ride or open a popup.
      const float x = side * 14;
      Solid("TrapGround", {x, y, z}, {4, 1, 4})->AddComponent<TrapGroundS>();
      SceneObject* pane = Solid("Glass", {x + side * 5, y, z}, {4, 1, 4});
      pane->AddComponent<engine::MeshFilter>()->primitive = engine::MeshPrimitive::Box;
      auto* glass = pane->AddComponent<GlassS>();
      glass->_renderer = pane->AddComponent<engine::MeshRenderer>();
      auto* ice = Solid("Ice", {x + side * 10, y, z}, {4, 1, 4})->AddComponent<IceGround>();
      ice->speed = 1;
      Solid("Vanishing", {x + side * 15, y, z}, {4, 1, 4})->AddComponent<DisapearGroundS>();
      SceneObject* switchZone = Volume("Switch", {x + side * 20, y + 1, z}, {4, 2, 4});
      auto* disable = switchZone->AddComponent<DisableObjectGroundS>();
      disable->target = Child(switchZone, "Target");
      disable->effect = Child(switchZone, "Effect");
      disable->defaultActive = i % 2 == 0;
      SceneObject* crate = Solid("Crate", {x + side * 25, y + 3, z}, {1, 1, 1});
      auto* body = crate->AddComponent<engine::Rigidbody>();
      body->SetIsKinematic(true);
      auto* group = Object("CrateGroup", {x + side * 25, y, z})->AddComponent<KinematicGroup>();
      group->kinematicBodies = {body};
      group->timeActive = 0.5f + 0.1f * static_cast<float>(i);

      Volume("Trap", {x, y + 1, Z(i, 0.5f)}, {4, 2, 2})->AddComponent<TrapS>();
      SceneObject* hidden = Volume("HiddenTrap", {x + side * 5, y + 1, Z(i, 0.5f)}, {4, 2, 2});
      hidden->AddComponent<HiddenTrapS>()->effect = Child(hidden, "Effect");
      Volume("Restart", {x + side * 10, y + 1, Z(i, 0.5f)}, {4, 2, 2})->AddComponent<RestartTriggerS>();
      SceneObject* bomb = Volume("Bomb", {x + side * 15, y + 1, Z(i, 0.5f)}, {2, 2, 2});
      bomb->AddComponent<KodoExtension::Animation::SpringAnimation>();
      bomb->AddComponent<SpringBombS>()->force = 12;
      SceneObject* ad = Volume("AdButton", {x + side * 20, y + 1, Z(i, 0.5f)}, {2, 2, 2});
      auto* watch = ad->AddComponent<WatchAdsTriggerS>();
      watch->button = &Child(ad, "Button", {0, 0.5f, 0})->transform();
      watch->startPos = {0, 0.5f, 0};
      watch->ID = "bike";
      Object("Spiral", {x + side * 25, y, Z(i, 0.5f)})->AddComponent<SpiralSortS>();

      SceneObject* gift = Volume("BoosterPoint", {x, y + 1, Z(i, 0.8f)}, {2, 2, 2});
      auto* point = gift->AddComponent<GetBoosterPointS>();
      point->booster = engine::AssetRef<BoosterS>(i % 2 ? "Datas/Boosters/fly" : "Datas/Boosters/shield");
      point->main = Child(gift, "Main");
      point->modelParent = &Child(gift, "Model")->transform();
      SceneObject* skinGift = Volume("SkinPoint", {x + side * 5, y + 1, Z(i, 0.8f)}, {2, 2, 2});
      auto* skin = skinGift->AddComponent<GetSkinPointS>();
      skin->shopData =
          engine::AssetRef<ShopDataS>(i % 2 ? "Datas/Skins/arctic_scout" : "Datas/Skins/cyber_punk");
      skin->main = Child(skinGift, "Main");
      skin->modelParent = &Child(skinGift, "Model")->transform();

      // Movers and ships farther out, always on the move.
      const float far = side * 45;
      auto* mover = Object("Mover", {far, y, z})->AddComponent<MoveObjectS>();
      for (int k = 0; k < 3; ++k)
        mover->points.emplace_back(
            &Object("MoverPoint", {far + side * 4.0f * static_cast<float>(k % 2), y + static_cast<float>(k),
                                   z + 4.0f * static_cast<float>(k)})
                 ->transform());
      mover->timeMove = 3 + 0.1f * static_cast<float>(i);
      mover->closedPath = i % 2 == 0;
      mover->lookAtTarget = i % 3 == 0;
      SceneObject* deck = Solid("Deck", {far, y, z}, {4, 0.5f, 4});
      deck->transform().SetParent(&mover->transform(), true);
      SceneObject* ride = Volume("DeckZone", {far, y + 1.25f, z}, {4, 2, 4});
      ride->transform().SetParent(&mover->transform(), true);
      ride->AddComponent<MovingZoneS>()->objectParent = &mover->transform();

      SceneObject* hull = Volume("Ship", {far + side * 12, y, z}, {6, 2, 6});
      auto* ship = hull->AddComponent<ShipS>();
      ship->guide = Child(hull, "Guide", {0, 3, 0});
      ship->speed = 4;
      for (int k = 0; k < 4; ++k)
        ship->movePoints.emplace_back(
            &Object("ShipPoint", {far + side * (12.0f + 6.0f * static_cast<float>(k % 2)), y,
                                  z + 10.0f * static_cast<float>(k)})
                 ->transform());
      ships->push_back(ship);
      Volume("ShipReset", {far + side * 24, y + 1, z}, {4, 2, 4})
          ->AddComponent<TransportReseterS>()
          ->transporter = ship;
    }
  }
};

int CountLevelObjects(const SceneObject& o) {
  int n = 0;
  for (const auto& c : o.components()) {
    if (!dynamic_cast<const engine::Transform*>(c.get()) && !dynamic_cast<const engine::Collider*>(c.get()) &&
        !dynamic_cast<const engine::Rigidbody*>(c.get()) &&
        !dynamic_cast<const engine::MeshFilter*>(c.get()) &&
        !dynamic_cast<const engine::MeshRenderer*>(c.get()))
      ++n;
  }
  for (const auto& child : o.children()) n += CountLevelObjects(*child);
  return n;
}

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
      Dense{map, start.z + 4, end - 2, &ships}.Build(start.y);
    }
    levelObjects += CountLevelObjects(*map);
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
  ride.UnlockAll();
  for (int i = 0; i < 30; ++i) scene.Frame();  // first-frame hooks of what was added
  player->Active();
  placeAtNextStage();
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
    const float startY = route[(ride.next + route.size() - 1) % route.size()]->transform().position().y;
    if (engine::Time::timeScale() != 1) {
      state.SkipWithError("something paused the game during the ride");
      return;
    }
    if (!player->IsAlive() || after.y < startY - 8 || ++ride.ridden >= kRideFrames) placeAtNextStage();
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
