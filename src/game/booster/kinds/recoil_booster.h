/*
 * A booster asset that switches the player's recoil state, reflecting only the base booster's
 * fields.
 */
#pragma once
// Lighter gravity while falling.
#include "game/datas/booster/booster.h"

class RecoilBoosterS : public BoosterS {
 public:
  void Boost(PlayerS& player) override;
  void RemoveBoost(PlayerS& player) override;
  static void Reflect(engine::TypeBuilder<RecoilBoosterS>& t) { t.Base<BoosterS>(); }
};
