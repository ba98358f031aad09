#pragma once
// How a surface looks: a data asset ("type": "Material") shared by every renderer that names it.
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class Material : public DataAsset {
 public:
  /// Multiplies the texture and the renderer's tint; its alpha matters when transparent.
  Color color = Color::White();
  /// Resource path of a PNG ("Textures/grid" is assets/Textures/grid.png); empty for none.
  std::string texture;
  /// Texture coordinates become uv * scale + offset (the texture repeats).
  Vector2 mainTextureOffset{0, 0};
  Vector2 mainTextureScale{1, 1};
  /// Alpha-blended, drawn after everything opaque, farthest first, without writing depth.
  bool transparent = false;
  /// Ignores the lights (fog still applies): shows its colour as it is.
  bool unlit = false;
  /// Added after lighting.
  Color emission = Color::Black();

  static void Reflect(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("mainTextureScale", &Material::mainTextureScale)
        .Field("transparent", &Material::transparent)
        .Field("unlit", &Material::unlit)
        .Field("emission", &Material::emission);
  }
};

}  // namespace engine
