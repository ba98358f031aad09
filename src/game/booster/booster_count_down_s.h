#pragma once
// A small indicator for one booster: its icon, with a count-down shown only while it runs.
#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/datas/booster/booster.h"
#include "game/widgets/count_down_group_s.h"

class BoosterCountDownS : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> avatar;
  engine::AssetRef<BoosterS> booster;
  engine::Ref<CountDownGroupS> countDown;

  /// Shows (true) or hides the count-down.
  void ToggleUse(bool value);
  /// A start (true) or end of `b`; only this indicator's booster counts.
  void OnUpdateState(BoosterS* b, bool value);

  void OnCreate() override;
  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<BoosterCountDownS>& t) {
    t.Field("avatar", &BoosterCountDownS::avatar)
        .Field("booster", &BoosterCountDownS::booster)
        .Field("countDown", &BoosterCountDownS::countDown);
  }

 private:
  bool inUse_ = false;
};
