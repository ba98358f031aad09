#pragma once
// An axis-aligned box in the object's local space.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  /// Full edge lengths in local units. [> 0]
  Vector3 size{1, 1, 1};

  static void Reflect(TypeBuilder<BoxCollider>& t) {
    ReflectCollider(t);
    t.Field("size", &BoxCollider::size);
  }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
};

}  // namespace engine
