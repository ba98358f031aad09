#pragma once
// A play-screen button for one booster: bought with coins or a rewarded ad through its reward button,
// it starts the booster and stays disabled, showing the count-down, until that booster ends.
#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/datas/booster/booster.h"
#include "game/widgets/count_down_group_s.h"
#include "game/widgets/reward_button_s.h"

class BoosterButtonS : public engine::Component {
 public:
  engine::AssetRef<BoosterS> booster;
  engine::Ref<RewardButtonS> rewardButton;
  engine::Ref<engine::ui::Image> bgImage;
  engine::Ref<engine::ui::Image> avatarImage;
  engine::Ref<CountDownGroupS> countDown;
  /// Shown while the booster runs.
  engine::Ref<engine::SceneObject> useGroup;
  /// Shown while it does not.
  engine::Ref<engine::SceneObject> unuseGroup;
  /// Background sprites (resource paths) while running and otherwise.
  std::string useBG;
  std::string normalBG;
  engine::Ref<engine::ui::Text> nameText;
  bool isUse = false;

  void ToggleUse(bool value);
  void OnClickUse();
  /// A start (true) or end of `b`; only this button's booster counts.
  void OnUpdateState(BoosterS* b, bool value);

  void OnCreate() override;
  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<BoosterButtonS>& t) {
    t.Field("booster", &BoosterButtonS::booster)
        .Field("rewardButton", &BoosterButtonS::rewardButton)
        .Field("bgImage", &BoosterButtonS::bgImage)
        .Field("avatarImage", &BoosterButtonS::avatarImage)
        .Field("countDown", &BoosterButtonS::countDown)
        .Field("useGroup", &BoosterButtonS::useGroup)
        .Field("unuseGroup", &BoosterButtonS::unuseGroup)
        .Field("useBG", &BoosterButtonS::useBG)
        .Field("normalBG", &BoosterButtonS::normalBG)
        .Field("nameText", &BoosterButtonS::nameText);
  }
};
