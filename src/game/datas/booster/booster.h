#pragma once
// A timed power given to the player. Only its kinds are authored; what each does to the player and
// how long it counts down belong to the booster manager.
#include "game/datas/base_data.h"

class BoosterS : public BaseData {
 public:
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
