#pragma once
// How the renderer draws the ParticleSystem on the same object. Without one, particles are soft
// round dots, alpha-blended.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/assets/asset_ref.h"
#include "engine/assets/field_codec.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

enum class ParticleBlend : std::uint8_t { Alpha, Additive };

template <>
struct EnumNames<ParticleBlend> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<ParticleBlend, const char*>, 2> kValues{
      {{ParticleBlend::Alpha, "Alpha"}, {ParticleBlend::Additive, "Additive"}}};
};

class ParticleSystemRenderer : public Component {
 public:
  ParticleBlend blend = ParticleBlend::Alpha;
  /// Texture and colour of each particle (the particle's colour multiplies them); empty for the dot.
  AssetRef<Material> material;

  static void Reflect(TypeBuilder<ParticleSystemRenderer>& t) {
    t.Field("blend", &ParticleSystemRenderer::blend).Field("material", &ParticleSystemRenderer::material);
  }
};

}  // namespace engine
