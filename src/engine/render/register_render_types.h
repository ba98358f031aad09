#pragma once
// Registers the rendering components and assets (Material, Mesh, MeshFilter, MeshRenderer, Light,
// ParticleSystemRenderer) so templates can author them. Safe to call more than once.
namespace engine {

void RegisterRenderTypes();

}  // namespace engine
