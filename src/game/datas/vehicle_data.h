#pragma once
// A vehicle the player rides.
#include "engine/assets/asset_ref.h"
#include "engine/core/scene_object.h"
#include "game/datas/shop_data.h"
#include "game/datas/vehicle_type.h"

class VehicleDataS : public ShopDataS {
 public:
  ::VehicleType VehicleType = ::VehicleType::Bike;
  /// Height of the rider above the vehicle's origin, in metres.
  float CharacterHeight = 1.0f;
  /// Pooled vehicle model.
  engine::AssetRef<engine::SceneObject> ModelTemplate;

  static void Reflect(engine::TypeBuilder<VehicleDataS>& t) {
    t.Base<ShopDataS>()
        .Field("VehicleType", &VehicleDataS::VehicleType)
        .Field("CharacterHeight", &VehicleDataS::CharacterHeight)
        .Field("ModelTemplate", &VehicleDataS::ModelTemplate);
  }
};
