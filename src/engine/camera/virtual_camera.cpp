/*
 * Computes the pose of a camera that can follow and aim at objects, and picks which enabled camera
 * is live. UpdateState damps the followed point, lets the body derive shoulder and camera
 * positions from it, has an active collider adjust the result, then applies the aim and stores the
 * state. Enabling stamps the camera from a runtime-wide counter, which HighestPriority uses to
 * settle ties.
 */
#include "engine/camera/virtual_camera.h"

#include <algorithm>

#include "engine/camera/camera_collider.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() {
  static const std::vector<VirtualCamera*> none;
  const Runtime* runtime = Runtime::Current();
  return runtime ? runtime->enabledComponents().virtualCameras : none;
}

VirtualCamera* VirtualCamera::HighestPriority() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : Enabled()) {
    // With priorities 10, 20, 20 and activations 3, 1, 2 the third camera wins on its later
    // activation.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activation_ > best->activation_)) {
      best = c;
    }
  }
  return best;
}

void VirtualCamera::OnEnable() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  EnabledComponents& enabled = runtime->enabledComponents();
  activation_ = ++enabled.virtualCameraActivations;
  listed_.Join(enabled.virtualCameras, this);
}

void VirtualCamera::OnDisable() { listed_.Leave(this); }

void VirtualCamera::ResetDamping() {
  tracking_ = false;
  if (CameraCollider* c = GetComponent<CameraCollider>()) c->ResetHistory();
}

void VirtualCamera::UpdateState(float deltaTime) {
  // Each transform's pose is read in one walk of its parents, and only what is used.
  Vector3 position, point, scale;
  Quaternion rotation;
  const Transform* target = follow.Get();
  if (target) {
    target->GetWorldPose(point, rotation, scale);
    // With no history the raw point is taken, so stale damping never drags the camera in from an
    // old place.
    tracked_ = tracking_ ? body.Track(tracked_, point, rotation, deltaTime) : point;
    tracking_ = true;
    const Vector3 shoulder = body.Shoulder(tracked_, rotation);
    position = body.CameraFrom(shoulder, rotation);
    CameraCollider* collider = GetComponent<CameraCollider>();
    if (collider && collider->isActiveAndEnabled())
      position = collider->Resolve(shoulder, position, deltaTime);
  } else {
    transform().GetWorldPose(position, rotation, scale);
    tracking_ = false;
  }
  if (const Transform* aim = lookAt.Get()) {
    // Measured from the position after collision, so a camera pulled in by a wall still points at
    // its aim.
    const Vector3 towards = (aim == target ? point : aim->position()) - position;
    // A camera sitting on its aim point keeps the rotation it has.
    if (towards.SqrMagnitude() > 1e-8f) rotation = Quaternion::LookRotation(towards, Vector3::Up());
  }
  state_ = {position, rotation, lens.fieldOfView};
  // Skipped without a target, because the pose was then read from this same transform.
  if (target) transform().SetPositionAndRotation(position, rotation);
}

}  // namespace engine
