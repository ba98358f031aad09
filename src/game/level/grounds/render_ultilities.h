#pragma once
// Transparency helpers for level objects. A renderer's own colour is its material instance: changing
// it leaves the shared material asset untouched.
namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class RenderUltilities {
 public:
  /// Keeps the renderer's tint and replaces its alpha (0..1). Nothing for a null renderer.
  static void SetAlpha(engine::MeshRenderer* renderer, float alpha);
  /// Keeps the material's colour and replaces its alpha (0..1); shared by every renderer using it.
  static void SetAlpha(engine::Material* material, float alpha);
};
