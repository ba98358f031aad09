#pragma once
// A timed power given to the player: each kind switches its effect on and off; how long it lasts and
// how it is obtained belong to the booster manager.
#include "game/datas/base_data.h"

class PlayerS;

class BoosterS : public BaseData {
 public:
  virtual void Boost(PlayerS& player) = 0;
  /// Clears the effect whatever else switched it on.
  virtual void RemoveBoost(PlayerS& player) = 0;

  /// Length of one use, in seconds.
  int TimeUse = 10;
  /// Coin price on the booster's purchase button.
  int Price = 0;

  static void Reflect(engine::TypeBuilder<BoosterS>& t) {
    t.Base<BaseData>().Field("TimeUse", &BoosterS::TimeUse).Field("Price", &BoosterS::Price);
  }

 protected:
  BoosterS() = default;
};
