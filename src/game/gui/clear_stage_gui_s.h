#pragma once
// The stage-clear screen: replaces the play screen and shows what the clear earned (stored before it
// opens, see StageClearProgress): the next locked skin's progress moving by its point (claimable for a
// rewarded ad once unlocked) and how many stages the next vehicle is away. Showing it stores nothing.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/datas/skin_data.h"
#include "game/datas/stage_clear_reward.h"
#include "game/datas/vehicle_data.h"
#include "kodo/gui/base_pause_gui.h"

class ClearStageGUIS : public KodoExtension::GUI::BasePauseGUI {
 public:
  /// Seconds (real time) the progress bar and its percent take to move.
  static constexpr float kProgressSeconds = 0.5f;

  engine::Ref<engine::ui::Button> nextButton;
  engine::Ref<engine::ui::Button> getSkinButton;
  engine::Ref<engine::SceneObject> skinGroup;
  engine::Ref<engine::SceneObject> noSkinGroup;
  engine::Ref<engine::SceneObject> skinUnlockedGroup;
  engine::Ref<engine::SceneObject> bikeGroup;
  engine::Ref<engine::ui::Image> bikeImage;
  engine::Ref<engine::ui::Text> bikeLockText;
  /// Every one shows the skin in progress.
  std::vector<engine::Ref<engine::ui::Image>> skinImages;
  /// Filled image, 0..1.
  engine::Ref<engine::ui::Image> skinProgressImage;
  engine::Ref<engine::ui::Text> skinProgressText;
  /// The skin in progress; given by SetUp, may be none.
  engine::Ref<SkinDataS> nextSkin;

  /// "{0}%" of `percent` (0..1) × 100, halves to even.
  static std::string PercentText(float percent);
  /// "{0} 关卡后解锁": stages left before the vehicle unlocks.
  static std::string BikeLockText(const VehicleDataS& bike);

  using BasePauseGUI::SetUp;
  void SetUp() override;
  /// Shows `reward` (its skin and vehicle may be none).
  void SetUp(const StageClearReward& reward);
  void Open() override;
  void Close() override;
  /// Continue: through the interstitial gate, then closed.
  void Next();
  /// Claim the unlocked skin for a rewarded ad.
  void GetSkin();
  /// The rewarded ad's answer: a finished ad owns the skin and closes; otherwise nothing changes.
  void OnGetSkinAd(bool finished);

  static void Reflect(engine::TypeBuilder<ClearStageGUIS>& t) {
    t.Base<KodoExtension::GUI::BasePauseGUI>()
        .Field("nextButton", &ClearStageGUIS::nextButton)
        .Field("getSkinButton", &ClearStageGUIS::getSkinButton)
        .Field("skinGroup", &ClearStageGUIS::skinGroup)
        .Field("noSkinGroup", &ClearStageGUIS::noSkinGroup)
        .Field("skinUnlockedGroup", &ClearStageGUIS::skinUnlockedGroup)
        .Field("bikeGroup", &ClearStageGUIS::bikeGroup)
        .Field("bikeImage", &ClearStageGUIS::bikeImage)
        .Field("bikeLockText", &ClearStageGUIS::bikeLockText)
        .Field("skinImages", &ClearStageGUIS::skinImages)
        .Field("skinProgressImage", &ClearStageGUIS::skinProgressImage)
        .Field("skinProgressText", &ClearStageGUIS::skinProgressText);
  }

 private:
  void SetUpSkin(const StageClearReward& reward);
  void SetUpBike(VehicleDataS* bike);
  void SetProgressText(float percent);

  engine::Tween fillTween_;
  engine::Tween textTween_;
};
