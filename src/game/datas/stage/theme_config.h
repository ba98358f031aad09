#pragma once
// The look a world applies when it loads.
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "game/datas/base_data.h"

class ThemeConfigS : public BaseData {
 public:
  engine::Color FogColor = engine::Color::White();
  /// The ground texture scrolls.
  bool MoveGround = false;
  /// Ambient effect spawned with the world; may be empty.
  engine::AssetRef<engine::SceneObject> EnvironmentEffectTemplate;
  engine::AssetRef<engine::Material> SkyboxMaterial;
  engine::AssetRef<engine::Material> GroundMaterial;

  static void Reflect(engine::TypeBuilder<ThemeConfigS>& t);
};
