#pragma once
// One stage: the stretch of course that begins at a checkpoint. Unlocked once the player reached
// that checkpoint, or by default.
#include "game/datas/locked_feature_data.h"

class StageDataS : public LockedFeatureData {
 public:
  static void Reflect(engine::TypeBuilder<StageDataS>& t) { t.Base<LockedFeatureData>(); }
};
