#pragma once
// The look a world applies when it loads. Materials are resource paths until the renderer takes them.
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "game/datas/base_data.h"

class ThemeConfigS : public BaseData {
 public:
  engine::Color FogColor = engine::Color::White();
  /// The ground texture scrolls.
  bool MoveGround = false;
  /// Ambient effect spawned with the world; may be empty.
  engine::AssetRef<engine::SceneObject> EnvironmentEffectTemplate;
  std::string SkyboxMaterial;
  std::string GroundMaterial;

  static void Reflect(engine::TypeBuilder<ThemeConfigS>& t);
};
