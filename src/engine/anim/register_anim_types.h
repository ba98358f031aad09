#pragma once
// Registers the animation components with the class registry so templates can author them. Safe to
// call more than once.
namespace engine {

void RegisterAnimTypes();

}  // namespace engine
