#pragma once
// Deaths that allow a revive are ignored.
#include "game/datas/booster/booster.h"

class ShieldBoosterS : public BoosterS {
 public:
  void Boost(PlayerS& player) override;
  void RemoveBoost(PlayerS& player) override;
  static void Reflect(engine::TypeBuilder<ShieldBoosterS>& t) { t.Base<BoosterS>(); }
};
