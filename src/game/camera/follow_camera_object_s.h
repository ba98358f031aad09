#pragma once
// Keeps its object turned like the main camera (texts and sprites that face the viewer).
#include "engine/assets/type_registry.h"
#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class FollowCameraObjectS : public engine::Component {
 public:
  /// The main camera, taken on the first frame (or as soon as there is one).
  engine::Ref<engine::Camera> _camera;

  void OnFirstFrame() override { _camera = engine::Camera::main(); }
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<FollowCameraObjectS>&) {}
};
