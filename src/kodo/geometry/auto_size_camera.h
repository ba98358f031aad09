#pragma once
// Fits the camera on its object to the screen once, when created: its orthographic size and field of
// view grow by how much wider (Width) or taller (Height) the screen is than the reference size.
#include "engine/assets/type_registry.h"
#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "kodo/geometry/auto_size_match_type.h"

namespace KodoExtension {

class AutoSizeCamera : public engine::Component {
 public:
  /// The reference screen, pixels. [> 0]
  engine::Vector2 defaultScreen{1920, 1080};
  AutoSizeMatchType matchType = AutoSizeMatchType::Width;

  void OnCreate() override;

  engine::Camera* camera() const { return camera_.Get(); }
  /// As authored, before the fit.
  float defaultOrthographicSize() const { return defaultOrthographicSize_; }
  float defaultFieldOfView() const { return defaultFieldOfView_; }

  static void Reflect(engine::TypeBuilder<AutoSizeCamera>& t) {
    t.Field("defaultScreen", &AutoSizeCamera::defaultScreen).Field("matchType", &AutoSizeCamera::matchType);
  }

 private:
  engine::Ref<engine::Camera> camera_;
  float defaultOrthographicSize_ = 0;
  float defaultFieldOfView_ = 0;
};

}  // namespace KodoExtension
