/*
 * Sets up a scene in which the move input is pushed forward every frame, and fills a stretch of a
 * world with rows of level objects for it. RidingScene extends the play scene, starts the stages
 * and runs frames while the world loads. ObjectSets comes after that, since Build casts rays into
 * the loaded world to find the height of the road. Build hands the ships it makes back through a
 * list the caller owns, and CountLevelObjects walks a finished tree to give a number comparable
 * with kObjectsPerSet.
 */
#pragma once
// Level objects of every kind for the level benchmarks, added to the dynamic parts of the loaded world.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/booster/get_booster_point_s.h"
#include "game/input/control_position_joy_stick.h"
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
#include "kodo/animation/spring_animation.h"
#include "kodo/audio/audio_manager.h"
#include "play_scene.h"

namespace bench_level {

using bench_scene::kGround;

/// Level objects in one set (one of each kind).
constexpr int kObjectsPerSet = 25;

/// Holds the stick forward, once per frame, as the steering area does.
class ForwardStick : public engine::Component {
 public:
  void FrameTick() override { ControlPositionJoyStick::OnChangeMoveInput.Invoke({0, 1}); }
};

/// The shared play scene, plus the stick held forward and the audio manager; one physics tick per frame.
struct RidingScene : bench_scene::PlayScene {
  RidingScene() {
    // The base class already made the runtime and steps it by kFrame, so a fixed step of the same
    // length gives one tick a frame.
    engine::Time::SetFixedDeltaTime(bench_scene::kFrame);
    engine::SceneObject::Create("Stick")->AddComponent<ForwardStick>();
    // As Scenes/Main has it: idle players waiting and every clip loaded before the ride.
    auto* audio = engine::SceneObject::Create("Audio")->AddComponent<KodoExtension::Audio::AudioManager>();
    audio->preparedPlayers = 32;
    audio->preloadFolder = "Audio";
    // Comes last, so that the stick and the audio manager exist before the world starts loading.
    // Settle gives up after 2000 frames without reporting it.
    StartStages();
    Settle();
  }
};

/// `sets` of every level-object kind (kObjectsPerSet level objects a set) spread along z0..z1 of a
/// stage's dynamic part. Pads, pickups and force zones lie on the road, the rest beside it (they would
/// end the ride or open a popup), movers and ships always running. `across` shifts the whole row
/// sideways: a row away from the road is one nobody rides through.
struct ObjectSets {
  engine::SceneObject* parent;
  // The stretch is cut into `sets` equal slots, one for each pass of Build.
  float z0, z1;
  int sets;
  // Not owned. Build appends one ship per set without a null check, so this must point to a list
  // whenever `sets` is above zero.
  std::vector<ShipS*>* ships;
  float across = 0;
  // Running number that Object puts at the end of each name. It is not reset, so a second Build
  // carries on counting.
  int made = 0;

  /// Top of the road at z (its middle), or `fallback` when nothing is under it.
  static float RoadTop(float z, float fallback) {
    // The ray starts at y 200 and reaches down to y -200 at x 0. It ignores `across`, so a row
    // shifted sideways still takes its height from the road.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast({0, 200, z}, {0, -1, 0}, 400, 1u << kGround, hit)) return hit.point.y;
    return fallback;
  }
  float Z(int i, float offset = 0) const {
    // The 0.5 centres a set in its slot, and `offset` is a fraction of a slot. With z0 = 0, z1 =
    // 100 and 4 sets, set 0 stands at 12.5, and offset 0.8 puts a piece at 32.5, inside the next
    // slot.
    return z0 + (z1 - z0) * (static_cast<float>(i) + 0.5f + offset) / static_cast<float>(sets);
  }
  engine::SceneObject* Object(const std::string& name, engine::Vector3 at) {
    engine::SceneObject* o = engine::SceneObject::Create(name + " " + std::to_string(made++), parent);
    // The one place where `across` is applied. Waypoints are made through here too, so a path
    // shifts together with whatever follows it.
    o->transform().SetPosition({at.x + across, at.y, at.z});
    return o;
  }
  engine::SceneObject* Solid(const std::string& name, engine::Vector3 at, engine::Vector3 size) {
    engine::SceneObject* o = Object(name, at);
    o->SetLayer(kGround);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  engine::SceneObject* Volume(const std::string& name, engine::Vector3 at, engine::Vector3 size) {
    engine::SceneObject* o = Object(name, at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o;
  }
  engine::SceneObject* Child(engine::SceneObject* owner, const std::string& name,
                             engine::Vector3 local = {}) {
    engine::SceneObject* c = engine::SceneObject::Create(name, owner);
    // The position is relative to the owner, which already carries the shift, so `across` must not
    // be added again.
    c->transform().SetLocalPosition(local);
    return c;
  }

  void Build(float roadY) {
    for (int i = 0; i < sets; ++i) {
      // Even sets go to negative x and odd sets to positive x. Multiplying each distance by `side`
      // makes both rows grow outwards from the road.
      const float side = i % 2 ? 1.0f : -1.0f;
      // The height is read once, at the middle of the slot, and shared by all pieces of the set,
      // even those placed at an offset along the road.
      const float z = Z(i), y = RoadTop(z, roadY);
      // On the road: ridden through.
      engine::SceneObject* coin = Object("Coin", {side * 2, y + 1, Z(i, 0.1f)});
      coin->AddComponent<engine::SphereCollider>()->isTrigger = true;
      coin->AddComponent<CoinS>()->collectSound = "Audio/coin";
      // Six high and centred at y + 1, the box spans y - 2 to y + 4, which leaves room where the
      // road rises or falls from the sampled height.
      auto* pad = Volume("SpeedPad", {0, y + 1, Z(i, 0.2f)}, {10, 6, 2})->AddComponent<SpeedBoost>();
      pad->boostMax = 4;
      pad->boostValue = 1;
      Volume("Snow", {0, y + 1, Z(i, 0.3f)}, {10, 6, 3})->AddComponent<SnowZone>()->friction = -0.5f;
      Volume("Wind", {0, y + 1, Z(i, 0.4f)}, {10, 6, 3})->AddComponent<EnvironmentForceS>()->constForce = 3;
      Volume("Carrier", {0, y + 1, Z(i, 0.5f)}, {10, 6, 2})->AddComponent<MovingZoneS>();
      Volume("Spring", {0, y + 0.5f, Z(i, 0.6f)}, {10, 1, 1})->AddComponent<SpringS>()->force = 4;

      // Beside the road: they would end the ride or open a popup.
      const float x = side * 14;
      // The solids stand in columns 5 apart, from 14 out to 39. The volumes on the road are 10
      // wide and end at 5, so the two do not meet.
      Solid("TrapGround", {x, y, z}, {4, 1, 4})->AddComponent<TrapGroundS>();
      engine::SceneObject* pane = Solid("Glass", {x + side * 5, y, z}, {4, 1, 4});
      pane->AddComponent<engine::MeshFilter>()->primitive = engine::MeshPrimitive::Box;
      auto* glass = pane->AddComponent<GlassS>();
      glass->_renderer = pane->AddComponent<engine::MeshRenderer>();
      auto* ice = Solid("Ice", {x + side * 10, y, z}, {4, 1, 4})->AddComponent<IceGround>();
      ice->speed = 1;
      Solid("Vanishing", {x + side * 15, y, z}, {4, 1, 4})->AddComponent<DisapearGroundS>();
      engine::SceneObject* switchZone = Volume("Switch", {x + side * 20, y + 1, z}, {4, 2, 4});
      auto* disable = switchZone->AddComponent<DisableObjectGroundS>();
      disable->target = Child(switchZone, "Target");
      disable->effect = Child(switchZone, "Effect");
      disable->defaultActive = i % 2 == 0;
      engine::SceneObject* crate = Solid("Crate", {x + side * 25, y + 3, z}, {1, 1, 1});
      auto* body = crate->AddComponent<engine::Rigidbody>();
      body->SetIsKinematic(true);
      auto* group = Object("CrateGroup", {x + side * 25, y, z})->AddComponent<KinematicGroup>();
      group->kinematicBodies = {body};
      group->timeActive = 0.5f + 0.1f * static_cast<float>(i);

      // These reuse the columns of the solids, half a slot further along.
      Volume("Trap", {x, y + 1, Z(i, 0.5f)}, {4, 2, 2})->AddComponent<TrapS>();
      engine::SceneObject* hidden = Volume("HiddenTrap", {x + side * 5, y + 1, Z(i, 0.5f)}, {4, 2, 2});
      hidden->AddComponent<HiddenTrapS>()->effect = Child(hidden, "Effect");
      Volume("Restart", {x + side * 10, y + 1, Z(i, 0.5f)}, {4, 2, 2})->AddComponent<RestartTriggerS>();
      engine::SceneObject* bomb = Volume("Bomb", {x + side * 15, y + 1, Z(i, 0.5f)}, {2, 2, 2});
      bomb->AddComponent<KodoExtension::Animation::SpringAnimation>();
      bomb->AddComponent<SpringBombS>()->force = 12;
      engine::SceneObject* ad = Volume("AdButton", {x + side * 20, y + 1, Z(i, 0.5f)}, {2, 2, 2});
      auto* watch = ad->AddComponent<WatchAdsTriggerS>();
      watch->button = &Child(ad, "Button", {0, 0.5f, 0})->transform();
      // Same value as the button's local position above; change the two together.
      watch->startPos = {0, 0.5f, 0};
      watch->ID = "bike";
      Object("Spiral", {x + side * 25, y, Z(i, 0.5f)})->AddComponent<SpiralSortS>();

      engine::SceneObject* gift = Volume("BoosterPoint", {x, y + 1, Z(i, 0.8f)}, {2, 2, 2});
      auto* point = gift->AddComponent<GetBoosterPointS>();
      point->booster = engine::AssetRef<BoosterS>(i % 2 ? "Datas/Boosters/fly" : "Datas/Boosters/shield");
      point->main = Child(gift, "Main");
      point->modelParent = &Child(gift, "Model")->transform();
      engine::SceneObject* skinGift = Volume("SkinPoint", {x + side * 5, y + 1, Z(i, 0.8f)}, {2, 2, 2});
      auto* skin = skinGift->AddComponent<GetSkinPointS>();
      skin->shopData =
          engine::AssetRef<ShopDataS>(i % 2 ? "Datas/Skins/arctic_scout" : "Datas/Skins/cyber_punk");
      skin->main = Child(skinGift, "Main");
      skin->modelParent = &Child(skinGift, "Model")->transform();

      // Movers and ships farther out, always on the move.
      const float far = side * 45;
      auto* mover = Object("Mover", {far, y, z})->AddComponent<MoveObjectS>();
      // For side = 1 the points lie at (0, 0, 0), (4, 1, 4) and (0, 2, 8) from the mover's start.
      // They hang under `parent` and not under the mover, so they stay put while it moves.
      for (int k = 0; k < 3; ++k)
        mover->points.emplace_back(
            &Object("MoverPoint", {far + side * 4.0f * static_cast<float>(k % 2), y + static_cast<float>(k),
                                   z + 4.0f * static_cast<float>(k)})
                 ->transform());
      mover->timeMove = 3 + 0.1f * static_cast<float>(i);
      // Closed paths alternate and every third set looks at its target, so six sets cover all the
      // combinations.
      mover->closedPath = i % 2 == 0;
      mover->lookAtTarget = i % 3 == 0;
      engine::SceneObject* deck = Solid("Deck", {far, y, z}, {4, 0.5f, 4});
      // Made through Solid first to get the sideways shift, then put under the mover so that it
      // travels along.
      deck->transform().SetParent(&mover->transform(), true);
      // The deck's top is at y + 0.25, and this zone, 2 high around y + 1.25, begins exactly
      // there.
      engine::SceneObject* ride = Volume("DeckZone", {far, y + 1.25f, z}, {4, 2, 4});
      ride->transform().SetParent(&mover->transform(), true);
      ride->AddComponent<MovingZoneS>()->objectParent = &mover->transform();

      engine::SceneObject* hull = Volume("Ship", {far + side * 12, y, z}, {6, 2, 6});
      auto* ship = hull->AddComponent<ShipS>();
      ship->guide = Child(hull, "Guide", {0, 3, 0});
      ship->speed = 4;
      // The points zigzag between 12 and 18 beyond `far`, 10 apart in z. The first is the ship's
      // own starting place.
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

/// Components of a tree that are not transforms, colliders, bodies or meshes: the level objects.
inline int CountLevelObjects(const engine::SceneObject& o) {
  // Build itself adds 25 counted components a set, including the bomb's SpringAnimation and two
  // MovingZoneS, so a new kind there means raising kObjectsPerSet.
  int n = 0;
  for (const auto& c : o.components()) {
    // The casts match derived classes too, so box and sphere colliders both drop out as colliders.
    if (!dynamic_cast<const engine::Transform*>(c.get()) && !dynamic_cast<const engine::Collider*>(c.get()) &&
        !dynamic_cast<const engine::Rigidbody*>(c.get()) &&
        !dynamic_cast<const engine::MeshFilter*>(c.get()) &&
        !dynamic_cast<const engine::MeshRenderer*>(c.get()))
      ++n;
  }
  // Waypoints and plain child holders add nothing themselves, but the walk must pass through them
  // to reach whatever hangs below.
  for (const auto& child : o.children()) n += CountLevelObjects(*child);
  return n;
}

}  // namespace bench_level
