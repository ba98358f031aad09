#pragma once
// A normal jump uses the high jump force.
#include "game/datas/booster/booster.h"

class HighJumpBoosterS : public BoosterS {
 public:
  void Boost(PlayerS& player) override;
  void RemoveBoost(PlayerS& player) override;
  static void Reflect(engine::TypeBuilder<HighJumpBoosterS>& t) { t.Base<BoosterS>(); }
};
