#pragma once
// A static triangle mesh from local vertices and triangle indices (three per triangle). Meant for
// level geometry: as a part of a rigidbody it is ignored (logged).
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> indices;

  static void Reflect(TypeBuilder<MeshCollider>& t) {
    ReflectCollider(t);
    t.Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
  }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
  bool convex() const override { return false; }
};

}  // namespace engine
