#pragma once
// A perspective camera: its object's transform is the eye, looking along +Z. Camera::main() is the
// one drawn through and aimed with.
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/runtime_state.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  /// Vertical field of view, degrees. [1, 179]
  float fieldOfView = 60;
  /// Metres. [0 < near < far]
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// Half the view's height in metres when framed orthographically (fitting code scales it; the
  /// renderer draws in perspective). [> 0]
  float orthographicSize = 5;
  /// Layers drawn (bit i for layer i); -1 draws all.
  int cullingMask = -1;
  /// When set, the camera draws into an offscreen texture of this name instead of the screen, and an
  /// image whose sprite names it shows that picture (e.g. a turning model inside a menu). Such a camera
  /// is never Camera::main(). It draws meshes only, lit by the scene's sun, without shadows.
  std::string targetTexture;
  /// Pixels of the target texture. [16, 2048]
  int targetWidth = 512, targetHeight = 512;
  /// What the target is cleared to (alpha 0 lets the image's own background show).
  Color backgroundColor{0, 0, 0, 0};

  /// The current runtime's first enabled camera tagged "MainCamera", else its first enabled camera (in
  /// enable order), else nullptr; cameras that draw into a texture are left out.
  static Camera* main();

  /// Width / height of the screen drawn to.
  static float aspect();
  /// x and y run 0..1 across the screen from its bottom-left; z is metres in front of the eye along the
  /// view axis (negative behind it).
  Vector3 WorldToViewportPoint(Vector3 world) const;

  /// Whether a sphere may be drawn through this camera or throw a shadow it sees: inside the cone
  /// around its view pyramid and within the far plane, or in the sun's shadow reach (Renderer). A
  /// false is sure; a true may be a sphere just outside the view.
  bool MaySee(Vector3 center, float radius) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("targetWidth", &Camera::targetWidth)
        .Field("targetHeight", &Camera::targetHeight)
        .Field("backgroundColor", &Camera::backgroundColor);
  }

 private:
  detail::ListEntry<Camera> listed_;
};

}  // namespace engine
