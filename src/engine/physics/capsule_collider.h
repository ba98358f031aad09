#pragma once
// A capsule along one local axis; `height` is the full length including both caps.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  /// Local units. [> 0]
  float radius = 0.5f;
  /// Local units, caps included; below 2 x radius the capsule is a sphere.
  float height = 2.0f;
  /// 0 = X, 1 = Y, 2 = Z.
  int direction = 1;

  static void Reflect(TypeBuilder<CapsuleCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
};

}  // namespace engine
