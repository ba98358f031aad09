#include "game/player/player_s.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/managers/gameplay_manager_s.h"

void PlayerS::Revive() {
  IsAlive = true;
  if (GameplayManagerS* gameplay = GameplayManagerS::Ins()) {
    transform().SetParent(&gameplay->transform(), true);
  }
  OnRevive.Invoke();
}

void PlayerS::SetPosition(const engine::Transform& point, bool refocus) {
  SetPosition(point.position(), point.rotation());
  (void)refocus;  // the camera rotator arrives with the cameras
}

void PlayerS::SetPosition(engine::Vector3 position, engine::Quaternion rotation) {
  engine::Transform& t = transform();
  t.SetPositionAndRotation(position, rotation);
  // A tilted start point must not tilt the rider: keep the heading only.
  const engine::Vector3 euler = t.localEulerAngles();
  t.SetLocalEulerAngles({0, euler.y, 0});
}
