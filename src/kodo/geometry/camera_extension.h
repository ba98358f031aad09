#pragma once
// Camera framing against the screen: the orthographic view's size and how far the screen's aspect is
// from a reference one. Ratios are width / height for Width matching and height / width for Height.
#include "engine/camera/camera.h"
#include "engine/math/vector.h"
#include "kodo/geometry/auto_size_match_type.h"

namespace KodoExtension {

class CameraExtension {
 public:
  /// Width and height of the orthographic view, metres.
  static engine::Vector2 GetSize(const engine::Camera& camera);
  /// Of the current screen.
  static float GetCurrentRatio(AutoSizeMatchType matchType);
  /// Of the reference size, in pixels.
  static float GetDefaultRatio(AutoSizeMatchType matchType, engine::Vector2 defaultScreen);
  /// Current over default; 1 (logged) for a reference size that is not a size.
  static float GetSizeRatioByScreen(AutoSizeMatchType matchType, engine::Vector2 defaultScreen);
};

}  // namespace KodoExtension
