#include "engine/camera/virtual_camera.h"

#include <algorithm>

#include "engine/camera/camera_collider.h"
#include "engine/core/transform.h"

namespace engine {

VirtualCamera* VirtualCamera::HighestPriority() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : enabled_) {
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activation_ > best->activation_)) {
      best = c;
    }
  }
  return best;
}

void VirtualCamera::OnEnable() {
  activation_ = nextActivation_++;
  enabled_.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(enabled_, this); }

void VirtualCamera::ResetDamping() {
  tracking_ = false;
  if (CameraCollider* c = GetComponent<CameraCollider>()) c->ResetHistory();
}

void VirtualCamera::UpdateState(float deltaTime) {
  Vector3 position = transform().position();
  Quaternion rotation = transform().rotation();
  const Transform* target = follow.Get();
  if (target) {
    rotation = target->rotation();
    const Vector3 point = target->position();
    tracked_ = tracking_ ? body.Track(tracked_, point, rotation, deltaTime) : point;
    tracking_ = true;
    const Vector3 shoulder = body.Shoulder(tracked_, rotation);
    position = body.CameraFrom(shoulder, rotation);
    CameraCollider* collider = GetComponent<CameraCollider>();
    if (collider && collider->isActiveAndEnabled())
      position = collider->Resolve(shoulder, position, deltaTime);
  } else {
    tracking_ = false;
  }
  if (const Transform* aim = lookAt.Get()) {
    const Vector3 towards = aim->position() - position;
    // A camera sitting on its aim point keeps the rotation it has.
    if (towards.SqrMagnitude() > 1e-8f) rotation = Quaternion::LookRotation(towards, Vector3::Up());
  }
  state_ = {position, rotation, lens.fieldOfView};
  if (target) transform().SetPositionAndRotation(position, rotation);
}

}  // namespace engine
