#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"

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

bool Camera::MaySee(Vector3 center, float radius) const {
  const Vector3 eye = transform().position();
  const Quaternion rotation = transform().rotation();
  if (Renderer::MayShadowView(eye, rotation, center, radius)) return true;
  const Vector3 offset = center - eye;
  const float distance = offset.SqrMagnitude();
  const float reach = farClipPlane + radius;
  if (distance > reach * reach) return false;
  // The cone through the view pyramid's corners, as the renderer clamps the field of view.
  const float halfHeight = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * mathf::kDeg2Rad);
  const float wide = aspect();
  if (!(wide > 0) || !std::isfinite(wide)) return true;
  const float slope = std::sqrt(halfHeight * halfHeight * (1 + wide * wide));
  const float cosine = 1 / std::sqrt(1 + slope * slope);
  const float along = Vector3::Dot(offset, rotation * Vector3::Forward());
  const float across = std::sqrt(std::max(0.0f, distance - along * along));
  // The sphere's distance from the cone's surface, outward.
  return across * cosine - along * slope * cosine <= radius;
}

void Camera::OnEnable() {
  if (Runtime* runtime = Runtime::Current()) listed_.Join(runtime->enabledComponents().cameras, this);
}

void Camera::OnDisable() { listed_.Leave(this); }

}  // namespace engine
