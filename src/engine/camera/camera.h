#pragma once
// A perspective camera: its object's transform is the eye, looking along +Z. Camera::main() is the
// one drawn through and aimed with.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace engine {

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  /// Vertical field of view, degrees. [1, 179]
  float fieldOfView = 60;
  /// Metres. [0 < near < far]
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  /// The first enabled camera tagged "MainCamera", else the first enabled camera (in enable order), else
  /// nullptr.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
  }

 private:
  static inline std::vector<Camera*> enabled_;
};

}  // namespace engine
