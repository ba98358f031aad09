#pragma once
// A sphere; a non-uniform scale takes its largest axis.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  /// Local units. [> 0]
  float radius = 0.5f;

  static void Reflect(TypeBuilder<SphereCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &SphereCollider::radius);
  }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
};

}  // namespace engine
