/*
 * Offers the ways on after a death and passes the chosen one to PlayMoves. The SetUp without
 * arguments connects the buttons, while SetUp(bool) picks which of them are shown for this death.
 * Replay goes through the gameplay manager's interstitial, Skip and Revive through a rewarded ad;
 * in each case the callback closes the screen and then makes the move.
 */
#include "game/gui/rip_gui_s.h"

#include "api/ads/rewarded_ad.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/datas/data_manager_s.h"
#include "game/flow/play_moves.h"
#include "game/managers/gameplay_manager_s.h"

namespace {

// Switches the button's whole scene object, so a hidden button takes no taps.
void Show(engine::Ref<engine::ui::Button>& button, bool show) {
  if (engine::ui::Button* b = button.Get()) b->sceneObject().SetActive(show);
}

}  // namespace

void RipGUIS::SetUp() {
  BasePauseGUI::SetUp();
  if (engine::ui::Button* b = replayButton.Get()) b->onClick.Subscribe(this, &RipGUIS::Replay);
  if (engine::ui::Button* b = skipButton.Get()) b->onClick.Subscribe(this, &RipGUIS::Skip);
  if (engine::ui::Button* b = reviveButton.Get()) b->onClick.Subscribe(this, &RipGUIS::Revive);
}

// Sets all three buttons each time, so nothing carries over from the previous death.
void RipGUIS::SetUp(bool canRevive) {
  Show(reviveButton, canRevive);
  Show(skipButton, !canRevive);
  Show(replayButton, true);
}

// Empty when there is no data manager, world list or unlocked stage; the ad placement then ends at
// its underscore, as in "revive_".
std::string RipGUIS::LastStageID() {
  DataManagerS* data = DataManagerS::Ins();
  StageDataS* stage = data && data->Worlds() ? data->Worlds()->GetLastUnlockedStage() : nullptr;
  return stage ? stage->ID : std::string();
}

void RipGUIS::Replay() {
  GameplayManagerS* gameplay = GameplayManagerS::Ins();
  if (!gameplay) {
    engine::Log::Error("RipGUIS: no GameplayManagerS to replay the stage");
    return;
  }
  // The callback may run after this screen is destroyed, so it holds a Ref and not `this`. Only
  // the Close depends on the screen; the replay goes ahead without it.
  engine::Ref<RipGUIS> self(this);
  gameplay->ShowInter("replay_stage", [self] {
    RipGUIS* rip = self.Get();
    if (rip) rip->Close();
    PlayMoves::ReplayStage();
  });
}

// The move goes on even when the screen went away meanwhile: no owner for the reward.
void RipGUIS::Skip() {
  engine::Ref<RipGUIS> self(this);
  API::Ads::ShowRewardedThen("skip_stage_" + LastStageID(), "RipGUIS (skip)", [self] {
    if (RipGUIS* rip = self.Get()) rip->Close();
    PlayMoves::SkipStage();
  });
}

void RipGUIS::Revive() {
  engine::Ref<RipGUIS> self(this);
  API::Ads::ShowRewardedThen("revive_" + LastStageID(), "RipGUIS (revive)", [self] {
    if (RipGUIS* rip = self.Get()) rip->Close();
    PlayMoves::Revive();
  });
}
