#pragma once
// Registers the camera components with the class registry so templates can author them (JSON field
// names are the C++ field names). Safe to call more than once.
namespace engine {

void RegisterCameraTypes();

}  // namespace engine
