#pragma once
// Lighter gravity while falling.
#include "game/datas/booster/booster.h"

class RecoilBoosterS : public BoosterS {
 public:
  static void Reflect(engine::TypeBuilder<RecoilBoosterS>& t) { t.Base<BoosterS>(); }
};
