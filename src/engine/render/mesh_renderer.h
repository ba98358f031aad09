#pragma once
// Draws its object's MeshFilter shape with a material. Registers with the runtime's renderer while
// enabled. Static renderers are merged into one batch per material when first drawn and never
// follow their object afterwards (a move is logged once).
#include <cstdint>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/transform_watcher.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer : public Component, private TransformWatcher {
 public:
  /// Resource path of a Material; empty draws plain white, a missing one magenta (logged once).
  AssetRef<Material> material;
  /// Multiplies the material's colour.
  Color color = Color::White();
  /// Read when the renderer is first drawn after being enabled.
  bool isStatic = false;
  bool castShadows = true;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color)
        .Field("isStatic", &MeshRenderer::isStatic)
        .Field("castShadows", &MeshRenderer::castShadows);
  }

 private:
  friend class Renderer;
  friend class MeshPass;
  friend class StaticBatches;
  // Batched static ones watch their transform, so a move is found without polling every one.
  void OnTransformChange(Change change) override;
  // The renderer's bookkeeping: which list holds this one and where.
  enum class Listed : std::uint8_t { None, Pending, Moving, Static };
  Listed listed_ = Listed::None;
  int slot_ = -1;
  void* owner_ = nullptr;
  bool movedSinceBatched_ = false;
};

}  // namespace engine
