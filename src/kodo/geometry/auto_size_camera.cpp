/*
 * Records the camera's authored sizes, then multiplies both by one ratio from CameraExtension.
 */
#include "kodo/geometry/auto_size_camera.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "kodo/geometry/camera_extension.h"

namespace KodoExtension {

void AutoSizeCamera::OnCreate() {
  engine::Camera* cam = GetComponent<engine::Camera>();
  camera_ = cam;
  if (!cam) {
    engine::Log::Error("AutoSizeCamera on \"" + sceneObject().name() + "\" has no Camera beside it");
    return;
  }
  defaultOrthographicSize_ = cam->orthographicSize;
  defaultFieldOfView_ = cam->fieldOfView;
  // Matching Width, a 2400 x 1080 screen against 1920 x 1080 gives 1.25, so an orthographic size
  // of 5 becomes 6.25.
  const float ratio = CameraExtension::GetSizeRatioByScreen(matchType, defaultScreen);
  cam->orthographicSize = defaultOrthographicSize_ * ratio;
  cam->fieldOfView = defaultFieldOfView_ * ratio;
}

}  // namespace KodoExtension
