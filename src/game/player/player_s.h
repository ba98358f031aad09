#pragma once
// The one rider the player steers. Only life, activation and placement for now; movement, jumps,
// flying and the shield come with the player controller.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class PlayerS : public engine::Component {
 public:
  /// Alive from creation; a death clears it until Revive.
  bool IsAlive = true;
  /// Steered and moving; false from creation until Active (or the end of a world load).
  bool IsActivated = false;

  /// Raised on every revival; level objects restore themselves on it.
  static inline engine::Event<> OnRevive;

  void Active() { IsActivated = true; }
  /// Back to life where the player is; returns him under the gameplay manager's object first, so
  /// that a platform he died on no longer carries him.
  void Revive();
  /// Stands at `point` facing its yaw. `refocus` re-centres the camera once the camera rotator exists.
  void SetPosition(const engine::Transform& point, bool refocus);
  /// Takes the position and only the yaw of `rotation`.
  void SetPosition(engine::Vector3 position, engine::Quaternion rotation);

  static void Reflect(engine::TypeBuilder<PlayerS>&) {}
};
