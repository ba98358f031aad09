/*
 * Copies the main camera's rotation each frame, looking the camera up again while none is held.
 */
#include "game/camera/follow_camera_object_s.h"

#include "engine/core/transform.h"

void FollowCameraObjectS::FrameTick() {
  if (!_camera) _camera = engine::Camera::main();
  if (const engine::Camera* cam = _camera.Get()) transform().SetRotation(cam->transform().rotation());
}
