/*
 * Enters the camera component types in the type registry, each under a string equal to its class
 * name but written out separately from it.
 */
#include "engine/camera/register_camera_types.h"

#include "engine/assets/type_registry.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_collider.h"
#include "engine/camera/virtual_camera.h"

namespace engine {

void RegisterCameraTypes() {
  TypeRegistry::RegisterComponent<Camera>("Camera");
  TypeRegistry::RegisterComponent<CameraBrain>("CameraBrain");
  TypeRegistry::RegisterComponent<VirtualCamera>("VirtualCamera");
  TypeRegistry::RegisterComponent<CameraCollider>("CameraCollider");
}

}  // namespace engine
