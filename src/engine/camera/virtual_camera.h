#pragma once
// A camera shot the brain can make live: which object to follow and look at, a lens and a
// third-person follow body. The enabled one with the highest priority is live (the most recently
// enabled wins a tie). An optional CameraCollider on the same object keeps it in front of walls.
// While it follows something its own transform is moved to the pose it asks for.
#include <cstdint>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/camera/camera_state.h"
#include "engine/camera/lens_settings.h"
#include "engine/camera/third_person_follow.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/runtime_state.h"
#include "engine/core/transform.h"

namespace engine {

class VirtualCamera : public Component {
 public:
  int priority = 10;
  /// Positions the camera (through `body`); without it the camera stays where its object is.
  Ref<Transform> follow;
  /// Aims the camera at this object; without it the camera takes the followed object's rotation.
  Ref<Transform> lookAt;
  LensSettings lens;
  ThirdPersonFollow body;

  /// The pose computed by the last UpdateState.
  const CameraState& state() const { return state_; }
  /// Recomputes state() from the targets, `deltaTime` seconds after the last update. The first update
  /// after ResetDamping lands on the target at once.
  void UpdateState(float deltaTime);
  /// Forgets the damping and collision history (on going live: no lag carried over from before).
  void ResetDamping();
  /// Grows with every enable; the larger one wins a priority tie.
  std::uint64_t activationSequence() const { return activation_; }

  /// The current runtime's enabled virtual cameras, in enable order.
  static const std::vector<VirtualCamera*>& Enabled();
  /// The one a brain makes live, or nullptr.
  static VirtualCamera* HighestPriority();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lens", &VirtualCamera::lens)
        .Field("body", &VirtualCamera::body);
  }

 private:
  CameraState state_;
  Vector3 tracked_{};
  bool tracking_ = false;
  std::uint64_t activation_ = 0;
  detail::ListEntry<VirtualCamera> listed_;
};

}  // namespace engine
