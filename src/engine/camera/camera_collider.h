#pragma once
// Keeps a virtual camera in front of walls: a sphere of `radius` is cast from the shoulder toward the
// wanted position against `collideAgainst`, and the camera stops where the sphere first touches. The
// camera comes in at once and eases back out over `damping` seconds once the way is clear. Disable the
// component to let the camera pass through everything.
#include <cstdint>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class CameraCollider : public Component {
 public:
  /// Layers that block the camera. Keep the followed object's own layer out of it.
  LayerMask collideAgainst{~0u};
  /// Metres. [> 0]
  float radius = 0.2f;
  /// Seconds in which the camera closes about two thirds of the way back out; 0 returns at once.
  float damping = 0.2f;

  /// The camera position between `from` and `wanted`; `deltaTime` seconds since the last call.
  Vector3 Resolve(Vector3 from, Vector3 wanted, float deltaTime);
  /// Whether the last Resolve found something in the way.
  bool obstructed() const { return obstructed_; }
  /// Sphere casts made so far (benchmarks and tests weigh the collision by it).
  std::uint64_t casts() const { return casts_; }
  /// The next Resolve starts without easing.
  void ResetHistory() { hasDistance_ = false; }

  void OnEnable() override { ResetHistory(); }

  static void Reflect(TypeBuilder<CameraCollider>& t) {
    t.Field("collideAgainst", &CameraCollider::collideAgainst)
        .Field("radius", &CameraCollider::radius)
        .Field("damping", &CameraCollider::damping);
  }

 private:
  float distance_ = 0;
  bool hasDistance_ = false;
  bool obstructed_ = false;
  std::uint64_t casts_ = 0;
};

}  // namespace engine
