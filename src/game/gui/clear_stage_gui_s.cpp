/*
 * Presents one StageClearReward and trades places with the play screen: Open closes PlayGUIS and
 * Close opens it again. SetUp with a reward remembers the skin, then fills the skin and vehicle
 * parts, with one tween for the bar and one for the percent. Next leaves by way of the
 * interstitial, while GetSkin leaves by way of a rewarded ad that makes the remembered skin owned.
 * UI references that are empty are passed over, so a layout may lack some parts.
 */
#include "game/gui/clear_stage_gui_s.h"

#include <cfenv>
#include <cmath>

#include "api/ads/rewarded_ad.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/gui/play_gui_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "kodo/gui/gui_controller.h"

namespace {

void Show(engine::SceneObject* object, bool show) {
  if (object) object->SetActive(show);
}

void Show(const engine::Ref<engine::ui::Button>& button, bool show) {
  if (engine::ui::Button* b = button.Get()) b->sceneObject().SetActive(show);
}

}  // namespace

std::string ClearStageGUIS::PercentText(float percent) {
  // lrint follows the rounding mode; to-nearest rounds halves to even.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  // For example 0.125 gives 12.5 and so "12%", while 0.375 gives 37.5 and so "38%".
  const long rounded = std::lrint(static_cast<double>(percent) * 100.0);
  // The rounding mode belongs to the whole thread, so leaving it changed would affect later
  // arithmetic elsewhere.
  std::fesetround(saved);
  return std::to_string(rounded) + "%";
}

std::string ClearStageGUIS::BikeLockText(const VehicleDataS& bike) {
  // The vehicle gains a point on every other stage clear, the first one right after this screen.
  const int stages = (bike.TotalUnlockProgress - bike.UnlockProgress()) * 2 - 1;
  // At 3 of 5 points this is 2 * 2 - 1 = 3: the first and third clears from here each give a
  // point, the second gives none.
  return std::to_string(stages) + " 关卡后解锁";
}

// Wires the buttons only; the overload taking a reward fills in what the screen shows.
void ClearStageGUIS::SetUp() {
  BasePauseGUI::SetUp();
  if (engine::ui::Button* b = nextButton.Get()) b->onClick.Subscribe(this, &ClearStageGUIS::Next);
  if (engine::ui::Button* b = getSkinButton.Get()) b->onClick.Subscribe(this, &ClearStageGUIS::GetSkin);
}

void ClearStageGUIS::Open() {
  BasePauseGUI::Open();
  KodoExtension::GUI::GUIController::Ins()->Close<PlayGUIS>();
}

void ClearStageGUIS::Close() {
  BasePauseGUI::Close();
  KodoExtension::GUI::GUIController::Ins()->Open<PlayGUIS>();
}

void ClearStageGUIS::SetUp(const StageClearReward& reward) {
  // Kept for GetSkin and the ad's answer, which run after this returns. A reward without a skin
  // clears it, so an earlier skin can't be claimed by mistake.
  nextSkin = reward.skin;
  SetUpSkin(reward);
  SetUpBike(reward.bike);
}

void ClearStageGUIS::SetProgressText(float percent) {
  if (engine::ui::Text* t = skinProgressText.Get()) t->SetText(PercentText(percent));
}

void ClearStageGUIS::SetUpSkin(const StageClearReward& reward) {
  // A showing still running is cut short by the new one.
  fillTween_.Kill();
  textTween_.Kill();
  const SkinDataS* skin = reward.skin;
  Show(skinGroup.Get(), skin != nullptr);
  Show(getSkinButton, skin != nullptr);
  Show(noSkinGroup.Get(), skin == nullptr);
  if (!skin) return;

  const float from = reward.skinFrom;
  const float to = reward.skinTo;
  engine::ui::Image* bar = skinProgressImage.Get();
  // Bar and text start from the old share, so the move is visible: going from 1 to 2 points of 4
  // runs from 0.25 to 0.5, or "25%" to "50%".
  if (bar) bar->SetFillAmount(from);
  SetProgressText(from);
  if (bar) {
    // The tween's callbacks look the image up through this reference on each step instead of
    // holding a raw pointer, and do without it when it is gone.
    engine::Ref<engine::ui::Image> barRef(bar);
    fillTween_ = engine::Tweens::To(
                     [barRef] {
                       engine::ui::Image* b = barRef.Get();
                       return b ? b->fillAmount : 0.0f;
                     },
                     [barRef](float value) {
                       if (engine::ui::Image* b = barRef.Get()) b->SetFillAmount(value);
                     },
                     to, kProgressSeconds)
                     .SetEase(engine::Ease::Linear)
                     .SetUpdate(true)
                     .SetTarget(this);
  }

  // Overrides the setting above: a skin still in progress is shown, but its claim button appears
  // only once the skin is unlocked.
  Show(getSkinButton, reward.skinUnlocked);
  Show(skinUnlockedGroup.Get(), reward.skinUnlocked);

  for (const engine::Ref<engine::ui::Image>& image : skinImages) {
    if (engine::ui::Image* i = image.Get()) i->sprite = skin->Avatar;
  }

  // Covers the same range and time as the bar, and runs even when there is no bar image.
  textTween_ =
      engine::Tweens::Value(from, to, kProgressSeconds, [this](float value) { SetProgressText(value); })
          .SetUpdate(true)
          .SetTarget(this);
}

void ClearStageGUIS::SetUpBike(VehicleDataS* bike) {
  Show(bikeGroup.Get(), bike != nullptr);
  // The hidden group keeps its previous picture and text until a reward brings a vehicle.
  if (!bike) return;
  if (engine::ui::Image* i = bikeImage.Get()) i->sprite = bike->Avatar;
  if (engine::ui::Text* t = bikeLockText.Get()) t->SetText(BikeLockText(*bike));
}

void ClearStageGUIS::Next() {
  // The interstitial may call back later, so the callback holds a reference and does nothing if
  // the screen no longer exists.
  engine::Ref<ClearStageGUIS> self(this);
  auto close = [self] {
    if (ClearStageGUIS* gui = self.Get()) gui->Close();
  };
  GameplayManagerS* gameplay = GameplayManagerS::Ins();
  if (!gameplay) {
    engine::Log::Error("ClearStageGUIS: no GameplayManagerS for the interstitial; closed without it");
    // The screen closes even without the manager, so the player isn't held here.
    close();
    return;
  }
  gameplay->ShowInter("close_clear_stage_gui", close);
}

void ClearStageGUIS::GetSkin() {
  // Checks only that a skin is present; that it is unlocked rests on SetUpSkin showing the button.
  const SkinDataS* skin = nextSkin.Get();
  if (!skin) {
    engine::Log::Error("ClearStageGUIS: no skin to claim");
    return;
  }
  API::Ads::ShowRewardedThen(
      "get_skin_" + skin->ID, "ClearStageGUIS", [this] { OnGetSkinAd(true); }, this);
}

void ClearStageGUIS::OnGetSkinAd(bool finished) {
  if (!finished) return;
  // Ownership is recorded before Close brings the play screen back.
  if (SkinDataS* skin = nextSkin.Get()) skin->Own("win");
  Close();
}
