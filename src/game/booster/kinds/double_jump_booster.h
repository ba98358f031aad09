/*
 * A booster asset that switches the player's double jump, reflecting only the base booster's
 * fields.
 */
#pragma once
// A second jump before landing.
#include "game/datas/booster/booster.h"

class DoubleJumpBoosterS : public BoosterS {
 public:
  void Boost(PlayerS& player) override;
  void RemoveBoost(PlayerS& player) override;
  static void Reflect(engine::TypeBuilder<DoubleJumpBoosterS>& t) { t.Base<BoosterS>(); }
};
