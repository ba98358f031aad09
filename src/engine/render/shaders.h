#pragma once
// GLSL sources shared by GL ES 3.0 and GL 3.3 core (the version line comes from gl::ShaderPrefix).
namespace engine::shaders {

/// Lit (or unlit) surfaces: MeshVertex attributes 0-3, sun + hemispheric ambient, shadow map, fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Positions only, into the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
/// A full-screen triangle coloured by the view direction: gradient or a wrapped texture.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// UI lists and particles: position, uv, colour (attributes 0-2) times a texture.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shaders
