#pragma once
// A character skin.
#include "engine/assets/asset_ref.h"
#include "engine/core/scene_object.h"
#include "game/datas/shop_data.h"

class SkinDataS : public ShopDataS {
 public:
  /// Pooled character model worn by the player.
  engine::AssetRef<engine::SceneObject> ModelTemplate;

  static void Reflect(engine::TypeBuilder<SkinDataS>& t) {
    t.Base<ShopDataS>().Field("ModelTemplate", &SkinDataS::ModelTemplate);
  }
};
