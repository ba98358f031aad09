#pragma once
// Registers the particle components with the class registry so templates can author them. Safe to
// call more than once.
namespace engine {

void RegisterParticleTypes();

}  // namespace engine
