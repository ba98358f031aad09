#pragma once
// The authored player next to a free lane (x = 120) where a test lays out its own level objects:
// solid boxes on the ground layer and trigger volumes.
#include "engine/math/mathf.h"  // the player course needs it
#include "engine/physics/box_collider.h"
#include "game/player/player_fixture.h"

namespace level_test {

class LevelFixture : public player_test::PlayerFixture {
 protected:
  static constexpr float kLane = 120;

  /// A solid box whose top face is at `top`, spanning z in [z0, z1].
  engine::SceneObject* Slab(const std::string& name, float z0, float z1, float top = 0) {
    return Box(name, {kLane, top - 0.5f, (z0 + z1) / 2}, {10, 1, z1 - z0});
  }
  /// A trigger volume centred at `at`.
  engine::SceneObject* Volume(const std::string& name, engine::Vector3 at, engine::Vector3 size) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o;
  }
  void PlaceOnLane(float z, float height = 0.05f) { Place({kLane, height, z}); }
};

}  // namespace level_test
