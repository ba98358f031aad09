#pragma once
// Flight on a flying vehicle.
#include "engine/assets/asset_ref.h"
#include "game/datas/booster/booster.h"
#include "game/datas/vehicle_data.h"

class FlyBoosterS : public BoosterS {
 public:
  /// Shown as the vehicle while flying.
  engine::AssetRef<VehicleDataS> FlyBike;

  void Boost(PlayerS& player) override;
  void RemoveBoost(PlayerS& player) override;

  static void Reflect(engine::TypeBuilder<FlyBoosterS>& t) {
    t.Base<BoosterS>().Field("FlyBike", &FlyBoosterS::FlyBike);
  }
};
