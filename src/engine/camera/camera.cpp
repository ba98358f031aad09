#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"

namespace engine {

Camera* Camera::main() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return nullptr;
  const std::vector<Camera*>& enabled = runtime->enabledComponents().cameras;
  Camera* first = nullptr;
  for (Camera* c : enabled) {
    if (!c->targetTexture.empty()) continue;
    if (c->sceneObject().CompareTag(kMainCameraTag)) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 view = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
  // The renderer's clamp, so the point lands where it is drawn.
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  const float halfHeight = std::tan(fov * 0.5f * mathf::kDeg2Rad);
  // A point in the eye's plane has no place on screen; nudge it just in front.
  const float depth = std::fabs(view.z) < 1e-6f ? 1e-6f : view.z;
  return {0.5f + 0.5f * view.x / (depth * halfHeight * aspect()), 0.5f + 0.5f * view.y / (depth * halfHeight),
          view.z};
}

void Camera::OnEnable() {
  if (Runtime* runtime = Runtime::Current()) listed_.Join(runtime->enabledComponents().cameras, this);
}

void Camera::OnDisable() { listed_.Leave(this); }

}  // namespace engine
