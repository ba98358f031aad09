#pragma once
// Registers the physics components with the class registry so templates can author them (JSON
// field names are the C++ field names). Safe to call more than once.
namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
