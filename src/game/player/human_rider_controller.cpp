/*
 * Gathers a person's input between physics ticks and hands it over when WriteControls is called.
 * Stick events store a camera-relative vector with its frame number; FrameTick samples the held
 * buttons and latches single presses in pending_. WriteControls then copies the held state, merges
 * the latched requests and clears them, so a press seen in a frame without a physics tick still
 * reaches the rider at the next one.
 */
#include "game/player/human_rider_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/keyboard.h"
#include "engine/math/quaternion.h"
#include "engine/math/quaternion_yaw.h"
#include "game/input/control_position_joy_stick.h"
#include "game/input/input_manager_s.h"
#include "game/player/player_s.h"

void HumanRiderController::OnCreate() {
  rider_ = sceneObject().GetComponent<PlayerS>();
  ControlPositionJoyStick::OnChangeMoveInput.Subscribe(this, &HumanRiderController::OnStick);
}

void HumanRiderController::OnFirstFrame() {
  if (camera.Get() || reported_) return;
  reported_ = true;
  engine::Log::Error("HumanRiderController on \"" + sceneObject().name() +
                     "\": missing reference \"camera\"; the rider is not steered");
}

void HumanRiderController::OnStick(engine::Vector2 stick) {
  const engine::Transform* view = camera.Get();
  if (!view) return;
  // Only the camera's yaw is applied, so a camera looking down neither shortens the vector nor
  // tips it out of the horizontal plane.
  const engine::Vector3 world = engine::Quaternion::Euler(0, engine::EulerYaw(view->rotation()), 0) *
                                engine::Vector3{stick.x, 0, stick.y};
  const engine::Vector2 steer{world.x, world.z};
  // With two steering areas up in one frame, an idle one does not cancel a held one.
  const std::uint64_t frame = engine::Time::frameCount();
  if (hasSteer_ && steerFrame_ == frame && steer.SqrMagnitude() <= steer_.SqrMagnitude()) return;
  steer_ = steer;
  steerFrame_ = frame;
  hasSteer_ = true;
}

bool HumanRiderController::RiderCanAct() const {
  const PlayerS* rider = rider_.Get();
  // With no PlayerS on the object, requests are accepted.
  return !rider || (rider->IsActivated() && rider->IsAlive());
}

void HumanRiderController::FrameTick() {
  const InputManagerS* input = InputManagerS::Ins();
  // Held buttons are sampled before the check below, so a release during death is noticed too.
  up_ = input && input->IsPressingUp;
  down_ = input && input->IsPressingDown;
  // A space pressed on the death screen must not jump him once he is back.
  if (!RiderCanAct()) return;
  // Set but never reset here: several frames may pass before the next physics tick.
  if (input && input->IsPressedJump) pending_.jump = true;
  if (engine::Keyboard::present()) {
    using engine::Key;
    using engine::Keyboard;
    if (Keyboard::GetKey(Key::F) && Keyboard::GetKeyDown(Key::Alpha1)) pending_.startFly = true;
    if (Keyboard::GetKey(Key::F) && Keyboard::GetKeyDown(Key::Alpha2)) pending_.stopFly = true;
    if (Keyboard::GetKeyDown(Key::B)) pending_.boost = true;
  }
}

void HumanRiderController::WriteControls(RiderControls& controls) {
  if (!camera.Get() || !isActiveAndEnabled()) {
    controls = {};
    pending_ = {};
    return;
  }
  // The vector of this frame or the last one: the rider's tick may come before the steering area's.
  const bool fresh = hasSteer_ && engine::Time::frameCount() - steerFrame_ <= 1;
  controls.steer = fresh ? steer_ : engine::Vector2{};
  controls.up = up_;
  controls.down = down_;
  // Merged with OR, so a request already waiting in controls survives.
  controls.jump = controls.jump || pending_.jump;
  controls.boost = controls.boost || pending_.boost;
  controls.startFly = controls.startFly || pending_.startFly;
  controls.stopFly = controls.stopFly || pending_.stopFly;
  pending_.ClearRequests();
}
