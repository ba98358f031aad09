#pragma once
// Registers the input components with the class registry so templates can author them. Safe to call
// more than once.
namespace engine {

void RegisterInputTypes();

}  // namespace engine
