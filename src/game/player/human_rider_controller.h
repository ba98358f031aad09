#pragma once
// The person playing, as a rider controller: the steering vector of the touch area (keyboard axes,
// then the gamepad's left stick, win over the touch stick there) turned into the world by the camera's yaw,
// the action buttons, space and the right mouse button through InputManagerS, and the development keys (F+1
// fly, F+2 stop flying, B boost) while a hardware keyboard is present.
//
// The stick vector is raised once per frame (the longest one counts when several areas raise it);
// when a whole frame passes without one (the play screen is closed) the rider is no longer steered.
// A missing camera is reported once, and then the rider is not steered at all. Requests made while
// the rider on this object cannot act (dead, held still) are dropped, not kept for later.
#include <cstdint>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/player/rider_controls.h"

namespace engine {
class Transform;
}
class PlayerS;

class HumanRiderController : public RiderController {
 public:
  /// The camera whose yaw turns the stick into a world direction.
  engine::Ref<engine::Transform> camera;

  static void Reflect(engine::TypeBuilder<HumanRiderController>& t) {
    t.Field("camera", &HumanRiderController::camera);
  }

  void WriteControls(RiderControls& controls) override;
  bool ActsForThePlayer() const override { return true; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void FrameTick() override;

 private:
  void OnStick(engine::Vector2 stick);
  bool RiderCanAct() const;

  engine::Ref<PlayerS> rider_;

  engine::Vector2 steer_;
  std::uint64_t steerFrame_ = 0;
  bool hasSteer_ = false;
  bool up_ = false;
  bool down_ = false;
  // Requests seen since the rider last asked.
  RiderControls pending_;
  bool reported_ = false;
};
