#pragma once
// Keeps a virtual camera in front of walls: a sphere of `radius` is cast from the shoulder toward the
// wanted position against `collideAgainst`, and the camera stops where the sphere first touches. The
// camera comes in at once and eases back out over `damping` seconds once the way is clear. Disable the
// component to let the camera pass through everything.
//
// A camera at rest does not cast every update. The last cast's answer is kept while both ends of the
// line stay within kRestDistance of where that cast had them (a turn of the line shows at its far end:
// 1 cm at the authored 6 m is 0.1 degree), the collider it hit (if any) stays where it was and enabled,
// and the cast is at most kMaxReuses updates old. That last bound is what catches a blocker that moves
// in or appears (a platform, a door) while camera and target stand still: it is caught one update late
// at most, in which time the fastest authored mover (a 7 m/s ship, 12 cm a frame at 60 fps) gets
// less than the camera's radius into the sphere, so the eye never ends inside it. The answer
// kept is a distance along the line, so the sphere reaches at most kRestDistance past where a fresh
// cast would stop it against a wall that stood still.
#include <cstdint>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class Collider;

class CameraCollider : public Component {
 public:
  /// Metres either end of the line may drift before the camera casts again.
  static constexpr float kRestDistance = 0.01f;
  /// Updates in a row that may keep the last cast's answer.
  static constexpr int kMaxReuses = 1;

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
  /// The next Resolve starts without easing, and casts.
  void ResetHistory() {
    hasDistance_ = false;
    hasCast_ = false;
  }

  void OnEnable() override { ResetHistory(); }

  static void Reflect(TypeBuilder<CameraCollider>& t) {
    t.Field("collideAgainst", &CameraCollider::collideAgainst)
        .Field("radius", &CameraCollider::radius)
        .Field("damping", &CameraCollider::damping);
  }

 private:
  /// Whether the last cast still answers for the line from `from` to `wanted`.
  bool LastCastHolds(Vector3 from, Vector3 wanted) const;
  void Cast(Vector3 from, Vector3 wanted, Vector3 direction, float length);

  float distance_ = 0;
  bool hasDistance_ = false;
  bool obstructed_ = false;
  std::uint64_t casts_ = 0;

  // The last cast: its line, settings and answer, and where the collider it hit stood.
  bool hasCast_ = false;
  int reuses_ = 0;
  Vector3 castFrom_{}, castWanted_{};
  std::uint32_t castMask_ = 0;
  float castRadius_ = 0;
  float hitDistance_ = 0;
  Ref<Collider> hit_;
  Vector3 hitPosition_{};
  Quaternion hitRotation_{};
  Vector3 hitScale_{};
};

}  // namespace engine
