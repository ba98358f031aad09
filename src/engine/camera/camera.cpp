#include "engine/camera/camera.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

Camera* Camera::main() {
  for (Camera* c : enabled_) {
    if (c->sceneObject().CompareTag(kMainCameraTag)) return c;
  }
  return enabled_.empty() ? nullptr : enabled_.front();
}

void Camera::OnEnable() { enabled_.push_back(this); }

void Camera::OnDisable() { std::erase(enabled_, this); }

}  // namespace engine
