#pragma once
// A second jump before landing.
#include "game/datas/booster/booster.h"

class DoubleJumpBoosterS : public BoosterS {
 public:
  static void Reflect(engine::TypeBuilder<DoubleJumpBoosterS>& t) { t.Base<BoosterS>(); }
};
